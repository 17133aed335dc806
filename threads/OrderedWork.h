// Jobs run on worker threads while the caller goes on, their results taken back in the
// order the jobs were given: the checker prints a file's findings in folder order while
// the next files are being checked.
//
//   OrderedWork<int> work(2, 4);
//   work.Add([] { return 1; });
//   work.Add([] { return 2; });
//   work.Next() == 1, then work.Next() == 2
//
// At most `ahead` jobs wait or run that have not been taken: the caller takes the oldest
// (Next) before it gives more, so memory stays bounded whatever the folder holds. With no
// workers, each job runs when it is taken. A job's exception comes out of Next.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// Workers beside the caller's thread for work that keeps the cores busy: one per core,
// at most 4; none on a single core, where the caller does the work itself.
inline unsigned WorkerThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores < 2 ? 0 : std::min(cores, 4u);
}

template <class Result> class OrderedWork {
  public:
    OrderedWork(unsigned workers, size_t ahead) : ahead_(ahead < 1 ? 1 : ahead) {
        for (unsigned i = 0; i < workers; ++i)
            threads_.emplace_back([this] { Work(); });
    }
    ~OrderedWork() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // Whether the caller must take a result (Next) before it may Add.
    bool Full() const { return results_.size() >= ahead_; }
    bool Empty() const { return results_.empty(); }

    // `job`: any callable that gives a Result, move-only ones too.
    template <class Job> void Add(Job job) {
        std::packaged_task<Result()> task(std::move(job));
        results_.push_back(task.get_future());
        if (threads_.empty()) {
            inline_.push_back(std::move(task));
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(task));
        }
        ready_.notify_one();
    }

    // The oldest job's result, waited for.
    Result Next() {
        if (!inline_.empty()) {
            inline_.front()();
            inline_.pop_front();
        }
        std::future<Result> oldest = std::move(results_.front());
        results_.pop_front();
        return oldest.get();
    }

  private:
    void Work() {
        for (;;) {
            std::packaged_task<Result()> task;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;
                task = std::move(queue_.front());
                queue_.pop_front();
            }
            task();
        }
    }

    const size_t ahead_;
    std::deque<std::future<Result>> results_;         // the caller's own
    std::deque<std::packaged_task<Result()>> inline_; // without workers
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::packaged_task<Result()>> queue_; // under mutex_
    bool stopping_ = false;                          // under mutex_
    std::vector<std::thread> threads_;
};
