// Engine start and stop, sessions with their settings and passwords, and
// databases with their open tables, names and transactions.
#include "kluis/kluisSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "dbengine/kluisTable.h"
#include "dbengine/tableFixture.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisEngine.h"
#include "platform/osFile.h"

namespace {

TEST(KluisSession, EngineStartsAndStopsItsSession) {
  // Other tests in this process may have left the engine running, so it is stopped first; stopping
  // one that is not running does nothing, as the double stop below relies on.
  StopEngine();
  EXPECT_EQ(EngineCode([] { GetEngineSession(); }), KLUIS_NOTINITIALIZED);
  StartEngine();
  TDataSession* first = GetEngineSession();
  StartEngine();
  EXPECT_EQ(GetEngineSession(), first) << "a second start makes no second session";
  TDataSession* own = CreateDataSession();
  SetEngineSession(own);
  EXPECT_EQ(GetEngineSession(), own);
  // The first session goes back before own is freed, so that the engine is not left with a session
  // that is gone.
  SetEngineSession(first);
  // Takes the pointer by reference and sets it to null.
  FreeDataSession(own);
  EXPECT_EQ(own, nullptr);
  StopEngine();
  StopEngine();
  EXPECT_FALSE(EngineStarted());
  StartEngine();
  EXPECT_NE(GetEngineSession(), nullptr);
  StopEngine();
}

// Threads that start the engine at the same moment share one engine session.
TEST(KluisSession, ConcurrentStartsMakeOneSession) {
  for (int round = 0; round < 200; ++round) {
    StopEngine();
    // Threads spin on this flag instead of starting the engine as they are made, so their
    // StartEngine calls fall close together and the race is tried in each of the 200 rounds.
    std::atomic<bool> go{false};
    std::vector<TDataSession*> seen(6, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
      threads.emplace_back([&go, &seen, i] {
        while (!go.load()) {
        }
        StartEngine();
        // Each thread writes only its own element, and the vector is read after all have been
        // joined, so it needs no lock.
        seen[i] = GetEngineSession();
      });
    }
    go = true;
    for (std::thread& t : threads)
      t.join();
    for (TDataSession* s : seen)
      ASSERT_EQ(s, GetEngineSession()) << "round " << round;
  }
  StopEngine();
}

TEST(KluisSession, DefaultsAndSettings) {
  TDataSession s;
  EXPECT_EQ(s.LockRetryCount(), 15);
  EXPECT_EQ(s.LockWaitTime(), 100);
  EXPECT_EQ(s.ProgressSteps(), 20);
  EXPECT_EQ(s.LockProtocol(), lpPessimistic);
  EXPECT_FALSE(s.ForceBufferFlush());
  EXPECT_FALSE(s.StrictChangeDetection());
  EXPECT_EQ(s.RecordBufferMemory, 16384);
  EXPECT_EQ(s.MaxBlobBuffers, 8192);
  struct Case {
    uint16_t steps;
    int step, remainder;
  };
  // The steps divide 100: three steps give 33 with 1 left over, and zero steps give one step of
  // 100 instead of a division by zero.
  for (const Case& c : {Case{20, 5, 0}, Case{0, 100, 0}, Case{3, 33, 1}}) {
    s.SetProgressSteps(c.steps);
    int step = 0, remainder = 0;
    s.GetProgressStep(step, remainder);
    EXPECT_EQ(step, c.step);
    EXPECT_EQ(remainder, c.remainder);
  }
  EXPECT_EQ(EngineCode([&] { s.SetRemote(true); }), KLUIS_REMOTECONNECT);
  EXPECT_FALSE(s.Remote());
  // Blanks around the name go, the backslash becomes a slash and a closing slash is added; an
  // empty name falls back to the temporary folder.
  s.SetPrivateDir(" /var/tmp\\eigen ");
  EXPECT_EQ(s.GetPrivateDir(), "/var/tmp/eigen/");
  s.SetPrivateDir("");
  EXPECT_EQ(s.GetPrivateDir(), osfile::GetTempDir());
  EXPECT_EQ(s.StartDirectory().back(), '/');
}

TEST(KluisSession, PasswordsCompareExactly) {
  TDataSession s;
  s.AddPassword("Geheim");
  s.AddPassword("Geheim");
  s.AddPassword("");
  EXPECT_EQ(s.Passwords().size(), 1u);
  EXPECT_TRUE(s.FindPassword("Geheim"));
  EXPECT_FALSE(s.FindPassword("geheim"));
  s.RemovePassword("onbekend");
  s.RemovePassword("Geheim");
  EXPECT_FALSE(s.FindPassword("Geheim"));
}

TEST(KluisSession, DatabasesAreSharedByDirectoryAndCounted) {
  TTempFolder tmp;
  TDataSession s;
  TDataDirectory* m1 = s.OpenDatabase("Memory", "");
  TDataDirectory* m2 = s.OpenDatabase("MEMORY", "");
  EXPECT_EQ(m1, m2);
  EXPECT_TRUE(m1->InMemory());
  EXPECT_EQ(m1->Users(), 2);
  // Drops one of the two users, so the database stays open until the second close of m1 below.
  s.CloseDatabase(m1);
  EXPECT_EQ(s.DatabaseCount(), 1u);
  TDataDirectory* a = s.OpenDatabase("Zyl1", tmp.Dir());
  TDataDirectory* b = s.OpenDatabase("Anders", tmp.Dir() + "/");
  EXPECT_EQ(a, b) << "two names on one directory share one database";
  // a and b are the same pointer, opened twice and so closed twice.
  s.CloseDatabase(a);
  s.CloseDatabase(b);
  s.CloseDatabase(m1);
  EXPECT_EQ(s.DatabaseCount(), 0u);
  s.CloseDatabase(nullptr);
}

TEST(KluisSession, TablesAreSharedAndConflictingOpensRefused) {
  TEngineFixture e;
  TDataTable* created = e.Create("Klant", MakeDefinition({MakeField("Naam", kdtString, 30)}));
  e.Close(created);
  TDataTable* a = e.Open("Klant");
  TDataTable* b = e.Open("KLANT.dat");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->Users(), 2);
  // Two shared users are still there, so an exclusive open is refused unless it says it is a
  // clone.
  EXPECT_EQ(EngineCode([&] { e.db->OpenTable("Klant", {.exclusive = true}); }), KLUIS_OSEACCES);
  TDataTable* x = e.db->OpenTable("Klant", {.exclusive = true, .clone = true});
  EXPECT_EQ(x, a) << "a clone may open it";
  e.Close(x);
  EXPECT_EQ(EngineCode([&] { e.db->DeleteTable("Klant"); }), KLUIS_OSEACCES);
  EXPECT_EQ(EngineCode([&] { e.db->RenameTable("Klant", "Ander"); }), KLUIS_OSEACCES);
  e.Close(a);
  EXPECT_EQ(e.db->OpenTableCount(), 1u);
  e.Close(b);
  EXPECT_EQ(e.db->OpenTableCount(), 0u);
  // b was closed for the last time above, so closing it again is an error rather than a count
  // below zero.
  EXPECT_EQ(EngineCode([&] { e.db->CloseTable(b); }), KLUIS_OSENOENT);
}

TEST(KluisSession, TableNamesResolveRegardlessOfCase) {
  TEngineFixture e;
  TDataTable* t = e.Create("rtfTekst", MakeDefinition({MakeField("Id", kdtInteger)}));
  e.Close(t);
  EXPECT_TRUE(e.db->TableExists("RTFTekst", false));
  // Creating under another spelling replaces the table made above, whose files keep their first
  // spelling.
  e.Close(e.db->CreateTable("RTFTekst", MakeDefinition({MakeField("Id", kdtInteger)})));
  EXPECT_FALSE(std::filesystem::exists(e.folder / "RTFTekst.DAT"))
      << "one table trio, whichever way its name is written";
  EXPECT_TRUE(std::filesystem::exists(e.folder / "rtfTekst.DAT"));
  e.db->RenameTable("RTFTEKST", "Brieven");
  EXPECT_TRUE(std::filesystem::exists(e.folder / "Brieven.DAT"));
  EXPECT_TRUE(std::filesystem::exists(e.folder / "Brieven.IDX"));
  e.db->DeleteTable("brieven");
  EXPECT_FALSE(std::filesystem::exists(e.folder / "Brieven.DAT"));
  EXPECT_FALSE(e.db->TableExists("Brieven", false));
}

TEST(KluisSession, BackupRenameAndTemporaryNames) {
  TEngineFixture e;
  // The blob field gives the table a third file, without which there would be no BBK to look for.
  TTableDefinition def = MakeDefinition({MakeField("Id", kdtInteger), MakeField("M", kdtBlob)});
  e.Close(e.Create("Orders", def));
  e.db->BackupTable("Orders");
  for (const char* ext : {"DBK", "IBK", "BBK"})
    EXPECT_TRUE(std::filesystem::exists(e.folder / (std::string("Orders.") + ext))) << ext;
  std::string name;
  // Names start with a prefix of the calling thread, so the one asked for here does not share the
  // numbering used below.
  std::thread([&] { name = e.db->MakeTempTableName(false); }).join();
  EXPECT_EQ(name.substr(name.size() - 4), ".DAT");
  EXPECT_FALSE(e.db->TableExists(name, false));
  const std::string prefix = name.substr(0, name.size() - 5);
  EXPECT_LE(prefix.size(), 5u);
  // With number 0 taken by a file of this thread's prefix, the next free number is 1.
  std::ofstream(e.folder / (kluis::ThreadIdPrefix() + "0.DAT")) << "x";
  EXPECT_EQ(e.db->MakeTempTableName(false), kluis::ThreadIdPrefix() + "1.DAT");
}

TEST(KluisSession, ATransactionKeepsTablesOpenUntilItEnds) {
  TEngineFixture e;
  e.Close(e.Create("Orders", MakeDefinition({MakeField("Id", kdtInteger)})));
  TDataTable* t = e.Open("Orders");
  e.db->StartTransaction();
  EXPECT_TRUE(e.db->InTransaction());
  e.Close(t);
  EXPECT_EQ(e.db->OpenTableCount(), 1u) << "the transaction still holds it";
  // Opened again within the transaction, the table is the very object still held, not a second one
  // on the same files.
  TDataTable* again = e.Open("Orders");
  EXPECT_EQ(again, t);
  e.Close(again);
  e.db->Commit();
  EXPECT_FALSE(e.db->InTransaction());
  EXPECT_EQ(e.db->OpenTableCount(), 0u);
}

TEST(KluisSession, MemoryTablesLiveAsLongAsTheProcess) {
  TDataSession s;
  TDataDirectory* mem = s.OpenDatabase("Memory", "");
  TDataTable* t = mem->CreateTable("Tijdelijk", MakeDefinition({MakeField("Id", kdtInteger)}),
                                   {.inMemory = true});
  AppendRecord(t, std::vector<uint8_t>(t->DataFile().GetRecordSize(), 0));
  // Even a discarding close leaves the table and its one record in memory; it takes DeleteTable to
  // remove them, so the test ends with it and leaves nothing for later tests.
  mem->CloseTable(t, {.discard = true});
  EXPECT_TRUE(mem->TableExists("Tijdelijk", true));
  t = mem->OpenTable("Tijdelijk", {.inMemory = true});
  EXPECT_EQ(t->DataFile().GetPhysicalRecordCount(), 1);
  mem->CloseTable(t, {.discard = true});
  mem->DeleteTable("Tijdelijk", true);
  EXPECT_FALSE(mem->TableExists("Tijdelijk", true));
  s.CloseDatabase(mem);
}

}  // namespace
