// The main-thread result queue.
#include "DataAccess/mainThreadQueueU.h"
#include "platform/scopeGuard.h"

#include <utility>

void TMainThreadQueue::Post(TTask task) {
  TWakeHook hook;
  {
    std::lock_guard lock(mutex_);
    const bool wasEmpty = tasks_.empty();
    tasks_.push_back(std::move(task));
    if (wasEmpty) hook = wakeHook_;
  }
  posted_.notify_all();
  if (hook) hook();
}

void TMainThreadQueue::SetWakeHook(TWakeHook hook) {
  std::lock_guard lock(mutex_);
  wakeHook_ = std::move(hook);
}

int TMainThreadQueue::Drain() {
  std::deque<TTask> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(tasks_);
  }
  int ran = 0;
  while (!batch.empty()) {
    TTask task = std::move(batch.front());
    batch.pop_front();
    // What was taken but not run goes back in front of anything posted
    // meanwhile, so the order of results stays as posted.
    auto terug = platform::OnFailure([&] {
      std::lock_guard lock(mutex_);
      for (auto it = batch.rbegin(); it != batch.rend(); ++it)
        tasks_.push_front(std::move(*it));
    });
    task();
    ++ran;
  }
  return ran;
}

bool TMainThreadQueue::WaitFor(const std::function<bool()>& done,
                               std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    Drain();
    if (done()) return true;
    std::unique_lock lock(mutex_);
    if (!posted_.wait_until(lock, deadline, [this] { return !tasks_.empty(); })) {
      lock.unlock();
      // A result that came in with the deadline still counts.
      Drain();
      return done();
    }
  }
}

bool TMainThreadQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return tasks_.empty();
}
