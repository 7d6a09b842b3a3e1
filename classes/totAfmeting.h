// The value records the calculation sums: a value per formula and a value per
// result class.
#pragma once

#include <cstdint>

#include "classes/IDObject.h"

class TFormule;

// A value (four implied decimals) of one formula.
class TFormuleAfmeting : public TIDObject {
  ZYL_CLASS(TFormuleAfmeting, TIDObject)
 public:
  TFormuleAfmeting() = default;
  TFormuleAfmeting(TFormule* formule, int64_t waarde) : formule_(formule), waarde_(waarde) {}

  TFormule* GetFormule() const { return formule_; }
  void SetFormule(TFormule* formule) { formule_ = formule; }
  int64_t GetWaarde() const { return waarde_; }
  void SetWaarde(int64_t waarde) { waarde_ = waarde; }
  // The formula's result class; the formula must be set.
  TClass GetResultAfmetingClass() const;

 private:
  TFormule* formule_ = nullptr;  // not owned
  int64_t waarde_ = 0;
};

class TFormuleAfmetingList : public TTypedListOf<TFormuleAfmeting> {
  ZYL_CLASS(TFormuleAfmetingList, TTypedList)
 public:
  TFormuleAfmeting* GetItem(int i) const { return Get(i); }
  // The first entry of the formula (which must be given); nullptr when none.
  TFormuleAfmeting* FindByFormule(const TFormule* formule) const;
  // Turns the values of a building part into values for a quantity a out of b.
  void Scale(double a, double b);
};

ZYL_DECLARE_LISTO(TFormuleAfmeting)

// Adds every value of the source to the target's entry of the same formula,
// which must exist.
void AddInto(TFormuleAfmetingList& target, const TFormuleAfmetingList& source);

class TformuleAfmetingListList : public TTypedListOf<TFormuleAfmetingListO> {
  ZYL_CLASS(TformuleAfmetingListList, TTypedList)
};
class TformuleAfmetingListListO : public TformuleAfmetingListList {
  ZYL_CLASS(TformuleAfmetingListListO, TformuleAfmetingListList)
 public:
  TformuleAfmetingListListO() { SetOwnsItem(true); }
};

// A value (four implied decimals) of one result class.
class TTotAfmeting : public TIDObject {
  ZYL_CLASS(TTotAfmeting, TIDObject)
 public:
  TTotAfmeting() = default;
  TTotAfmeting(TClass resultClass, int64_t waarde) : resultClass_(resultClass), waarde_(waarde) {}

  TClass GetResultClass() const { return resultClass_; }
  void SetResultClass(TClass cls) { resultClass_ = cls; }
  int64_t GetWaarde() const { return waarde_; }
  void SetWaarde(int64_t waarde) { waarde_ = waarde; }
  // Copies the value and the result class.
  void Assign(const TIDObject* other) override;

 private:
  TClass resultClass_ = nullptr;
  int64_t waarde_ = 0;
};

class TTotAfmetinglist : public TTypedListOf<TTotAfmeting> {
  ZYL_CLASS(TTotAfmetinglist, TTypedList)
 public:
  // True for none or one entry; else whether all have the first one's class.
  bool AllSameClass() const;
  TTotAfmeting* FindByClass(TClass cls) const;
  int64_t SumOfClass(TClass cls) const;
};

class TTotAfmetinglistO : public TTotAfmetinglist {
  ZYL_CLASS(TTotAfmetinglistO, TTotAfmetinglist)
 public:
  TTotAfmetinglistO() { SetOwnsItem(true); }
  // Clears, then appends a copy of every entry of the other list.
  void AssignFrom(const TTotAfmetinglist& other);
};
