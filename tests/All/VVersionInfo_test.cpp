// Version information: the running program answers its compiled-in version,
// other files the empty information of a file without a version block.
#include "All/VVersionInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "All/zylFormat.h"
#include "common/tempFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(VVersionInfo, RunningProgramAnswersCompiledVersion) {
  TVVersionInfo info;
  const std::string version = TVVersionInfo::ProgramVersion();
  EXPECT_EQ(info.FileVersion(), version);
  EXPECT_EQ(info.ProductVersion(), version);
  EXPECT_EQ(Format("%d.%d.%d.%d", info.Major(), info.Minor(), info.Release(), info.Build()),
            version);
  // A new object describes the running program without a SetFileName call. The paths are compared
  // as files, since /proc/self/exe is a link and its text differs from the real name.
  EXPECT_TRUE(fs::equivalent(info.FileName(), "/proc/self/exe"));
}

TEST(VVersionInfo, OtherFileHasNoVersionBlock) {
  TTempFolder tmp;
  const fs::path dir = tmp.Path();
  { std::ofstream(dir / "ZylBackup") << "not a program"; }
  const fs::path old = fs::current_path();
  // The relative name below is resolved against the working directory, which belongs to the whole
  // process. It is put back at the end, before tmp goes out of scope.
  fs::current_path(dir);

  TVVersionInfo info;
  // The folder sub is not created here; the name still comes out absolute and with the sub/.. step
  // removed.
  info.SetFileName("sub/../ZylBackup");
  EXPECT_EQ(info.FileName(), (dir / "ZylBackup").string());
  EXPECT_EQ(info.FileVersion(), "");
  EXPECT_EQ(info.CompanyName(), "");
  EXPECT_EQ(info.Translation(), "00000000");
  EXPECT_EQ(info.Language(), 0);
  EXPECT_EQ(info.Major() + info.Minor() + info.Release() + info.Build(), 0);

  // The same object is used again, so each SetFileName must replace the earlier answers: first the
  // program's version appears, then an empty name clears it.
  info.SetFileName("/proc/self/exe");
  EXPECT_EQ(info.FileVersion(), TVVersionInfo::ProgramVersion());
  info.SetFileName("");
  EXPECT_EQ(info.FileVersion(), "");

  fs::current_path(old);
}

}  // namespace
