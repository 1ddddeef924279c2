#include "monitor/UdpDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>

UdpDialog::UdpDialog(const Settings& settings, QWidget* parent)
    : QDialog(parent)
    , m_port(new QSpinBox(this))
    , m_local(new QLineEdit(settings.local, this))
    , m_answerSender(new QCheckBox(tr("마지막 송신자에게 응답"), this))
    , m_remote(new QLineEdit(settings.remote, this))
    , m_broadcast(new QCheckBox(tr("브로드캐스트 허용"), this))
    , m_multicast(new QLineEdit(settings.multicast, this)) {
    setObjectName(QStringLiteral("dlgUdp"));
    setWindowTitle(tr("UDP"));
    m_port->setObjectName(QStringLiteral("spnUdpPort"));
    m_port->setRange(0, 65535);
    m_port->setSpecialValueText(tr("자동"));
    m_port->setValue(settings.port);
    m_local->setObjectName(QStringLiteral("edtUdpLocal"));
    m_local->setPlaceholderText(tr("모든 주소"));
    m_answerSender->setObjectName(QStringLiteral("chkUdpAnswerSender"));
    m_answerSender->setChecked(settings.remote.isEmpty());
    m_remote->setObjectName(QStringLiteral("edtUdpRemote"));
    m_remote->setPlaceholderText(tr("호스트:포트"));
    m_remote->setEnabled(!m_answerSender->isChecked());
    connect(m_answerSender, &QCheckBox::toggled, m_remote, &QWidget::setDisabled);
    m_broadcast->setObjectName(QStringLiteral("chkUdpBroadcast"));
    m_broadcast->setChecked(settings.broadcast);
    m_multicast->setObjectName(QStringLiteral("edtUdpMulticast"));
    m_multicast->setPlaceholderText(tr("없음"));

    // Wide enough for a whole IPv4 address with its port, which a narrow field scrolls out of sight.
    const int addressWidth =
        m_remote->fontMetrics().horizontalAdvance(QStringLiteral("255.255.255.255:65535")) +
        2 * m_remote->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 12;
    for (QLineEdit* field : {m_local, m_remote, m_multicast})
        field->setMinimumWidth(addressWidth);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* form = new QFormLayout(this);
    form->addRow(tr("로컬 포트:"), m_port);
    form->addRow(tr("로컬 주소:"), m_local);
    form->addRow(m_answerSender);
    form->addRow(tr("보낼 곳:"), m_remote);
    form->addRow(m_broadcast);
    form->addRow(tr("멀티캐스트 그룹:"), m_multicast);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

UdpDialog::Settings UdpDialog::settings() const {
    return {static_cast<quint16>(m_port->value()), m_local->text().trimmed(),
            m_answerSender->isChecked() ? QString() : m_remote->text().trimmed(), m_broadcast->isChecked(),
            m_multicast->text().trimmed()};
}
