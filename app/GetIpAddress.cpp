#include "app/GetIpAddress.h"

#include "controls/PixelFonts.h"
#include "ui_GetIpAddress.h"

#include <QStyle>

TfrmGetIpAddress::TfrmGetIpAddress(QWidget* owner, const QString& offered)
    : QDialog(owner)
    , ui(std::make_unique<Ui::TfrmGetIpAddress>()) {
    ui->setupUi(this);
    PixelFonts::apply(this);
    ui->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ui->BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(ui->BitBtn1, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(ui->BitBtn2, &QAbstractButton::clicked, this, &QDialog::reject);
    // Its designed place on the screen, not centred on the owner.
    move(459, 366);
    if (!offered.isEmpty())
        ui->edtIpAddress->setText(offered);
    ui->edtIpAddress->setFocus();
}

TfrmGetIpAddress::~TfrmGetIpAddress() = default;

QString TfrmGetIpAddress::address() const {
    return ui->edtIpAddress->text();
}

bool TfrmGetIpAddress::telnet() const {
    return ui->chkTelnet->isChecked();
}

void TfrmGetIpAddress::setTelnet(bool on) {
    ui->chkTelnet->setChecked(on);
}
