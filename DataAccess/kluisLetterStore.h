// TKluisLetterStore: the data layer's TLetterStore over the shared connection.
// Letter templates and their rich-text parts (kluisDataBrief.cpp).
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "DataAccess/kluisConnection.h"
#include "classes/ports/letterStore.h"

class TDataSet;
class TBrief;
class TBriefHandler;

class TKluisLetterStore : public TLetterStore {
 public:
  explicit TKluisLetterStore(TKluisConnection& db) : db_(db) {}
  TKluisLetterStore(const TKluisLetterStore&) = delete;
  TKluisLetterStore& operator=(const TKluisLetterStore&) = delete;

  // Letter templates (kluisDataBrief.cpp): the program's templates, then the
  // user's copies merged into them.
  void LoadGebruikersBrieven(TBriefHandler& handler) override;
  // The valid rows of a catalogue's RTFTekst as new templates of their
  // registered class, appended to the list (which owns them).
  void LoadBrievenOf(TIdList& list, int catalogue);
  void ReadBrief(int catalogue, TDataSet& ds, TBrief& brief);
  // The rich-text parts of the template's row, read lazily.
  void LoadBriefTekst(TBrief& brief) override;
  bool LoadRtfTekst(int id, int catalogue, std::vector<std::string>& parts);
  void LoadBriefMenuTekst(TBrief& brief) override;
  // A changed program template becomes (or writes) its user copy.
  void UpdateBrief(TBrief& brief) override;
  // Removes the user copies of the template and reloads the program version.
  void DeleteBriefKopie(TBrief& brief) override;
  // The user copy's row goes; the template is the program's again.
  void DeleteRtfTekst(TBrief& brief);
  // The maker's data entry: the first two rich-text parts of the user copy
  // replace the program row's, and the user copy's row goes. Nothing happens
  // without both rows or when the program row cannot be changed.
  void MergeTeksten(TBrief& brief);

 private:
  TKluisConnection& db_;
};
