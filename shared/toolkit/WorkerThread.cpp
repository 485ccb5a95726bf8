#include "WorkerThread.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <chrono>

namespace tk {

namespace {

using Clock = std::chrono::steady_clock;

// The longest a worker looks for its call to have run before it sleeps. Far
// longer than a progress call.
constexpr auto MaxSpin = std::chrono::microseconds(50);
// How long the window thread, serving, looks for a worker's next call before
// it sleeps. Longer than a sleeping worker takes to wake up (about 45 us seen
// on a virtual machine) and make its next step. A window thread that slept
// whenever the worker had slept would leave the two taking turns to sleep:
// two wake-ups for every call, about 90 us there, with neither ever looking
// long enough to find the other awake again.
constexpr auto WindowSpin = std::chrono::microseconds(200);
// The longest the window thread sleeps in a slice waiting for the next call
// before it returns to its event loop.
constexpr auto MaxNap = std::chrono::milliseconds(1);

struct HandOff {
    const std::function<void()>* call;
    HandOff* next = nullptr;
    // The worker's completion: no call of that worker follows.
    bool last = false;
    // Set by the window thread once the call has run; the worker's object may
    // be gone the moment it is set.
    std::atomic<bool> done{false};
};

// One queue for every worker: the window thread is one thread.
struct Queue {
    std::mutex mutex;
    // Signalled, for threads that sleep, when a call is handed over, a call
    // has run, or a worker ends.
    std::condition_variable changed;
    // The calls in the order handed over; guarded by mutex.
    HandOff* first = nullptr;
    HandOff* last = nullptr;
    // The number of queued calls, for a look without the lock.
    std::atomic<int> pending{0};
    // Threads asleep on changed, or about to be; nobody else pays for a signal.
    std::atomic<int> sleepers{0};
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

// Threads serving the queue right now: a worker need not wake them.
std::atomic<int> serving{0};

// At most one wake-up is pending at a time, so a busy worker does not flood
// the window thread.
std::atomic<bool> wakePending{false};

// On a single core the other thread cannot run while this one looks, so
// looking only delays it.
bool MayPoll() {
    static const bool multiCore = std::thread::hardware_concurrency() > 1;
    return multiCore;
}

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Looks for ready() for a fixed time; returns its last answer.
template <class Ready>
bool PollFor(Clock::duration limit, Ready ready) {
    if (!MayPoll())
        return ready();
    const auto end = Clock::now() + limit;
    for (;;) {
        for (int i = 0; i < 32; ++i) {
            if (ready())
                return true;
            CpuRelax();
        }
        if (Clock::now() >= end)
            return false;
    }
}

// A worker's look for its call to have run pays only while the two threads
// run side by side. On a busy machine they take turns on the cores instead,
// and a worker that keeps looking only delays the window thread; so each
// failure halves the time a worker looks, and each success doubles it again.
// Never below the time a progress call takes: a worker that gave up before
// any call could have run would never succeed again.
class Spin {
public:
    // Looks for ready() for the current time limit; returns its last answer.
    template <class Ready>
    bool Poll(Ready ready) {
        const bool found = PollFor(limit_, ready);
        limit_ = found ? std::min(2 * limit_, Clock::duration(MaxSpin)) : std::max(limit_ / 2, MinSpin);
        return found;
    }

private:
    static constexpr Clock::duration MinSpin = std::chrono::microseconds(10);
    Clock::duration limit_ = MaxSpin;
};

// One for each worker thread: each learns on its own.
thread_local Spin spin;

// The lock orders this signal after the test of a thread about to sleep.
void WakeSleepers(Queue& q) {
    if (q.sleepers.load() == 0)
        return;
    {
        std::lock_guard lock(q.mutex);
    }
    q.changed.notify_all();
}

// Sleeps until ready() or the deadline; returns ready().
template <class Ready>
bool SleepUntil(Queue& q, Clock::time_point deadline, Ready ready) {
    q.sleepers.fetch_add(1);
    bool result;
    {
        std::unique_lock lock(q.mutex);
        if (deadline == Clock::time_point::max()) {
            q.changed.wait(lock, ready);
            result = true;
        } else {
            result = q.changed.wait_until(lock, deadline, ready);
        }
    }
    q.sleepers.fetch_sub(1);
    return result;
}

struct Served {
    int calls = 0;
    bool lastWasFinal = false;  // the last call was a worker's completion
};

Served Serve(Queue& q);

void WakeWindowThread();
void ServeBurst();

// Marks the calling thread as serving for its lifetime.
class Serving {
public:
    Serving() { serving.fetch_add(1); }
    ~Serving() {
        serving.fetch_sub(1);
        // A call handed over after the last look saw this thread serving and
        // did not wake it.
        if (TheQueue().pending.load() > 0)
            WakeWindowThread();
    }
    Serving(const Serving&) = delete;
    Serving& operator=(const Serving&) = delete;
};

// A worker wakes the window thread with a queued call to the application
// object. The request is posted under the queue's lock, and the call takes
// that lock first thing: so everything the worker did before it posted is
// ordered before the window thread serves, which Qt's own event queue, built
// without the thread checker's eyes, would not show.
void WakeWindowThread() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || wakePending.exchange(true))
        return;
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    QMetaObject::invokeMethod(
        app,
        [] {
            {
                std::lock_guard ordered(TheQueue().mutex);
            }
            wakePending.store(false);
            ServeBurst();
        },
        Qt::QueuedConnection);
}

// Window thread, woken by a hand-off: serves the calls as long as they
// follow each other closely, but no longer than a slice, so that the event
// loop runs between the slices of a long stream of calls.
void ServeBurst() {
    Queue& q = TheQueue();
    Serving mark;
    const auto sliceEnd = Clock::now() + std::chrono::milliseconds(HandOffSliceMs);
    const auto callWaits = [&] { return q.pending.load(std::memory_order_acquire) > 0; };
    for (bool first = true;; first = false) {
        const Served served = Serve(q);
        // A wake-up whose call was served elsewhere (by WaitFor) leaves nothing to wait for.
        if ((first && served.calls == 0) || (served.lastWasFinal && !callWaits()) || Clock::now() >= sliceEnd)
            break;
        if (PollFor(WindowSpin, callWaits))
            continue;
        if (!SleepUntil(q, std::min(sliceEnd, Clock::now() + MaxNap), callWaits))
            break;
    }
}

Served Serve(Queue& q) {
    Served served;
    while (q.pending.load(std::memory_order_acquire) > 0) {
        HandOff* h = nullptr;
        {
            std::lock_guard lock(q.mutex);
            h = q.first;
            if (!h)
                break;
            q.first = h->next;
            if (!q.first)
                q.last = nullptr;
            q.pending.fetch_sub(1);
        }
        // Run unlocked: the call may hand over, start or destroy other workers.
        const bool last = h->last;
        (*h->call)();
        h->done.store(true);
        WakeSleepers(q);
        served.lastWasFinal = last;
        ++served.calls;
    }
    return served;
}

}  // namespace

int ServeWindowThreadQueue() {
    return Serve(TheQueue()).calls;
}

int PendingWindowThreadCalls() {
    return TheQueue().pending.load();
}

WorkerThread::WorkerThread() = default;

WorkerThread::~WorkerThread() {
    TerminateAndWait();
}

void WorkerThread::Start() {
    if (started_)
        return;
    started_ = true;
    thread_ = std::thread([this] { Run(); });
}

void WorkerThread::Run() {
    Execute();
    // The completion handler is read on the window thread when the call runs,
    // so an owner that detaches it before then is never called back.
    HandOver(
        [this] {
            // From here on the worker touches nothing of its object's results.
            completed_.store(true);
            if (onTerminate_)
                onTerminate_(this);
        },
        true);
    finished_.store(true);
    WakeSleepers(TheQueue());
}

void WorkerThread::Synchronize(const std::function<void()>& call) {
    HandOver(call, false);
}

void WorkerThread::HandOver(const std::function<void()>& call, bool last) {
    Queue& q = TheQueue();
    HandOff h{&call};
    h.last = last;
    {
        std::lock_guard lock(q.mutex);
        if (q.last)
            q.last->next = &h;
        else
            q.first = &h;
        q.last = &h;
        q.pending.fetch_add(1);
    }
    // A window thread that is serving sees the call on its own, or sleeps
    // on the queue; only one in its event loop needs the trip through it.
    WakeSleepers(q);
    if (serving.load() == 0)
        WakeWindowThread();
    const auto done = [&] { return h.done.load(std::memory_order_acquire); };
    if (!spin.Poll(done))
        SleepUntil(q, Clock::time_point::max(), done);
}

bool WorkerThread::Finished() const {
    return completed_.load();
}

void WorkerThread::WaitFor() {
    if (!started_)
        return;
    Queue& q = TheQueue();
    {
        Serving mark;
        for (;;) {
            Serve(q);
            if (finished_.load())
                break;
            // Whatever is handed over while we look must be served before
            // sleeping, or the worker and this thread would wait for each other.
            const auto callOrEnd = [&] { return finished_.load() || q.pending.load() > 0; };
            if (PollFor(WindowSpin, callOrEnd))
                continue;
            SleepUntil(q, Clock::time_point::max(), callOrEnd);
        }
    }
    if (thread_.joinable())
        thread_.join();
}

void WorkerThread::TerminateAndWait() {
    if (!started_)
        return;
    Terminate();
    WaitFor();
}

}  // namespace tk
