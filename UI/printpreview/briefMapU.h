// Where the documents of a letter that is about no project are saved: the
// session's overviews folder with the letter's own folder.
// Thread-safety: GUI thread only.
#pragma once

#include <string>

class TBrief;

// Empty without a letter.
std::string BriefDocumentFolder(const TBrief* brief);
