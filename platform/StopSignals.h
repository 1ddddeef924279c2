#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

// Turns the signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) into a Qt signal on
// the thread that owns this object, so the program can close its window and save as if the user
// had closed it. One instance at a time; it puts the previous handlers back when destroyed.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readPending();

    int m_readEnd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
