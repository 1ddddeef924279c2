#pragma once

#include "platform/ProgramFolder.h"

#include <QObject>
#include <QString>
#include <optional>

class SendState;

// The nine stored send texts of a panel, one file each beside the INI file (SendItemFile): the send
// text always holds the text of the current item, SendItemNo; a switch saves the item being left.
class SendItems : public QObject {
    Q_OBJECT
public:
    static constexpr quint32 count = 9;

    explicit SendItems(SendState& send, QObject* parent = nullptr);

    // Where the files are and whose they are (the panel's identity, its Tag). Until then the
    // items cannot be loaded or saved.
    void setPlace(const ProgramFolder& folder, int identity);

    [[nodiscard]] quint32 SendItemNo() const { return m_number; }
    // Saves the current item, then loads item n into the send text (SelectSendItem). Raises
    // PlatformError when a file cannot be written or read; the current item stays the one whose
    // text the send text holds.
    void select(quint32 n);
    // Item 1, at start (LoadSettings); raises PlatformError when its file cannot be read.
    void loadFirst();
    // Loads the current item's file into the send text (LoadSendItem).
    void load();
    // Writes the send text to the current item's file, unless it was left as the file gave it
    // (SaveSendItem); raises PlatformError when it cannot be written.
    void save();

    // The text of item n: the send text for the current one, else its file's.
    [[nodiscard]] QString text(quint32 n) const;
    // Item n's text framed by the protocol slots, on the active link.
    void send(quint32 n);

Q_SIGNALS:
    // The current item changed, or a switch to another failed and it stayed.
    void current(quint32 n);

private:
    [[nodiscard]] QString fileName(quint32 n) const;

    SendState& m_send;
    std::optional<ProgramFolder> m_folder;
    int m_identity = 0;
    quint32 m_number = 1;
    // The send text as the current item's file gave it, or as it stood when that file could not
    // be read: a text left as it was is not saved, so the file keeps its bytes, even those the
    // editor cannot show, and an unreadable file is not replaced by a text that never was its.
    QString m_unchanged;
};
