// Data sources and links: the dataset's events passed on to the links.
#include "dbengine/dataset/dataLinks.h"
#include "platform/scopeGuard.h"

#include <algorithm>

// Passes a dataset's events on to the links of its data sources and keeps each link's active flag
// in step with them. Events enter at TDataSource::DataEvent: a state change makes the links work
// out their flag again, and other events reach the handlers of active links if the source is
// enabled. Sources and links enter themselves in the list of the object they hang on and leave it
// when they change or end. TMasterDataLink uses these handlers to make a detail dataset follow
// fields of its master.
TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource() {
  BeginDestroy();
  // Runs over a copy because SetDataSource(nullptr) takes the link off links_ during the loop.
  for (TDataLink* link : std::vector<TDataLink*>(links_))
    link->SetDataSource(nullptr);
  SetDataSet(nullptr);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  if (dataSet_ != nullptr) {
    auto& list = dataSet_->dataSources_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  dataSet_ = dataSet;
  if (dataSet_ != nullptr) dataSet_->dataSources_.push_back(this);
  UpdateState();
}

void TDataSource::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  UpdateState();
}

void TDataSource::UpdateState() {
  for (TDataLink* link : std::vector<TDataLink*>(links_))
    link->UpdateState();
}

void TDataSource::DataEvent(TDataEvent event, TField* field) {
  // State changes pass even a disabled source, since being disabled is itself part of what a
  // link's flag depends on.
  if (event == deUpdateState)
    UpdateState();
  else if (enabled_)
    NotifyLinks(event, field);
}

void TDataSource::NotifyLinks(TDataEvent event, TField* field) {
  // A handler may detach or free other links. The copy keeps the loop valid, and the search skips
  // a link that has left since, without touching it.
  for (TDataLink* link : std::vector<TDataLink*>(links_))
    if (std::find(links_.begin(), links_.end(), link) != links_.end())
      link->DataEvent(event, field);
}

// Leaves the list directly instead of through SetDataSource, so no ActiveChanged is raised while
// the link is being destroyed.
TDataLink::~TDataLink() {
  if (source_ != nullptr) {
    auto& list = source_->links_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

void TDataLink::SetDataSource(TDataSource* source) {
  if (source == source_) return;
  if (source_ != nullptr) {
    auto& list = source_->links_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  source_ = source;
  if (source_ != nullptr) source_->links_.push_back(this);
  UpdateState();
}

void TDataLink::UpdateState() {
  const bool now = source_ != nullptr && source_->Enabled() && source_->DataSet() != nullptr &&
                   source_->DataSet()->Active();
  // ActiveChanged reports only real changes, so repeated state events on an open dataset cause no
  // extra work in the links.
  if (now == active_) return;
  active_ = now;
  ActiveChanged();
}

void TDataLink::DataEvent(TDataEvent event, TField* field) {
  if (!active_) return;
  switch (event) {
    case deFieldChange:
    case deRecordChange:
      RecordChanged(field);
      break;
    case deDataSetChange:
      DataSetChanged();
      break;
    case deDataSetScroll:
      DataSetScrolled();
      break;
    case deLayoutChange:
      LayoutChanged();
      break;
    case deUpdateRecord:
      UpdateData();
      break;
    case deCheckBrowseMode:
      CheckBrowseMode();
      break;
    default:
      break;
  }
}

void TMasterDataLink::SetFieldNames(const std::string& names) {
  if (names == fieldNames_) return;
  fieldNames_ = names;
  // Called directly because the active flag has not changed, yet the field list must be rebuilt
  // for the new names.
  ActiveChanged();
}

void TMasterDataLink::ActiveChanged() {
  // Cleared first, so that no pointers to the fields of a closed or replaced dataset remain.
  fields_.clear();
  if (Active()) {
    auto clearFields = platform::OnFailure([&] { fields_.clear(); });
    fields_ = DataSet()->GetFieldList(fieldNames_);
  }
  if (!detail_.Active() || detail_.Destroying()) return;
  // An active master with an empty field list is treated like an inactive one: the detail gets
  // OnMasterDisable.
  if (Active() && !fields_.empty()) {
    if (OnMasterChange) OnMasterChange();
  } else if (OnMasterDisable) {
    OnMasterDisable();
  }
}

void TMasterDataLink::RecordChanged(TField* field) {
  // While the master is in dsSetKey, field changes do not move the detail.
  if (DataSource()->State() == dsSetKey || !detail_.Active() || fields_.empty()) return;
  // A null field passes as a change of the whole record; a single field matters only if it is one
  // of the linking fields.
  if (field != nullptr && std::find(fields_.begin(), fields_.end(), field) == fields_.end()) return;
  if (OnMasterChange) OnMasterChange();
}

void TMasterDataLink::CheckBrowseMode() {
  if (detail_.Active()) detail_.CheckBrowseMode();
}
