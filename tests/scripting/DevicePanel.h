#pragma once

#include "scripting/ScriptPanel.h"
#include "scripting/StepResult.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>

class ScriptRunner;

// A panel with a device behind it, in memory: each request it is sent, byte for byte, has an
// answer that comes in pieces, each a delay after the one before, as a slow device gives it.
// Every call is logged.
class DevicePanel : public ScriptPanel {
public:
    struct Piece {
        int delayMs;
        QByteArray bytes;
    };

    DevicePanel(ScriptRunner& runner, int index);

    void answer(const QByteArray& request, QList<Piece> pieces) {
        m_answers.insert(request, std::move(pieces));
    }
    // The next call of this name raises what().
    void failNext(const QString& call, const QString& why);
    void setOpenPending(bool pending) { m_openPending = pending; }
    // Called inside open(), as a host that learns the outcome at once may report it.
    std::function<void()> onOpen;

    void sendText(const QString& escapeText) override;
    void sendBytes(const QByteArray& bytes) override;
    void sendFrame(const std::optional<QString>& escapeText) override;
    void sendItem(int number) override;
    void setLine(const LineSettings& settings) override;
    void setDtr(const LineLevel& level) override;
    void setRts(const LineLevel& level) override;
    void sendBreak(const std::optional<QString>& text) override;
    OpenProgress open(const QString& device) override;
    void close() override;

    // The calls as "name argument" lines.
    QStringList calls;
    LineSettings line;
    LineLevel dtr;
    LineLevel rts;

    [[nodiscard]] static qint64 nowUs();

private:
    void called(const QString& call, const QString& argument = {});
    void transmit(const QByteArray& bytes);

    ScriptRunner& m_runner;
    int m_index;
    QHash<QByteArray, QList<Piece>> m_answers;
    QHash<QString, QString> m_failures;
    bool m_openPending = false;
};

// One run of a script to its end, with all it reported.
struct ScriptRun {
    int status = -1;
    QString message;
    QList<StepResult> steps;
    QStringList started;
    QStringList log;
    qint64 elapsedMs = 0;
};
[[nodiscard]] ScriptRun runScript(ScriptRunner& runner, const QByteArray& source,
                                  const QString& fileName = QStringLiteral("test.lua"));
