// The stored texts and pictures of the letters outside the templates' own
// loading: a letter row's rich text, the company logo, and a template's user
// copy merged into the program's row (the maker's data entry).
#pragma once

#include <string>
#include <vector>

#include "classes/ports/dataStores.h"

class TBrief;

class TLetterTextStore {
 public:
  virtual ~TLetterTextStore() = default;
  // The logo row: the graphic's bytes (none: an empty BLOB and class id -1),
  // its picture class id and the printed width.
  virtual void SaveLogo(int id, int catalogue, const std::string* graphic, int classId,
                        double breedte) = 0;
  // The first two rich-text parts of the user copy replace the program
  // row's, and the user copy's row goes.
  virtual void MergeTeksten(TBrief& brief) = 0;
  // The rich-text parts of the letter row with the id in the catalogue;
  // false when there is no such row.
  virtual bool LoadRtfTekst(int id, int catalogue, std::vector<std::string>& parts) = 0;
};

inline TLetterTextStore& LetterTextStore() {
  return DataStore(gDataStores.letterTexts);
}
