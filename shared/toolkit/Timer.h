#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

namespace tk {

// A window-thread timer. Interval in milliseconds (unsigned 32-bit, 1000 by
// default); an interval of 0 never ticks. Enabling it or setting a new
// interval restarts the period. It ticks only when an application object
// exists; tests call Fire() to run one tick directly.
class Timer {
public:
    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    std::uint32_t Interval() const { return interval_; }
    void SetInterval(std::uint32_t ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    void SetOnTimer(std::function<void()> handler) { onTimer_ = std::move(handler); }
    // Runs the tick handler once, as a tick would.
    void Fire();

private:
    void Restart();

    std::uint32_t interval_ = 1000;
    bool enabled_ = true;
    std::function<void()> onTimer_;
    std::unique_ptr<QTimer> qtimer_;
};

}  // namespace tk
