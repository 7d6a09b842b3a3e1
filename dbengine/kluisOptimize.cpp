// Optimize: the table rewritten record by record in the order of one index
// into a new trio beside it, which then takes its place. Deleted records
// and fragmentation stay behind; record IDs and the last auto-increment value
// come along.
#include <vector>

#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisMaintenance.h"
#include "dbengine/kluisTable.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"

using namespace kluis;

void TDataCursor::OptimizeTable(const std::string& indexName, bool suppressBackups) {
  CheckClosed();
  CheckExclusive();
  CheckNotReadOnly();
  // Closing the cursor lets go of its handlers; the run keeps its own.
  const TProgressHandler onProgress = onOptimizeProgress_;
  TProgressSteps steps(database_->Session());
  auto report = [&](int percent) {
    if (percent >= 0 && onProgress) onProgress(*this, percent);
  };
  Open();
  try {
    SetIndexName(indexName);
    TTableRebuild rebuild(*this);
    TDataCursor& target = rebuild.Create(TTableRebuild::DefinitionOf(*this));
    target.SetSuppressAutoInc(true);
    const int32_t total = GetRecordCount();
    std::vector<uint8_t> image(recordBufferSize_), buffer(target.RecordBufferSize());
    int32_t copied = 0;
    SetToBegin();
    while (GetNextRecord(image.data())) {
      TTableRebuild::CopyRecord(*this, image.data(), target, buffer.data());
      target.AppendRecord(buffer.data(), false);
      FreeAllBlobs(false);
      report(steps.Next(++copied, total));
    }
    target.table_->DataFile().SetLastRecordID(table_->DataFile().GetLastRecordID());
    rebuild.Commit(suppressBackups);
  } catch (...) {
    try {
      Close(false);
    } catch (const EKluisEngineError&) {
      // The failure that ended the run is the one to report.
    }
    throw;
  }
  report(steps.Finish());
}
