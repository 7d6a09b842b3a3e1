// ZylSysInfo's report without its window: the lines, the support address and
// the facts of this machine.
#include "tools/core/sysInfoReport.h"

#include <gtest/gtest.h>

#include "common/tempFolder.h"
#include "tools/core/sampleSysFacts.h"

namespace {

// Tests the system report in two halves: the text made from given facts, and the gathering of
// facts from the machine the tests run on. The first half uses SampleFacts, so each line can be
// compared exactly; the second can only check what holds on any Linux machine. The support address
// is read from small data files written for each case.
TEST(SysInfoReport, LinesNameSystemFileSystemAndScreenWidthFirst) {
  const std::string dash(51, '-');
  // The sample's free space is 12 GiB, plus 3 GiB / 10 rounded down, plus one byte: just above
  // 12.3 GiB, so it shows as "12,3 GB" whether rounded or cut off.
  EXPECT_EQ(
      sysinfo::ReportLines(SampleFacts()),
      (std::vector<std::string>{
          "Gegevens van uw computer verzameld door ZylSysteemInfo: ", " ", dash,
          "Geïnstalleerd in directory: ", "/home/jan/.local/share/Palentor/bin", dash, dash,
          "OS-versie:", "Systeem: Debian GNU/Linux 12 (bookworm)", "Kernel: Linux 6.1.0-18-amd64",
          "Bestandssysteem van de installatie: ext2/ext3/ext4", "Vrije ruimte: 12,3 GB", dash,
          "Instellingen grafische kaart:", "Resolutie: 1024 x 768", "Aantal bits kleuren: 24",
          dash}));
  sysinfo::TSysFacts unknown = SampleFacts();
  unknown.fileSystem.clear();
  std::vector<std::string> lines = sysinfo::ReportLines(unknown);
  EXPECT_EQ(lines[10], "Bestandssysteem van de installatie: onbekend");
  // With no file system the free space line is dropped, although freeBytes is still filled in, and
  // the dash moves up to index 11.
  EXPECT_EQ(lines[11], dash);
}

TEST(SysInfoReport, SupportAddressIsTheEmailKeyOfTheMakerDataFile) {
  TTempFolder tmp;
  struct Case {
    const char* file;
    std::string expected;
  } cases[] = {
      {"NAAM=Maker\nEMAIL = steun@maker.nl // de helpdesk\n", "steun@maker.nl"},
      {"email=a@b.nl\nEmail=c@d.nl\n", "c@d.nl"},  // the last of a key twice
      {"// EMAIL=x@y.nl\nNAAM=Maker\n", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sysinfo::SupportMailAddress(tmp.WriteFile("Palentor.zys", c.file)), c.expected)
        << c.file;
  EXPECT_EQ(sysinfo::SupportMailAddress(tmp / "missing.zys"), "");
  // The space before the slashes stays, so trimming the address is a separate step.
  EXPECT_EQ(sysinfo::StripComment("abc //x"), "abc ");
  EXPECT_EQ(sysinfo::StripComment("abc"), "abc");
}

TEST(SysInfoReport, FactsOfThisMachineNameItsKernelAndTheInstallationsFileSystem) {
  TTempFolder tmp;
  const sysinfo::TSysFacts facts = sysinfo::FactsOfThisSystem(tmp / "ZylSysInfo");
  EXPECT_EQ(facts.kernel.rfind("Linux ", 0), 0u) << facts.kernel;
  EXPECT_FALSE(facts.systemName.empty());
  EXPECT_FALSE(facts.fileSystem.empty());
  EXPECT_GT(facts.freeBytes, 0u);
  // The folder of a missing program: unknown, never a crash.
  const sysinfo::TSysFacts missing = sysinfo::FactsOfThisSystem("/nonexistent/dir/ZylSysInfo");
  EXPECT_TRUE(missing.fileSystem.empty());
  EXPECT_EQ(missing.freeBytes, 0u);
}

}  // namespace
