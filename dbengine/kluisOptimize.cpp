// Optimize: the table rewritten record by record in the order of one index
// into a new trio beside it, which then takes its place. Deleted records
// and fragmentation stay behind; record IDs and the last auto-increment value
// come along.
#include <vector>

#include "dbengine/kluisCursorAccess.h"
#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisMaintenance.h"
#include "dbengine/kluisTable.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"
#include "kluis/kluisTableMaintenance.h"
#include "platform/scopeGuard.h"

using namespace kluis;

void TTableMaintenance::OptimizeTable(const std::string& indexName, bool suppressBackups) {
  TDataCursor& c = cursor_;
  c.CheckClosed();
  c.CheckExclusive();
  c.CheckNotReadOnly();
  // Closing the cursor lets go of its handlers; the run keeps its own.
  const TProgressHandler onProgress = TCursorAccess::Handlers(c).optimizeProgress;
  TProgressSteps steps(c.Database()->Session());
  auto report = [&](int percent) {
    if (percent >= 0 && onProgress) onProgress(c, percent);
  };
  c.Open();
  {
    // A failed close is not reported: the failure that ended the run is.
    auto closeOnFailure = platform::OnFailure([&c] { c.Close(false); });
    c.SetIndexName(indexName);
    TTableRebuild rebuild(c);
    try {
      TDataCursor& target = rebuild.Create(TTableRebuild::DefinitionOf(c));
      target.SetSuppressAutoInc(true);
      const int32_t total = c.GetRecordCount();
      std::vector<uint8_t> image(c.RecordBufferSize()), buffer(target.RecordBufferSize());
      int32_t copied = 0;
      c.SetToBegin();
      while (c.GetNextRecord(image.data())) {
        TTableRebuild::CopyRecord(c, image.data(), target, buffer.data());
        target.AppendRecord(buffer.data(), false);
        c.FreeAllBlobs(false);
        report(steps.Next(++copied, total));
      }
      target.Table()->DataFile().SetLastRecordID(c.Table()->DataFile().GetLastRecordID());
      rebuild.Commit(suppressBackups);
    } catch (const EKluisEngineError& e) {
      rebuild.Reraise(e);
    }
  }
  report(steps.Finish());
}
