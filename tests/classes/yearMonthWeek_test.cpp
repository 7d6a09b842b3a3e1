// Year-month and year-week lists: unique pairs and date order.
#include "classes/yearMonthWeek.h"

#include <gtest/gtest.h>

namespace {

TEST(YearWeekList, AddUniqueKeepsOnePairAndSortsByDate) {
  TYearWeekListO weeks;
  TYearWeek* first = weeks.AddUnique(2025, 1);
  weeks.AddUnique(2024, 52);
  // Asking for a known pair returns the existing object, so five calls leave four entries.
  EXPECT_EQ(weeks.AddUnique(2025, 1), first);
  weeks.AddUnique(2024, 3);
  weeks.AddUnique(2025, 2);
  EXPECT_EQ(weeks.Count(), 4);
  // The year counts before the week: 2024/52 comes before 2025/1.
  weeks.SortByDate();
  std::vector<std::pair<int, int>> order;
  for (TYearWeek* w : weeks)
    order.emplace_back(w->Year(), w->Week());
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{2024, 3}, {2024, 52}, {2025, 1}, {2025, 2}}));

  TYearWeekList view;  // does not own: a new pair would leak
  // The view borrows an object that weeks owns; weeks is declared earlier and so outlives it.
  // AddUnique works here only for a pair already present.
  view.Add(first);
  EXPECT_EQ(view.AddUnique(2025, 1), first);
  EXPECT_THROW(view.AddUnique(2030, 1), EZylAssertion);
}

TEST(YearMonthList, MonthsAreIdObjects) {
  TYearMonthListO months;
  TYearMonth* m = months.AddUnique(2024, 12);
  EXPECT_EQ(m->Month(), 12);
  EXPECT_TRUE(Is<TIDObject>(m));
  EXPECT_EQ(months.Find(2024, 11), nullptr);
  EXPECT_TRUE(months.OwnsItem());
}

}  // namespace
