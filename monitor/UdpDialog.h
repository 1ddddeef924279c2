#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QSpinBox;

// The UDP link's settings as texts, read by the panel: the local port and address, the remote
// host:port or answering the last sender, broadcast, and a multicast group to join.
class UdpDialog : public QDialog {
    Q_OBJECT
public:
    struct Settings {
        quint16 port = 0;
        QString local;  // empty: every address
        QString remote; // empty: answer the last sender
        bool broadcast = false;
        QString multicast; // empty: none

        friend bool operator==(const Settings&, const Settings&) = default;
    };

    UdpDialog(const Settings& settings, QWidget* parent);

    [[nodiscard]] Settings settings() const;

private:
    QSpinBox* m_port;
    QLineEdit* m_local;
    QCheckBox* m_answerSender;
    QLineEdit* m_remote;
    QCheckBox* m_broadcast;
    QLineEdit* m_multicast;
};
