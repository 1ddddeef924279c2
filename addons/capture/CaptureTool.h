#pragma once

#include "framing/Frame.h"

#include <QObject>
#include <functional>
#include <optional>

class CaptureSession;
class QAction;
class ToolContext;

// Capture to a file, as a panel's tool: the caption menu's switch, and the bytes both ways, taken
// last from the receive bus and from the session's transmit tap.
class CaptureTool : public QObject {
    Q_OBJECT
public:
    // Asks for the file to capture into; nothing when cancelled.
    using FilePrompt = std::function<std::optional<QString>()>;

    CaptureTool(ToolContext& context, FilePrompt prompt, QObject* parent = nullptr);
    ~CaptureTool() override;

    [[nodiscard]] const CaptureSession& capture() const { return *m_capture; }
    void setPrompt(FilePrompt prompt) { m_prompt = std::move(prompt); }
    // Ends a running capture; raises PlatformError when its last write fails.
    void stop();
    // A frame of the panel's receive framing, logged as a row of its own.
    void addFrame(const Frame& frame, const QString& decoded);

private:
    void switchClicked();

    CaptureSession* m_capture;
    QAction* m_switch;
    FilePrompt m_prompt;
};
