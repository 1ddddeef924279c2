#include "app/AboutMe.h"

#include "controls/PixelFonts.h"
#include "controls/ksGradiClrs.h"
#include "ui_AboutMe.h"

TfrmAboutMe::TfrmAboutMe(const QString& versionText, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmAboutMe>())
    , ksGradiColors1(new TksGradiColors(this)) {
    ui->setupUi(this);
    PixelFonts::apply(this);
    ui->btnOK->setColors(ksGradiColors1);
    FormCreate(versionText);
}

TfrmAboutMe::~TfrmAboutMe() = default;

void TfrmAboutMe::FormCreate(const QString& versionText) {
    ui->labCaption->setText(QStringLiteral("Kestrum"));
    ui->labVersion->setText(versionText);
}
