#pragma once

#include <QDialog>
#include <memory>

class TksGradiColors;

namespace Ui {
class TfrmAboutMe;
}

// The About box: the program's name and the version text it is given.
class TfrmAboutMe : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAboutMe(const QString& versionText, QWidget* parent = nullptr);
    ~TfrmAboutMe() override;

private:
    // Tests and benchmarks reach the form through tests/support/FormAccess.h.
    friend struct FormAccess;

    void FormCreate(const QString& versionText);

    std::unique_ptr<Ui::TfrmAboutMe> ui;
    TksGradiColors* ksGradiColors1;
};
