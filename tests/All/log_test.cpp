// The string-list logger with an attached logger, and the dummy logger.
#include "All/log.h"

#include <gtest/gtest.h>

namespace {

// Checks that a logger splits text into lines and hands them on to an attached logger, which keeps
// its own copy, and that the dummy logger leaves a list untouched. LinesOf turns a list into a
// vector so that whole contents compare at once.
std::vector<std::string> LinesOf(const TXStringList& list) {
  std::vector<std::string> v;
  for (int i = 0; i < list.Count(); ++i)
    v.push_back(list[i]);
  return v;
}

TEST(Logger, SplitsLinesAndPassesThemToTheAttachedLogger) {
  std::unique_ptr<TStrLiLogger> logger = NewStrLiLogger();
  logger->SetAttachedLogger(NewStrLiLogger());
  // Only borrowed: the first logger owns the attached one.
  auto* attached = static_cast<TStrLiLogger*>(logger->AttachedLogger());

  // CRLF, LF and a lone CR each end a line. The closing LF adds no empty line.
  logger->Log("eerste\r\ntweede\nderde\rvierde\n");
  logger->LogEmptyLine();
  logger->LogFmt("Tabel %s: %d records", "klant", 12);
  logger->Log("a\n\nb");
  const std::vector<std::string> expected = {
      "eerste", "tweede", "derde", "vierde", "", "Tabel klant: 12 records", "a", "", "b"};
  EXPECT_EQ(LinesOf(logger->Lines()), expected);
  EXPECT_EQ(LinesOf(attached->Lines()), expected);

  // "oud" must disappear: copying replaces the contents.
  TXStringList copy{"oud"};
  logger->CopyLinesTo(copy);
  EXPECT_EQ(LinesOf(copy), expected);
  logger->ClearLines();
  EXPECT_EQ(logger->Lines().Count(), 0);
  EXPECT_EQ(LinesOf(attached->Lines()), expected);  // keeps its own
}

TEST(Logger, DummyIgnoresEverything) {
  std::unique_ptr<TdummyLogger> dummy = NewDummyLogger();
  dummy->Log("x");
  dummy->LogFmt("%d", 1);
  TXStringList lines{"blijft"};
  dummy->CopyLinesTo(lines);
  dummy->AddLinesTo(lines);
  EXPECT_EQ(LinesOf(lines), std::vector<std::string>{"blijft"});
}

}  // namespace
