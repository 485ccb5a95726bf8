#include "StartupProbe.h"

#include "Dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <unistd.h>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace tk {

namespace {

long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long total = 0;
    long resident = 0;
    if (!(statm >> total >> resident))
        return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long long Nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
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
        const long long painted = Nanoseconds(CLOCK_MONOTONIC);
        std::printf("painted %lld %ld %lld\n", painted, ResidentKilobytes(), Nanoseconds(CLOCK_PROCESS_CPUTIME_ID));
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
