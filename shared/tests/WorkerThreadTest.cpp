#include "WorkerThread.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

template <class Pred>
bool SpinUntil(Pred pred, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(100us);
    }
    return true;
}

// A worker whose body is given by the test.
class Worker : public tk::WorkerThread {
public:
    explicit Worker(std::function<void(Worker&)> body) : body_(std::move(body)) {}
    ~Worker() override { TerminateAndWait(); }
    using tk::WorkerThread::Synchronize;
    std::atomic<bool> executed{false};

protected:
    void Execute() override {
        executed = true;
        body_(*this);
    }

private:
    std::function<void(Worker&)> body_;
};

TEST(WorkerThread, IsCreatedSuspendedAndRunsOnlyAfterStart) {
    Worker w([](Worker&) {});
    std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(w.executed);
    EXPECT_FALSE(w.Started());
    int completions = 0;
    w.SetOnTerminate([&](tk::WorkerThread* sender) {
        EXPECT_EQ(sender, &w);
        // The owner may read the results from here on, and sees the worker as done.
        EXPECT_TRUE(w.Finished());
        ++completions;
    });
    EXPECT_FALSE(w.Finished());
    w.Start();
    w.Start();  // a second start does nothing
    w.WaitFor();
    EXPECT_TRUE(w.executed);
    EXPECT_TRUE(w.Finished());
    EXPECT_EQ(completions, 1);
}

TEST(WorkerThread, HandOffRunsOnTheServingThreadWhileTheWorkerWaits) {
    std::atomic<bool> pastHandOff{false};
    std::thread::id ranOn;
    int value = 0;  // written on the window thread, read by the worker after the hand-off
    int seenByWorker = -1;
    Worker w([&](Worker& self) {
        self.Synchronize([&] {
            ranOn = std::this_thread::get_id();
            value = 42;
        });
        seenByWorker = value;
        pastHandOff = true;
    });
    std::thread::id completionOn;
    bool executeReturned = false;
    w.SetOnTerminate([&](tk::WorkerThread*) {
        completionOn = std::this_thread::get_id();
        executeReturned = pastHandOff;
    });
    w.Start();
    ASSERT_TRUE(SpinUntil([] { return tk::PendingWindowThreadCalls() == 1; }));
    std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(pastHandOff) << "the worker must wait until its call has run";
    // Serving runs the call, and then the completion as soon as the worker hands it over.
    EXPECT_GE(tk::ServeWindowThreadQueue(), 1);
    ASSERT_TRUE(SpinUntil([&] { return pastHandOff.load(); }));
    w.WaitFor();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(completionOn, std::this_thread::get_id());
    EXPECT_TRUE(executeReturned);
    EXPECT_EQ(seenByWorker, 42);
}

TEST(WorkerThread, DetachedCompletionHandlerIsNotCalled) {
    Worker w([](Worker&) {});
    bool called = false;
    w.SetOnTerminate([&](tk::WorkerThread*) { called = true; });
    w.Start();
    ASSERT_TRUE(SpinUntil([] { return tk::PendingWindowThreadCalls() == 1; }));
    w.SetOnTerminate(nullptr);
    w.WaitFor();
    EXPECT_FALSE(called);
    EXPECT_TRUE(w.Finished());
}

TEST(WorkerThread, NeverStartedWorkerIsDestroyedWithoutRunning) {
    bool called = false;
    {
        Worker w([](Worker&) {});
        w.SetOnTerminate([&](tk::WorkerThread*) { called = true; });
        w.Terminate();
        w.WaitFor();  // returns at once
        EXPECT_FALSE(w.executed);
    }
    EXPECT_FALSE(called);
    EXPECT_EQ(tk::PendingWindowThreadCalls(), 0);
}

TEST(WorkerThread, DestructionStopsAWorkerBlockedInHandOffsAndRunsItsCompletion) {
    std::atomic<int> handOffs{0};
    int served = 0;
    int completions = 0;
    {
        Worker w([&](Worker& self) {
            while (!self.Terminated()) {
                self.Synchronize([&] { ++served; });
                ++handOffs;
            }
        });
        w.SetOnTerminate([&](tk::WorkerThread*) { ++completions; });
        w.Start();
        // Nobody serves: the worker sits in its first hand-off when destruction begins.
        ASSERT_TRUE(SpinUntil([] { return tk::PendingWindowThreadCalls() == 1; }));
    }
    EXPECT_EQ(completions, 1);
    EXPECT_GE(served, 1);
    EXPECT_EQ(handOffs, served);
    EXPECT_EQ(tk::PendingWindowThreadCalls(), 0);
}

TEST(WorkerThread, QtApplicationIsWokenToServeHandOffs) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    int served = 0;
    bool done = false;
    Worker w([&](Worker& self) {
        for (int i = 0; i < 50; ++i) self.Synchronize([&] { ++served; });
    });
    w.SetOnTerminate([&](tk::WorkerThread*) { done = true; });
    w.Start();
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(done);
    EXPECT_EQ(served, 50);
    w.WaitFor();
}

// A worker that hands over without pause must not keep the window thread
// from its event loop: a posted event is delivered while the stream of
// hand-offs still runs, long before the worker could have ended.
TEST(WorkerThread, EventLoopRunsBetweenSlicesOfAStreamOfHandOffs) {
    constexpr int Limit = 1'000'000;
    std::atomic<int> sent{0};
    int served = 0;
    bool done = false;
    Worker w([&](Worker& self) {
        const std::function<void()> call = [&] { ++served; };
        while (sent < Limit && !self.Terminated()) {
            self.Synchronize(call);
            ++sent;
        }
    });
    w.SetOnTerminate([&](tk::WorkerThread*) { done = true; });
    QObject receiver;
    int servedWhenDelivered = -1;
    w.Start();
    // The worker is under way before the event is posted.
    while (served == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QMetaObject::invokeMethod(&receiver, [&] { servedWhenDelivered = served; }, Qt::QueuedConnection);
    while (servedWhenDelivered < 0 && !done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    w.Terminate();
    w.WaitFor();
    EXPECT_GT(servedWhenDelivered, 0);
    EXPECT_LT(servedWhenDelivered, Limit);
    EXPECT_TRUE(done);
    EXPECT_EQ(served, sent.load());
}

// Timers come from the event loop itself, not from the posted requests that
// wake the window thread to serve: they must keep firing while a worker hands
// over without end, and the stream must go on between their ticks.
TEST(WorkerThread, TimersFireDuringAnEndlessStreamOfHandOffs) {
    int served = 0;
    Worker w([&](Worker& self) {
        const std::function<void()> call = [&] { ++served; };
        while (!self.Terminated()) self.Synchronize(call);
    });
    std::vector<int> servedAtTick;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] { servedAtTick.push_back(served); });
    w.Start();
    while (served == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    timer.start();
    QElapsedTimer clock;
    clock.start();
    // On a busy machine the worker may not run for a few ticks; the stream
    // only has to go on at some tick, the deadline keeps a stalled one from
    // holding the test.
    const auto goneOn = [&] { return servedAtTick.size() >= 3 && servedAtTick.back() > servedAtTick.front(); };
    while (!goneOn() && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    w.Terminate();
    w.WaitFor();
    ASSERT_GE(servedAtTick.size(), 3u);
    EXPECT_LT(servedAtTick.front(), servedAtTick.back());
}

// Several workers share the window thread; each is destroyed at a random
// moment, with its hand-offs served at random in between.
TEST(WorkerThread, RandomTerminationOfManyWorkersNeitherLosesNorDeadlocks) {
    // Varies with --gtest_shuffle / --gtest_random_seed, so repeated runs stop at other moments.
    const unsigned seed = 777u + static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (int round = 0; round < 60; ++round) {
        std::vector<std::unique_ptr<Worker>> workers;
        std::vector<int> completions(3, 0);
        std::vector<int> served(3, 0);
        std::vector<std::atomic<int>> sent(3);
        for (int k = 0; k < 3; ++k) {
            const int limit = static_cast<int>(rng() % 200);
            workers.push_back(std::make_unique<Worker>([&, k, limit](Worker& self) {
                for (int i = 0; i < limit && !self.Terminated(); ++i) {
                    self.Synchronize([&, k] { ++served[k]; });
                    ++sent[k];
                }
            }));
            workers[k]->SetOnTerminate([&, k](tk::WorkerThread*) { ++completions[k]; });
        }
        for (auto& w : workers)
            if (rng() % 4 != 0)
                w->Start();
        for (int k = 0; k < 3; ++k) {
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 500));
            if (rng() % 2)
                tk::ServeWindowThreadQueue();
            const bool started = workers[k]->Started();
            workers[k].reset();
            EXPECT_EQ(completions[k], started ? 1 : 0) << "round " << round << " worker " << k;
            EXPECT_EQ(served[k], sent[k].load()) << "round " << round << " worker " << k;
        }
        tk::ServeWindowThreadQueue();
        EXPECT_EQ(tk::PendingWindowThreadCalls(), 0);
    }
}

}  // namespace
