#include "monitor/TcpServerDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QNetworkInterface>
#include <QSpinBox>

TcpServerDialog::TcpServerDialog(const Settings& settings, QWidget* parent)
    : QDialog(parent)
    , m_port(new QSpinBox(this))
    , m_bind(new QComboBox(this))
    , m_telnet(new QCheckBox(tr("텔넷 처리 (끄면 raw)"), this)) {
    setObjectName(QStringLiteral("dlgTcpServer"));
    setWindowTitle(tr("TCP 서버"));
    m_port->setObjectName(QStringLiteral("spnServerPort"));
    m_port->setRange(1, 65535);
    m_port->setValue(settings.port);
    m_bind->setObjectName(QStringLiteral("cbxServerBind"));
    m_bind->addItem(tr("모든 주소"), QString());
    const QHostAddress loopback(QHostAddress::LocalHost);
    m_bind->addItem(tr("%1 (이 컴퓨터만)").arg(loopback.toString()), loopback.toString());
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.isLoopback() || address.isLinkLocal())
            continue;
        m_bind->addItem(address.toString(), address.toString());
    }
    if (!settings.bind.isNull()) {
        int at = m_bind->findData(settings.bind.toString());
        if (at < 0) { // an address this machine no longer has is still what the file says
            m_bind->addItem(settings.bind.toString(), settings.bind.toString());
            at = m_bind->count() - 1;
        }
        m_bind->setCurrentIndex(at);
    }
    m_telnet->setObjectName(QStringLiteral("chkServerTelnet"));
    m_telnet->setChecked(settings.telnet);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* form = new QFormLayout(this);
    form->addRow(tr("포트:"), m_port);
    form->addRow(tr("주소:"), m_bind);
    form->addRow(m_telnet);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TcpServerDialog::Settings TcpServerDialog::settings() const {
    return {static_cast<quint16>(m_port->value()), QHostAddress(m_bind->currentData().toString()),
            m_telnet->isChecked()};
}
