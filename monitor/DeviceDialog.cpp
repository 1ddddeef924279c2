#include "monitor/DeviceDialog.h"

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
    , m_path(new QLineEdit(this)) {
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
    layout->addWidget(buttons);
    resize(640, 300);

    connect(m_table, &QTableWidget::currentCellChanged, this,
            [this](int row) { m_path->setText(row >= 0 ? m_table->item(row, 0)->text() : QString()); });
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    connect(m_path, &QLineEdit::textChanged, this, [this] { m_ok->setEnabled(!path().isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString DeviceDialog::path() const {
    return m_path->text().trimmed();
}
