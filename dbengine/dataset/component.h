// The small component base of the dataset layer: an owner that owns and frees
// its components (last first), a name, notifications of components that come
// and go, and the hook through which the program sees the exceptions that
// components handle on its behalf. Used by one thread at a time (the one of
// the session the components belong to); the exception hook is process-wide.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

enum TOperation { opInsert, opRemove };

class TComponent {
 public:
  // A component with an owner is owned by it: the owner frees it with itself,
  // unless it was freed before (it then leaves the owner's list).
  explicit TComponent(TComponent* owner = nullptr);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  virtual void SetName(const std::string& name) { name_ = name; }
  size_t ComponentCount() const { return components_.size(); }
  TComponent* Components(size_t i) const { return components_[i]; }
  bool Destroying() const { return destroying_; }

  // This component tells listener (Notification with opRemove) when it is
  // freed; the tie ends when either goes.
  void FreeNotification(TComponent* listener);
  void RemoveFreeNotification(TComponent* listener);

  // A component came (opInsert) or goes (opRemove); an owner passes the news
  // on to each of its components.
  virtual void Notification(TComponent* component, TOperation operation);

 protected:
  // A derived component's constructor calls this once it is whole, so the
  // owner and its components learn of it with its real type.
  void AnnounceInsert();
  // The derived destructor's first step: what it frees then knows its owner
  // is going.
  void BeginDestroy() { destroying_ = true; }

 private:
  TComponent* owner_;
  std::string name_;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  bool destroying_ = false;
};

// A new component owned by owner, which frees it.
template <class T, class... Args>
T& CreateOwned(TComponent& owner, Args&&... args) {
  return *new T(&owner, std::forward<Args>(args)...);
}

// Frees a component (owned or not) and clears the reference.
template <class T>
void FreeAndNil(T*& component) {
  std::unique_ptr<T> owned(component);
  component = nullptr;
}

// The exceptions a component catches on the program's behalf (a filter
// handler's, a data event's after a BLOB write) go to this hook; without one
// they are dropped. The UI layer installs one that shows them.
using TExceptionHook = std::function<void(std::exception_ptr)>;
void SetApplicationExceptionHook(TExceptionHook hook);
// Hands the exception being handled to the hook; call it in a catch block.
void HandleApplicationException();
