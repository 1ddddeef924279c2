#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class TfrmAscii;
class TksPrjInfo;

namespace Ui {
class TfrmMain;
}

// The main window: Monitor A and Monitor B side by side, a help column, and the tool bar.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // The window's outer size as laid out, and the smallest the user may make it.
    static constexpr QSize designedFrameSize{1241, 837};
    static constexpr QSize minimumFrameSize{1024, 812};

    explicit TfrmMain(TksPrjInfo& prjInfo, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Monitor A and Monitor B open what the command line names (a device path, COMn, host:port);
    // an empty text leaves the panel as its settings left it. A failure is shown, once per panel.
    void OpenAtStart(const std::array<QString, 2>& devices);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Tests and benchmarks reach the form through tests/support/FormAccess.h.
    friend struct FormAccess;

    void FormCreate();
    // Opens where the window was last closed, on a screen that exists; on a screen smaller than
    // the layout the panels sit in a scroll area.
    void RestorePlace();
    [[nodiscard]] std::optional<QString> askScript(QWidget* owner, const QString& last) const;
    void SavePlace() const;
    void PutPanelsInScrollArea();
    void btnAsciiClick();
    void btnGoHomeClick();
    void btnAboutClick();

    std::unique_ptr<Ui::TfrmMain> ui;
    TksPrjInfo& m_prjInfo;
    bool m_saved = false;
};

// The ASCII table window while one is open.
extern TfrmAscii* AsciiWindow;
