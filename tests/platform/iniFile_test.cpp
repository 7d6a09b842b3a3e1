// The ini reader/writer: typed values, case-insensitive names, edits that keep
// the rest of the file, and refusal of what would corrupt it.
#include "platform/iniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/tempFolder.h"

namespace fs = std::filesystem;

namespace {

// Fixture with one ini path in a fresh folder; the file itself does not exist until Put or a first
// write makes it. The tests put exact bytes on disk, work on them through TIniFile and compare
// either typed reads or the raw bytes. The member order matters, since file_ is built from dir_
// and dir_ from tmp_.
class IniFileTest : public ::testing::Test {
 protected:
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before a
  // TIniFile is made. Binary mode keeps "\r\n" as written.
  void Put(const std::string& contents) { std::ofstream(file_, std::ios::binary) << contents; }
  // Reads the disk directly, so a comparison covers the exact bytes and not what TIniFile makes of
  // them.
  std::string Get() const { return ReadWholeFile(file_); }

  TTempFolder tmp_;
  fs::path dir_{tmp_.Path()};
  fs::path file_{dir_ / "test.ini"};
};

TEST_F(IniFileTest, TypedValuesSurviveARoundTrip) {
  {
    TIniFile ini(file_);  // no file yet: the first write creates it
    // Blanks at the ends and quotes around a value are the parts a reader could easily strip, so
    // both must come back unchanged.
    ini.WriteString("backup", "map", "  /home/schilder/backups  ");
    ini.WriteString("backup", "naam", "\"Verf & Co\"");
    ini.WriteString("backup", "leeg", "");
    ini.WriteInteger("backup", "Aantal dagen", -100);
    ini.WriteBool("backup", "verwijder oude backups", true);
    ini.WriteFloat("backup", "factor", 0.1);
    ini.WriteString("licentie", "naam", "Schildersbedrijf Één");
  }
  // A second object starts from the file alone, so nothing the first one held in memory can answer
  // these reads.
  TIniFile ini(file_);
  EXPECT_EQ(ini.ReadString("BACKUP", "MAP", "x"), "  /home/schilder/backups  ");
  EXPECT_EQ(ini.ReadString("backup", "naam", "x"), "\"Verf & Co\"");
  // A key with an empty value is present, so the default "x" is not used.
  EXPECT_EQ(ini.ReadString("backup", "leeg", "x"), "");
  EXPECT_EQ(ini.ReadInteger("Backup", "aantal DAGEN", 0), -100);
  EXPECT_TRUE(ini.ReadBool("backup", "Verwijder oude backups", false));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("backup", "factor", 0), 0.1);
  EXPECT_EQ(ini.ReadString("Licentie", "Naam", ""), "Schildersbedrijf Één");
  EXPECT_EQ(ini.ReadString("backup", "ontbreekt", "standaard"), "standaard");
  EXPECT_EQ(ini.ReadString("geen sectie", "naam", "standaard"), "standaard");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"backup", "licentie"}));
}

TEST_F(IniFileTest, UnreadableValuesGiveTheDefault) {
  // The blanks around 42 are ignored, but a stray letter, an empty text or a number too large for
  // a 32-bit int (99999999999 against 2147483647) makes the whole value unreadable.
  Put("[s]\nint1= 42 \nint2=4x\nint3=99999999999\nint4=\nint5=+7\n"
      "b1=Ja\nb2=false\nb3=0\nb4=misschien\n"
      "f1=12,5\nf2=12.5\nf3=1,2,3\nf4=abc\nf5=inf\nf6=1.5e3\n");
  TIniFile ini(file_);
  EXPECT_EQ(ini.ReadInteger("s", "int1", -1), 42);
  EXPECT_EQ(ini.ReadInteger("s", "int2", -1), -1);
  EXPECT_EQ(ini.ReadInteger("s", "int3", -1), -1);
  EXPECT_EQ(ini.ReadInteger("s", "int4", -1), -1);
  EXPECT_EQ(ini.ReadInteger("s", "int5", -1), 7);
  // For b1 to b3 the default is the opposite of the expected answer, so the answer must come from
  // the text; b4 is no known word and gives its default.
  EXPECT_TRUE(ini.ReadBool("s", "b1", false));
  EXPECT_FALSE(ini.ReadBool("s", "b2", true));
  EXPECT_FALSE(ini.ReadBool("s", "b3", true));
  EXPECT_TRUE(ini.ReadBool("s", "b4", true));
  // Comma and point both work as the decimal sign, so "12,5" and "12.5" are equal, while "1,2,3"
  // is refused whole and not cut to 1.2.
  EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "f1", -1), 12.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "f2", -1), 12.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "f3", -1), -1);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "f4", -1), -1);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "f5", -1), -1);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "f6", -1), 1500);
}

// The company details file starts as a skeleton of empty keys written with a
// blank before "="; saving fills them in place, each key once, and an edit
// elsewhere leaves comments, order and the Windows line ends alone.
TEST_F(IniFileTest, EditsKeepTheRestOfTheFile) {
  Put("\xEF\xBB\xBF; bedrijfsgegevens\r\n[licentie]\r\nVoorvoegsel =\r\nNaam =\r\n"
      "; adres volgt\r\nPlaats =\r\n\r\n[overig]\r\nx=1\r\n");
  TIniFile ini(file_);
  EXPECT_TRUE(ini.ValueExists("licentie", "naam"));
  EXPECT_EQ(ini.ReadString("licentie", "naam", "x"), "");
  // The existing line is replaced where it stands and takes the caller's spelling: "Naam ="
  // becomes "naam=De Kwast".
  ini.WriteString("licentie", "naam", "De Kwast");
  // A new key goes after the last key of its section, before the blank line that parts it from
  // [overig]. A new section goes to the end of the file, with the same "\r\n" line ends.
  ini.WriteString("licentie", "email", "info@dekwast.nl");
  ini.WriteString("nieuw", "a", "b");
  EXPECT_EQ(Get(),
            "\xEF\xBB\xBF; bedrijfsgegevens\r\n[licentie]\r\nVoorvoegsel =\r\nnaam=De Kwast\r\n"
            "; adres volgt\r\nPlaats =\r\nemail=info@dekwast.nl\r\n\r\n[overig]\r\nx=1\r\n"
            "[nieuw]\r\na=b\r\n");
  EXPECT_EQ(ini.ReadSection("LICENTIE"),
            (std::vector<std::string>{"Voorvoegsel", "naam", "Plaats", "email"}));
}

TEST_F(IniFileTest, DuplicatesAndOddLines) {
  Put("los=buiten sectie\n[dirs]\nzyl2=<APPDATA>\\eerste\nzyl2=tweede\ngeen gelijkteken\n"
      ";zyl1=uitgezet\n[DIRS]\nhelp=/opt/help\n[kapot\n");
  TIniFile ini(file_);
  // Of two equal keys the first one counts for reading.
  EXPECT_EQ(ini.ReadString("dirs", "zyl2", ""), "<APPDATA>\\eerste");
  // The second heading [DIRS] continues the section [dirs], so keys under either are found.
  EXPECT_EQ(ini.ReadString("dirs", "help", ""), "/opt/help");
  EXPECT_FALSE(ini.ValueExists("dirs", "zyl1"));
  // A line before the first heading belongs to no section, and the empty section name does not
  // reach it either.
  EXPECT_FALSE(ini.ValueExists("", "los"));
  // "[kapot" lacks its closing bracket and so starts no section.
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"dirs"});
  EXPECT_EQ(ini.ReadSection("dirs"), (std::vector<std::string>{"zyl2", "help"}));

  ini.DeleteKey("dirs", "ZYL2");  // both occurrences, so the second cannot surface
  EXPECT_FALSE(ini.ValueExists("dirs", "zyl2"));
  ini.EraseSection("Dirs");  // every occurrence with its lines
  EXPECT_FALSE(ini.SectionExists("dirs"));
  // The unclosed "[kapot" stood among the lines of [DIRS] and went with them; only the line before
  // the first heading is left.
  EXPECT_EQ(Get(), "los=buiten sectie\n");
}

TEST_F(IniFileTest, RefusesWhatWouldCorruptTheFile) {
  Put("[licentie]\nnaam=De Kwast\n");
  TIniFile ini(file_);
  // Written as it is, the text after the line break would be read back as a heading and a key of
  // its own.
  EXPECT_THROW(ini.WriteString("licentie", "naam", "De Kwast\n[dirs]\nzyl2=/tmp"), EIniFileError);
  // "a=b" would be read back as key "a" with value "b=x"; the names below would turn into a
  // heading, a comment or no name at all.
  EXPECT_THROW(ini.WriteString("licentie", "a=b", "x"), EIniFileError);
  EXPECT_THROW(ini.WriteString("licentie", "[dirs]", "x"), EIniFileError);
  EXPECT_THROW(ini.WriteString("licentie", ";x", "x"), EIniFileError);
  EXPECT_THROW(ini.WriteString("licentie", " ", "x"), EIniFileError);
  // The bracket would end the heading early, and a line break would split it in two.
  EXPECT_THROW(ini.WriteString("a]b", "x", "x"), EIniFileError);
  EXPECT_THROW(ini.WriteString("a\nb", "x", "x"), EIniFileError);
  EXPECT_EQ(Get(), "[licentie]\nnaam=De Kwast\n");
}

TEST_F(IniFileTest, FailedWriteLeavesNoTemporaryFile) {
  // A missing folder is no error while constructing, which happens outside the EXPECT_THROW; only
  // the write fails.
  TIniFile missingFolder(dir_ / "bestaat-niet" / "zylBackup.ini");
  EXPECT_THROW(missingFolder.WriteInteger("backup", "strategie", 2), EIniFileError);

  Put("[backup]\nstrategie=3\n");
  TIniFile ini(file_);
  ini.WriteInteger("backup", "strategie", 2);
  EXPECT_EQ(Get(), "[backup]\nstrategie=2\n");
  // The listing is taken after a write that succeeded, so a helper file left beside test.ini would
  // show up here.
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(dir_))
    left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<fs::path>{"test.ini"});

  // A folder under the ini name cannot be read as a file, and here the constructor itself throws.
  fs::create_directory(dir_ / "map.ini");
  EXPECT_THROW(TIniFile(dir_ / "map.ini"), EIniFileError);
}

TEST_F(IniFileTest, WritesThroughASymbolicLink) {
  Put("[a]\nb=1\n");
  fs::create_symlink(file_, dir_ / "link.ini");
  // The link must stay a link and its target must change. Replacing the path given would put a
  // plain file in place of the link and leave b=1 in test.ini.
  TIniFile(dir_ / "link.ini").WriteInteger("a", "b", 2);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.ini"));
  EXPECT_EQ(Get(), "[a]\nb=2\n");
}

}  // namespace
