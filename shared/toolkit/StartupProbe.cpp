#include "StartupProbe.h"

#include "Dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace tk {

namespace {

// Where the system tells (Linux's process file system), else -1.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        long kilobytes = 0;
        if (field == "VmRSS:" && status >> kilobytes)
            return kilobytes;
    }
    return -1;
}

// On the clock a launcher reads for the moment it started the program, so
// that it can tell the time to the first paint: on Linux the steady clock is
// CLOCK_MONOTONIC.
long long SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The processor time of the whole process, every thread included (where
// std::clock counts processor time, as POSIX systems' does).
long long ProcessorNanoseconds() {
    return static_cast<long long>(static_cast<double>(std::clock()) * (1e9 / CLOCKS_PER_SEC));
}

// The program's own windows: main window, further windows and dialogs, not
// the menus and tips that Qt also makes top-level.
QList<QWidget*> ProgramWindows() {
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (type == Qt::Window || type == Qt::Dialog)
            windows.append(widget);
    }
    return windows;
}

class Probe : public QObject {
public:
    Probe(QByteArray mode, QObject* parent) : QObject(parent), mode_(std::move(mode)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->isVisible()) {
            painted_ = true;
            // Reported once the whole paint pass is over, not at its first widget.
            QTimer::singleShot(0, this, [this] { Report(); });
        }
        return false;
    }

private:
    void Report() {
        const long long painted = SteadyNanoseconds();
        std::printf("painted %lld %ld %lld\n", painted, ResidentKilobytes(), ProcessorNanoseconds());
        QPointer<QWidget> mainWindow;
        for (QWidget* window : ProgramWindows()) {
            std::printf("window %s %s %s\n", window->metaObject()->className(),
                        qPrintable(window->objectName().isEmpty() ? QStringLiteral("-") : window->objectName()),
                        window->isVisible() ? "visible" : "hidden");
            if (!mainWindow && window->isVisible())
                mainWindow = window;
        }
        std::fflush(stdout);
        QApplication::instance()->removeEventFilter(this);
        if (mode_ == "report") {
            QApplication::exit(0);
            return;
        }
        if (mode_ == "close") {
            // A close query is answered with its first button (Yes: quit).
            testing::AnswerMessageBoxesWithDefault();
            for (QWidget* window : ProgramWindows())
                if (!window->isVisible())
                    window->show();
            QTimer::singleShot(0, this, [mainWindow] {
                if (mainWindow) {
                    std::printf("closing %s\n", mainWindow->metaObject()->className());
                    std::fflush(stdout);
                    mainWindow->close();
                }
            });
        }
    }

    QByteArray mode_;
    bool painted_ = false;
};

}  // namespace

void InstallStartupProbe() {
    const QByteArray mode = qgetenv("GAMES_STARTUP_PROBE");
    if (mode.isEmpty() || !QApplication::instance())
        return;
    QApplication::instance()->installEventFilter(new Probe(mode, QApplication::instance()));
}

}  // namespace tk
