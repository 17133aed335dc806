// Work on other threads: results in the order given, the look-ahead held, the caller's
// thread doing the work without workers, a job's exception where its result is taken,
// destruction with jobs queued, and workers that take no signal.
#include "threads/OrderedWork.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <future>
#include <stdexcept>
#include <thread>

namespace {

using named_case::PrintTo;

struct PoolCase {
    const char* name;
    unsigned workers;
};

class Pool : public testing::TestWithParam<PoolCase> {};

TEST_P(Pool, ResultsInTheOrderGivenWithinTheLookAhead) {
    OrderedWork<int> work(GetParam().workers);
    const size_t ahead = OrderedWork<int>::Ahead(GetParam().workers);
    int next = 0;
    for (int i = 0; i < 200; ++i) {
        if (work.Full()) {
            EXPECT_EQ(work.Next(), next++);
        }
        // Later jobs are quicker, so they finish first where there are workers.
        work.Add([i] {
            std::this_thread::sleep_for(std::chrono::microseconds((200 - i) % 7 * 50));
            return i;
        });
        EXPECT_LE(static_cast<size_t>(i + 1 - next), ahead);
    }
    while (!work.Empty()) {
        EXPECT_EQ(work.Next(), next++);
    }
    EXPECT_EQ(next, 200);
}

TEST_P(Pool, AJobsExceptionComesOutOfItsNext) {
    OrderedWork<int> work(GetParam().workers);
    work.Add([] { return 1; });
    work.Add([]() -> int { throw std::runtime_error("bad tool"); });
    work.Add([] { return 3; });
    EXPECT_EQ(work.Next(), 1);
    EXPECT_THROW(work.Next(), std::runtime_error);
    EXPECT_EQ(work.Next(), 3);
}

TEST_P(Pool, DestroyedWithJobsQueuedRunsNoMoreThanItStarted) {
    std::atomic<int> started{0};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const unsigned workers = GetParam().workers;
    std::thread releaser;
    {
        OrderedWork<int> work(workers);
        while (!work.Full())
            work.Add([&started, released] {
                ++started;
                released.wait();
                return 0;
            });
        // The running jobs end once released; the destructor waits for them alone.
        releaser = std::thread([&release] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            release.set_value();
        });
    }
    releaser.join();
    EXPECT_LE(started.load(), static_cast<int>(workers));
}

INSTANTIATE_TEST_SUITE_P(Workers, Pool,
                         testing::Values(PoolCase{"None", 0}, PoolCase{"One", 1},
                                         PoolCase{"Three", 3}),
                         CaseName());

TEST(OrderedWork, WithoutWorkersTheCallerRunsEachJobWhenTaken) {
    OrderedWork<std::thread::id> work(0);
    bool ran = false;
    work.Add([&ran] {
        ran = true;
        return std::this_thread::get_id();
    });
    EXPECT_FALSE(ran);
    EXPECT_EQ(work.Next(), std::this_thread::get_id());
}

// A Ctrl+C must reach the main thread, which blocks it while it changes what the handler
// reads; a worker never runs a handler.
TEST(OrderedWork, WorkersTakeNoSignal) {
    OrderedWork<bool> work(2);
    for (int i = 0; i < 4; ++i)
        work.Add([] {
            sigset_t blocked;
            pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
            return sigismember(&blocked, SIGINT) == 1 && sigismember(&blocked, SIGTERM) == 1;
        });
    while (!work.Empty()) {
        EXPECT_TRUE(work.Next());
    }
    // The caller's own mask is as it was.
    sigset_t mine;
    pthread_sigmask(SIG_BLOCK, nullptr, &mine);
    EXPECT_EQ(sigismember(&mine, SIGINT), 0);
}

} // namespace
