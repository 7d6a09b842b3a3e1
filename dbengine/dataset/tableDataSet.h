// TKluisTable: one table of a database as a dataset: opened by TableName
// with Exclusive and ReadOnly, an active index chosen by IndexName or
// IndexFieldNames, key ranges, a master/detail link (MasterSource,
// MasterFields), the field and index definitions read from the table, and
// the operations on the whole table (tableMaintenance.cpp): create, delete,
// empty, optimise, repair and restructure. Used by its session's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dbengine/dataset/dataLinks.h"
#include "dbengine/dataset/dbDataSet.h"
#include "dbengine/dataset/restructureDefs.h"
#include "kluis/kluisTableMaintenance.h"

class TDataCursor;
class TFieldDesc;
class TIndexDesc;
class TKluisTable;

// What a restructure may lose (the engine's causes 0-4).
enum TDataLossCause : uint8_t {
  dlAppendError = 0,
  dlKeyViolation = 1,
  dlValidityViolation = 2,
  dlFieldDeleted = 3,
  dlFieldConversion = 4,
};

using TProgressEvent = std::function<void(TKluisTable& sender, uint16_t percentDone)>;
using TSteppedProgressEvent =
    std::function<void(TKluisTable& sender, const std::string& step, uint16_t percentDone)>;
using TLogEvent = std::function<void(TKluisTable& sender, const std::string& logMessage)>;
using TDataLostEvent =
    std::function<void(TKluisTable& sender, TDataLossCause cause, const std::string& contextInfo,
                       bool& continueRestructure, bool& stopAsking)>;

class TKluisTable : public TKluisDBDataSet {
 public:
  explicit TKluisTable(TComponent* owner = nullptr);
  ~TKluisTable() override;

  std::string EngineVersion() const { return "3.24"; }
  // A name with a folder (a path delimiter or a drive colon) also sets
  // DatabaseName to the folder, unless the table is in memory.
  const std::string& TableName() const { return tableName_; }
  void SetTableName(const std::string& name);
  bool Exclusive() const { return exclusive_; }
  void SetExclusive(bool on);
  // After opening: whether the engine opened the table read-only.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on);
  // DatabaseName is "Memory": the table lives in the in-memory database.
  bool InMemory() const { return inMemory_; }

  // The active index, by name or by its fields (';'-separated); empty: the
  // primary index.
  std::string IndexName() const { return indexByFields_ ? std::string() : indexText_; }
  void SetIndexName(const std::string& name) { SetIndex(name, false); }
  std::string IndexFieldNames() const { return indexByFields_ ? indexText_ : std::string(); }
  void SetIndexFieldNames(const std::string& names) { SetIndex(names, !names.empty()); }
  TIndexDefs& IndexDefs() { return indexDefs_; }
  void SetIndexDefs(const TIndexDefs& defs) { indexDefs_.Assign(defs); }
  bool StoreDefs = false;
  void UpdateIndexDefs() override;

  // ---- master/detail ----
  TDataSource* MasterSource() const { return masterLink_.DataSource(); }
  // "Circular data links are not allowed." for a source that leads back here.
  void SetMasterSource(TDataSource* source);
  const std::string& MasterFields() const { return masterLink_.FieldNames(); }
  void SetMasterFields(const std::string& names) { masterLink_.SetFieldNames(names); }
  TDataSource* GetDataSource() const override { return masterLink_.DataSource(); }
  // The master's link fields and this table's fields of the index they use.
  void GetDetailLinkFields(std::vector<TField*>& masterFields, std::vector<TField*>& detailFields);

  // ---- key ranges ----
  // Field assignments in the set-key state give the range's start or end
  // (Post or ApplyRange ends the state); ApplyRange puts it in force.
  void SetRangeStart() { SetKeyBuffer(kiRangeStart, true); }
  void SetRangeEnd() { SetKeyBuffer(kiRangeEnd, true); }
  void EditRangeStart() { SetKeyBuffer(kiRangeStart, false); }
  void EditRangeEnd() { SetKeyBuffer(kiRangeEnd, false); }
  void ApplyRange();
  void CancelRange();
  // The records whose leading index fields lie between the values (one value
  // per leading field; no values leaves that side open).
  void SetRange(const std::vector<TFieldValue>& startValues,
                const std::vector<TFieldValue>& endValues);

  bool Exists();

  // ---- the table's write lock ----
  // Holds the open table's write lock until UnlockTable or Close: no other
  // process reads or writes the table meanwhile (a process that asks waits
  // for its lock retries). A write to the table through any component of
  // this process ends the lock, so lock a table that the work under it only
  // reads. Locking twice is locking once.
  void LockTable();
  void UnlockTable();

  // ---- operations on the whole table (tableMaintenance.cpp) ----
  // From FieldDefs (or the fields) and IndexDefs; the table must not exist.
  void CreateTable();
  void DeleteTable();
  // Removes every record; an open table must be open exclusively.
  void EmptyTable();
  // Rewrites the table in the order of the index (the primary one for an
  // empty name); without suppressBackups the old files stay as backups.
  void OptimizeTable(const std::string& indexName = std::string(), bool suppressBackups = false);
  // Sound (true) when no damage was found; what the repair could not keep.
  TRepairResult RepairTable(bool forceIndexRebuild = false);
  // The new structure from RestructureFieldDefs and RestructureIndexDefs.
  void AlterTable(uint16_t languageId, uint16_t sortId, uint16_t userMajorVersion,
                  uint16_t userMinorVersion, bool encrypted, const std::string& password,
                  const std::string& description, uint16_t blobBlockSize, int32_t lastAutoIncValue,
                  const std::string& textIndexFields,
                  const std::vector<std::string>* textIndexStopWords,
                  const std::string& textIndexSpaceChars, const std::string& textIndexIncludeChars,
                  bool suppressBackups);
  TRestructureFieldDefs& RestructureFieldDefs() { return restructureFieldDefs_; }
  TRestructureIndexDefs& RestructureIndexDefs() { return restructureIndexDefs_; }

  TSteppedProgressEvent OnRepairProgress;
  TLogEvent OnRepairLog;
  TProgressEvent OnOptimizeProgress;
  TProgressEvent OnRestructureProgress;
  TDataLostEvent OnDataLost;

  void DataEvent(TDataEvent event, TField* field = nullptr) override;

 protected:
  TDataCursor* CreateCursor() override;
  void DestroyCursor() override;
  void FreeIndexCursor() override;
  TDataCursor* GetIndexCursor(const std::string& fieldNames, bool caseInsensitive) override;
  void ApplyIndexAndRange() override;
  void InitFieldDefs() override;
  bool GetCanModify() const override;
  void DoOnNewRecord() override;
  void InternalRefresh() override;
  void DatabaseNameChanged() override;

 private:
  friend class TRestructureFieldDefs;
  friend class TRestructureIndexDefs;
  // A cursor on the table (the database held by the caller), opened when asked.
  std::unique_ptr<TDataCursor> NewTableCursor(bool open, bool exclusive);
  // use() with the dataset's cursor, or a temporary one (opened, shared)
  // while the table is closed; the caller holds the database.
  void WithTableCursor(const std::function<void(TDataCursor&)>& use);
  void ReadIndexDefs(TDataCursor& cursor);
  void ReadRestructureFieldDefs(TDataCursor& cursor);
  void ReadRestructureIndexDefs(TDataCursor& cursor);
  void UpdateFieldDefsFrom(TDataCursor& cursor);
  std::string ResolveIndexName(const std::string& text, bool byFields);
  void SetIndex(const std::string& text, bool byFields);
  void CheckMasterRange();
  void MasterChanged();
  void MasterDisabled();
  const TIndexDef* FindIndexForFields(const std::string& names, bool caseInsensitive);
  TIndexDef IndexDescToDef(const TIndexDesc& desc, int number);
  void SetKeyFields(TKeyIndex index, const std::vector<TFieldValue>& values);
  void UpdateRestructureFieldDefs();
  void UpdateRestructureIndexDefs();
  TFieldDesc BuildFieldDesc(const TFieldDef& def, int number) const;
  TIndexDesc BuildIndexDesc(const TIndexDef& def) const;
  TFieldDesc BuildRestructureFieldDesc(const TRestructureFieldDef& def) const;
  TIndexDesc BuildRestructureIndexDesc(const TRestructureIndexDef& def) const;

  TIndexDefs indexDefs_;
  TMasterDataLink masterLink_;
  bool exclusive_ = false;
  bool readOnly_ = false;
  bool inMemory_ = false;
  bool indexByFields_ = false;
  std::string tableName_;
  std::string indexText_;
  std::unique_ptr<TDataCursor> lookupCursor_;
  std::string lookupFields_;
  bool lookupCaseInsensitive_ = false;
  TRestructureFieldDefs restructureFieldDefs_;
  TRestructureIndexDefs restructureIndexDefs_;
};
