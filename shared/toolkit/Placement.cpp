#include "Placement.h"

#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace tk {

namespace {

// Platforms without frames (or a window manager that never sends one) give
// no second placement; the watch gives up after this long.
constexpr int kFrameWaitMs = 3000;

bool HasFrame(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle && handle->frameMargins() != QMargins();
}

class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, std::function<void()> place)
        : QObject(window), window_(window), place_(std::move(place)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
                if (!timerStarted_) {
                    timerStarted_ = true;
                    QTimer::singleShot(kFrameWaitMs, this, [this] { deleteLater(); });
                }
                [[fallthrough]];
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Expose:
            case QEvent::WindowActivate:
                if (!done_ && window_ && window_->isVisible() && HasFrame(window_)) {
                    done_ = true;
                    // Not inside the event that told us: the window system may
                    // still be delivering the rest of the mapping.
                    QTimer::singleShot(0, this, [this] {
                        if (window_)
                            place_();
                        deleteLater();
                    });
                }
                break;
            default: break;
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> place_;
    bool done_ = false;
    bool timerStarted_ = false;
};

}  // namespace

void PlaceWhenFramed(QWidget* window, std::function<void()> place) {
    place();
    if (HasFrame(window) || !window->isWindow())
        return;
    // A window that has been shown before keeps the frame it had; only a
    // first show needs the second placement.
    if (window->windowHandle() && window->windowHandle()->isExposed())
        return;
    new FrameWatch(window, std::move(place));
}

}  // namespace tk
