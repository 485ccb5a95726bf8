#include "WorkerThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <deque>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace tk {

namespace {

struct HandOff {
    std::function<void()> call;
    bool done = false;
};

// One queue for every worker: the window thread is one thread.
struct Queue {
    std::mutex mutex;
    // Signalled when a call is handed over, a call has run, or a worker ends.
    std::condition_variable changed;
    std::deque<HandOff*> calls;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

// At most one wake-up is pending at a time, so a busy worker does not flood
// the window thread.
std::atomic<bool> wakePending{false};

#ifdef Q_OS_UNIX
// A worker wakes the window thread by writing a byte to a pipe that a socket
// notifier of the window thread watches. The worker thus touches no Qt object
// at all: the hand-off data travels only through the queue's own mutex.
struct Waker {
    int readFd = -1;
    std::atomic<int> writeFd{-1};
    QPointer<QSocketNotifier> notifier;
};

Waker& TheWaker() {
    static Waker waker;
    return waker;
}

// Window thread: makes the notifier once an application object exists.
void EnsureWaker() {
    QCoreApplication* app = QCoreApplication::instance();
    Waker& w = TheWaker();
    if (!app || QThread::currentThread() != app->thread())
        return;
    if (w.readFd < 0) {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
        ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
        w.readFd = fds[0];
        w.writeFd.store(fds[1]);
    }
    if (!w.notifier) {
        w.notifier = new QSocketNotifier(w.readFd, QSocketNotifier::Read, app);
        QObject::connect(w.notifier, &QSocketNotifier::activated, app, [] {
            char buffer[64];
            while (::read(TheWaker().readFd, buffer, sizeof buffer) > 0) {
            }
            wakePending.store(false);
            ServeWindowThreadQueue();
        });
    }
}

void WakeWindowThread() {
    const int fd = TheWaker().writeFd.load();
    if (fd < 0 || wakePending.exchange(true))
        return;
    const char byte = 1;
    // A full pipe already holds a wake-up; nothing is lost.
    [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
}
#else
void EnsureWaker() {}

void WakeWindowThread() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || wakePending.exchange(true))
        return;
    QMetaObject::invokeMethod(
        app,
        [] {
            wakePending.store(false);
            ServeWindowThreadQueue();
        },
        Qt::QueuedConnection);
}
#endif

}  // namespace

int ServeWindowThreadQueue() {
    Queue& q = TheQueue();
    int served = 0;
    for (;;) {
        HandOff* h = nullptr;
        {
            std::lock_guard lock(q.mutex);
            if (q.calls.empty())
                break;
            h = q.calls.front();
            q.calls.pop_front();
        }
        // Run unlocked: the call may hand over, start or destroy other workers.
        h->call();
        {
            std::lock_guard lock(q.mutex);
            h->done = true;
        }
        q.changed.notify_all();
        ++served;
    }
    return served;
}

int PendingWindowThreadCalls() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return static_cast<int>(q.calls.size());
}

WorkerThread::WorkerThread() = default;

WorkerThread::~WorkerThread() {
    TerminateAndWait();
}

void WorkerThread::Start() {
    if (started_)
        return;
    started_ = true;
    EnsureWaker();
    thread_ = std::thread([this] { Run(); });
}

void WorkerThread::Run() {
    Execute();
    // The completion handler is read on the window thread when the call runs,
    // so an owner that detaches it before then is never called back.
    Synchronize([this] {
        // From here on the worker touches nothing of its object's results.
        completed_.store(true);
        if (onTerminate_)
            onTerminate_(this);
    });
    Queue& q = TheQueue();
    {
        std::lock_guard lock(q.mutex);
        finished_ = true;
    }
    q.changed.notify_all();
}

void WorkerThread::Synchronize(const std::function<void()>& call) {
    Queue& q = TheQueue();
    HandOff h{call};
    {
        std::lock_guard lock(q.mutex);
        q.calls.push_back(&h);
    }
    q.changed.notify_all();
    WakeWindowThread();
    std::unique_lock lock(q.mutex);
    q.changed.wait(lock, [&] { return h.done; });
}

bool WorkerThread::Finished() const {
    return completed_.load();
}

void WorkerThread::WaitFor() {
    if (!started_)
        return;
    Queue& q = TheQueue();
    for (;;) {
        ServeWindowThreadQueue();
        std::unique_lock lock(q.mutex);
        // Whatever is handed over while we look must be served before sleeping,
        // or the worker and this thread would wait for each other.
        q.changed.wait(lock, [&] { return finished_ || !q.calls.empty(); });
        if (finished_)
            break;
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
