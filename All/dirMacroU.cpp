// The folder-macro table and the expansion of directory-table values.
#include "All/dirMacroU.h"

#include <algorithm>
#include <memory>

#include "All/ShFolder.h"
#include "All/zylFormat.h"
#include "All/zylText.h"

namespace {

// Turns a directory-table value that may hold one folder macro into a folder path. Constructing a
// handler asks the system for the folder of each table entry and keeps the answers under the macro
// names, so later lookups touch only memory. ExpandDirMacro cuts the name out of the value and
// reaches the shared handler through DirMacroValue, which builds that handler if it does not exist
// yet.
struct MacroDef {
  const char* name;
  int csidl;
};

const MacroDef kMacros[] = {
    {"PERSONAL", platform::kCsidlPersonal},
    {"MYMUSIC", platform::kCsidlMyMusic},
    {"APPDATA", platform::kCsidlAppData},
    {"LOCAL_APPDATA", platform::kCsidlLocalAppData},
    {"INTERNET_CACHE", platform::kCsidlInternetCache},
    {"COOKIES", platform::kCsidlCookies},
    {"HISTORY", platform::kCsidlHistory},
    {"COMMON_APPDATA", platform::kCsidlCommonAppData},
    {"WINDOWS", platform::kCsidlWindows},
    {"SYSTEM", platform::kCsidlSystem},
    {"PROGRAM_FILES", platform::kCsidlProgramFiles},
    {"MYPICTURES", platform::kCsidlMyPictures},
    {"PROGRAM_FILES_COMMON", platform::kCsidlProgramFilesCommon},
    {"COMMON_DOCUMENTS", platform::kCsidlCommonDocuments},
    {"RESOURCES", platform::kCsidlResources},
    {"RESOURCES_LOCALIZED", platform::kCsidlResourcesLocalized},
    {"FLAG_CREATE", platform::kCsidlFlagCreate},
    {"COMMON_ADMINTOOLS", platform::kCsidlCommonAdminTools},
    {"ADMINTOOLS", platform::kCsidlAdminTools},
};

std::unique_ptr<TDirMacroHandler>& SharedHandler() {
  static std::unique_ptr<TDirMacroHandler> handler;
  return handler;
}

std::string WithSlashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

}  // namespace

TDirMacroHandler::TDirMacroHandler() {
  for (const MacroDef& m : kMacros) {
    std::string path;
    GetSpecialFolder(m.csidl, path);
    // Stripped because the text after the macro brings its own separator: "<APPDATA>/x" becomes
    // the folder followed by "/x".
    macros_.SetValue(m.name, StripTrailingBackslash(path));
  }
}

std::string TDirMacroHandler::GetMacro(std::string_view name) const {
  return macros_.GetValue(name);
}

void TDirMacroHandler::ListNames(TXStringList& list) const {
  for (const TAssocArrElt* e : macros_.Entries())
    list.Add(e->Key);
}

TDirMacroHandler& DirMacroHandler() {
  // A null pointer means not built yet or freed, so both cases rebuild here. A reference handed
  // out earlier dangles after FreeDirMacroHandler.
  if (!SharedHandler()) SharedHandler() = std::make_unique<TDirMacroHandler>();
  return *SharedHandler();
}

void FreeDirMacroHandler() {
  SharedHandler().reset();
}

std::string DirMacroValue(std::string_view name) {
  return DirMacroHandler().GetMacro(name);
}

void ExpandDirMacro(const std::string& value, const std::string& iniFileName, std::string& message,
                    std::string& folder) {
  message.clear();
  folder = WithSlashes(value);
  size_t open = value.find('<');
  if (open == std::string::npos) return;
  size_t close = value.find('>');
  if (close == std::string::npos) {
    message = Format("In de waarde %s uit %s is geen afsluitende > gevonden", value, iniFileName);
    return;
  }
  // Without this test close - open - 1 would wrap around: "a>b<c" has open 3 and close 1.
  if (close < open) {
    message = Format("In de waarde %s uit %s staat de < achter de >", value, iniFileName);
    return;
  }
  // For "<APPDATA>/x" open is 0 and close is 8, so seven characters from position 1 give
  // "APPDATA".
  std::string name = value.substr(open + 1, close - open - 1);
  std::string macroFolder = DirMacroValue(name);
  if (macroFolder.empty()) {
    message = Format("Kan de macro %s niet vinden in regel %s uit %s", name, value, iniFileName);
    return;
  }
  folder = AddTrailingBackslash(WithSlashes(value.substr(0, open)) + macroFolder +
                                WithSlashes(value.substr(close + 1)));
}
