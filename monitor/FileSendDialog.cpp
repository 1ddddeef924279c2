#include "monitor/FileSendDialog.h"

#include "platform/ErrorHandler.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

FileSendDialog::FileSendDialog(FileSender* sender, QWidget* parent)
    : QDialog(parent)
    , m_sender(sender)
    , m_path(new QLineEdit(this))
    , m_pieces(new QComboBox(this))
    , m_blockSize(new QSpinBox(this))
    , m_pause(new QSpinBox(this))
    , m_progress(new QProgressBar(this))
    , m_state(new QLabel(this))
    , m_send(new QPushButton(tr("보내기"), this))
    , m_cancel(new QPushButton(tr("중지"), this)) {
    setObjectName(QStringLiteral("dlgSendFile"));
    setWindowTitle(tr("파일 보내기"));
    m_pieces->addItem(tr("받는 대로"), int(FileSender::Pieces::AsTheLinkTakes));
    m_pieces->addItem(tr("한 줄씩"), int(FileSender::Pieces::Lines));
    m_pieces->addItem(tr("블록씩"), int(FileSender::Pieces::Blocks));
    m_blockSize->setRange(1, 4096);
    m_blockSize->setValue(256);
    m_blockSize->setSuffix(tr(" 바이트"));
    m_pause->setRange(0, 60000);
    m_pause->setSuffix(QStringLiteral(" ms"));
    m_progress->setRange(0, 1);
    m_progress->setValue(0);

    auto* browse = new QPushButton(tr("찾기..."), this);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path);
    pathRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(tr("파일"), pathRow);
    form->addRow(tr("나누기"), m_pieces);
    form->addRow(tr("블록 크기"), m_blockSize);
    form->addRow(tr("조각 사이 쉼"), m_pause);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(m_send, QDialogButtonBox::ActionRole);
    buttons->addButton(m_cancel, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_progress);
    layout->addWidget(m_state);
    layout->addWidget(buttons);
    resize(420, height());

    ErrorHandler::connect(browse, &QPushButton::clicked, this, &FileSendDialog::browse);
    ErrorHandler::connect(m_send, &QPushButton::clicked, this,
                          [this] { Q_EMIT sendRequested(m_path->text(), options()); });
    ErrorHandler::connect(m_cancel, &QPushButton::clicked, m_sender, &FileSender::cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_sender, &FileSender::progress, this, &FileSendDialog::showProgress);
    connect(m_sender, &FileSender::finished, this, &FileSendDialog::showFinished);
    showSending(m_sender->isSending());
}

FileSender::Options FileSendDialog::options() const {
    return {static_cast<FileSender::Pieces>(m_pieces->currentData().toInt()), m_blockSize->value(),
            m_pause->value()};
}

void FileSendDialog::done(int result) {
    m_sender->cancel();
    QDialog::done(result);
}

void FileSendDialog::browse() {
    auto* chooser = new QFileDialog(this, tr("보낼 파일"));
    chooser->setObjectName(QStringLiteral("dlgChooseFile"));
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setFileMode(QFileDialog::ExistingFile);
    connect(chooser, &QFileDialog::fileSelected, m_path, &QLineEdit::setText);
    chooser->open();
}

void FileSendDialog::showProgress(qint64 sent, qint64 total) {
    if (total < 0) { // a device: no end to measure against
        m_progress->setRange(0, 0);
        m_state->setText(tr("%1 바이트").arg(sent));
        showSending(true);
        return;
    }
    // The bar counts kibibytes, so files beyond int's range still fit it.
    m_progress->setRange(0, static_cast<int>(std::max<qint64>(1, (total + 1023) / 1024)));
    m_progress->setValue(static_cast<int>((sent + 1023) / 1024));
    m_state->setText(tr("%1 / %2 바이트").arg(sent).arg(total));
    showSending(true);
}

void FileSendDialog::showFinished(bool whole) {
    const qint64 sent = m_sender->sentBytes();
    const qint64 total = m_sender->totalBytes();
    if (total < 0) {
        m_progress->setRange(0, 1);
        m_progress->setValue(whole ? 1 : 0);
        m_state->setText(whole ? tr("%1 바이트를 보냈습니다: 장치가 끝났습니다.").arg(sent)
                               : tr("중지: %1 바이트를 보냈습니다.").arg(sent));
    } else {
        m_state->setText(whole ? tr("%1 바이트를 모두 보냈습니다.").arg(sent)
                               : tr("중지: %1 / %2 바이트를 보냈습니다.").arg(sent).arg(total));
    }
    showSending(false);
}

void FileSendDialog::showSending(bool sending) {
    m_send->setEnabled(!sending);
    m_cancel->setEnabled(sending);
}
