// The yardstick for Kestrum's start-up: a bare Qt Widgets window with one label, built as Kestrum
// is (the same compiler, flags and Qt), started and watched as bench_program watches Kestrum.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Kestrum"), &window));
    window.show();
    return QApplication::exec();
}
