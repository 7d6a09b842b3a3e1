// The code creators: codes continued from the stored ones, never repeated,
// never cut, and the stored invoice number.
#include "DataAccess/zylCodesU.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>

#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/projectU.h"
#include "classes/zylSettingsU.h"

namespace {

// Stored codes in memory; the highest number is read as the data layer
// reads it: the tail after the seventh character of codes longer than 8.
class TFakeCodeStore : public TCodeStore {
 public:
  // Public, so a test can fill or change them while a handler is running, as another workstation
  // would.
  std::vector<std::string> klantCodes, projectCodes;
  int factuurNummer = 0;
  // Counts the writes, because the number alone can't tell a skipped write from one that stores
  // the same value again.
  int factuurWrites = 0;

  int MaxKlantCodeNummer(const std::string& prefix) override { return Max(klantCodes, prefix); }
  int MaxProjectCodeNummer(const std::string& prefix) override { return Max(projectCodes, prefix); }
  int GetFactuurNummer() override { return factuurNummer; }
  void UpdateFactuurNummer(int n) override {
    factuurNummer = n;
    ++factuurWrites;
  }

 private:
  // Returns -1 when no code counts, so that a stored 00 (result 0) differs from an empty store.
  // The tail starts at position 7 whatever the length of the prefix: under "P24" the code
  // "P240315012" gives 12, not 315012.
  static int Max(const std::vector<std::string>& codes, const std::string& prefix) {
    int best = -1;
    for (const std::string& c : codes) {
      if (c.rfind(prefix, 0) != 0 || c.size() <= 8) continue;
      int n = 0;
      const char* end = c.data() + c.size();
      // from_chars stops at the first character that is no digit and still reports success: "0X"
      // gives 0 with p before end. Hence the check on p as well as on ec, which drops numbers too
      // large for an int.
      auto [p, ec] = std::from_chars(c.data() + 7, end, n);
      if (ec == std::errc() && p == end) best = std::max(best, n);
    }
    return best;
  }
};

// The clock given to the handler captures this, so a fixture must stay where it was built.
struct CodesFixture {
  explicit CodesFixture(bool perJaar, TDateTime day = EncodeDate(2024, 3, 15)) : today(day) {
    // Set before the handler is made, so that it can't pick a project creater from the old value.
    settings.SetInt32(settingsoffset::ProjectCodePerJaar, perJaar ? 1 : 0);
    handler = std::make_unique<TCodeHandler>(store, settings, [this] { return today; });
  }
  std::string Next(TClass cls) {
    std::string code;
    handler->NewCode(cls, code);
    return code;
  }
  TFakeCodeStore store;
  TZylSettingsRecord settings;
  TDateTime today;
  // Declared last and so destroyed first, while the store, settings and day it was given still
  // exist.
  std::unique_ptr<TCodeHandler> handler;
};

}  // namespace

TEST(CodeCreaters, NextCodesContinueTheStoredOnes) {
  // The expected codes are drawn in order from one handler. Nothing adds a drawn code to the
  // store, so a second code shows that the handler counts on by itself.
  struct Case {
    const char* name;
    bool perJaar;
    TDateTime today;
    std::vector<std::string> klant, project;
    TClass cls;
    std::vector<std::string> expected;
  };
  const TClass K = TKlant::StaticClass(), P = TProject::StaticClass();
  // Day numbering looks under the full date and writes at least two digits. Year numbering looks
  // under "P24" but still writes today's date, with three digits: tails 4 and 12 make 13, so 20
  // March gives "P240320013". "P231231044" falls outside "P24", so the new year starts at 000.
  const Case cases[] = {
      {"customer after K..07",
       false,
       EncodeDate(2024, 3, 15),
       {"K24031501", "K24031507"},
       {},
       K,
       {"K24031508", "K24031509"}},
      // Customer codes copied into projects count too; other days do not.
      {"customer from klCode",
       false,
       EncodeDate(2024, 3, 15),
       {"K24031420", "K24031511"},
       {},
       K,
       {"K24031512"}},
      {"first customer of a day", false, EncodeDate(2024, 3, 15), {}, {}, K, {"K24031501"}},
      {"first project of a day",
       false,
       EncodeDate(2024, 3, 15),
       {},
       {},
       P,
       {"P24031500", "P24031501"}},
      {"year numbering",
       true,
       EncodeDate(2024, 3, 20),
       {},
       {"P240101004", "P240315012"},
       P,
       {"P240320013"}},
      {"first of a year", true, EncodeDate(2024, 1, 2), {}, {"P231231044"}, P, {"P240102000"}},
      // The 101st code of a day counts on instead of starting at 00 again.
      {"past 99",
       false,
       EncodeDate(2024, 3, 15),
       {},
       {"P24031598"},
       P,
       {"P24031599", "P240315100", "P240315101"}},
      // A tail that is no number is skipped.
      {"odd stored code",
       false,
       EncodeDate(2024, 3, 15),
       {"K2403150X", "K24031503"},
       {},
       K,
       {"K24031504"}},
  };
  for (const Case& c : cases) {
    CodesFixture f(c.perJaar, c.today);
    f.store.klantCodes = c.klant;
    f.store.projectCodes = c.project;
    for (const std::string& want : c.expected)
      EXPECT_EQ(f.Next(c.cls), want) << c.name;
  }
}

TEST(CodeCreaters, ACodeStoredMeanwhileIsSkippedAndATooLongOneRefused) {
  CodesFixture f(false);
  EXPECT_EQ(f.Next(TKlant::StaticClass()), "K24031501");
  // Another workstation stored the next two after this counter was read.
  f.store.klantCodes = {"K24031502", "K24031503"};
  // Counting on from 1 would give "K24031502", which is now taken; 04 follows the highest stored
  // number, 3.
  EXPECT_EQ(f.Next(TKlant::StaticClass()), "K24031504");

  struct Case {
    bool perJaar;
    TClass cls;
    std::vector<std::string> klant, project;
    const char* refused;
  };
  // Seven characters of prefix and date plus the four digits of 1000 make 11, one over the limit.
  // In the first case 999 must win over 99 by value, not by text order.
  const Case cases[] = {
      {false, TKlant::StaticClass(), {"K24031599", "K240315999"}, {}, "K2403151000"},
      {true, TProject::StaticClass(), {}, {"P240315999"}, "P2403151000"},
      {false, TProject::StaticClass(), {}, {"P240315999"}, "P2403151000"},
  };
  for (const Case& c : cases) {
    CodesFixture g(c.perJaar);
    g.store.klantCodes = c.klant;
    g.store.projectCodes = c.project;
    // Filled beforehand, so the check after the catch proves that a refusal empties the caller's
    // string.
    std::string code = "oud";
    try {
      g.handler->NewCode(c.cls, code);
      ADD_FAILURE() << "accepted " << code;
    } catch (const EZylException& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("De nieuwe code ") + c.refused +
                                           " is langer dan 10 tekens"),
                std::string::npos)
          << e.what();
    }
    EXPECT_EQ(code, "");
  }
}

TEST(CodeCreaters, TheSettingChoosesTheProjectCreaterAfterAReset) {
  CodesFixture f(false);
  f.store.projectCodes = {"P240101004", "P24031507"};
  EXPECT_EQ(f.Next(TProject::StaticClass()), "P24031508");
  // The 08 drawn above was never stored, so after the reset number 8 comes up again, now written
  // as 008.
  f.settings.SetInt32(settingsoffset::ProjectCodePerJaar, 1);
  f.handler->ResetCreaters();
  std::string prefix;
  f.handler->GetPrefix(TProject::StaticClass(), prefix);
  EXPECT_EQ(prefix, "P24");
  // "P24031507" has the tail 7 under the year prefix; "P240101004" has 4.
  EXPECT_EQ(f.Next(TProject::StaticClass()), "P240315008");
  EXPECT_TRUE(Is<TProjectCodeYearCreater>(f.handler->GetCreater(TProject::StaticClass())));
}

TEST(CodeCreaters, UnknownClassesAndTheInvoiceCounter) {
  CodesFixture f(false);
  std::string code = "oud", prefix = "oud";
  EXPECT_THROW(f.handler->NewCode(TIDObject::StaticClass(), code), EZylAssertion);
  EXPECT_EQ(code, "");
  // Unlike NewCode, GetPrefix doesn't throw for a class without a creater; it only empties the
  // string.
  f.handler->GetPrefix(TIDObject::StaticClass(), prefix);
  EXPECT_EQ(prefix, "");
  f.handler->GetPrefix(TKlant::StaticClass(), prefix);
  EXPECT_EQ(prefix, "K240315");

  // The invoice counter is written back only once a code moved it: a
  // counter only read leaves a number stored meanwhile alone.
  f.store.factuurNummer = 41;
  f.handler->SaveFactuurCounter();
  EXPECT_EQ(f.store.factuurWrites, 0);
  EXPECT_EQ(f.handler->GetCounter(TFactuur::StaticClass()), 41);
  f.store.factuurNummer = 43;
  f.handler->SaveFactuurCounter();
  EXPECT_EQ(f.store.factuurWrites, 0);
  EXPECT_EQ(f.store.factuurNummer, 43);
  // Store and counter agree on 41 again, so 42 follows from either.
  f.store.factuurNummer = 41;
  EXPECT_EQ(f.Next(TFactuur::StaticClass()), "24031542");
  f.handler->SaveFactuurCounter();
  EXPECT_EQ(f.store.factuurNummer, 42);
}

TEST(CodeCreaters, InvoiceNumberCreaterProposesTheNextAndStoresItsNumber) {
  TFakeCodeStore store;
  store.factuurNummer = 41;
  TfactuurNummerCreater creater(store);
  store.factuurNummer = 60;  // read once, at creation
  EXPECT_EQ(creater.GetNummerText(), "42");
  creater.SetNummer(50);
  creater.update();
  // The set number itself is stored, not the one after it, and it replaces the 60 although it is
  // lower. Reset then proposes 50 + 1.
  EXPECT_EQ(store.factuurNummer, 50);
  creater.Reset();
  EXPECT_EQ(creater.GetNummer(), 51);
}
