/*
 * Runs tasks on helper threads started on demand, up to threads_. Add queues a task, Work takes it
 * from the front on a helper, and Finish waits until unfinished_ is zero, then rethrows the first
 * recorded failure. One mutex and one condition variable serve them all.
 */
#include "platform/posix/task_crew.h"

#include <system_error>
#include <utility>

#include "platform/posix/signal_mask.h"

namespace kestrix {

TaskCrew::~TaskCrew() {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return unfinished_ == 0; });
        closing_ = true;
    }
    changed_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
}

void TaskCrew::Record(std::exception_ptr failure) {
    const std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::move(failure);
}

void TaskCrew::Add(std::function<void()> task) {
    std::unique_lock lock(mutex_);
    if (idle_ == 0 && helpers_.size() < threads_) {
        try {
            helpers_.push_back(StartHelperThread<std::thread>([this] { Work(); }));
        } catch (const std::system_error&) {
            threads_ = static_cast<unsigned>(helpers_.size());  // the host has no more to give
        }
    }
    // With no helper at all the task runs in the caller, unlocked because Record takes mutex_
    // itself.
    if (helpers_.empty()) {
        lock.unlock();
        try {
            task();
        } catch (...) {
            Record(std::current_exception());
        }
        return;
    }
    // unfinished_ counts queued and running tasks alike, so a full crew makes the caller wait
    // here.
    changed_.wait(lock, [this] { return unfinished_ < limit_; });
    waiting_.push_back(std::move(task));
    ++unfinished_;
    lock.unlock();
    // Adders, finishers and helpers wait on the same condition, so waking just one could wake the
    // wrong one.
    changed_.notify_all();
}

void TaskCrew::Finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return unfinished_ == 0; });
    // The exchange clears the failure, so a later Finish does not throw it again.
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void TaskCrew::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        changed_.wait(lock, [this] { return closing_ || !waiting_.empty(); });
        --idle_;
        if (waiting_.empty()) return;  // closing, nothing left
        std::function<void()> task = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        try {
            task();
        } catch (...) {
            Record(std::current_exception());
        }
        task = nullptr;  // what it holds goes before the task counts as done
        lock.lock();
        --unfinished_;
        changed_.notify_all();
    }
}

}  // namespace kestrix
