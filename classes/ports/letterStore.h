// The data layer's side of letter templates: the program's templates and the
// user's copies of them.
#pragma once

#include "classes/ports/dataStores.h"

class TBrief;
class TBriefHandler;

class TLetterStore {
 public:
  virtual ~TLetterStore() = default;

  // The program's templates, then the user's copies merged into them.
  virtual void LoadGebruikersBrieven(TBriefHandler& handler) = 0;
  // The template's rich-text parts from the row it stands for.
  virtual void LoadBriefTekst(TBrief& brief) = 0;
  // The menu name of the template's row.
  virtual void LoadBriefMenuTekst(TBrief& brief) = 0;
  // Writes the template; a changed program template gets (or writes) its
  // user copy.
  virtual void UpdateBrief(TBrief& brief) = 0;
  // Removes the user copies of a program template, which loads its program
  // version again.
  virtual void DeleteBriefKopie(TBrief& brief) = 0;
};

inline TLetterStore& LetterStore() { return DataStore(gDataStores.letters); }
