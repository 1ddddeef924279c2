#include "monitor/FramingDialog.h"

#include "framing/DecoderRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

struct ModeName {
    FramingMode mode;
    const char* caption;
};
constexpr ModeName modeNames[] = {
    {FramingMode::Off, QT_TRANSLATE_NOOP("FramingDialog", "끔 (받은 덩어리 그대로)")},
    {FramingMode::Gap, QT_TRANSLATE_NOOP("FramingDialog", "침묵 간격")},
    {FramingMode::EndDelimiter, QT_TRANSLATE_NOOP("FramingDialog", "끝 구분자")},
    {FramingMode::StartEndDelimiters, QT_TRANSLATE_NOOP("FramingDialog", "시작과 끝 구분자")},
    {FramingMode::LengthField, QT_TRANSLATE_NOOP("FramingDialog", "길이 필드")},
    {FramingMode::ProtocolSlots, QT_TRANSLATE_NOOP("FramingDialog", "프로토콜 슬롯 (STX … ETX와 검사값)")},
};

} // namespace

FramingDialog::FramingDialog(const FramingSettings& settings, QWidget* parent)
    : QDialog(parent)
    , m_base(settings)
    , m_mode(new QComboBox(this))
    , m_gap(new QLineEdit(this))
    , m_start(new QLineEdit(this))
    , m_end(new QLineEdit(this))
    , m_lengthOffset(new QSpinBox(this))
    , m_lengthSize(new QComboBox(this))
    , m_lengthBigEndian(new QCheckBox(tr("빅 엔디언"), this))
    , m_lengthWholeFrame(new QCheckBox(tr("프레임 전체를 셈 (끄면 필드 뒤의 바이트)"), this))
    , m_lengthExtra(new QSpinBox(this))
    , m_limit(new QSpinBox(this))
    , m_decoder(new QComboBox(this)) {
    setObjectName(QStringLiteral("FramingDialog"));
    setWindowTitle(tr("수신 프레임"));
    for (const ModeName& name : modeNames)
        m_mode->addItem(tr(name.caption), static_cast<int>(name.mode));
    m_mode->setCurrentIndex(m_mode->findData(static_cast<int>(settings.mode)));
    m_mode->setObjectName(QStringLiteral("cbxFramingMode"));
    m_gap->setObjectName(QStringLiteral("edtFrameGap"));
    m_gap->setPlaceholderText(tr("자동 (3.5 문자 시간)"));
    if (settings.gapUs)
        m_gap->setText(QString::number(static_cast<double>(*settings.gapUs) / 1000.0));
    m_start->setText(QString::fromLatin1(settings.startText));
    m_end->setText(QString::fromLatin1(settings.endText));
    m_lengthOffset->setRange(0, 65535);
    m_lengthOffset->setValue(static_cast<int>(settings.length.offset));
    for (const int size : {1, 2, 4})
        m_lengthSize->addItem(QString::number(size), size);
    m_lengthSize->setCurrentIndex(m_lengthSize->findData(settings.length.size));
    m_lengthBigEndian->setChecked(settings.length.bigEndian);
    m_lengthWholeFrame->setChecked(settings.length.counts == LengthField::Counts::WholeFrame);
    m_lengthExtra->setRange(-65535, 65535);
    m_lengthExtra->setValue(static_cast<int>(settings.length.extra));
    m_limit->setRange(1, static_cast<int>(maxFrameLimit));
    m_limit->setValue(static_cast<int>(settings.limit));
    m_decoder->setObjectName(QStringLiteral("cbxFrameDecoder"));
    m_decoder->addItem(tr("없음"), QByteArray());
    for (const DecoderEntry& decoder : frameDecoders())
        m_decoder->addItem(QString(decoder.title), QByteArray(decoder.name.data(), decoder.name.size()));
    m_decoder->setCurrentIndex(std::max(0, m_decoder->findData(settings.decoder)));

    auto* form = new QFormLayout;
    form->addRow(tr("나누는 방법"), m_mode);
    form->addRow(tr("침묵 간격 (ms)"), m_gap);
    form->addRow(tr("시작 구분자"), m_start);
    form->addRow(tr("끝 구분자"), m_end);
    form->addRow(tr("길이 필드 위치"), m_lengthOffset);
    form->addRow(tr("길이 필드 크기"), m_lengthSize);
    form->addRow(QString(), m_lengthBigEndian);
    form->addRow(QString(), m_lengthWholeFrame);
    form->addRow(tr("길이에 더할 바이트"), m_lengthExtra);
    form->addRow(tr("프레임 한도 (바이트)"), m_limit);
    form->addRow(tr("해석"), m_decoder);
    auto* note =
        new QLabel(tr("USB 변환기는 지연 타이머(FTDI는 16 ms)보다 짧은 침묵을 흐립니다. "
                      "짧은 간격으로 나누려면 /sys/bus/usb-serial/devices/…/latency_timer 를 1로 하십시오."),
                   this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    connect(m_mode, &QComboBox::currentIndexChanged, this, &FramingDialog::showModeFields);
    showModeFields();
}

void FramingDialog::showModeFields() {
    const auto mode = static_cast<FramingMode>(m_mode->currentData().toInt());
    m_gap->setEnabled(mode == FramingMode::Gap || mode == FramingMode::ProtocolSlots);
    m_start->setEnabled(mode == FramingMode::StartEndDelimiters);
    m_end->setEnabled(mode == FramingMode::EndDelimiter || mode == FramingMode::StartEndDelimiters);
    for (QWidget* field : std::initializer_list<QWidget*>{m_lengthOffset, m_lengthSize, m_lengthBigEndian,
                                                          m_lengthWholeFrame, m_lengthExtra})
        field->setEnabled(mode == FramingMode::LengthField);
}

FramingSettings FramingDialog::settings() const {
    FramingSettings settings = m_base;
    settings.mode = static_cast<FramingMode>(m_mode->currentData().toInt());
    bool ok = false;
    const double gapMs = m_gap->text().trimmed().toDouble(&ok);
    settings.gapUs =
        ok && gapMs > 0 ? std::optional(static_cast<qint64>(gapMs * 1000.0 + 0.5)) : std::nullopt;
    settings.startText = m_start->text().toLatin1();
    settings.endText = m_end->text().toLatin1();
    settings.length.offset = m_lengthOffset->value();
    settings.length.size = m_lengthSize->currentData().toInt();
    settings.length.bigEndian = m_lengthBigEndian->isChecked();
    settings.length.counts =
        m_lengthWholeFrame->isChecked() ? LengthField::Counts::WholeFrame : LengthField::Counts::Payload;
    settings.length.extra = m_lengthExtra->value();
    settings.limit = m_limit->value();
    settings.decoder = m_decoder->currentData().toByteArray();
    return settings;
}

std::optional<FramingSettings> askFramingSettings(QWidget* owner, const FramingSettings& settings) {
    FramingDialog dialog(settings, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.settings();
}
