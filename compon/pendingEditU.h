// A control (a grid) holding an edit that is not stored yet: a click in
// another window must let it store the edit first.
// Thread-safety: GUI thread only.
#pragma once

class TPendingEditHolder {
 public:
  virtual ~TPendingEditHolder() = default;
  virtual void CommitPendingEdit() = 0;
};
