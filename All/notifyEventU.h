// Lists of event handlers; the owner calls them itself, in list order.
#pragma once

#include <functional>

#include "All/TypedLi.h"

// An event handler: called with the sender of the event.
using TNotifyEvent = std::function<void(TObject* sender)>;

class TnotifyEventClass : public TObject {
  ZYL_CLASS(TnotifyEventClass, TObject)
 public:
  TnotifyEventClass() = default;
  explicit TnotifyEventClass(TNotifyEvent handler) : Handler(std::move(handler)) {}
  TNotifyEvent Handler;
};

class TNotifyEventList : public TTypedListOf<TnotifyEventClass> {
  ZYL_CLASS(TNotifyEventList, TTypedList)
 public:
  // Adds a new holder for the handler and answers it; only an owning list
  // (TNotifyEventListO) can keep the holder it creates.
  TnotifyEventClass* AddEvent(TNotifyEvent handler) {
    ZYL_ASSERT(OwnsItem(), "AddEvent needs a TNotifyEventListO");
    return Add(new TnotifyEventClass(std::move(handler)));
  }
};
ZYL_DECLARE_LISTO(TNotifyEvent)
