// Numbered text blocks kept in one plain text (the data layer's SQL
// statements, the conditional warnings): parsed into items found by number.
//
// Format, line by line: a header line "N:" (N an integer >= 0; the rest of
// the line is ignored) opens block N; the following lines up to the next
// header belong to it. "//" starts a comment anywhere in a line; lines blank
// after the cut are dropped, the others kept as they are (blanks included).
// Blank lines before the first header are skipped; anything else there, or a
// negative number, is a defect of the stored text (assertion).
#pragma once

#include <string>
#include <string_view>

#include "All/TypedLi.h"
#include "All/XStringList.h"

class TResourceString : public TObject {
  ZYL_CLASS(TResourceString, TObject)
 public:
  TResourceString() = default;
  TResourceString(int id, std::string text) : Id(id), Text(std::move(text)) {}
  TResourceString(int id, const TXStringList& lines) {
    InitFromLines(id, lines);
  }  // CreateFromLines

  // The loader creates items of any descendant through its class descriptor
  // and fills them here: the text is the lines, each ending in CR LF.
  virtual void InitFromLines(int id, const TXStringList& lines);

  int Id = 0;
  std::string Text;
};

// Owns its items. Descendants stack their typed face on it:
//   class TSQLStatementList : public TTypedListOf<TSQLStatement, TResourceStringList> {...};
class TResourceStringList : public TTypedListOf<TResourceString> {
  ZYL_CLASS(TResourceStringList, TTypedList)
 public:
  TResourceStringList() { SetOwnsItem(true); }
  // The first item with the number (with duplicates the first block wins).
  TResourceString* FindById(int id) const;
};

// Appends one item of itemClass (TResourceString or a descendant) per block.
void LoadResourceStrings(const TXStringList& lines, TClass itemClass, TTypedList& list);

// The integer before the first ":" of the line, trimmed; -10 when there is
// none or it is not an integer.
int ResourceLineId(std::string_view line);
bool IsResourceHeader(std::string_view line);
// The text before the first "//"; the whole line when there is none.
std::string StripLineComment(std::string_view line);
// Deletes the lines at the end that are empty after trimming.
void TrimTrailingBlankLines(TXStringList& lines);
