// Version information of program files: the running program answers the
// version compiled into it; other files carry no version block here.
#include "All/VVersionInfo.h"

#include "platform/osInfo.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Answers version questions for the running program only. The constructor fills the fields at
// once, while SetFileName goes through ReadInfo, which fills them only when the name leads to the
// program itself and otherwise leaves them empty and zero. Both ways clear the fields first, so
// nothing of an earlier file remains.
const char* const kOwnExecutable = "/proc/self/exe";

// Compares the files themselves, not their names, so a link to the program counts too. A missing
// file sets ec and gives false instead of an exception.
bool IsRunningProgram(const std::string& fileName) {
  std::error_code ec;
  return !fileName.empty() && fs::equivalent(fileName, kOwnExecutable, ec) && !ec;
}

// The whole text must be a number that fits an int: "12" gives 12, but "12b" and "" give 0.
int NumberOrZero(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

TVVersionInfo::TVVersionInfo() {
  std::error_code ec;
  fileName_ = fs::read_symlink(kOwnExecutable, ec).string();
  // Filled even when the own file cannot be named: the version is known anyway.
  FillProgramInfo();
}

std::string TVVersionInfo::ProgramVersion() {
  return platform::ProgramVersion();
}

void TVVersionInfo::SetFileName(const std::string& name) {
  if (name.empty()) {
    fileName_.clear();
  } else {
    std::error_code ec;
    // The file need not exist; normalising works on the text alone, so "a/../b" becomes "b"
    // without resolving links.
    fs::path full = fs::absolute(name, ec);
    fileName_ = (ec ? fs::path(name) : full).lexically_normal().string();
  }
  ReadInfo();
}

void TVVersionInfo::ClearInfo() {
  translation_ = "00000000";
  language_ = codePage_ = 0;
  for (std::string* s :
       {&companyName_, &fileDescription_, &fileVersion_, &internalName_, &legalCopyright_,
        &legalTradeMarks_, &originalFileName_, &productName_, &productVersion_, &comments_})
    s->clear();
  major_ = minor_ = release_ = build_ = 0;
}

void TVVersionInfo::ReadInfo() {
  ClearInfo();
  if (IsRunningProgram(fileName_)) FillProgramInfo();
}

void TVVersionInfo::FillProgramInfo() {
  ClearInfo();
  fileVersion_ = productVersion_ = ProgramVersion();

  // Starting with one empty part keeps parts.back() valid for the first character.
  std::vector<std::string> parts(1);
  for (char c : fileVersion_) {
    if (c == '.')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  if (parts.size() >= 4) {
    major_ = NumberOrZero(parts[0]);
    minor_ = NumberOrZero(parts[1]);
    release_ = NumberOrZero(parts[2]);
    build_ = NumberOrZero(parts[3]);
  }
}
