// The handlers of the table maintenance, kept with the cursor until it
// closes. The operations themselves are in the files kluisTableMaintenance.h
// names.
#include "kluis/kluisTableMaintenance.h"

#include <utility>

#include "dbengine/kluisCursorAccess.h"

void TTableMaintenance::SetRepairProgressHandler(TStepProgressHandler h) {
  TCursorAccess::Handlers(cursor_).repairProgress = std::move(h);
}
void TTableMaintenance::SetRepairLogHandler(TLogHandler h) {
  TCursorAccess::Handlers(cursor_).repairLog = std::move(h);
}
void TTableMaintenance::SetOptimizeProgressHandler(TProgressHandler h) {
  TCursorAccess::Handlers(cursor_).optimizeProgress = std::move(h);
}
void TTableMaintenance::SetRestructureProgressHandler(TProgressHandler h) {
  TCursorAccess::Handlers(cursor_).restructureProgress = std::move(h);
}
void TTableMaintenance::SetIndexProgressHandler(TProgressHandler h) {
  TCursorAccess::Handlers(cursor_).indexProgress = std::move(h);
}
void TTableMaintenance::SetDataLostHandler(TDataLostHandler h) {
  TCursorAccess::Handlers(cursor_).dataLost = std::move(h);
}
