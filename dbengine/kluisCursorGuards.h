// Scope guards of the cursor's units: the read bracket, the table write lock
// and the active index, released or put back on every exit (an error on the
// way out of a failed operation is dropped in favour of the operation's own).
#pragma once

#include "kluis/kluisCursor.h"
#include "kluis/kluisError.h"

class TCursorRead {
 public:
  explicit TCursorRead(TDataCursor& c) : cursor_(c) { cursor_.BeginRead(); }
  ~TCursorRead() {
    if (!done_) try {
        cursor_.EndRead();
      } catch (const EKluisEngineError&) {
        // Left by a failure: that failure is the one to report.
      }
  }
  // Ends the bracket where its failure can still be reported.
  void Done() {
    done_ = true;
    cursor_.EndRead();
  }
  TCursorRead(const TCursorRead&) = delete;
  TCursorRead& operator=(const TCursorRead&) = delete;

 private:
  TDataCursor& cursor_;
  bool done_ = false;
};

class TCursorWrite {
 public:
  explicit TCursorWrite(TDataCursor& c) : cursor_(c) { cursor_.WriteLockTable(); }
  ~TCursorWrite() {
    if (!done_) try {
        cursor_.WriteUnlockTable();
      } catch (const EKluisEngineError&) {
        // Left by a failure: that failure is the one to report.
      }
  }
  void Done() {
    done_ = true;
    cursor_.WriteUnlockTable();
  }
  TCursorWrite(const TCursorWrite&) = delete;
  TCursorWrite& operator=(const TCursorWrite&) = delete;

 private:
  TDataCursor& cursor_;
  bool done_ = false;
};

// Puts the cursor's active index back when the scope ends; given an index,
// makes that one active for the scope.
class TIndexRestore {
 public:
  explicit TIndexRestore(TDataCursor& c) : cursor_(c), index_(c.ActiveIndex()) {}
  TIndexRestore(TDataCursor& c, int use) : TIndexRestore(c) { c.UseIndexNumber(use); }
  ~TIndexRestore() { Restore(); }
  TIndexRestore(const TIndexRestore&) = delete;
  TIndexRestore& operator=(const TIndexRestore&) = delete;
  void Restore() { cursor_.UseIndexNumber(index_); }

 private:
  TDataCursor& cursor_;
  int index_;
};
