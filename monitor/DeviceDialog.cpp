#include "monitor/DeviceDialog.h"

#include "links/RemotePortUrl.h"
#include "links/SerialDevices.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

DeviceDialog::DeviceDialog(QWidget* parent)
    : QDialog(parent)
    , m_table(new QTableWidget(this))
    , m_path(new QLineEdit(this))
    , m_remote(new QLineEdit(this)) {
    setObjectName(QStringLiteral("dlgDevice"));
    setWindowTitle(tr("장치 선택"));
    const QList<SerialDevice> devices = listSerialDevices();
    m_table->setObjectName(QStringLiteral("tblDevices"));
    m_table->setColumnCount(6);
    m_table->setRowCount(static_cast<int>(devices.size()));
    m_table->setHorizontalHeaderLabels(
        {tr("장치"), tr("노드"), tr("설명"), tr("제조사"), tr("일련번호"), tr("상태")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    for (int row = 0; row < devices.size(); ++row) {
        const SerialDevice& device = devices[row];
        const QString cells[] = {device.path,         device.node,
                                 device.description,  device.manufacturer,
                                 device.serialNumber, device.busy ? tr("사용 중") : QString()};
        for (int column = 0; column < 6; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setToolTip(cells[column]);
            m_table->setItem(row, column, item);
        }
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_path->setObjectName(QStringLiteral("edtDevicePath"));
    m_path->setPlaceholderText(tr("/dev/ttyUSB0, /dev/pts/3 …"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(new QLabel(tr("장치 경로:"), this));
    layout->addWidget(m_path);
    // Below the path, with the dialog grown by its rows, so nothing above it moves.
    auto* remoteLabel = new QLabel(tr("원격 포트 (RFC 2217):"), this);
    m_remote->setObjectName(QStringLiteral("edtRemotePort"));
    m_remote->setPlaceholderText(tr("호스트:포트, 예: lab-rack:3001"));
    m_remote->setToolTip(tr("ser2net 같은 RFC 2217 서버가 내놓은 시리얼 포트"));
    layout->addWidget(remoteLabel);
    layout->addWidget(m_remote);
    layout->addWidget(buttons);
    resize(640,
           300 + remoteLabel->sizeHint().height() + m_remote->sizeHint().height() + 2 * layout->spacing());

    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row) {
        m_path->setText(row >= 0 ? m_table->item(row, 0)->text() : QString());
        if (row >= 0)
            m_remote->clear(); // a device chosen in the list is the choice
    });
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    const auto judge = [this] {
        m_ok->setEnabled(!path().isEmpty() &&
                         (!RemotePortUrl::isRemote(path()) || RemotePortUrl::address(path())));
    };
    connect(m_path, &QLineEdit::textChanged, this, judge);
    connect(m_remote, &QLineEdit::textChanged, this, judge);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString DeviceDialog::path() const {
    const QString remote = m_remote->text().trimmed();
    if (remote.isEmpty())
        return m_path->text().trimmed();
    return RemotePortUrl::isRemote(remote) ? remote : QLatin1String(RemotePortUrl::scheme) + remote;
}
