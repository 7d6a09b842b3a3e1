// Sessions and their list, databases and their transactions, table
// passwords and the password dialog's rules.
#include <gtest/gtest.h>

#include "dataSetFixture.h"
#include "dbengine/dataset/passwordDialog.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisEngine.h"

namespace {

// Exercises the session objects from naming and activation down to the engine session each one
// holds. Settings are kept in the session object and handed to its engine session at activation,
// so several tests check values on both sides of that step. Databases hang on a session by name,
// tables hang on a database, and closing travels down that chain. Opening an encrypted table goes
// the other way: the table asks its session, which calls OnPassword or else the installed dialog.
// The last tests check plain helper functions that need no session or fixture.
class SessionsTest : public TDataSetTest {};

TEST_F(SessionsTest, TheDefaultSessionAndNames) {
  TKluisSession& d = DefaultSession();
  EXPECT_EQ(d.SessionName(), "Default");
  EXPECT_TRUE(d.IsDefault());
  // The empty name finds the default session, and names match without regard to case.
  EXPECT_EQ(Sessions().FindSession(""), &d);
  EXPECT_EQ(Sessions().FindSession("default"), &d);
  EXPECT_EQ(Sessions().FindSession(session->SessionName()), session.get());
  EXPECT_EQ(DataSetError([] { Sessions().GetSession("Geen"); }), "Session name Geen is not valid.");
  TKluisSession other;
  // Uniqueness ignores case too: DEFAULT clashes with Default. The refused name is not kept, so
  // the activation that follows still fails for want of a name.
  EXPECT_EQ(DataSetError([&] { other.SetSessionName("DEFAULT"); }),
            "Session name DEFAULT already exists.");
  EXPECT_EQ(DataSetError([&] { other.SetActive(true); }), "Session name is missing.");
  other.SetSessionName("Tweede");
  other.SetActive(true);
  // Activating a named session brings the default session up with it.
  EXPECT_TRUE(d.Active());
  // Name and type are fixed while the session is active; it must be deactivated before either can
  // change.
  EXPECT_EQ(DataSetError([&] { other.SetSessionName("Derde"); }),
            "Cannot perform this operation on an active session.");
  EXPECT_EQ(DataSetError([&] { other.SetSessionType(stRemote); }),
            "Cannot perform this operation on an active session.");
}

TEST_F(SessionsTest, SettingsReachTheEngineSession) {
  // 101 lies above the upper bound and is not clamped to 100: the value ends at 20. Both ends of
  // the range, 0 and 100, are accepted as given.
  session->SetProgressSteps(101);
  EXPECT_EQ(session->ProgressSteps(), 20);
  session->SetProgressSteps(0);
  EXPECT_EQ(session->ProgressSteps(), 0);
  session->SetProgressSteps(100);
  session->SetLockRetryCount(3);
  // A password starts the session; settings made before come along.
  EXPECT_FALSE(session->Active());
  session->AddPassword("geheim");
  ASSERT_TRUE(session->Active());
  EXPECT_EQ(session->DataSession()->ProgressSteps(), 100);
  EXPECT_EQ(session->DataSession()->LockRetryCount(), 3);
  // Once the session is active a setter writes through to the engine session at once, without a
  // restart.
  session->SetLockWaitTime(7);
  session->SetLockProtocol(lpOptimistic);
  EXPECT_EQ(session->DataSession()->LockWaitTime(), 7);
  EXPECT_EQ(session->DataSession()->LockProtocol(), lpOptimistic);
  EXPECT_EQ(session->Passwords(), std::vector<std::string>{"geheim"});
  // Deactivating gives up the engine session, so a pointer from DataSession() must not be kept
  // across it.
  session->SetActive(false);
  EXPECT_EQ(session->DataSession(), nullptr);
}

TEST_F(SessionsTest, StartingAndStoppingTheEngine) {
  session->SetActive(true);
  TKluisSession& d = DefaultSession();
  ASSERT_TRUE(d.Active());
  // Each active session has an engine session of its own, even though the default one was started
  // on behalf of the other.
  EXPECT_NE(session->DataSession(), d.DataSession());
  session->SetActive(false);
  // With the other session closed, the current engine session is the default's.
  EXPECT_EQ(GetEngineSession(), d.DataSession());
  // The engine's life follows the default session: it stops when that closes and starts again when
  // it is activated.
  d.SetActive(false);
  EXPECT_FALSE(EngineStarted());
  d.SetActive(true);
  EXPECT_TRUE(EngineStarted());
}

TEST_F(SessionsTest, AutomaticSessionNames) {
  TComponent owner;
  owner.SetName("DataModule1");
  auto& s = CreateOwned<TKluisSession>(owner);
  s.SetName("DataModule1Session");
  s.SetAutoSessionName(true);
  // The automatic name is the component's name with a number behind it: DataModule1Session gives
  // DataModule1Session_1. While the automatic naming is on, the name cannot be set by hand.
  EXPECT_EQ(s.SessionName(), "DataModule1Session_1");
  EXPECT_EQ(DataSetError([&] { s.SetSessionName("X"); }),
            "Cannot perform this operation on the active auto-session.");
  // Datasets of the owner take the name.
  auto& t = CreateOwned<TKluisTable>(owner);
  EXPECT_EQ(t.SessionName(), "DataModule1Session_1");
  // An owner holding an auto-session accepts no second session; the refusal comes while the new
  // one is being created.
  EXPECT_EQ(DataSetError([&] { CreateOwned<TKluisSession>(owner); }),
            "This auto-session already exists.");
  TComponent second;
  // The same rule from the other side: with two sessions already under one owner, neither may
  // become automatic, since its datasets could not tell which name to take.
  auto& a = CreateOwned<TKluisSession>(second);
  CreateOwned<TKluisSession>(second);
  EXPECT_EQ(DataSetError([&] { a.SetAutoSessionName(true); }),
            "The active auto-session can be the only active session.");
}

TEST_F(SessionsTest, DatabasesNamesAndConnections) {
  TKluisDatabase db;
  // A database with no session name set belongs to the default session, and moves when the name is
  // set.
  EXPECT_EQ(db.Session(), &DefaultSession());
  EXPECT_EQ(db.SessionName(), "Default");
  db.SetSessionName(session->SessionName());
  EXPECT_EQ(db.Session(), session.get());
  EXPECT_EQ(DataSetError([&] { db.Open(); }), "Database name is missing.");
  // A database name may not look like a path. The folder goes into SetDirectory, and the name
  // stays a plain word by which tables refer to it.
  EXPECT_EQ(DataSetError([&] { db.SetDatabaseName(folder.Path()); }),
            "Database name " + folder.Path() + " is not valid.");
  db.SetDatabaseName("Gegevens");
  db.SetDirectory(folder.Path());
  TKluisDatabase same;
  same.SetSessionName(session->SessionName());
  // Within one session a database name is unique regardless of case. Sharing the handle lifts
  // this: with HandleShared set on both, the same name is accepted.
  EXPECT_EQ(DataSetError([&] { same.SetDatabaseName("GEGEVENS"); }),
            "Database name GEGEVENS already exists.");
  db.HandleShared = same.HandleShared = true;
  same.SetDatabaseName("GEGEVENS");
  db.Open();
  EXPECT_TRUE(db.Connected());
  EXPECT_EQ(DataSetError([&] { db.SetDirectory("/tmp"); }),
            "Cannot perform this operation on an open database.");
  // The second borrows the first one's engine database and leaves it be.
  same.Open();
  EXPECT_EQ(same.Handle(), db.Handle());
  same.Close();
  EXPECT_TRUE(db.Connected());
  // A table naming the database uses it.
  MakePeople();
  TKluisTable& t = Table("people", "Gegevens");
  t.Open();
  EXPECT_EQ(t.Database(), &db);
  EXPECT_EQ(db.DataSetCount(), 1u);
  // Closing a database closes the tables that use it.
  db.Close();
  EXPECT_FALSE(t.Active());
  // A database the session made for a folder closes with its last user
  // when it keeps no connection.
  session->KeepConnections = false;
  TKluisTable& byFolder = Table("people", folder.Path() + "/");
  byFolder.Open();
  // The pointer is good only while the table is open: the Close below takes this database out of
  // the session, so the later lines ask byFolder for its database again.
  TKluisDatabase* made = byFolder.Database();
  EXPECT_TRUE(made->CreatedBySession());
  EXPECT_EQ(made->Directory(), folder.Path() + "/");
  // Counted while the table is open, so the count includes the database made for the folder and
  // falls by one when its last user closes.
  const size_t count = session->DatabaseCount();
  byFolder.Close();
  EXPECT_EQ(session->DatabaseCount(), count - 1);
  // Closing such a database closes its datasets and leaves it to the session.
  byFolder.Open();
  byFolder.Database()->Close();
  EXPECT_FALSE(byFolder.Active());
  EXPECT_EQ(session->DatabaseCount(), count);
  // Keep-connection turned off on an unused database closes it.
  db.Open();
  db.SetKeepConnection(false);
  EXPECT_FALSE(db.Connected());
}

TEST_F(SessionsTest, TransactionsOfADatabase) {
  TKluisTable& t = MakePeople();
  Fill(t, {{1, "A", "X"}});
  TKluisDatabase& db = *t.Database();
  // Commit needs a transaction that was started, and a second start inside a running one is
  // refused, so transactions do not nest.
  EXPECT_EQ(DataSetError([&] { db.Commit(); }),
            "Database " + db.DatabaseName() + " has no active transaction.");
  db.StartTransaction();
  EXPECT_EQ(DataSetError([&] { db.StartTransaction(); }),
            "Database " + db.DatabaseName() + " already has an active transaction.");
  t.Append();
  t.FieldByName("Nr").SetAsInteger(2);
  t.Post();
  db.Rollback();
  // The rollback undoes record 2 in the table; the refresh makes the dataset read what is really
  // there before it is counted.
  t.Refresh();
  EXPECT_EQ(t.RecordCount(), 1);
  db.StartTransaction();
  t.Append();
  t.FieldByName("Nr").SetAsInteger(3);
  t.Post();
  db.Commit(true);
  EXPECT_FALSE(db.InTransaction());
  t.Close();
  // Never opened, so it has no engine database in which a transaction could run.
  TKluisDatabase closed;
  EXPECT_EQ(DataSetError([&] { closed.StartTransaction(); }),
            "Cannot perform this operation on a closed database.");
  t.Open();
  // Reopening shows what was stored: record 1 from the fill and record 3 from the committed
  // transaction. Record 2 was rolled back.
  EXPECT_EQ(t.RecordCount(), 2);
}

// An encrypted table made through the engine directly, with the test's own
// password.
void MakeSecretTable(TTempFolder& folder) {
  TDataSession engine;
  TDataDirectory* db = engine.OpenDatabase("", folder.Dir());
  TDataCursor c(db);
  c.SetTableName("geheim");
  c.SetExclusive(true);
  TTableCreateArgs a;
  TFieldDesc f;
  f.SetName("Nr");
  f.SetType(kdtInteger);
  a.fields = {f};
  // One index descriptor left blank: slot 0 gets no key, and the table stays in record order.
  a.indexes.emplace_back();
  a.encrypted = true;
  a.password = "test-wachtwoord";
  c.CreateTable(a);
}

TEST_F(SessionsTest, PasswordsAreAskedForABoundedNumberOfTimes) {
  MakeSecretTable(folder);
  TKluisTable& t = Table("geheim");
  // No handler and no dialog: refused at once.
  EXPECT_EQ(DataSetEngineCode([&] { t.Open(); }), KLUIS_NOTSUFFTABLERIGHTS);
  struct TCase {
    const char* what;
    std::vector<std::string> answers;  // what each ask adds; "" adds nothing
    // The limit is three asks. Asking also stops as soon as an answer adds no password, as in the
    // third case, where the handler says to go on but the list is unchanged.
    int asks;
    bool opens;
  };
  const std::vector<TCase> cases = {
      {"the right one", {"test-wachtwoord"}, 1, true},
      {"a wrong one, then the right one", {"fout", "test-wachtwoord"}, 2, true},
      {"yes without a password", {""}, 1, false},
      {"wrong ones for ever", {"a", "b", "c", "d", "e"}, 3, false},
  };
  for (const TCase& c : cases) {
    // Passwords stay with the session, so without this the right one from an earlier case would
    // open the table unasked.
    session->RemoveAllPasswords();
    int asks = 0;
    session->OnPassword = [&](TKluisSession& s, bool& cont) {
      // at() throws if the table asks more often than the case has answers, so a missing limit
      // shows up as an error and not as an endless loop.
      const std::string& add = c.answers.at(size_t(asks++));
      if (!add.empty()) s.AddPassword(add);
      cont = true;
    };
    // Code 0 means the open raised no engine error. For a refused case both the code and Active()
    // must agree that the table stayed closed.
    const uint16_t code = DataSetEngineCode([&] { t.Open(); });
    EXPECT_EQ(asks, c.asks) << c.what;
    EXPECT_EQ(code == 0, c.opens) << c.what;
    EXPECT_EQ(t.Active(), c.opens) << c.what;
    t.Close();
  }
  // Without OnPassword the installed dialog is asked.
  session->OnPassword = nullptr;
  session->RemoveAllPasswords();
  int shown = 0;
  // The hook is global and captures a local counter by reference, so it is taken out again right
  // after the open, before that counter goes out of scope.
  SetPasswordDialogHook([&](TKluisSession& s) {
    ++shown;
    TKluisPasswordDialogModel dialog(s);
    dialog.SetEditText("test-wachtwoord");
    // OK adds the text still in the edit to the session, so the table finds the password without a
    // separate Add.
    dialog.OK();
    return true;
  });
  t.Open();
  SetPasswordDialogHook(nullptr);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(t.Active());
}

TEST_F(SessionsTest, ThePasswordDialogRules) {
  TKluisPasswordDialogModel dialog(*session);
  EXPECT_FALSE(dialog.AddEnabled());
  EXPECT_FALSE(dialog.RemoveEnabled());
  EXPECT_FALSE(dialog.OKEnabled());
  // Remove all doesn't depend on the edit text; it is available even before anything has been
  // typed.
  EXPECT_TRUE(dialog.RemoveAllEnabled());
  dialog.SetEditText("een");
  EXPECT_TRUE(dialog.AddEnabled() && dialog.RemoveEnabled() && dialog.OKEnabled());
  dialog.Add();
  // Add clears the edit, which turns Add off again until new text is typed.
  EXPECT_EQ(dialog.EditText(), "");
  EXPECT_FALSE(dialog.AddEnabled());
  EXPECT_TRUE(dialog.OKEnabled());  // a password was added
  dialog.SetEditText("twee");
  dialog.Add();
  dialog.OK();  // an empty edit adds nothing
  EXPECT_EQ(session->Passwords(), (std::vector<std::string>{"een", "twee"}));
  dialog.SetEditText("een");
  // Remove takes out the password equal to the edit text and leaves the others in their order.
  dialog.Remove();
  EXPECT_EQ(session->Passwords(), std::vector<std::string>{"twee"});
  dialog.RemoveAll();
  EXPECT_TRUE(session->Passwords().empty());
  // A fresh model, so nothing has been added through it yet. Typing and pressing OK directly must
  // store the password as well.
  TKluisPasswordDialogModel enter(*session);
  enter.SetEditText("drie");
  enter.OK();
  EXPECT_EQ(session->Passwords(), std::vector<std::string>{"drie"});
  EXPECT_EQ(std::string(TKluisPasswordDialogTexts::Caption), "Enter password");
}

TEST(DataSetUtilities, FieldSizesAndPathNames) {
  struct TCase {
    TFieldType type;
    int size;
    bool ok;
  };
  // The rows sit on the edges of each range: strings take 1 to 250, BCD 0 to 32, and an integer
  // accepts no size but 0. Byte fields need a size of at least 1, so 0 is refused.
  for (const TCase& c : std::vector<TCase>{{ftString, 0, false},
                                           {ftString, 1, true},
                                           {ftString, 250, true},
                                           {ftString, 251, false},
                                           {ftFixedChar, 20, true},
                                           {ftBytes, 0, false},
                                           {ftBCD, 0, true},
                                           {ftBCD, 32, true},
                                           {ftBCD, 33, false},
                                           {ftInteger, 0, true},
                                           {ftInteger, 4, false},
                                           {ftMemo, 0, true}}) {
    // DataSetError gives an empty string when nothing was thrown, so an empty message stands for
    // an accepted size.
    const std::string message = DataSetError([&] { CheckFieldSize(c.type, c.size); });
    EXPECT_EQ(message.empty(), c.ok) << int(c.type) << " " << c.size;
    if (!c.ok) {
      EXPECT_EQ(message, "Invalid field size");
    }
  }
  // An empty name counts as a path, and so does one with a colon or either kind of slash. This is
  // the test that tells a folder from a database name.
  EXPECT_TRUE(IsPathName(""));
  EXPECT_TRUE(IsPathName("C:data"));
  EXPECT_TRUE(IsPathName("data\\x"));
  EXPECT_TRUE(IsPathName("/home/data"));
  EXPECT_FALSE(IsPathName("Gegevens"));
}

TEST(DataSetUtilities, TheTypeMapBothWays) {
  struct TCase {
    TFieldType type;
    uint8_t engine, sub;
    TFieldType back;
  };
  // Each row gives a field type, the engine type and subtype it maps to, and the field type that
  // pair maps back to. The way back can lose detail: ftWideString goes out as 1 with subtype 32
  // and returns as ftString, and ftCursor returns as ftUnknown.
  const std::vector<TCase> cases = {
      {ftUnknown, 0, 0, ftUnknown},
      {ftString, 1, 0, ftString},
      {ftFixedChar, 1, 31, ftFixedChar},
      {ftWideString, 1, 32, ftString},
      {ftGuid, 1, 0, ftString},
      {ftDate, 2, 0, ftDate},
      {ftBlob, 3, 0, ftBlob},
      {ftMemo, 3, 22, ftMemo},
      {ftFmtMemo, 3, 24, ftFmtMemo},
      {ftGraphic, 3, 26, ftGraphic},
      {ftTypedBinary, 3, 28, ftTypedBinary},
      {ftOraClob, 3, 0, ftBlob},
      {ftBoolean, 4, 0, ftBoolean},
      {ftSmallint, 5, 0, ftSmallint},
      {ftInteger, 6, 0, ftInteger},
      {ftAutoInc, 6, 29, ftAutoInc},
      {ftFloat, 7, 0, ftFloat},
      {ftCurrency, 7, 21, ftCurrency},
      {ftBCD, 8, 0, ftBCD},
      {ftBytes, 9, 0, ftBytes},
      {ftTime, 10, 0, ftTime},
      {ftDateTime, 11, 0, ftDateTime},
      {ftWord, 12, 0, ftWord},
      {ftVarBytes, 15, 0, ftVarBytes},
      {ftCursor, 17, 0, ftUnknown},
      {ftLargeint, 18, 0, ftLargeint},
      {ftADT, 20, 0, ftADT},
      {ftDataSet, 23, 0, ftDataSet},
      {ftVariant, 0, 0, ftUnknown},
  };
  for (const TCase& c : cases) {
    const TEngineFieldType e = EngineFieldType(c.type);
    EXPECT_EQ(e.type, c.engine) << int(c.type);
    EXPECT_EQ(e.subType, c.sub) << int(c.type);
    EXPECT_EQ(FieldTypeOfEngine(e.type, e.subType), c.back) << int(c.type);
  }
  // Engine types with more than one way back.
  EXPECT_EQ(FieldTypeOfEngine(3, 23), ftBlob);
  EXPECT_EQ(FieldTypeOfEngine(3, 27), ftBlob);
  // No row above produces engine types 13 and 19; they are only read, and fold into the integer
  // type of fitting kind.
  EXPECT_EQ(FieldTypeOfEngine(13, 0), ftInteger);
  EXPECT_EQ(FieldTypeOfEngine(19, 0), ftLargeint);
  for (uint8_t t : {0, 14, 16, 17, 24})
    EXPECT_EQ(FieldTypeOfEngine(t, 0), ftUnknown) << int(t);
}

}  // namespace
