// The folder helpers of project document archives: a project's document
// folder may hold its documents loose or packed into one zip inside it,
// named after the folder ("P1234/P1234.zip").
// Thread-safety: free functions without state.
#pragma once

#include <string>

class TXStringList;

// The folder (a trailing separator is ignored) + "/" + its last name + ".zip".
std::string ArchiefZipFileName(const std::string& folder);
bool ArchiefZipExists(const std::string& folder);
// With the zip: whether it holds an entry with a non-blank name; without:
// whether the folder tree holds at least one file.
bool HasArchiefFiles(const std::string& folder);
// With the zip: its non-blank entry names (a damaged zip adds nothing);
// without: the relative paths of every file and folder of the tree (folders
// end in "/"; linked folders are listed, not entered).
void ListArchiefZip(const std::string& folder, TXStringList& list);
