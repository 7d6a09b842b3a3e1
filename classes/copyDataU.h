// The copy bookkeeping of one copy run: which component was copied to which,
// so that a copied surcharge can point at the copy of its target. One per
// session; the project copier resets it before and after a run.
#pragma once

#include "All/TypedLi.h"
#include "All/zylBase.h"

class TCpyItem : public TObject {
  ZYL_CLASS(TCpyItem, TObject)
 public:
  TCpyItem() = default;
  TCpyItem(TObject* source, TObject* copy) : source_(source), copy_(copy) {}
  TObject* Source() const { return source_; }
  TObject* Copy() const { return copy_; }

 private:
  TObject* source_ = nullptr;  // not owned
  TObject* copy_ = nullptr;    // not owned
};

ZYL_DECLARE_LISTS(TCpyItem)
using TCpyDataListO = TCpyItemListO;

class TCopyData : public TObject {
  ZYL_CLASS(TCopyData, TObject)
 public:
  // A register out of copy mode records nothing, so that clones made in
  // ordinary work leave no pairs behind that outlive their objects.
  explicit TCopyData(bool copyMode = true) : copyMode_(copyMode) {}
  void Reset(bool copyMode = true) {
    pairs_.Clear();
    copyMode_ = copyMode;
  }
  bool IsCopyMode() const { return copyMode_; }
  void AddKopie(TObject* source, TObject* copy) {
    if (copyMode_) pairs_.Add(new TCpyItem(source, copy));
  }
  // The copy of the first pair with this source; nullptr when absent.
  TObject* GetKopie(const TObject* source) const;
  int Count() const { return pairs_.Count(); }

 private:
  TCpyDataListO pairs_;
  bool copyMode_;
};
