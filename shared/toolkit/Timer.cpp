#include "Timer.h"

#include <QCoreApplication>
#include <QTimer>

#include <climits>

namespace tk {

// A new timer is enabled with 1000 ms, as the original platform's timers were.
Timer::Timer() {
    Restart();
}

Timer::~Timer() = default;

void Timer::SetInterval(std::uint32_t ms) {
    if (ms == interval_)
        return;
    interval_ = ms;
    Restart();
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Restart();
}

void Timer::Fire() {
    if (onTimer_)
        onTimer_();
}

void Timer::Restart() {
    if (!enabled_ || interval_ == 0) {
        if (qtimer_)
            qtimer_->stop();
        return;
    }
    // Without an application object there is no event loop to tick in; tests
    // that have none drive the handler with Fire().
    if (!QCoreApplication::instance())
        return;
    if (!qtimer_) {
        qtimer_ = std::make_unique<QTimer>();
        qtimer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(qtimer_.get(), &QTimer::timeout, [this] { Fire(); });
    }
    // QTimer takes a signed interval; longer ones tick at the longest it allows.
    qtimer_->start(interval_ > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(interval_));
}

}  // namespace tk
