// Distinct (year, month) and (year, ISO week) pairs, used to group hours and
// consumption by period, and their owning lists.
// Not thread-safe: one list per thread.
#pragma once

#include <cstdint>

#include "All/TypedLi.h"
#include "classes/IDObject.h"

// A year and one number within it (a month or a week).
class TYearNumber : public TIDObject {
  ZYL_CLASS(TYearNumber, TIDObject)
 public:
  TYearNumber() = default;
  TYearNumber(uint16_t year, uint16_t number) : year_(year), number_(number) {}
  uint16_t Year() const { return year_; }
  uint16_t Number() const { return number_; }

 private:
  uint16_t year_ = 0;
  uint16_t number_ = 0;
};

class TYearMonth : public TYearNumber {
  ZYL_CLASS(TYearMonth, TYearNumber)
 public:
  using TYearNumber::TYearNumber;
  uint16_t Month() const { return Number(); }
};

class TYearWeek : public TYearNumber {
  ZYL_CLASS(TYearWeek, TYearNumber)
 public:
  using TYearNumber::TYearNumber;
  uint16_t Week() const { return Number(); }
};

template <class T>
class TYearNumberListOf : public TTypedListOf<T> {
 public:
  // The item with the pair, nullptr when absent.
  T* Find(uint16_t year, uint16_t number) const {
    for (T* item : *this)
      if (item->Year() == year && item->Number() == number) return item;
    return nullptr;
  }
  // Appends a new item with the pair unless one is present; answers the
  // item. The list must own its items (assertion), or the new item would leak.
  T* AddUnique(uint16_t year, uint16_t number) {
    if (T* present = Find(year, number)) return present;
    ZYL_ASSERT(this->OwnsItem(), "AddUnique vraagt een lijst die zijn items bezit");
    return this->Add(new T(year, number));
  }
  // By year, then by month or week, ascending.
  void SortByDate() {
    this->Sort([](T* a, T* b) {
      return a->Year() != b->Year() ? int(a->Year()) - int(b->Year())
                                    : int(a->Number()) - int(b->Number());
    });
  }
};

class TYearMonthList : public TYearNumberListOf<TYearMonth> {
  ZYL_CLASS(TYearMonthList, TTypedList)
};
ZYL_DECLARE_LISTO(TYearMonth)

class TYearWeekList : public TYearNumberListOf<TYearWeek> {
  ZYL_CLASS(TYearWeekList, TTypedList)
};
ZYL_DECLARE_LISTO(TYearWeek)
