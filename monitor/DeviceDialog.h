#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

// Chooses a serial device: one the system lists (with its description, maker, serial number and
// whether a program holds it), or any path typed in (a pseudo-terminal, a link).
class DeviceDialog : public QDialog {
    Q_OBJECT
public:
    explicit DeviceDialog(QWidget* parent);

    // The device chosen, blanks trimmed.
    [[nodiscard]] QString path() const;

private:
    QTableWidget* m_table;
    QLineEdit* m_path;
    QPushButton* m_ok;
};
