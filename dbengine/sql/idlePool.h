// A thread-safe pool of idle objects of one kind, at most Capacity kept: the
// engine-wide pools of expression tokens and of record bitmaps.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

// Reset makes a pooled object fit for its next taker.
template <class T, size_t Capacity, void (T::*Reset)()>
class TIdlePool {
 public:
  static constexpr size_t kCapacity = Capacity;
  TIdlePool() { items_.reserve(Capacity); }
  ~TIdlePool() { Clear(); }
  TIdlePool(const TIdlePool&) = delete;
  TIdlePool& operator=(const TIdlePool&) = delete;

  // The last idle object, reset, or a new one when none is idle.
  T* Pop() {
    T* item = PopUnreset();
    if (item == nullptr) return new T();
    // Outside the lock: the object is the taker's alone now.
    (item->*Reset)();
    return item;
  }
  // The last idle object as it was left, not reset, or nil when none is
  // idle: for a taker that overwrites all that the reset would clear.
  T* PopUnreset() {
    std::lock_guard<std::mutex> guard(lock_);
    if (items_.empty()) return nullptr;
    T* item = items_.back().release();
    items_.pop_back();
    return item;
  }
  // Keeps the object when there is room, frees it otherwise; item becomes nil.
  void Push(T*& item) {
    if (item == nullptr) return;
    std::unique_ptr<T> owned(item);
    item = nullptr;
    std::lock_guard<std::mutex> guard(lock_);
    if (items_.size() < Capacity) items_.push_back(std::move(owned));
  }
  // Frees every idle object, last first.
  void Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    while (!items_.empty())
      items_.pop_back();
  }
  size_t IdleCount() {
    std::lock_guard<std::mutex> guard(lock_);
    return items_.size();
  }

 private:
  std::mutex lock_;
  std::vector<std::unique_ptr<T>> items_;
};
