#pragma once

#include "links/RxBlock.h"

#include <QObject>
#include <optional>

class QAction;
class ToolContext;

// Time stamps in view A and the far end's response time, as a panel's tool: the caption menu's
// switch (kept in the panel's INI section), and the marks, taken from the receive bus before the
// views and from the session's transmit tap. The panel writes what it is given into its widgets.
class TimeStampTool : public QObject {
    Q_OBJECT
public:
    // The silence before a block that starts a row with a mark, unless the INI sets another.
    static constexpr int defaultGapMs = 20;

    explicit TimeStampTool(ToolContext& context, QObject* parent = nullptr);

    [[nodiscard]] bool isOn() const;
    // Sent bytes are about to be shown: they start a row with the time, when the stamps are on.
    void markEcho();

Q_SIGNALS:
    // A row of view A starts with this mark: "[13:45:01.234] ", or with the response time
    // "[13:45:01.234 +0.123 ms] ".
    void markDue(const QString& mark);
    // The last response time in words; empty once no answer came within the clock's limit.
    void responseTimeChanged(const QString& text);

private:
    void received(const RxBlock& block);
    void switchClicked();
    void mark(std::optional<double> responseMs, const ReadTime& time);

    ToolContext& m_context;
    QAction* m_switch;
    int m_gapMs;
    std::optional<qint64> m_lastTrafficUs; // the last block either way, for the gap
};
