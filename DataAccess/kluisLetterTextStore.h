// TKluisLetterTextStore: the data layer's TLetterTextStore over the shared connection.
// The letters' stored texts and pictures outside the templates' loading: a
// letter row's rich text, the logo, a user copy merged into the program row
// (kluisDataBrief.cpp, kluisDataRelaties.cpp).
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "DataAccess/kluisConnection.h"
#include "classes/ports/letterTextStore.h"

class TKluisLetterTextStore : public TLetterTextStore {
 public:
  explicit TKluisLetterTextStore(TKluisConnection& db) : db_(db) {}
  TKluisLetterTextStore(const TKluisLetterTextStore&) = delete;
  TKluisLetterTextStore& operator=(const TKluisLetterTextStore&) = delete;

  // The logo row: the graphic's bytes as the user interface saved them
  // (none: an empty BLOB and class id -1), its picture class id (1055 JPEG,
  // stored as it is; 1056 bitmap, compressed) and the printed width.
  void SaveLogo(int id, int catalogue, const std::string* graphic, int classId,
                double breedte) override;
  // The maker's data entry: the first two rich-text parts of the user copy
  // replace the program row's, and the user copy's row goes. Nothing happens
  // without both rows or when the program row cannot be changed.
  void MergeTeksten(TBrief& brief) override;
  bool LoadRtfTekst(int id, int catalogue, std::vector<std::string>& parts) override;

 private:
  TKluisConnection& db_;
};
