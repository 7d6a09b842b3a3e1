#include "kluis/kluisTableMaintenance.h"

#include <utility>

void TTableMaintenance::CreateTable(const TTableCreateArgs& args) {
  cursor_.CreateTable(args);
}
void TTableMaintenance::DeleteTable() {
  cursor_.DeleteTable();
}
void TTableMaintenance::RenameTable(const std::string& newName) {
  cursor_.RenameTable(newName);
}
void TTableMaintenance::BackupTable() {
  cursor_.BackupTable();
}
void TTableMaintenance::EmptyTable() {
  cursor_.EmptyTable();
}

void TTableMaintenance::AddSecondaryIndex(const TIndexDesc& desc) {
  cursor_.AddSecondaryIndex(desc);
}
void TTableMaintenance::DeleteIndex(const std::string& name) {
  cursor_.DeleteIndex(name);
}

bool TTableMaintenance::RepairTable(const TRepairOptions& options) {
  return cursor_.RepairTable(options);
}
void TTableMaintenance::OptimizeTable(const std::string& indexName, bool suppressBackups) {
  cursor_.OptimizeTable(indexName, suppressBackups);
}
void TTableMaintenance::AlterTable(const TTableAlterArgs& args) {
  cursor_.AlterTable(args);
}

void TTableMaintenance::SetRepairProgressHandler(TDataCursor::TStepProgressHandler h) {
  cursor_.SetRepairProgressHandler(std::move(h));
}
void TTableMaintenance::SetRepairLogHandler(TDataCursor::TLogHandler h) {
  cursor_.SetRepairLogHandler(std::move(h));
}
void TTableMaintenance::SetOptimizeProgressHandler(TDataCursor::TProgressHandler h) {
  cursor_.SetOptimizeProgressHandler(std::move(h));
}
void TTableMaintenance::SetRestructureProgressHandler(TDataCursor::TProgressHandler h) {
  cursor_.SetRestructureProgressHandler(std::move(h));
}
void TTableMaintenance::SetIndexProgressHandler(TDataCursor::TProgressHandler h) {
  cursor_.SetIndexProgressHandler(std::move(h));
}
void TTableMaintenance::SetDataLostHandler(TDataCursor::TDataLostHandler h) {
  cursor_.SetDataLostHandler(std::move(h));
}
