#pragma once

#include <QDialog>
#include <QHostAddress>

class QCheckBox;
class QComboBox;
class QSpinBox;

// A TCP server's settings: the port, the address it listens on (every address, loopback, or one
// of this machine's) and telnet or raw.
class TcpServerDialog : public QDialog {
    Q_OBJECT
public:
    struct Settings {
        quint16 port = 23;
        QHostAddress bind; // null: every address
        bool telnet = true;
    };

    TcpServerDialog(const Settings& settings, QWidget* parent);

    [[nodiscard]] Settings settings() const;

private:
    QSpinBox* m_port;
    QComboBox* m_bind;
    QCheckBox* m_telnet;
};
