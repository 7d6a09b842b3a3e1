// The session's queue of results that worker threads hand to the main
// thread: workers post, the main thread runs the posted work in order.
// Thread-safety: Post and SetWakeHook from any thread; Drain and WaitFor on
// the main thread only.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class TMainThreadQueue {
 public:
  using TTask = std::function<void()>;
  using TWakeHook = std::function<void()>;

  TMainThreadQueue() = default;
  TMainThreadQueue(const TMainThreadQueue&) = delete;
  TMainThreadQueue& operator=(const TMainThreadQueue&) = delete;

  // Adds work for the main thread. When the queue was empty, the wake hook
  // runs on the posting thread (outside the lock): the Qt layer makes it a
  // queued call of Drain, so one wake-up serves every result posted before
  // the drain takes them.
  void Post(TTask task);
  // The hook must itself be safe to call from any thread.
  void SetWakeHook(TWakeHook hook);

  // Runs the work posted before the call, oldest first; work posted while it
  // runs waits for the next drain (a task that posts again cannot keep the
  // main thread here). A task that raises leaves the rest queued and the
  // exception reaches the caller. Answers the number of tasks run.
  int Drain();

  // Runs posted work as it arrives until done() holds or the time is up,
  // sleeping on the queue in between: no busy wait, and nothing runs here
  // but posted work. done() is checked first and after every drain, on the
  // calling thread. False on time-out.
  bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout);

  bool Empty() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<TTask> tasks_;
  TWakeHook wakeHook_;
};
