#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

// Chooses a serial device: one the system lists (with its description, maker, serial number and
// whether a program holds it), any path typed in (a pseudo-terminal, a link), or a remote port
// given as host:port, which it names rfc2217://host:port.
class DeviceDialog : public QDialog {
    Q_OBJECT
public:
    explicit DeviceDialog(QWidget* parent);

    // The device chosen, blanks trimmed; the remote port when one is typed.
    [[nodiscard]] QString path() const;

private:
    QTableWidget* m_table;
    QLineEdit* m_path;
    QLineEdit* m_remote;
    QPushButton* m_ok;
};
