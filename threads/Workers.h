// Threads beside the caller's: how many a program starts for work that keeps the cores
// busy, and how each is started, so that no signal is ever delivered to one.
//
//   const std::jthread freeing = StartWorker([tools = std::move(tools)]() mutable { ... });
#pragma once

#include <algorithm>
#include <csignal>
#include <pthread.h>
#include <thread>
#include <utility>

// Workers beside the caller's thread for work that keeps the cores busy: one per core,
// at most 4; none on a single core, where the caller does the work itself.
inline unsigned WorkerThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores < 2 ? 0 : std::min(cores, 4u);
}

// Starts `job` on a thread of its own that takes no signal: every signal is blocked while
// the thread is made, and a thread starts with its maker's mask, so it never runs a
// handler. A Ctrl+C or a kill goes to the program's main thread, where the whole-file
// writer (files/WholeFile.h) blocks it while it changes its list of temporary files, and
// its handler never runs beside that change on another thread.
template <class Job> std::jthread StartWorker(Job&& job) {
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    // The caller's mask comes back however the start ends, a thread refused included.
    struct Restore {
        const sigset_t& mask;
        ~Restore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
    } restore{before};
    return std::jthread(std::forward<Job>(job));
}
