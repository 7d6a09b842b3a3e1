// TKluisLetterStore: the data layer's TLetterStore over the shared connection.
// Letter templates and their rich-text parts (kluisDataBrief.cpp).
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "DataAccess/kluisConnection.h"
#include "DataAccess/kluisLetterTextStore.h"
#include "classes/ports/letterStore.h"

class TDataSet;
class TIdList;
class TBrief;
class TBriefHandler;

class TKluisLetterStore : public TLetterStore {
 public:
  TKluisLetterStore(TKluisConnection& db, TKluisLetterTextStore& teksten)
      : db_(db), teksten_(teksten) {}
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
  void LoadBriefMenuTekst(TBrief& brief) override;
  // A changed program template becomes (or writes) its user copy.
  void UpdateBrief(TBrief& brief) override;
  // Removes the user copies of the template and reloads the program version.
  void DeleteBriefKopie(TBrief& brief) override;
  // The user copy's row goes; the template is the program's again.
  void DeleteRtfTekst(TBrief& brief);

 private:
  TKluisConnection& db_;
  TKluisLetterTextStore& teksten_;
};
