// The main-thread result queue: order, the wake hook, waiting with a
// time-out, and work that raises.
#include "DataAccess/mainThreadQueueU.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

TEST(MainThreadQueue, RunsPostedWorkInOrderOnTheDrainingThread) {
  TMainThreadQueue queue;
  std::vector<std::string> ran;
  // The id is taken on the test's own thread, so each task can prove that it runs where Drain is
  // called and not on the worker that posted it.
  const auto main = std::this_thread::get_id();
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i)
      queue.Post([&ran, i, main] {
        EXPECT_EQ(std::this_thread::get_id(), main);
        ran.push_back("r" + std::to_string(i));
      });
  });
  worker.join();
  // The worker has finished by now, so an empty list shows that Post only stores the work.
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(queue.Drain(), 3);
  EXPECT_EQ(ran, (std::vector<std::string>{"r0", "r1", "r2"}));
  EXPECT_TRUE(queue.Empty());
}

TEST(MainThreadQueue, WakeHookOncePerEmptyToFilledAndWorkPostedWhileDrainingWaits) {
  TMainThreadQueue queue;
  std::atomic<int> wakes = 0;
  queue.SetWakeHook([&] { ++wakes; });
  queue.Post([] {});
  queue.Post([] {});
  EXPECT_EQ(wakes, 1);
  int again = 0;
  // The outer task posts again while Drain is running. Drain answers 3 and not 4 because it
  // handles only the work queued when it began; the inner task waits for the next call, so work
  // that reposts itself cannot keep one Drain busy forever.
  queue.Post([&] { queue.Post([&] { ++again; }); });
  EXPECT_EQ(queue.Drain(), 3);
  EXPECT_EQ(again, 0);
  EXPECT_EQ(wakes, 2);  // the repost found the queue empty
  EXPECT_EQ(queue.Drain(), 1);
  EXPECT_EQ(again, 1);
}

TEST(MainThreadQueue, WaitForRunsResultsUntilDoneOrTimeOut) {
  // done needs no atomic: the worker only posts the task that sets it, and WaitFor runs that task
  // on the waiting thread.
  TMainThreadQueue queue;
  bool done = false;
  std::thread worker([&] {
    std::this_thread::sleep_for(20ms);
    queue.Post([] {});  // an unrelated result is run too, and the wait goes on
    std::this_thread::sleep_for(20ms);
    queue.Post([&done] { done = true; });
  });
  EXPECT_TRUE(queue.WaitFor([&] { return done; }, 10s));
  worker.join();

  bool never = false;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(queue.WaitFor([&] { return never; }, 30ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
  // Already done: answers at once without waiting.
  EXPECT_TRUE(queue.WaitFor([] { return true; }, 0ms));
}

TEST(MainThreadQueue, RaisingTaskKeepsTheRestQueuedInOrder) {
  TMainThreadQueue queue;
  std::vector<int> ran;
  queue.Post([&] { ran.push_back(1); });
  queue.Post([] { throw std::runtime_error("kapot"); });
  queue.Post([&] { ran.push_back(3); });
  queue.Post([&] { ran.push_back(4); });
  EXPECT_THROW(queue.Drain(), std::runtime_error);
  EXPECT_EQ(ran, std::vector<int>{1});
  // Of the four tasks the first ran and the second raised and was dropped, so two remain. The
  // raising task is not tried again, and 3 still comes before 4.
  EXPECT_EQ(queue.Drain(), 2);
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}
