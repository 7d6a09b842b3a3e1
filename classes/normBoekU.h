// The session's one norm book: the program norms of every substrate, read on
// demand, and the user norms that override a program norm's time or
// consumption. Every norm look-up of the calculation and of the norm-book
// screen goes through it.
#pragma once

#include <memory>

#include "classes/normU.h"

class TArtikel;
class TArtikelGroep;
class TArtikelGroepList;
class TBewerkingList;
class TUnitList;

// Reads a substrate's program norms through the data layer.
class TNormboekNormContainer : public TnormContainer {
  ZYL_CLASS(TNormboekNormContainer, TnormContainer)
 public:
  void LoadOndergrondNormen(TondergrondNormListO& list) override;
};

class TnormBoek;

// The session's norm book; a session without one is a programming error.
TnormBoek& NormBoek();

class TnormBoek : public TIDObject {
  ZYL_CLASS(TnormBoek, TIDObject)
 public:
  TnormBoek();
  ~TnormBoek() override;

  // ---- Look-ups (each reads the user norms first) ----

  // The norm of the key, a user norm in place of the program norm it
  // overrides; a key the book lacks gives its forbidden norm. Never nullptr.
  TBaseNorm* GetNorm(TBewerking* bewerking, TBouwdeel* bouwdeel, int32_t extraSleutel,
                     TNamedIdObject* artikel);
  // Appends every norm of the pair; answers whether a user norm took a
  // program norm's place.
  bool GetNormen(TBouwdeel* bouwdeel, TBewerking* bewerking, TBaseNormList& list);
  bool GetNormenVoorBouwdeel(TBouwdeel* bouwdeel, TBaseNormList& list);
  // The operation of every norm of the building part that is not forbidden
  // and whose operation has the building part's substrate, once per norm.
  void GetBewerkingenVoorBouwdeel(TBouwdeel* bouwdeel, TBewerkingList& bewerkingen);
  // The first allowed norm of the pair for exactly this group (none for none).
  TBaseNorm* FindNormVoorArtikelGroep(TBouwdeel* bouwdeel, TBewerking* bewerking,
                                      const TArtikelGroep* groep);
  // The group's norm, else its main group's.
  TBaseNorm* FindNormVoorGroepOfHoofdgroep(TBouwdeel* bouwdeel, TBewerking* bewerking,
                                           const TArtikelGroep* groep);
  // With an article: the norm of its group or main group; without: the first
  // allowed norm of the pair. nullptr when none.
  TBaseNorm* FindNorm(TBouwdeel* bouwdeel, TBewerking* bewerking, const TArtikel* artikel);
  // The article groups the operation on the building part asks for.
  void GetArtikelGroepen(TBouwdeel* bouwdeel, TBewerking* bewerking, TArtikelGroepList& groups);
  // The consumption units under which the article's group occurs.
  void GetVerbruikEenheden(const TArtikel* artikel, TUnitList& units);
  TBewArtSoort* GetBewArtSoort(int i, Tondergrond* ondergrond);
  int BewArtSoortCount(Tondergrond* ondergrond);
  int NormCount(Tondergrond* ondergrond);
  void AddFormulesToBouwdeel(TBouwdeel* bouwdeel);

  // ---- Changes of the norm-book screen ----

  // The norm that now holds the minutes: the norm itself when unchanged, the
  // user norm (made for a program norm when needed).
  TBaseNorm* SetNormTijd(TBaseNorm* norm, double minuten);
  TBaseNorm* SetNormVerbruik(TBaseNorm* norm, double verbruik);
  // Back to the program norm's value; a user norm that then equals it in that
  // value is removed and the program norm answered.
  TBaseNorm* ResetTijd(TUserNorm* norm);
  TBaseNorm* ResetVerbruik(TUserNorm* norm);
  // Kept for deletion at the next save.
  void RemoveUserNorm(TUserNorm* norm);
  // Saves the user norms.
  void update() override;

  // The user norm that overrides the norm, else the norm itself.
  TBaseNorm* ApplyUserNorm(TBaseNorm* norm);
  bool ApplyUserNorms(TBaseNormList& list);
  bool GetGebruikersnormenAan() const { return gebruikersnormenAan_; }
  void SetGebruikersnormenAan(bool flag) { gebruikersnormenAan_ = flag; }
  void EnsureUserNormsLoaded();
  // A user norm new, removed or changed and not saved yet.
  bool HeeftOnopgeslagen() const;
  // The user norms as stored now, read by the caller into vers: a norm of
  // the book takes the stored time and consumption, one it lacks joins it
  // (taken from vers). Nothing before the user norms were first read.
  void VernieuwGebruikersnormen(TBaseNormListO& vers);
  int UserNormCount() const { return gebruikersnormen_.Count(); }
  TUserNorm* GetUserNorm(int i) const;
  TnormContainer& GetContainer() { return *container_; }

 private:
  void LinkUserNorm(TUserNorm* norm);
  template <class Get, class Set>
  TBaseNorm* ResetWaarde(TUserNorm* norm, Get get, Set set);
  void Save();
  TondergrondNormListO* LijstVan(TBouwdeel* bouwdeel);

  bool gebruikersnormenAan_ = true;
  TBaseNormListO verwijderdeNormen_;
  TBaseNormList nieuweNormen_;
  std::unique_ptr<TNormboekNormContainer> container_;
  bool gebruikersnormenGeladen_ = false;
  TBaseNormListO gebruikersnormen_;
};
