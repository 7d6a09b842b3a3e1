// Norms: how long an operation takes on a building part and how much material
// it uses, per unit of a dimension formula's result. Program norms of five
// kinds, the user's overrides and the copy an operation keeps; the norms of
// one substrate with their hash, the forbidden norms made on demand for keys
// the norm book lacks, and the cache that loads substrates on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "classes/IDObject.h"
#include "classes/hash.h"

class TArtikel;
class TArtikelGroepList;
class TBewerking;
class TBouwdeel;
class TFormule;
class TUnit;
class Tondergrond;
class TnormContainer;

// A minutes or consumption value that is not set.
inline constexpr int64_t NormNietGezet = -10000;

// Norm-value sources: typed in the calculation, taken from the norm book, not
// set; stored as the codes 1, 2 and -1.
enum : uint8_t { BronCalculatie = 0, BronNormboek = 1, BronOnbekend = 2 };
uint8_t NormTijdBronFromCode(int code);
int NormTijdBronToCode(uint8_t bron);
std::string NormTijdBronCodeAsString(uint8_t bron);

class TBaseNorm : public TIDObject {
  ZYL_CLASS(TBaseNorm, TIDObject)
 public:
  TBaseNorm() = default;
  TBaseNorm(int id, bool visible) : TIDObject(id, visible) {}

  // The kind of article the norm is for: an article group, a main article
  // group, or none for any article. Set without a needs-saving mark.
  TNamedIdObject* GetArtikelSoort() const { return artikel_; }
  void SetArtikelSoort(TNamedIdObject* soort);
  int32_t GetExtraSleutel() const { return extraSleutel_; }
  void SetExtraSleutel(int32_t key) { extraSleutel_ = key; }
  TBewerking* GetBewerking() const { return bewerking_; }
  void SetBewerking(TBewerking* bewerking);
  TBouwdeel* GetBouwdeel() const { return bouwdeel_; }
  void SetBouwdeel(TBouwdeel* bouwdeel);
  TFormule* GetFormule() const { return formule_; }
  virtual void SetFormule(TFormule* formule);

  // Visible, origin, the key and the id object's part.
  void Assign(const TIDObject* other) override;

 private:
  TNamedIdObject* artikel_ = nullptr;
  int32_t extraSleutel_ = 0;
  TBewerking* bewerking_ = nullptr;
  TBouwdeel* bouwdeel_ = nullptr;
  TFormule* formule_ = nullptr;
};

class TNorm : public TBaseNorm {
  ZYL_CLASS(TNorm, TBaseNorm)
 public:
  TNorm() = default;
  TNorm(int id, bool visible) : TBaseNorm(id, visible) {}

  TUnit* GetVerbruikEenheid() const { return verbruikEenheid_; }
  void SetVerbruikEenheid(TUnit* unit);
  // Minutes per result unit × 10000; NormNietGezet when not set.
  int64_t GetTijd() const { return tijd_; }
  void SetTijd(int64_t tijd) { SetIfChangedCurr(tijd, tijd_, this); }
  uint8_t GetTijdBron() const { return tijdBron_; }
  void SetTijdBron(uint8_t bron);
  // Consumption per result unit × 10000, in the consumption unit.
  int64_t GetVerbruik() const { return verbruik_; }
  void SetVerbruik(int64_t verbruik) { SetIfChangedCurr(verbruik, verbruik_, this); }
  uint8_t GetVerbruikBron() const { return verbruikBron_; }
  void SetVerbruikBron(uint8_t bron);

  // "0,25liter/m2"; "geen" without consumption.
  virtual std::string GetNormTekst() const;
  // The norm names an article group.
  virtual bool HeeftArtikel() const { return GetArtikelSoort() != nullptr; }
  // "m2", "m", "st."; "onbekend" without formula or result class.
  std::string EenheidTekst() const;

  void Assign(const TIDObject* other) override;

 private:
  TUnit* verbruikEenheid_ = nullptr;
  int64_t tijd_ = NormNietGezet;
  uint8_t tijdBron_ = BronOnbekend;
  int64_t verbruik_ = NormNietGezet;
  uint8_t verbruikBron_ = BronOnbekend;
};

// A norm of the program's norm book; the program never writes one.
class TProgNorm : public TNorm {
  ZYL_CLASS(TProgNorm, TNorm)
 public:
  TProgNorm() = default;
  TProgNorm(int id, bool visible) : TNorm(id, visible) {}
  // The kind code (1-5); a programming error in this class itself.
  virtual int NormSoort() const;
  void savenew() override;
  void update() override;
};

class TNormboekNorm : public TProgNorm {
  ZYL_CLASS(TNormboekNorm, TProgNorm)
 public:
  using TProgNorm::TProgNorm;
  TNormboekNorm() = default;
  int NormSoort() const override { return 1; }
};

class TAfgeleideNorm : public TProgNorm {
  ZYL_CLASS(TAfgeleideNorm, TProgNorm)
 public:
  using TProgNorm::TProgNorm;
  TAfgeleideNorm() = default;
  int NormSoort() const override { return 2; }
};

// The answer for a key the norm book does not hold: the operation may not be
// done on the building part for that kind of article.
class TForbiddenNorm : public TProgNorm {
  ZYL_CLASS(TForbiddenNorm, TProgNorm)
 public:
  using TProgNorm::TProgNorm;
  TForbiddenNorm() = default;
  int NormSoort() const override { return 3; }
  std::string GetNormTekst() const override { return ""; }
};

class TUnknownNorm : public TProgNorm {
  ZYL_CLASS(TUnknownNorm, TProgNorm)
 public:
  using TProgNorm::TProgNorm;
  TUnknownNorm() = default;
  int NormSoort() const override { return 4; }
  // "onbekend/m2" with a consumption unit, else "geen".
  std::string GetNormTekst() const override;
};

// The user's override of a program norm's time or consumption.
class TUserNorm : public TProgNorm {
  ZYL_CLASS(TUserNorm, TProgNorm)
 public:
  using TProgNorm::TProgNorm;
  TUserNorm() = default;
  int NormSoort() const override { return 5; }

  TProgNorm* GetProgNorm() const { return progNorm_; }
  // Links the program norm (not itself a user norm) and copies its key,
  // formula, unit, time and consumption.
  void SetProgNorm(TProgNorm* norm);
  bool IsNormTijdGewijzigd() const;
  bool IsVerbruikGewijzigd() const;

  void savenew() override;
  void update() override;

 private:
  TProgNorm* progNorm_ = nullptr;  // not owned
};

// The norm copy a concrete operation keeps, with the article chosen for it.
class TConcrNorm : public TNorm {
  ZYL_CLASS(TConcrNorm, TNorm)
 public:
  TConcrNorm() = default;
  TArtikel* GetArtikel() const { return gekozenArtikel_; }
  void SetArtikel(TArtikel* artikel) { gekozenArtikel_ = artikel; }
  // The class of the program norm it was taken from; nullptr when none.
  TClass GetNormSoort() const { return normSoort_; }
  void SetNormSoort(TClass soort) { normSoort_ = soort; }
  // The norm names an article group and no article is chosen yet.
  bool HeeftArtikel() const override;
  void Assign(const TIDObject* other) override;

 private:
  TArtikel* gekozenArtikel_ = nullptr;
  TClass normSoort_ = nullptr;
};

class TBaseNormList : public TTypedListOf<TBaseNorm, TIdList> {
  ZYL_CLASS(TBaseNormList, TIdList)
 public:
  // The first norm with this operation, building part, article reference and
  // further key; nullptr when none.
  virtual TBaseNorm* FindNormByKey(const TBouwdeel* bouwdeel, const TBewerking* bewerking,
                                   int32_t extraSleutel, const TNamedIdObject* artikel);
};

class TBaseNormListO : public TBaseNormList {
  ZYL_CLASS(TBaseNormListO, TBaseNormList)
 public:
  TBaseNormListO() { SetOwnsItem(true); }
};

// One (operation, article reference) pair of a substrate's norms.
class TBewArtSoort : public TIDObject {
  ZYL_CLASS(TBewArtSoort, TIDObject)
 public:
  TBewArtSoort() = default;
  TBewArtSoort(TBewerking* bewerking, TNamedIdObject* artikel)
      : bewerking_(bewerking), artikel_(artikel) {}
  TBewerking* GetBewerking() const { return bewerking_; }
  TNamedIdObject* GetArtikelSoort() const { return artikel_; }

 private:
  TBewerking* bewerking_ = nullptr;
  TNamedIdObject* artikel_ = nullptr;
};

class TBewArtSoortList : public TTypedListOf<TBewArtSoort, TIdList> {
  ZYL_CLASS(TBewArtSoortList, TIdList)
 public:
  using TTypedListOf<TBewArtSoort, TIdList>::IndexOf;
  int IndexOf(const TBewerking* bewerking, const TNamedIdObject* artikel) const;
  // By the operation's name, case-sensitively in the Dutch collation.
  void Sort();
};
ZYL_DECLARE_LISTO(TBewArtSoort)

// The norms of one substrate, loaded on first use, with their hash.
class TondergrondNormListO : public TBaseNormListO {
  ZYL_CLASS(TondergrondNormListO, TBaseNormListO)
 public:
  TondergrondNormListO() = default;
  TondergrondNormListO(TnormContainer* container, Tondergrond* ondergrond);
  ~TondergrondNormListO() override;

  Tondergrond* GetOndergrond() const { return ondergrond_; }
  const TNormHash& GetHash() const { return hash_; }
  bool IsGeladen() const { return geladen_; }
  void EnsureLoaded();
  void RebuildPairs();
  void BuildHash() { hash_.Build(*this, 1029); }
  // The forbidden norm of the key, made on the first question and the same
  // object on every later one.
  TBaseNorm* GetForbiddenNorm(TBewerking* bewerking, TBouwdeel* bouwdeel, int32_t extraSleutel,
                              TNamedIdObject* artikel);
  // By hash; a missing key answers its forbidden norm.
  TBaseNorm* FindNormByKey(const TBouwdeel* bouwdeel, const TBewerking* bewerking,
                           int32_t extraSleutel, const TNamedIdObject* artikel) override;
  const TBewArtSoortListO& GetPairs() const { return pairs_; }
  int ForbiddenCount() const { return forbidden_.Count(); }

 private:
  TnormContainer* container_ = nullptr;
  TBaseNormListO forbidden_;
  Tondergrond* ondergrond_ = nullptr;
  TNormHash hash_;
  bool geladen_ = false;
  TBewArtSoortListO pairs_;
};

// The loaded substrates; substrates are never dropped.
class TnormenCacheO : public TTypedListOf<TondergrondNormListO> {
  ZYL_CLASS(TnormenCacheO, TTypedList)
 public:
  TnormenCacheO() { SetOwnsItem(true); }
  explicit TnormenCacheO(TnormContainer* container) : container_(container) { SetOwnsItem(true); }
  // The substrate's list, made and loaded on the first question.
  TondergrondNormListO* GetOndergrondNormen(Tondergrond* ondergrond);

 private:
  TnormContainer* container_ = nullptr;
};

// Where the norms of a substrate come from.
class TnormContainer : public TIDObject {
  ZYL_CLASS(TnormContainer, TIDObject)
 public:
  TnormContainer();
  ~TnormContainer() override;

  // Reads the substrate's norms into the list; a programming error here.
  virtual void LoadOndergrondNormen(TondergrondNormListO& list);

  // The norm of the key in the operation's substrate; never nullptr.
  TBaseNorm* GetNorm(TBewerking* bewerking, TBouwdeel* bouwdeel, int32_t extraSleutel,
                     TNamedIdObject* artikel);
  // Appends every norm of the substrate's list (stored forbidden norms
  // included, none made on demand) for the building part, in list order.
  void GetNormenVoorBouwdeel(TBouwdeel* bouwdeel, TBaseNormList& list);
  TondergrondNormListO* GetOndergrondNormen(Tondergrond* ondergrond);
  TBewArtSoort* GetBewArtSoort(int i, Tondergrond* ondergrond);
  int BewArtSoortCount(Tondergrond* ondergrond);
  int NormCount(Tondergrond* ondergrond);

 private:
  TnormenCacheO cache_;
  TBaseNormListO spare_;
};

// ---- Free routines ----

// The class of a kind code (1-5); nullptr for any other.
TClass NormClassVanCode(int code);
// "Normboek norm" ...; empty for another class.
std::string NormSoortTekst(TClass cls);
std::string NormSoortTekstVan(const TBaseNorm* norm);
TColor GetNormKleur(TClass cls);
// The colour of a norm-book cell: column 0 time, column 2 consumption.
TColor GetNormCelKleur(const TBaseNorm* norm, int column);
// The formula every norm of the list has; nullptr when they differ or none.
TFormule* GemeenschappelijkeFormule(const TBaseNormList& list);
// The article groups the norms ask for (a main group gives all its groups),
// doubles removed.
void ArtikelGroepenVanNormen(const TBaseNormList& list, TArtikelGroepList& groups);
// Adds to the building part every formula of its norms it does not hold yet.
void AddFormulesVanNormen(const TBaseNormList& list, TBouwdeel* bouwdeel);
// Appends, in bucket order, every norm of the pair's bucket for this
// operation and building part, whatever its article reference or kind.
void FindNormenVoor(const TNormHash& hash, const TBouwdeel* bouwdeel, const TBewerking* bewerking,
                    TBaseNormList& list);
