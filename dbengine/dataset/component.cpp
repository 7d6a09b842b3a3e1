// The component base: ownership, names and notifications.
#include "dbengine/dataset/component.h"

#include <algorithm>
#include <mutex>

namespace {
// A missing entry is no error, so both ends of a tie can remove each other without checking first.
void EraseOne(std::vector<TComponent*>& list, TComponent* c) {
  auto it = std::find(list.begin(), list.end(), c);
  if (it != list.end()) list.erase(it);
}

struct TExceptionHookState {
  std::mutex lock;
  TExceptionHook hook;
};

// The local static is built on first use, so a hook can be set even while other static objects are
// being initialised.
TExceptionHookState& HookState() {
  static TExceptionHookState state;
  return state;
}
}  // namespace

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_ != nullptr) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  destroying_ = true;
  // Those who asked learn first, while the tie still stands.
  while (!freeNotifies_.empty()) {
    // The tie is undone on both sides before the call, and the loop looks at the list afresh each
    // time, so a listener may change ties inside its Notification.
    TComponent* listener = freeNotifies_.back();
    freeNotifies_.pop_back();
    EraseOne(listener->freeNotifies_, this);
    listener->Notification(this, opRemove);
  }
  while (!components_.empty()) {
    // The last one added goes first, so a component can still rely on siblings created before it.
    TComponent* child = components_.back();
    std::unique_ptr<TComponent> owned(child);
    owned.reset();  // the child's destructor takes it off the list
    // Makes sure the loop ends even if the child is still listed; the pointer is only compared
    // here, not followed.
    if (!components_.empty() && components_.back() == child) components_.pop_back();
  }
  if (owner_ != nullptr) {
    EraseOne(owner_->components_, this);
    // The derived parts of this component are already gone, so receivers may compare the pointer
    // but must not use it as its derived type. An owner being destroyed itself is not told.
    if (!owner_->destroying_) owner_->Notification(this, opRemove);
  }
}

// The tie is entered in both lists, so whichever of the two is freed first finds the other and
// tells it. Asking twice adds nothing.
void TComponent::FreeNotification(TComponent* listener) {
  if (listener == nullptr || listener == this) return;
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), listener) == freeNotifies_.end())
    freeNotifies_.push_back(listener);
  if (std::find(listener->freeNotifies_.begin(), listener->freeNotifies_.end(), this) ==
      listener->freeNotifies_.end())
    listener->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* listener) {
  EraseOne(freeNotifies_, listener);
  if (listener != nullptr) EraseOne(listener->freeNotifies_, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component != nullptr) RemoveFreeNotification(component);
  // Runs backwards and checks the index again on each step, because a Notification may shrink the
  // list.
  for (size_t i = components_.size(); i-- > 0;)
    if (i < components_.size() && components_[i] != component)
      components_[i]->Notification(component, operation);
}

void TComponent::AnnounceInsert() {
  if (owner_ != nullptr) owner_->Notification(this, opInsert);
}

void SetApplicationExceptionHook(TExceptionHook hook) {
  TExceptionHookState& s = HookState();
  std::lock_guard<std::mutex> guard(s.lock);
  s.hook = std::move(hook);
}

void HandleApplicationException() {
  TExceptionHook hook;
  {
    TExceptionHookState& s = HookState();
    std::lock_guard<std::mutex> guard(s.lock);
    // The hook is copied under the lock and called outside it, so it may itself set another hook
    // without a deadlock.
    hook = s.hook;
  }
  if (hook) hook(std::current_exception());
}
