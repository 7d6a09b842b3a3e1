// The engine's error codes, message texts, error context and raising routines.
#include "kluis/kluisError.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Takes a plain function pointer, so a lambda passed here cannot capture anything. If nothing is
// raised, the test fails and the caller gets an error with code 0.
EKluisEngineError Catch(void (*raise)()) {
  try {
    raise();
  } catch (const EKluisEngineError& e) {
    return e;
  }
  ADD_FAILURE() << "no engine error raised";
  return EKluisEngineError(0, {}, 0, 0);
}

// Each context is filled by position: the fourth to seventh strings are the table, field, index
// and free message, as the expected texts show.
TEST(KluisError, MessagesFillTheirPlaceholdersFromTheContext) {
  struct Case {
    uint16_t code;
    TEngineErrorContext context;
    std::string expected;
  };
  // The last three rows have no text of their own: the message falls back to the unknown error but
  // still shows the number, even for KLUIS_REMOTECONNECT, which does have a name.
  const Case cases[] = {
      {KLUIS_KEYVIOL,
       {"", "", "/data", "Klant", "", "Primary", ""},
       "Kluis Engine Error # 9729 Duplicate key found in the index 'Primary' of the table 'Klant'"},
      {KLUIS_REQDERR,
       {"", "", "", "Klant", "Naam", "", ""},
       "Kluis Engine Error # 9732 A value must be provided for the field 'Naam' in the table "
       "'Klant'"},
      {KLUIS_INVALIDIDXDESC,
       {"", "", "", "T", "F", "I", ""},
       "Kluis Engine Error # 10023 Invalid field number 'F' specified in the index 'I' for the "
       "table 'T'"},
      {KLUIS_SQLPARSE,
       {"", "", "", "", "", "", "Expected FROM in SELECT"},
       "Kluis Engine Error # 11949 SQL error - Expected FROM in SELECT"},
      {KLUIS_INVALIDFILTER,
       {"", "", "", "Artikel", "", "", "bad"},
       "Kluis Engine Error # 10051 Filter error for the table 'Artikel' - bad"},
      {KLUIS_NOTINITIALIZED,
       {},
       "Kluis Engine Error # 10758 The database engine is not initialized"},
      {0, {}, "Kluis Engine Error # 0 An unknown error occurred"},
      {KLUIS_REMOTECONNECT, {}, "Kluis Engine Error # 11280 An unknown error occurred"},
      {65535, {}, "Kluis Engine Error # 65535 An unknown error occurred"},
  };
  for (const Case& c : cases) {
    try {
      RaiseEngineError(c.code, c.context);
      FAIL() << "returned";
    } catch (const EKluisEngineError& e) {
      EXPECT_EQ(e.what(), c.expected);
      EXPECT_EQ(e.ErrorCode, c.code);
      EXPECT_EQ(e.ErrorTableName, c.context.table);
      EXPECT_EQ(e.ErrorIndexName, c.context.index);
      EXPECT_EQ(e.ErrorDatabaseName, c.context.database);
      // The last error's code stays available after the raise, apart from the exception object.
      EXPECT_EQ(LastEngineErrorCode(), c.code);
      EXPECT_EQ(EngineErrorCode(e), c.code);
    }
  }
}

TEST(KluisError, OsErrorCodeFillsTheUnknownOsErrorText) {
  // Set directly before the raise, which takes the system's error from errno; a call in between
  // could overwrite it.
  errno = 1234;
  try {
    RaiseTableError(KLUIS_OSUNKNOWN, "Orders");
  } catch (const EKluisEngineError& e) {
    EXPECT_STREQ(e.what(),
                 "Kluis Engine Error # 11047 An unknown operating system error 1234 occurred with "
                 "the table 'Orders'");
    EXPECT_EQ(e.OSErrorCode, 1234);
    EXPECT_EQ(GetErrorContextItem(eciOSError), "1234");
    EXPECT_EQ(GetErrorContextItem(eciSocketError), "0");
    EXPECT_EQ(GetErrorContextItem(eciTable), "Orders");
    // A number that stands for no context item gives an empty string, not an error.
    EXPECT_EQ(GetErrorContextItem(9), "");
  }
}

TEST(KluisError, LongNamesAreCutAndTheMessageStaysWithin254Bytes) {
  // 300 two-byte characters: the cut must not split one of them.
  std::string longName;
  // Two bytes per character make 600 in all. 127 characters fill 254 bytes, and a 255th byte would
  // be half of the next one.
  for (int i = 0; i < 300; ++i)
    longName += "\xC3\xA9";
  try {
    RaiseTableError(KLUIS_TABLEEXISTS, longName);
  } catch (const EKluisEngineError& e) {
    EXPECT_EQ(e.ErrorTableName.size(), 254u);  // 255 would split a character
    std::string message = EngineErrorMessage(KLUIS_TABLEEXISTS);
    // The limit holds for the message alone. The 11 bytes before the name and the 254 of the name
    // already exceed it, so the message is cut again; the prefix with the number is added on top
    // in what().
    EXPECT_LE(message.size(), 254u);
    EXPECT_EQ(message.substr(0, 11), "The table '");
    EXPECT_EQ(std::string(e.what()), "Kluis Engine Error # 13060 " + message);
  }
}

TEST(KluisError, RaiseCodeReusesTheContextOfTheLastError) {
  try {
    // Raised only to leave its table and index behind as the context that the next raise uses.
    RaiseIndexError(KLUIS_KEYVIOL, "Orders", "ByDate");
  } catch (const EKluisEngineError&) {
  }
  EKluisEngineError again = Catch([] { RaiseEngineErrorCode(KLUIS_KEYVIOL); });
  EXPECT_STREQ(again.what(),
               "Kluis Engine Error # 9729 Duplicate key found in the index 'ByDate' of the table "
               "'Orders'");
}

TEST(KluisError, OtherExceptionsAnswer11047AndNamesAreKnown) {
  // An exception that is not the engine's own has no code, so it is reported as the unknown system
  // error.
  EXPECT_EQ(EngineErrorCode(std::runtime_error("x")), KLUIS_OSUNKNOWN);
  EXPECT_EQ(EngineErrorName(0), "KLUIS_NONE");
  EXPECT_EQ(EngineErrorName(9729), "KLUIS_KEYVIOL");
  EXPECT_EQ(EngineErrorName(11280), "KLUIS_REMOTECONNECT");
  EXPECT_EQ(EngineErrorName(11299), "KLUIS_REMOTEINVREQUEST");
  // A number without a name gives an empty string, where 0 does have one.
  EXPECT_EQ(EngineErrorName(11277), "");
  EXPECT_EQ(EngineErrorName(15878), "KLUIS_CANNOTLOADLDDRV");
}

// Eight threads raise 500 errors each under their own table name. Were the last error's context
// shared between threads, a name from another thread would turn up in the fields or the text.
TEST(KluisError, ThreadsRaisingAtOnceKeepTheirOwnContext) {
  std::vector<std::thread> threads;
  // Sized before the threads start, and each thread writes only its own element, so the counts
  // need no lock.
  std::vector<int> mismatches(8, 0);
  for (int t = 0; t < 8; ++t) {
    // The number is captured by value, since the loop changes it while the threads run.
    threads.emplace_back([t, &mismatches] {
      const std::string table = "T" + std::to_string(t);
      for (int i = 0; i < 500; ++i) {
        try {
          RaiseTableError(KLUIS_RECLOCKFAILED, table);
        } catch (const EKluisEngineError& e) {
          // Both the field and the text are checked, as the message is built from the context
          // separately.
          if (e.ErrorTableName != table ||
              std::string(e.what()).find("'" + table + "'") == std::string::npos)
            ++mismatches[t];
        }
      }
    });
  }
  // The counts may be read only after every thread has ended.
  for (auto& th : threads)
    th.join();
  for (int m : mismatches)
    EXPECT_EQ(m, 0);
}

}  // namespace
