#pragma once
// A few helper threads taking tasks as the caller hands them in, so that the
// caller prepares the next while they work.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrix {

class TaskCrew {
  public:
    // Up to `threads` helpers, started as tasks come; with none (or where
    // the host gives none) each task runs in Add. At most `limit` tasks are
    // waiting or running at a time.
    TaskCrew(unsigned threads, size_t limit) : threads_(threads), limit_(limit) {}
    // Waits for the tasks handed in (what they raised is lost).
    ~TaskCrew();
    TaskCrew(const TaskCrew&) = delete;
    TaskCrew& operator=(const TaskCrew&) = delete;

    // Hands a task in, first waiting while `limit` are waiting or running.
    void Add(std::function<void()> task);
    // Waits until every task handed in has run; the first exception one
    // raised is raised again here.
    void Finish();

  private:
    void Work();
    void Record(std::exception_ptr failure);

    unsigned threads_;
    size_t limit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> waiting_;
    size_t unfinished_ = 0;  // waiting or running
    size_t idle_ = 0;        // helpers waiting for a task
    bool closing_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> helpers_;
};

}  // namespace kestrix
