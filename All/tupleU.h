// Pairs of object references (not owned) and their owning list.
#pragma once

#include "All/TypedLi.h"

class TTuple : public TObject {
  ZYL_CLASS(TTuple, TObject)
 public:
  TTuple() = default;
  TTuple(TObject* f, TObject* s) : First(f), Second(s) {}
  TObject* First = nullptr;
  TObject* Second = nullptr;
};

class TTuples : public TTypedListOf<TTuple> {
  ZYL_CLASS(TTuples, TTypedList)
 public:
  TTuples() { SetOwnsItem(true); }
  TTuple* AddPair(TObject* first, TObject* second) { return Add(new TTuple(first, second)); }
};
