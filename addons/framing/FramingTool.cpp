#include "addons/framing/FramingTool.h"

#include "framing/DecoderRegistry.h"
#include "platform/ErrorHandler.h"
#include "platform/IniFile.h"
#include "platform/PlatformError.h"
#include "session/PanelSession.h"
#include "session/ToolContext.h"

#include <QAction>
#include <stdexcept>

namespace {

// Framing by silence measures it between reads: the link must hand on each read as it comes.
bool needsPromptReads(const FramingSettings& settings) {
    return settings.mode == FramingMode::Gap || settings.mode == FramingMode::ProtocolSlots;
}

} // namespace

FramingTool::FramingTool(ToolContext& context, PanelLine line, SettingsPrompt prompt, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_line(std::move(line))
    , m_prompt(std::move(prompt))
    , m_entry(new QAction(tr("수신 프레임(&F)..."), this)) {
    m_entry->setObjectName(QStringLiteral("mnFraming"));
    m_entry->setCheckable(true);
    context.addMenuEntry(ToolMenu::Caption, m_entry);
    ErrorHandler::connect(m_entry, &QAction::triggered, this, &FramingTool::menuClicked);
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    ErrorHandler::connect(&m_deadline, &QTimer::timeout, this, &FramingTool::flushDue);

    PanelSession& session = context.session();
    session.bus().add(RxStage::Framing, this, [this](const RxBlock& block) {
        feed(Direction::Rx, block.bytes, block.time.monotonicUs, block.time.wallUs);
    });
    ErrorHandler::connect(&session, &PanelSession::written, this,
                          [this](const Link*, const QByteArray& bytes) {
                              const ReadTime now = ReadTime::now();
                              feed(Direction::Tx, bytes, now.monotonicUs, now.wallUs);
                          });
    // A new connection or the device opened again starts afresh, with the line as it now is.
    for (const Link* link : session.links())
        ErrorHandler::connect(link, &Link::openChanged, this,
                              [this] { ErrorHandler::guard([this] { build(); }); });

    const IniFile ini(context.iniPath());
    const QByteArray section = context.iniSection();
    m_settings = readFramingSettings([&](const QByteArray& key) { return ini.readString(section, key); });
    ErrorHandler::guard([this] { build(); });
}

FramingTool::~FramingTool() = default;

void FramingTool::apply(const FramingSettings& settings) {
    const FramingSettings before = std::exchange(m_settings, settings);
    try {
        build();
    } catch (const PlatformError&) {
        m_settings = before;
        build();
        throw;
    }
    save();
}

void FramingTool::menuClicked() {
    m_entry->setChecked(isOn());
    if (const std::optional<FramingSettings> chosen = m_prompt(m_settings))
        apply(*chosen);
}

void FramingTool::build() {
    m_deadline.stop();
    m_framer.reset();
    m_decoder.reset();
    const bool on = isOn();
    m_context.session().setPromptReads(this, on && needsPromptReads(m_settings));
    m_entry->setChecked(on);
    if (on) {
        const std::array<SlotCode, 5> slotCodes = m_line.slotCodes();
        try {
            m_framer.emplace(m_settings, m_line.format(), slotCodes);
        } catch (const std::invalid_argument& error) {
            throw PlatformError(
                tr("The receive framing cannot be used: %1").arg(QString::fromUtf8(error.what())));
        }
        m_decoder = makeFrameDecoder(m_settings.decoder);
    }
    Q_EMIT switched(on);
}

void FramingTool::feed(Direction direction, QByteArrayView bytes, qint64 monotonicUs, qint64 wallUs) {
    if (!m_framer)
        return;
    m_framer->feed(direction, bytes, monotonicUs, wallUs, m_done);
    handOn();
}

void FramingTool::flushDue() {
    if (!m_framer)
        return;
    m_framer->flush(ReadTime::now().monotonicUs, m_done);
    handOn();
}

void FramingTool::handOn() {
    // Taken first: a receiver may feed the framing again (an answer going out).
    const QList<Frame> frames = std::exchange(m_done, {});
    for (const Frame& frame : frames)
        Q_EMIT framed(frame, m_decoder ? m_decoder->decode(frame).line : QString());
    armDeadline();
}

void FramingTool::armDeadline() {
    const std::optional<qint64> due = m_framer ? m_framer->deadline() : std::nullopt;
    if (!due) {
        m_deadline.stop();
        return;
    }
    const qint64 inUs = *due - ReadTime::now().monotonicUs;
    m_deadline.start(static_cast<int>(std::clamp<qint64>((inUs + 999) / 1000, 0, 60'000)));
}

void FramingTool::save() const {
    IniFile ini(m_context.iniPath());
    const QByteArray section = m_context.iniSection();
    for (const auto& [key, value] : framingIniEntries(m_settings))
        ini.writeString(section, key, value);
}
