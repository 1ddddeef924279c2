#include "addons/timestamps/TimeStampTool.h"

#include "platform/ErrorHandler.h"
#include "platform/IniFile.h"
#include "session/PanelSession.h"
#include "session/ResponseClock.h"
#include "session/ToolContext.h"

#include <QAction>
#include <QDateTime>
#include <algorithm>

TimeStampTool::TimeStampTool(ToolContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_switch(new QAction(tr("받은 시각 표시(&T)"), this)) {
    m_switch->setObjectName(QStringLiteral("mnTimeStamps"));
    m_switch->setCheckable(true);
    context.addMenuEntry(ToolMenu::Caption, m_switch);
    const IniFile ini(context.iniPath());
    m_switch->setChecked(ini.readInteger(context.iniSection(), "Time stamps", 0) != 0);
    m_gapMs = std::max(0, ini.readInteger(context.iniSection(), "Time stamp gap", defaultGapMs));
    ErrorHandler::connect(m_switch, &QAction::triggered, this, &TimeStampTool::switchClicked);

    PanelSession& session = context.session();
    ErrorHandler::connect(&session, &PanelSession::written, this,
                          [this] { m_lastTrafficUs = ReadTime::now().monotonicUs; });
    ErrorHandler::connect(&session.responseClock(), &ResponseClock::expired, this,
                          [this] { Q_EMIT responseTimeChanged({}); });
    session.bus().add(RxStage::TimeMarks, this, [this](const RxBlock& block) { received(block); });
}

bool TimeStampTool::isOn() const {
    return m_switch->isChecked();
}

void TimeStampTool::markEcho() {
    mark(std::nullopt, ReadTime::now());
}

void TimeStampTool::switchClicked() {
    IniFile(m_context.iniPath()).writeInteger(m_context.iniSection(), "Time stamps", isOn() ? 1 : 0);
}

void TimeStampTool::received(const RxBlock& block) {
    const std::optional<double> response = m_context.session().response();
    if (response)
        Q_EMIT responseTimeChanged(tr("응답 시간 %1 ms").arg(*response, 0, 'f', 3));
    // The gap is between reads, so blocks a link hands on together keep their own marks.
    const bool quietBefore =
        !m_lastTrafficUs || block.time.monotonicUs - *m_lastTrafficUs >= m_gapMs * 1000LL;
    m_lastTrafficUs = block.time.monotonicUs;
    if (quietBefore)
        mark(response, block.time);
}

void TimeStampTool::mark(std::optional<double> responseMs, const ReadTime& time) {
    if (!isOn())
        return;
    QString text =
        QDateTime::fromMSecsSinceEpoch(time.wallUs / 1000).time().toString(QStringLiteral("HH:mm:ss.zzz"));
    if (responseMs)
        text += QStringLiteral(" +%1 ms").arg(*responseMs, 0, 'f', 3);
    Q_EMIT markDue(u'[' + text + QStringLiteral("] "));
}
