/*
 * Jobs pass through one queue under a mutex: Post appends, and Run takes from the front on the
 * thread that the constructor starts.
 */
#include "engine/platform/worker_thread.h"

namespace engine {

WorkerThread::WorkerThread() : thread(&WorkerThread::Run, this) {}

WorkerThread::~WorkerThread() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    posted.notify_all();
    thread.join();
}

void WorkerThread::Post(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
    }
    posted.notify_all();
}

void WorkerThread::Run() {
    std::unique_lock lock(mutex);
    while (true) {
        posted.wait(lock, [this] { return !jobs.empty() || stopping; });
        if (jobs.empty()) return;
        const std::function<void()> job = std::move(jobs.front());
        jobs.pop_front();
        // The job runs unlocked, so it can call Post itself without a deadlock.
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace engine
