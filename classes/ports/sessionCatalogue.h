// The session's catalogue as the model looks it up: units, formulas,
// substrates, operations, building parts, systems, article groups, articles,
// packaging, insulation classes, staff, the norm book, the work profiles and the copy
// bookkeeping, and the catalogue's own rules for deleting an article or a
// supplier. A look-up by id answers nullptr for an unknown id.
#pragma once

#include "classes/ports/sessionRoles.h"

class TUnitHandler;
class TUnit;
class TFormule;
class Tondergrond;
class TBewerking;
class TBouwdeel;
class TSysteem;
class TArtikelGroep;
class TArtikel;
class TArtikelList;
class TVerpakkingSoort;
class TIsolatieKlasse;
class Tpersoneel;
class Tproducent;
class TnormBoek;
class TCopyData;
class TprofielHandler;

class TSessionCatalogue {
 public:
  virtual ~TSessionCatalogue() = default;

  // The session's one unit handler.
  virtual TUnitHandler* GetUnitHandler() = 0;
  virtual TUnit* GetEenheidById(int id) = 0;
  virtual TFormule* GetFormuleById(int id) = 0;
  virtual Tondergrond* GetOndergrondById(int id) = 0;
  virtual Tondergrond* GetOndergrond(int i) = 0;
  virtual int OndergrondCount() = 0;
  virtual TBewerking* GetBewerkingById(int id) = 0;
  virtual TBewerking* GetBewerking(int i) = 0;
  virtual int BewerkingCount() = 0;
  virtual TBouwdeel* GetBouwdeel(int i) = 0;
  virtual int BouwdeelCount() = 0;
  // Also the glass building parts (140 single, 141 double glazing).
  virtual TBouwdeel* GetBouwdeelById(int id) = 0;
  virtual TSysteem* GetSysteemById(int id) = 0;
  virtual TArtikelGroep* GetArtikelGroep(int i) = 0;
  virtual int ArtikelGroepCount() = 0;
  virtual TArtikel* GetArtikelById(int id) = 0;
  virtual TVerpakkingSoort* GetVerpakkingSoortById(int id) = 0;
  virtual TIsolatieKlasse* GetIsolatieKlasseById(int id) = 0;
  virtual Tpersoneel* GetPersoneelById(int id) = 0;
  // Appends the articles of the supplier (only visible ones when asked).
  virtual void GetArtikelenVanProducent(Tproducent* producent, bool alleenZichtbaar,
                                        TArtikelList& list) = 0;
  // The session's one norm book and its copy bookkeeping.
  virtual TnormBoek* GetNormBoek() = 0;
  virtual TCopyData* GetCopyData() = 0;
  virtual TprofielHandler* GetProfielHandler() = 0;

  // Drops the article from the work profiles, then deletes it (in the
  // data-entry mode, or an unused user item: answers 1) or hides and saves it
  // (answers 2). The article may be freed.
  virtual int DeleteArtikel(TArtikel* artikel, bool notify) = 0;
  // A user's supplier is deleted and dropped, a program one hidden and
  // saved. The supplier may be freed.
  virtual void RemoveProducent(Tproducent& producent) = 0;
};

inline TSessionCatalogue& SessionCatalogue() {
  return SessionRole(gSessionRoles.catalogue);
}
