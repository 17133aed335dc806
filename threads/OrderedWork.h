// Jobs run on worker threads while the caller goes on, their results taken back in the
// order the jobs were given: the checker prints a file's findings in folder order while
// the next files are being checked, the importer takes tools in the library's order.
//
//   OrderedWork<std::vector<Finding>> work(WorkerThreads());
//   for (const File& file : files) {
//       if (work.Full()) Print(work.Next());     // the oldest, waited for
//       work.Add([&limits, file] { return Check(file, limits); });
//   }
//   while (!work.Empty()) Print(work.Next());
//
// The contract:
//   - One thread, the caller, makes the object and calls Add, Next, Full, Empty and the
//     destructor; the jobs run on the workers, each job on one of them. A job shares
//     nothing with the caller but what it captured: what it refers to must stay unchanged
//     until its result is taken, and alive until then or the destruction.
//   - Look-ahead: at most Ahead(workers) jobs, 8 per worker and 2 more, have been given
//     and not taken: each worker finds work waiting while one slow job holds up the
//     oldest result (the checker on two cores needs about that many). Add when Full()
//     is a mistake: take the oldest (Next) first. Memory stays bounded whatever the input
//     holds: a job's input is what it captured.
//   - Without workers (`workers` 0, a single core, or a caller that must hear everything
//     on its own thread), each job runs on the caller's thread when it is taken.
//   - A job's exception is thrown by the Next that takes its result.
//   - The destructor drops the jobs no worker has started, waits for the running ones,
//     and ends the workers: results not taken are lost, never waited for.
//   - Workers take no signal (StartWorker, threads/Workers.h).
#pragma once

#include "threads/Workers.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

template <class Result> class OrderedWork {
  public:
    // The look-ahead of a pool of `workers`.
    static constexpr size_t Ahead(unsigned workers) { return 8 * size_t{workers} + 2; }

    explicit OrderedWork(unsigned workers) : ahead_(Ahead(workers)) {
        for (unsigned i = 0; i < workers; ++i)
            threads_.push_back(StartWorker([this] { Work(); }));
    }
    ~OrderedWork() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        ready_.notify_all();
        threads_.clear(); // joins each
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
                if (stopping_) return;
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
    std::vector<std::jthread> threads_;              // the last member: joined first
};
