#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

/// A thread of its own that runs the jobs that it is given, one at a time and in order, for as long as it lives. Owners
/// that come and go can share one, which spares the system a thread for each of them.
class WorkerThread {
public:
    WorkerThread();
    /// Runs the jobs that were posted, then ends the thread.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    /// Any thread. A job that throws ends the program.
    void Post(std::function<void()> job);

private:
    void Run();

    std::mutex mutex;  ///< Guards what follows.
    std::condition_variable posted;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::thread thread;  ///< Last, so that it starts after the rest is made.
};

}  // namespace engine
