#pragma once

#include "addons/filesend/FileSender.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

// Picks a file and how it is cut into pieces, starts the send through the panel, and shows its
// progress with a button that cancels it. Closing the dialog cancels a send in progress.
class FileSendDialog : public QDialog {
    Q_OBJECT
public:
    FileSendDialog(FileSender* sender, QWidget* parent);

    [[nodiscard]] FileSender::Options options() const;

    [[nodiscard]] QLineEdit* pathEdit() const { return m_path; }
    [[nodiscard]] QComboBox* piecesBox() const { return m_pieces; }
    [[nodiscard]] QSpinBox* pauseBox() const { return m_pause; }
    [[nodiscard]] QPushButton* sendButton() const { return m_send; }
    [[nodiscard]] QPushButton* cancelButton() const { return m_cancel; }
    [[nodiscard]] QProgressBar* progressBar() const { return m_progress; }
    [[nodiscard]] QLabel* stateLabel() const { return m_state; }

Q_SIGNALS:
    void sendRequested(const QString& path, const FileSender::Options& options);

protected:
    void done(int result) override;

private:
    void browse();
    void showProgress(qint64 sent, qint64 total);
    void showFinished(bool whole);
    void showSending(bool sending);

    FileSender* m_sender;
    QLineEdit* m_path;
    QComboBox* m_pieces;
    QSpinBox* m_blockSize;
    QSpinBox* m_pause;
    QProgressBar* m_progress;
    QLabel* m_state;
    QPushButton* m_send;
    QPushButton* m_cancel;
};
