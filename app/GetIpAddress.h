#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmGetIpAddress;
}

// Asks for the server's address before a TCP client connects; offers the address it is given,
// "127.0.0.1" when none. Beside it, telnet or raw for the connection.
class TfrmGetIpAddress : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGetIpAddress(QWidget* owner = nullptr, const QString& offered = {});
    ~TfrmGetIpAddress() override;

    // What the user typed.
    [[nodiscard]] QString address() const;
    [[nodiscard]] bool telnet() const;
    void setTelnet(bool on);

private:
    // Tests and benchmarks reach the form through tests/support/FormAccess.h.
    friend struct FormAccess;

    std::unique_ptr<Ui::TfrmGetIpAddress> ui;
};
