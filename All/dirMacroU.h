// Folder macros: names such as <APPDATA> and <PERSONAL> that a value of the
// directory table may start from, each standing for a special folder. One
// shared table, filled once when first used.
// Not thread-safe: the shared table is created by the main thread.
#pragma once

#include <string>
#include <string_view>

#include "All/XStringList.h"
#include "All/assocArrayU.h"

class TDirMacroHandler : public TObject {
  ZYL_CLASS(TDirMacroHandler, TObject)
 public:
  // Looks up every macro's folder now (without a trailing separator; empty
  // for a folder this system does not have).
  TDirMacroHandler();

  // An unknown name raises XMLException "Kan key %s niet vinden in associatief array".
  std::string GetMacro(std::string_view name) const;
  // Appends the macro names in the order of the table.
  void ListNames(TXStringList& list) const;

 private:
  TAssocArrNoCase macros_;
};

// The shared table, created on first use.
TDirMacroHandler& DirMacroHandler();
// Frees the shared table; the next use looks the folders up anew.
void FreeDirMacroHandler();

// The folder of a macro from the shared table (names without regard to case).
std::string DirMacroValue(std::string_view name);

// Expands the first macro of a directory-table value; "\" in the value reads
// as "/". A bad value gives a message and no folder; an unknown macro name
// raises XMLException. A value without "<" is taken as it stands.
void ExpandDirMacro(const std::string& value, const std::string& iniFileName, std::string& message,
                    std::string& folder);
