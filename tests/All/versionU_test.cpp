// Version numbers: parsing with its messages, comparison, counting up, assignment.
#include "All/versionU.h"

#include <gtest/gtest.h>

#include <vector>

#include "All/VVersionInfo.h"

namespace {

// Checks versions held as a row of whole numbers, four for TfileVersion and one for
// TprojectVersion. The tests parse text into parts and write it back, compare versions, count up
// with a carry and assign one to another. A call that fails must give its exact message and leave
// the old parts in place. PartsOf copies the parts out so that they compare in one go.
std::vector<int32_t> PartsOf(const TVersion& v) {
  return v.Parts().Values();
}

TEST(Version, NewVersionsAndText) {
  TfileVersion file;
  EXPECT_EQ(file.AsText(0), "0.0.0.0");
  TprojectVersion project;
  EXPECT_EQ(project.AsText(0), "0");
  // The argument is the number of parts wanted; 0 gives them all, and so does a number above the
  // count.
  EXPECT_EQ(TfileVersion::NewFileVersion("2.1.0.15")->AsText(2), "2.1");
  EXPECT_EQ(TfileVersion::NewFileVersion("2.1.0.15")->AsText(9), "2.1.0.15");
  EXPECT_EQ(TprojectVersion::CreateWithNumber(2.5)->AsText(), "2");  // halves to even
  EXPECT_EQ(TprojectVersion::CreateWithNumber(3.5)->AsText(), "4");
  EXPECT_THROW(TprojectVersion::CreateWithNumber(-1), EVersion);
  TVersion none;
  none.SetPartCount(0);
  EXPECT_EQ(none.AsText(), "");
}

TEST(Version, ParseText) {
  struct Case {
    const char* text;
    std::vector<int32_t> parts;  // empty: parsing fails
    const char* message;         // of the message or of the EVersion raised
  };
  // Positions count characters from 1: in 2.1.x.0 the x is the fifth, and é counts as one although
  // it takes two bytes in UTF-8. Empty pieces between points are skipped, so 1..2.3.4. still has
  // four numbers and ... has none. The number 99999999999 does not fit in 32 bits.
  const Case cases[] = {
      {"2.1.0.15", {2, 1, 0, 15}, ""},
      {"1..2.3.4.", {1, 2, 3, 4}, ""},
      {"2.1.0", {}, "Versie 2.1.0 bestaat uit 3 getallen. Er worden 4 getallen verwacht."},
      {"...", {}, "Versie ... bestaat uit 0 getallen. Er worden 4 getallen verwacht."},
      {"2.1.x.0", {}, "Het 5de getal is niet een getal of een punt, maar: x"},
      {"2.é.0.0", {}, "Het 3de getal is niet een getal of een punt, maar: é"},
      {"-1.0.0.0", {}, "Het 1de getal is niet een getal of een punt, maar: -"},
      {"", {}, "De versie mag niet leeg zijn"},
      {"1.0.0.99999999999", {}, "Het getal 99999999999 in versie 1.0.0.99999999999 is te groot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TfileVersion v;
    // A start value without zeros, so that a version left alone by a failed parse differs from one
    // that was cleared.
    v.SetAsText("7.7.7.7");
    std::string message;
    try {
      v.ParseText(c.text, message);
    } catch (const EVersion& e) {
      // A fault may arrive in message or as an exception; both end up here, so one expected text
      // serves for either.
      message = e.Message();
    }
    EXPECT_EQ(message, c.message);
    const std::vector<int32_t> unchanged{7, 7, 7, 7};
    EXPECT_EQ(PartsOf(v), c.parts.empty() ? unchanged : c.parts);
    // SetAsText has no message to fill, so the same faults must come out as an EVersion with the
    // same text.
    if (c.parts.empty()) {
      try {
        v.SetAsText(c.text);
        ADD_FAILURE() << "no EVersion";
      } catch (const EVersion& e) {
        EXPECT_EQ(e.Message(), c.message);
      }
    }
  }
  TprojectVersion project;
  project.SetAsText("12");
  EXPECT_EQ(PartsOf(project), std::vector<int32_t>{12});
  EXPECT_THROW(project.SetAsText("1.2"), EVersion);
}

TEST(Version, Comparison) {
  struct Case {
    const char* a;
    const char* b;
    bool older, newer, same;
  };
  const Case cases[] = {
      {"2.1.0.15", "2.1.1.0", true, false, false},
      {"2.1.1.0", "2.1.0.15", false, true, false},
      {"2.1.0.15", "2.1.0.15", false, false, true},
      {"1.9.9.9", "2.0.0.0", true, false, false},
      {"10.0.0.0", "9.255.255.255", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    auto a = TfileVersion::NewFileVersion(c.a);
    auto b = TfileVersion::NewFileVersion(c.b);
    EXPECT_EQ(a->IsOlderThan(*b), c.older);
    EXPECT_EQ(a->IsNewerThan(*b), c.newer);
    EXPECT_EQ(a->SameAs(*b), c.same);
  }

  TfileVersion file;
  TprojectVersion project;
  // With unequal numbers of parts two of the comparisons simply answer false, while IsOlderThan
  // raises.
  EXPECT_FALSE(file.SameAs(project));
  EXPECT_FALSE(file.IsNewerThan(project));
  try {
    (void)file.IsOlderThan(project);
    ADD_FAILURE() << "no EVersion";
  } catch (const EVersion& e) {
    EXPECT_EQ(e.Message(),
              "Het aantal nummers (gescheiden door punten) zijn bij de 2 versies niet gelijk: "
              "0.0.0.0 vs 0");
  }
}

TEST(Version, NextVersionCarriesAt255) {
  struct Case {
    const char* from;
    const char* next;  // nullptr: no next version
  };
  const Case cases[] = {
      {"1.2.3.4", "1.2.3.5"},
      {"1.2.3.255", "1.2.4.0"},
      {"1.255.255.255", "2.0.0.0"},
      {"255.255.255.255", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    auto from = TfileVersion::NewFileVersion(c.from);
    auto next = TfileVersion::NextVersion(*from);
    if (c.next == nullptr) {
      EXPECT_EQ(next, nullptr);
    } else {
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next->AsText(), c.next);
      EXPECT_EQ(next->ClassName(), "TfileVersion");
      // The next version is a separate object; the one counted from must not change.
      EXPECT_EQ(from->AsText(), c.from);
    }
  }
}

TEST(Version, AssignChecksClassAndLength) {
  auto source = TfileVersion::NewFileVersion("3.4.5.6");
  TfileVersion target;
  target.Assign(source.get());
  EXPECT_TRUE(target.SameAs(*source));

  TprojectVersion project;
  try {
    target.Assign(&project);
    ADD_FAILURE() << "no assertion";
  } catch (const EZylAssertion& e) {
    // Searches within the message, since an assertion may put more text around it.
    EXPECT_NE(e.Message().find("In TFileVersion.assign(obj) moet het obj een TFileversion zijn, "
                               "maar het is een 'TprojectVersion'"),
              std::string::npos);
  }
  try {
    target.Assign(nullptr);
    ADD_FAILURE() << "no assertion";
  } catch (const EZylAssertion& e) {
    EXPECT_NE(e.Message().find("In Tfileversion.assign(obj) is het obj nil"), std::string::npos);
  }
  EXPECT_THROW(project.Assign(&target), EZylAssertion);
  // None of the refused assignments may have touched the value.
  EXPECT_EQ(target.AsText(), "3.4.5.6");

  target.SetPart(1, 200);
  EXPECT_EQ(target.Part(1), 200);
  // Parts are numbered from 0, so the last of four is 3.
  EXPECT_THROW(target.Part(4), EListError);
}

TEST(Version, ReadFromFile) {
  TfileVersion own;
  own.ReadFromFile(TVVersionInfo().FileName());
  EXPECT_EQ(own.AsText(), TVVersionInfo::ProgramVersion());

  TfileVersion missing;
  try {
    // A file that cannot be read gives an empty version text, which fails with the same message as
    // parsing "".
    missing.ReadFromFile("/nonexistent/Palentor");
    ADD_FAILURE() << "no EVersion";
  } catch (const EVersion& e) {
    EXPECT_EQ(e.Message(), "De versie mag niet leeg zijn");
  }
}

}  // namespace
