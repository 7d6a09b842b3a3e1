// The tools' writer of the directory table zylDirs.ini: it edits the file
// line by line (comments and order survive) and reports problems as text,
// never by showing them. The backup tool sets its backup folder with it and
// the directory tool any kind. Also small text helpers only the tools use.
// Thread-safety: free functions without state.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "All/dirKindU.h"

namespace tools {

using TLines = std::vector<std::string>;

// The table's lines; nothing, with "Kan bestand %s niet vinden" (the path)
// when it is missing or "Fout: " and the reason when it cannot be read.
std::optional<TLines> LoadDirsIniLines(const std::string& installFolder, std::string& error);

// True, with the rest, when the text starts with the prefix.
bool CutPrefix(const std::string& text, const std::string& prefix, std::string& rest);

// The line of the kind's key (its letter case as DirKindKey gives it),
// commented out with ";" or not; index -1 when there is none.
void FindDirKindLine(const TLines& lines, int kind, int& index, bool& commentedOut);

// Puts ";" before the kind's line (a line already commented out, or no line
// at all, leaves the file as it is).
void CommentOutDirKindLine(const std::string& installFolder, int kind, std::string& error,
                           bool tableOptional = false);
// Makes the kind's line key=folder; a table without the kind's line gets it
// below "[dirs]" (the section is added when missing). No other line changes.
void WriteDirKindLine(const std::string& installFolder, int kind, const std::string& folder,
                      std::string& error, bool tableOptional = false);

// Points the kind at folder: "%s moet een absolute directory zijn" for a
// relative folder, "%s bestaat niet" for a missing one, else the kind's line
// is commented out when folder is its default and written otherwise. On any
// error the table is unchanged. A missing table is "Kan bestand %s niet
// vinden", unless tableOptional: then a kind put on its default needs
// nothing, and another folder starts a new table with its line (every other
// kind keeps its default, as without a table).
void SetDirKindDir(const std::string& installFolder, int kind, const std::string& folder,
                   std::string& error, bool tableOptional = false);

// The two folders are the same, each with a trailing separator ("\" reads
// as "/"). Exact: Linux tells letter case apart.
bool SameDir(const std::string& a, const std::string& b);
// SameDir for every kind of the table.
bool SameDirArrays(const TDirArray& a, const TDirArray& b);

// Case-sensitive; false when the text is shorter than the prefix.
bool StartsWith(const std::string& prefix, const std::string& text);
// The decimal number in the text plus or minus one, as text.
std::string IncIntText(const std::string& text);
std::string DecIntText(const std::string& text);

}  // namespace tools
