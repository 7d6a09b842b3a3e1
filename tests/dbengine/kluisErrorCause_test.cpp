// What an engine error means to a user (its cause): from its code and the
// system's error, and carried from the failing disk call with the file.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "dbengine/faultyDisk.h"
#include "dbengine/maintenanceFixture.h"

namespace {

using namespace maint;

// Each row is one call of EngineErrorCause with the kind and path it must give. The code comes
// first, then the system's error: KLUIS_READERR means a damaged table with error 0 but no cause
// with EIO, and KLUIS_KEYVIOL gives none even beside ENOSPC.
TEST(KluisErrorCause, TheCodeAndTheSystemsErrorGiveTheCauseAUserCanActOn) {
  TTempFolder folder;
  const std::string here = folder.Dir();
  // Never created. The same KLUIS_OSENOENT with ENOENT means a damaged table in a folder that
  // exists and a missing data folder in this one.
  const std::string gone = folder.Dir() + "weg/";
  struct TCase {
    const char* what;
    uint16_t code;
    int osError;
    // An empty file is a case too: the write without a known reason must still name T.DAT, made
    // from the database folder and the table.
    std::string database, file;
    TErrorCause::TKind kind;
    // The file for a write or rights problem, the folder for a full disk, damaged table, missing
    // folder or unconfirmed commit, and empty when there is no cause.
    std::string path;
  };
  const TCase cases[] = {
      {"disk full", KLUIS_WRITEERR, ENOSPC, here, here + "T.JNL", TErrorCause::diskFull, here},
      {"quota", KLUIS_WRITEERR, EDQUOT, here, "", TErrorCause::diskFull, here},
      {"read-only file system", KLUIS_WRITEERR, EROFS, here, here + "T.IDX",
       TErrorCause::fileNotWritable, here + "T.IDX"},
      {"drive gone", KLUIS_WRITEERR, EIO, here, here + "T.DAT", TErrorCause::fileNotWritable,
       here + "T.DAT"},
      {"write without a known reason", KLUIS_WRITEERR, 0, here, "", TErrorCause::fileNotWritable,
       here + "T.DAT"},
      {"refused file", KLUIS_OSEACCES, EPERM, here, here + "T.DAT", TErrorCause::fileNotWritable,
       here + "T.DAT"},
      {"journal of another user", KLUIS_WRITEERR, EACCES, here, here + "T.JNL",
       TErrorCause::noWriteRights, here + "T.JNL"},
      {"another seat holds it", KLUIS_OSEACCES, EAGAIN, here, "", TErrorCause::none, ""},
      {"a link planted as the journal", KLUIS_OSEACCES, ELOOP, here, here + "T.JNL",
       TErrorCause::fileNotWritable, here + "T.JNL"},
      {"header", KLUIS_HEADERCORRUPT, 0, here, "", TErrorCause::tableDamaged, here},
      {"index pages", KLUIS_INDEXCORRUPT, 0, here, "", TErrorCause::tableDamaged, here},
      {"file cut short", KLUIS_READERR, 0, here, "", TErrorCause::tableDamaged, here},
      {"read failing", KLUIS_READERR, EIO, here, "", TErrorCause::none, ""},
      {"table file missing", KLUIS_OSENOENT, ENOENT, here, "", TErrorCause::tableDamaged, here},
      {"folder gone", KLUIS_OSENOENT, ENOENT, gone, "", TErrorCause::dataFolderMissing, gone},
      {"write in a folder gone", KLUIS_WRITEERR, ENOENT, gone, "", TErrorCause::dataFolderMissing,
       gone},
      {"key", KLUIS_KEYVIOL, ENOSPC, here, "", TErrorCause::none, ""},
      {"lock", KLUIS_LOCKED, EAGAIN, here, "", TErrorCause::none, ""},
      {"commit not confirmed", KLUIS_COMMITNOTDURABLE, EIO, here, "", TErrorCause::commitNotDurable,
       here},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TEngineErrorContext context;
    context.database = c.database;
    context.table = "T";
    context.file = c.file;
    const TErrorCause cause = EngineErrorCause(c.code, c.osError, context);
    EXPECT_EQ(cause.kind, c.kind);
    EXPECT_EQ(cause.path, c.path);
    // The table is named only when it is the damaged thing; for the other kinds it stays empty
    // although the context held one.
    EXPECT_EQ(cause.table, c.kind == TErrorCause::tableDamaged ? "T" : "");
  }
}

// Changes the first customer's name.
void Rename(TDataDirectory* db) {
  TDataCursor c(db);
  c.SetTableName("T");
  c.Open();
  TRow r(c);
  // The record is read before it is changed, so that only field 2 differs when it is written back.
  c.SetToBegin();
  c.GetNextRecord(r.data());
  r.SetText(2, "Klant9001");
  c.ModifyRecord(r.data());
}

// Returns a copy of the error, which outlives the handler. Without an engine error the test fails
// and gets code 0; other exceptions pass through.
EKluisEngineError Raised(const std::function<void()>& f) {
  try {
    f();
  } catch (const EKluisEngineError& e) {
    return e;
  }
  ADD_FAILURE() << "no engine error";
  return EKluisEngineError(0, {}, 0, 0);
}

// The three blocks share one table on disk. The one that cuts the record file comes last, because
// the table is no longer whole after it.
TEST(KluisErrorCause, TheFailingDiskCallsErrorAndFileStayWithTheError) {
  TCursorFixture f;
  f.Create("T", CustomerTable());
  FillCustomers(f, "T", 12);
  f.CloseAll();
  const std::string folder = f.folder.Dir();
  {
    // The disk full under the commit's first write.
    TFaultyDisk disk;
    disk.failWrites = true;
    TDataSession session;
    const EKluisEngineError e = Raised([&] { Rename(session.OpenDatabase("", f.folder.Dir())); });
    EXPECT_EQ(e.ErrorCode, KLUIS_WRITEERR);
    EXPECT_EQ(e.OSErrorCode, ENOSPC);
    // A starts-with test: the error must name one of the table's files, whichever is written
    // first.
    EXPECT_EQ(e.ErrorFileName.rfind(folder + "T.", 0), 0u) << e.ErrorFileName;
    EXPECT_EQ(e.Cause().kind, TErrorCause::diskFull);
    EXPECT_EQ(e.Cause().path, folder);
  }
  {
    // A file the system opens only for reading: the cursor says which, and
    // its refusal to change a record names it.
    TFaultyDisk disk;
    disk.failReadWriteOpen = true;
    TDataSession session;
    TDataCursor c(session.OpenDatabase("", f.folder.Dir()));
    c.SetTableName("T");
    c.Open();
    // The open itself succeeds, for reading only; the refusal comes with the change below.
    EXPECT_EQ(c.ReadOnlyFileName(), folder + "T.DAT");
    TRow r(c);
    c.SetToBegin();
    c.GetNextRecord(r.data());
    errno = ENOSPC;  // what an earlier call left behind says nothing here
    const EKluisEngineError e = Raised([&] { c.ModifyRecord(r.data()); });
    EXPECT_EQ(e.ErrorCode, KLUIS_OSEACCES);
    EXPECT_EQ(e.Cause().kind, TErrorCause::noWriteRights);
    EXPECT_EQ(e.Cause().path, folder + "T.DAT");
  }
  {
    // Records cut off the end of the record file: read short, not failed.
    TDataSession session;
    TDataCursor c(session.OpenDatabase("", f.folder.Dir()));
    c.SetTableName("T");
    std::filesystem::resize_file(folder + "T.DAT",
                                 std::filesystem::file_size(folder + "T.DAT") - 10);
    errno = ENOSPC;
    // The open is inside as well, so the error counts whether the open or the walk meets the
    // missing bytes first.
    const EKluisEngineError e = Raised([&] {
      c.Open();
      TRow r(c);
      c.SetToBegin();
      // The walk has to go on to the end, as the first records are still intact.
      while (c.GetNextRecord(r.data())) {
      }
    });
    EXPECT_EQ(e.ErrorCode, KLUIS_READERR);
    // A short read sets no system error, so the ENOSPC left in errno must not appear here; it
    // would hide that the table is damaged.
    EXPECT_EQ(e.OSErrorCode, 0);
    EXPECT_EQ(e.Cause().kind, TErrorCause::tableDamaged);
    EXPECT_EQ(e.Cause().table, "T");
  }
}

}  // namespace
