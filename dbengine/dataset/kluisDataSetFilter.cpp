// The engine dataset's filters (awaiting the cursor's filters).
#include "dbengine/dataset/kluisDataSet.h"
#include "dbengine/kluisError.h"

TFilter* TKluisDataSet::NewExprFilter() {
  throw EDatabaseError("Filters are not available");
}
TFilter* TKluisDataSet::NewCallbackFilter() {
  throw EDatabaseError("Filters are not available");
}
void TKluisDataSet::ActivateFilters() {}
void TKluisDataSet::DeactivateFilters() {}
void TKluisDataSet::ReplaceFilter(TFilter*&, TFilter*) {}
bool TKluisDataSet::LocateByFilter(const std::vector<TField*>&, const std::vector<TFieldValue>&,
                                   uint8_t, uint8_t*) {
  throw EDatabaseError("Filters are not available");
}
void TKluisDataSet::SetFilterText(const std::string& text) {
  TDataSet::SetFilterText(text);
}
void TKluisDataSet::SetFilterOptions(uint8_t options) {
  TDataSet::SetFilterOptions(options);
}
void TKluisDataSet::SetFiltered(bool on) {
  TDataSet::SetFiltered(on);
}
void TKluisDataSet::SetOnFilterRecord(TFilterRecordEvent handler) {
  TDataSet::SetOnFilterRecord(std::move(handler));
}
bool TKluisDataSet::FindRecord(bool, bool) {
  return false;
}
