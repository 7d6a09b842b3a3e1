// Clean-up kinds and their due rule.
#include "All/opschonen.h"

#include "All/zylBase.h"
#include "All/zylFormat.h"

int OpschoonkindToCode(TOpschoonKind kind) {
  return kind;
}

TOpschoonKind CodeToOpschoonkind(int code) {
  if (code < okBijStarten || code > okAndereMaand) throw Exception("onbekend opschoonkind");
  return static_cast<TOpschoonKind>(code);
}

bool IsOpschoonDue(TOpschoonKind kind, bool atStart, bool atClose, TDateTime lastRun,
                   TDateTime now) {
  // A clock that was set back, or a run long ago, must not postpone the
  // clean-up for ever.
  if (lastRun >= now || now - lastRun >= 400) return true;
  int lastYear, lastMonth, lastDay, year, month, day;
  if (!TryDecodeDate(lastRun, lastYear, lastMonth, lastDay) ||
      !TryDecodeDate(now, year, month, day))
    return false;
  const int days = DaysBetween(lastRun, now);
  switch (kind) {
    case okBijStarten:
      return atStart;
    case okNooit:
      return false;
    case okBijAfsluiten:
      return atClose;
    case okNaZevenDagen:
      return atStart && days > 6;
    case okAndereDag:
      return atStart && days != 0;
    case okAndereMaand:
      return atStart && (lastMonth != month || lastYear != year);
  }
  ZYL_ASSERT(false, Format("Ongeldig opschoonkind: %d", int{kind}));
}
