// Each thread works through a session of its own: a data thread reads the
// tables and runs queries on its named session while the main thread edits
// them.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "dataSetFixture.h"

namespace {

class ThreadsTest : public TDataSetTest {};

TEST_F(ThreadsTest, ADataThreadReadsWhileTheMainThreadEdits) {
  TKluisTable& t = MakePeople();
  Fill(t, {{1, "A", "X"}, {2, "B", "X"}, {3, "C", "Y"}});
  // The engine's own patience with the table locks the other thread holds
  // while it writes (the fixture's is a few milliseconds).
  kluis::SetFileLockRetries(0, -1);
  std::atomic<bool> stop{false};
  std::atomic<int> walks{0};
  std::string failure;
  std::thread worker([&] {
    try {
      TKluisSession data;
      data.SetSessionName(session->SessionName() + "Data");
      TKluisTable reader;
      reader.SetSessionName(data.SessionName());
      reader.SetDatabaseName(folder.Path());
      reader.SetTableName("people");
      TKluisQuery query;
      query.SetSessionName(data.SessionName());
      query.SetDatabaseName(folder.Path());
      query.SetSQL("SELECT Nr, Naam FROM people WHERE Nr >= :vanaf");
      query.ParamByName("vanaf").SetAsInteger(1);
      while (!stop || walks < 20) {
        query.Open();
        if (query.RecordCount() < 3)
          throw EDatabaseError("query rows lost: " + std::to_string(query.RecordCount()));
        query.Close();
        reader.Open();
        int rows = 0;
        for (reader.First(); !reader.Eof(); reader.Next()) {
          if (reader.FieldByName("Nr").IsNull()) throw EDatabaseError("a record without key");
          ++rows;
        }
        if (rows < 3) throw EDatabaseError("records lost: " + std::to_string(rows));
        reader.Close();
        ++walks;
      }
    } catch (const std::exception& e) {
      failure = e.what();
    }
  });
  for (int i = 0; i < 200; ++i) {
    t.First();
    t.Edit();
    t.FieldByName("Naam").SetAsString("A" + std::to_string(i));
    t.Post();
    t.Append();
    t.FieldByName("Nr").SetAsInteger(100 + i);
    t.Post();
  }
  stop = true;
  worker.join();
  EXPECT_EQ(failure, "");
  EXPECT_GE(walks.load(), 20);
  EXPECT_EQ(t.RecordCount(), 203);
}

}  // namespace
