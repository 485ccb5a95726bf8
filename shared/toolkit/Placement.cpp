#include "Placement.h"

#include "WindowSystem.h"

#include <QEvent>
#include <QMargins>
#include <QMoveEvent>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace tk {

namespace {

// Platforms without frames (or a window manager that never sends one) give
// no second placement; the watch gives up this long after it first sees the
// window shown. A window manager on a busy machine can take seconds to frame
// a window and take its place, so this is long; the checks cost nothing to
// speak of.
constexpr int kFrameWaitMs = 10000;

// How often a shown window is looked at until it stands where it was put.
constexpr int kCheckMs = 20;

// A window system reports a window where it was asked to put it as soon as
// it is asked; a window manager that is still mapping the window may put it
// elsewhere a moment later, and on a busy machine much later. So the frame
// must stand where it was put for this many timed checks in a row (half a
// second at the least; longer when the checks themselves are held up).
constexpr int kSteadyChecks = 25;
// As many while the window system has said nothing of the window since it
// was last placed.
constexpr int kUnconfirmedSteadyChecks = 3 * kSteadyChecks;

// A window manager that is busy may leave a request to move a window
// untaken for a while; the request is made again this many checks later,
// until the watch's time is up. A window manager that keeps the window
// elsewhere (one that tiles, say) is not argued with more often.
constexpr int kChecksPerPlacement = 5;

class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, std::function<QPoint()> place)
        : QObject(window), window_(window), place_(std::move(place)) {
        window->installEventFilter(this);
        check_.setInterval(kCheckMs);
        connect(&check_, &QTimer::timeout, this, [this] { Check(true); });
        // Placed as it shows (from its show event), a window that is shown
        // without being activated may get no further event of its own.
        if (window->isVisible())
            Start();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Move:
                // Where the window system says the window is; Qt itself
                // takes a window to be where it was last asked to put it.
                if (event->spontaneous()) {
                    reported_ = static_cast<QMoveEvent*>(event)->pos();
                    reportedSincePlacement_ = true;
                }
                [[fallthrough]];
            case QEvent::Show:
            case QEvent::Resize:
            case QEvent::Expose:
            case QEvent::WindowActivate:
                if (!window_ || !window_->isVisible())
                    break;
                if (!check_.isActive())
                    Start();
                // Not inside the event that told us: the window system may
                // still be delivering the rest of the mapping.
                QTimer::singleShot(0, this, [this] { Check(false); });
                break;
            default: break;
        }
        return false;
    }

private:
    void Start() {
        check_.start();
        QTimer::singleShot(kFrameWaitMs, this, [this] { deleteLater(); });
    }

    // tick: called by the timer, so that steadiness is counted in time.
    void Check(bool tick) {
        if (!window_ || !window_->isVisible()) {
            deleteLater();
            return;
        }
        if (!FrameKnown(window_))
            return;
        const QMargins margins = window_->windowHandle()->frameMargins();
        // A busy window manager may carry out an earlier request after the
        // latest one: only the window system's own word since the latest
        // placement shows where the window is. Where none has come, Qt's
        // view stands in, and must stand for longer.
        const QPoint client = reportedSincePlacement_ ? *reported_ : window_->windowHandle()->geometry().topLeft();
        const QRect frame(client - QPoint(margins.left(), margins.top()), window_->size().grownBy(margins));
        if (frame == placed_) {
            const int needed = reportedSincePlacement_ ? kSteadyChecks : kUnconfirmedSteadyChecks;
            if (tick && ++steady_ >= needed)
                deleteLater();
            return;
        }
        steady_ = 0;
        if (placed_.isValid() && (!tick || ++waited_ < kChecksPerPlacement))
            return;
        waited_ = 0;
        // Where it was put, at the size it had: a window that grows as it
        // is laid out is placed again.
        reportedSincePlacement_ = false;
        placed_ = QRect(place_(), frame.size());
        // Last, the client's own place, which leaves the window manager
        // nothing to read: a place given for the frame it reads through the
        // window's gravity hint, and a busy one reads the hint as it was
        // before the request changed it, putting the client where the
        // frame belongs.
        window_->windowHandle()->setPosition(placed_.topLeft() + QPoint(margins.left(), margins.top()));
    }

    QPointer<QWidget> window_;
    std::function<QPoint()> place_;
    QTimer check_;
    QRect placed_;
    std::optional<QPoint> reported_;
    bool reportedSincePlacement_ = false;
    int waited_ = 0;
    int steady_ = 0;
};

}  // namespace

bool IsFrame(const QMargins& margins) {
    return margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0 &&
           margins != QMargins();
}

bool FrameKnown(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle && IsFrame(handle->frameMargins());
}

void PlaceWhenFramed(QWidget* window, std::function<QPoint()> place) {
    // A Wayland compositor places windows itself and tells no client where
    // they are: there is nothing to watch.
    if (OnWayland())
        return;
    place();
    if (FrameKnown(window) || !window->isWindow())
        return;
    // A window that has been shown before keeps the frame it had; only a
    // first show needs the second placement.
    if (window->windowHandle() && window->windowHandle()->isExposed())
        return;
    new FrameWatch(window, std::move(place));
}

}  // namespace tk
