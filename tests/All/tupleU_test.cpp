// TTuples and TNotifyEventListO: holders are owned, what they refer to is not.
#include "All/tupleU.h"

#include <gtest/gtest.h>

#include <string>

#include "All/notifyEventU.h"

namespace {

TEST(Tuples, OwnTheirPairsButNotThePairedObjects) {
  TObject a, b;
  {
    TTuples links;
    TTuple* t = links.AddPair(&a, &b);
    EXPECT_EQ(links.Get(0), t);
    EXPECT_EQ(t->Second, &b);
  }  // a and b are still ours: the sanitizer build would catch a delete
}

TEST(NotifyEventList, HoldsHandlersInOrderAndOnlyOwningListsCreateHolders) {
  TNotifyEventListO listeners;
  std::string calls;
  listeners.AddEvent([&calls](TObject*) { calls += "1"; });
  listeners.AddEvent([&calls](TObject*) { calls += "2"; });
  for (TnotifyEventClass* e : listeners)
    e->Handler(nullptr);
  EXPECT_EQ(calls, "12");
  TNotifyEventList plain;
  EXPECT_THROW(plain.AddEvent([](TObject*) {}), EZylAssertion);
}

}  // namespace
