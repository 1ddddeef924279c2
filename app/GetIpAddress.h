#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmGetIpAddress;
}

// Asks for the server's address before a TCP client connects; always offers "127.0.0.1" first.
class TfrmGetIpAddress : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGetIpAddress(QWidget* owner = nullptr);
    ~TfrmGetIpAddress() override;

    [[nodiscard]] Ui::TfrmGetIpAddress* controls() const { return ui.get(); }

private:
    std::unique_ptr<Ui::TfrmGetIpAddress> ui;
};
