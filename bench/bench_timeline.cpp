// The timeline holding a million frames of both panels, as the window shows them: the memory it
// takes, a filter over all of it and a screen of rows deep in it, printed against their limits.
//
// Usage: bench_timeline
#include "timeline/TimelineModel.h"
#include "timelineview/TimelineWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int entries = 1'000'000;
constexpr double limitMiB = 200;
constexpr double limitMs = 50;
constexpr int repeats = 5;

double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toDouble() / 1024;
    }
    return -1;
}

// A Modbus RTU poll on A with its decoder lines, and a device's text readings on B, the two
// panels' reads a little out of order now and then.
TimelineEntry sample(int number) {
    TimelineEntry entry;
    entry.monotonicUs = qint64(number) * 1000 - (number % 5 == 4 ? 1500 : 0);
    entry.wallUs = 1'700'000'000'000'000 + entry.monotonicUs;
    switch (number % 4) {
    case 0:
        entry.direction = Timeline::Direction::Tx;
        entry.bytes = QByteArray::fromHex("0103000000 0ac5cd");
        entry.check = Timeline::Check::Ok;
        entry.decode = QStringLiteral("01 Read Holding Registers 0 count 10");
        break;
    case 1:
        entry.bytes = QByteArray::fromHex("0103140001000200030004000500060007000800090010") +
                      QByteArray::number(number % 100);
        entry.check = number % 97 ? Timeline::Check::Ok : Timeline::Check::Bad;
        entry.decode = QStringLiteral("01 Read Holding Registers: 1 2 3 4 5 6 7 8 9 16");
        break;
    case 2:
        entry.panel = Timeline::Panel::B;
        entry.direction = Timeline::Direction::Tx;
        entry.bytes = "READ?\r";
        break;
    default:
        entry.panel = Timeline::Panel::B;
        entry.bytes = "T=" + QByteArray::number(20 + number % 7) + "." + QByteArray::number(number % 10) +
                      " P=" + QByteArray::number(1000 + number % 50) + "\r\n";
    }
    return entry;
}

double bestMs(const std::function<void()>& work) {
    double best = 1e9;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        QElapsedTimer clock;
        clock.start();
        work();
        best = std::min(best, double(clock.nsecsElapsed()) / 1e6);
    }
    return best;
}

void printAgainstLimit(const char* what, double ms) {
    std::printf("%-52s %8.2f ms  limit %3.0f ms  ratio %.3f\n", what, ms, limitMs, ms / limitMs);
}

} // namespace

// Entries added while the window shows and follows them, the event loop run after every batch
// as a flood's reads run it; at the bound every entry drops the oldest row.
void addWhileShown(TimelineModel& model, int from, int count, const char* what) {
    TimelineWindow window(model);
    window.show();
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    for (int number = from; number < from + count; ++number) {
        model.add(sample(number));
        if (number % 1000 == 999)
            QApplication::processEvents();
    }
    QApplication::processEvents();
    const double ns = double(clock.nsecsElapsed()) / count;
    std::printf("%-52s %8.0f ns an entry (%.0f entries/s)\n", what, ns, 1e9 / ns);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const double before = residentMiB();
    TimelineModel model;
    QElapsedTimer clock;
    clock.start();
    // Flushed as the event loop would after each of a flood's reads.
    for (int number = 0; number < entries; ++number) {
        model.add(sample(number));
        if (number % 1000 == 999)
            model.flush();
    }
    model.flush();
    const double addNs = double(clock.nsecsElapsed()) / entries;
    const double held = residentMiB() - before;
    std::printf("%d entries added, %.0f ns each; store holds %.1f MiB\n", entries, addNs,
                double(model.store().heldBytes()) / (1 << 20));
    std::printf("%-52s %8.1f MiB limit %3.0f MiB ratio %.3f\n", "resident memory of the timeline", held,
                limitMiB, held / limitMiB);

    const auto filterBy = [&model](const char* what, const std::function<void(TimelineFilter&)>& change) {
        TimelineFilter filter;
        change(filter);
        int rows = 0;
        const double ms = bestMs([&] {
            model.setFilter({});
            model.setFilter(filter);
            rows = model.rowCount();
        });
        printAgainstLimit(what, ms);
        std::printf("    %d rows\n", rows);
    };
    filterBy("filter: panel B received", [](TimelineFilter& f) {
        f.panelA = false;
        f.tx = false;
    });
    filterBy("filter: text \"P=1049\"", [](TimelineFilter& f) { f.needle = "P=1049"; });
    filterBy("filter: text in the decoder line \"16\"", [](TimelineFilter& f) { f.needle = "9 16"; });
    filterBy("filter: hex 00 09 00 10 39, A received", [](TimelineFilter& f) {
        f.match = TimelineFilter::Match::Hex;
        f.needle = QByteArray::fromHex("0009001039");
        f.tx = false;
        f.panelB = false;
    });

    // A screen of rows, every cell, half way down the filtered rows: what a scroll paints.
    TimelineFilter received;
    received.tx = false;
    model.setFilter(received);
    int characters = 0;
    printAgainstLimit("scroll: a screen of 50 rows, all cells", bestMs([&] {
                          const int top = model.rowCount() / 2;
                          for (int row = top; row < top + 50; ++row)
                              for (int column = 0; column < TimelineModel::ColumnCount; ++column)
                                  characters += int(model.index(row, column).data().toString().size());
                      }));
    // The same as the window paints it: a jump to the middle of a million rows, then a page down.
    model.setFilter({});
    {
        TimelineWindow window(model);
        window.show();
        QApplication::processEvents();
        QScrollBar* scroll = window.table()->verticalScrollBar();
        int page = 0;
        printAgainstLimit("scroll: the window painting a jump and a page", bestMs([&] {
                              scroll->setValue(scroll->maximum() / 2 + page++ * 40);
                              window.table()->viewport()->repaint();
                              scroll->setValue(scroll->value() + scroll->pageStep());
                              window.table()->viewport()->repaint();
                          }));
        std::printf("    %d rows, %d a page\n", model.rowCount(), scroll->pageStep());
        TimelineFilter text;
        text.needle = "P=1049";
        printAgainstLimit("filter: text \"P=1049\", the window open and painted", bestMs([&] {
                              model.setFilter({});
                              model.setFilter(text);
                              window.table()->viewport()->repaint();
                          }));
    }

    TimelineModel shown;
    addWhileShown(shown, 0, 200'000, "adding, the window open");
    TimelineModel full(TimelineStore::Limits{100'000, 1 << 30});
    for (int number = 0; number < 100'000; ++number)
        full.add(sample(number));
    full.flush();
    addWhileShown(full, 100'000, 50'000, "adding at the bound, the window open");
    return characters > 0 ? 0 : 1;
}
