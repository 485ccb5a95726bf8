#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tk {

// A worker thread of the kind the window toolkit offered: created suspended,
// started on request, stopped by a flag it polls, able to hand a call to the
// window thread and wait for it, and announcing its end through a completion
// handler run on the window thread.
//
// The window thread is whichever thread serves the hand-off queue: the Qt
// side only wakes it (a queued call to the application object serves the
// queue), and tests serve it explicitly, so nothing here needs an event loop.
//
// A worker that hands over after every step of its work meets the window
// thread thousands of times a second. Once woken, the window thread therefore
// keeps serving while the calls follow each other closely, waiting briefly
// for the next one instead of going back to sleep, and returns to its event
// loop after a few milliseconds so that input and painting go on. The worker
// likewise waits briefly for its call to run before it sleeps.
class WorkerThread {
public:
    WorkerThread();
    // Requests termination and waits for the worker, serving its hand-offs.
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the worker; later calls do nothing.
    void Start();
    bool Started() const { return started_; }
    // Asks the worker to stop; any thread may call it.
    void Terminate() { terminated_.store(true, std::memory_order_relaxed); }
    bool Terminated() const { return terminated_.load(std::memory_order_relaxed); }
    // Window thread: waits until the worker has ended (completion handler
    // included), serving every hand-off meanwhile. Returns at once when the
    // worker was never started.
    void WaitFor();
    // True once Execute has returned and the completion has been served on
    // the window thread (also while its handler runs); the worker then
    // touches nothing more of this object but its own end.
    bool Finished() const;

    // Runs on the window thread after Execute has returned; set it before
    // Start and change it only on the window thread. Gets this thread.
    void SetOnTerminate(std::function<void(WorkerThread*)> handler) { onTerminate_ = std::move(handler); }

protected:
    // The worker's work; poll Terminated() to stop early.
    virtual void Execute() = 0;
    // From Execute: runs call on the window thread and returns once it has run.
    void Synchronize(const std::function<void()>& call);
    // For destructors of derived classes: the worker must be gone before the
    // members it uses are destroyed. Safe to call more than once.
    void TerminateAndWait();

private:
    void Run();
    // Hands call over and waits; last marks the completion.
    void HandOver(const std::function<void()>& call, bool last);

    std::atomic<bool> terminated_{false};
    std::atomic<bool> completed_{false};
    bool started_ = false;
    std::atomic<bool> finished_{false};
    std::thread thread_;
    std::function<void(WorkerThread*)> onTerminate_;
};

// Window thread: runs every call handed over so far, in the order handed,
// including calls handed over while serving. Returns how many ran.
int ServeWindowThreadQueue();
// Number of hand-offs waiting to be served.
int PendingWindowThreadCalls();

// How long the window thread serves hand-offs in a row before it lets its
// event loop run (input, timers, painting), in milliseconds.
constexpr int HandOffSliceMs = 8;

}  // namespace tk
