// Data sources and data links: a data source passes a dataset's data events
// on to the links attached to it; a master link ties a detail dataset to the
// fields of its master. Used by the thread of the datasets they join.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dbengine/dataset/component.h"
#include "dbengine/dataset/dataSet.h"

class TDataLink;

class TDataSource : public TComponent {
 public:
  explicit TDataSource(TComponent* owner = nullptr);
  ~TDataSource() override;

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  TDataSetState State() const { return dataSet_ != nullptr ? dataSet_->State() : dsInactive; }

 private:
  friend class TDataSet;
  friend class TDataLink;
  void DataEvent(TDataEvent event, TField* field);
  void NotifyLinks(TDataEvent event, TField* field);
  void UpdateState();

  TDataSet* dataSet_ = nullptr;
  bool enabled_ = true;
  std::vector<TDataLink*> links_;
};

class TDataLink {
 public:
  TDataLink() = default;
  virtual ~TDataLink();
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return source_; }
  void SetDataSource(TDataSource* source);
  TDataSet* DataSet() const { return source_ != nullptr ? source_->DataSet() : nullptr; }
  // The source is enabled and its dataset open.
  bool Active() const { return active_; }

 protected:
  virtual void ActiveChanged() {}
  virtual void RecordChanged(TField*) {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled() { DataSetChanged(); }
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void CheckBrowseMode() {}
  virtual void UpdateData() {}

 private:
  friend class TDataSource;
  void DataEvent(TDataEvent event, TField* field);
  void UpdateState();

  TDataSource* source_ = nullptr;
  bool active_ = false;
};

// A link a detail dataset keeps to its master.
class TDetailDataLink : public TDataLink {
 public:
  virtual TDataSet* GetDetailDataSet() { return nullptr; }
};

// The master fields a detail follows: OnMasterChange when the master moves
// or one of those fields changes, OnMasterDisable when the link goes.
class TMasterDataLink : public TDetailDataLink {
 public:
  explicit TMasterDataLink(TDataSet& detail) : detail_(detail) {}
  const std::string& FieldNames() const { return fieldNames_; }
  void SetFieldNames(const std::string& names);
  const std::vector<TField*>& Fields() const { return fields_; }
  TDataSet* GetDetailDataSet() override { return &detail_; }

  std::function<void()> OnMasterChange;
  std::function<void()> OnMasterDisable;

 protected:
  void ActiveChanged() override;
  void RecordChanged(TField* field) override;
  void LayoutChanged() override { ActiveChanged(); }
  void CheckBrowseMode() override;

 private:
  TDataSet& detail_;
  std::string fieldNames_;
  std::vector<TField*> fields_;
};
