#pragma once

#include "codec/ProtocolFrame.h"
#include "framing/Frame.h"
#include "framing/FrameDecoder.h"
#include "framing/FramingSettings.h"
#include "framing/PanelFramer.h"
#include "framing/SilenceGap.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class ToolContext;

// A panel's receive framing, as its tool: the caption menu's "수신 프레임..." sets it, and while it
// is on, the bytes both ways (from the receive bus and the transmit tap) leave as frames, with
// their check and, with a decoder, its line. Settings in the panel's section.
class FramingTool : public QObject {
    Q_OBJECT
public:
    // What the framing takes from the panel when it is set up or the link opens: the serial line's
    // character format (none for a network link) and the protocol slots.
    struct PanelLine {
        std::function<std::optional<CharacterFormat>()> format;
        std::function<std::array<SlotCode, 5>()> slotCodes;
    };
    // Asks for new settings, given those in use; nothing when cancelled.
    using SettingsPrompt = std::function<std::optional<FramingSettings>(const FramingSettings& settings)>;

    FramingTool(ToolContext& context, PanelLine line, SettingsPrompt prompt, QObject* parent = nullptr);
    ~FramingTool() override;

    [[nodiscard]] const FramingSettings& settings() const { return m_settings; }
    [[nodiscard]] bool isOn() const { return m_settings.mode != FramingMode::Off; }
    // Takes the settings and keeps them in the panel's section; raises PlatformError, keeping
    // those in use, when they cannot frame.
    void apply(const FramingSettings& settings);
    void setPrompt(SettingsPrompt prompt) { m_prompt = std::move(prompt); }

Q_SIGNALS:
    // A frame is complete; decoded is the decoder's line, empty without one.
    void framed(const Frame& frame, const QString& decoded);
    // The framing was switched on or off.
    void switched(bool on);

private:
    void menuClicked();
    void build();
    void feed(Direction direction, QByteArrayView bytes, qint64 monotonicUs, qint64 wallUs);
    void flushDue();
    void handOn();
    void armDeadline();
    void save() const;

    ToolContext& m_context;
    PanelLine m_line;
    SettingsPrompt m_prompt;
    QAction* m_entry;
    FramingSettings m_settings;
    std::optional<PanelFramer> m_framer;
    std::unique_ptr<FrameDecoder> m_decoder;
    QList<Frame> m_done; // reused between feeds
    QTimer m_deadline;
};
