// Three tools over the concrete articles and settings of a calculation: the
// comparison of a source project (the one a new project is copied from) with
// what a new project gets today, the extra-article-margin walk that re-prices
// every concrete article with an undo step per article, and the concrete
// articles grouped by catalogue article and purchase price.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "All/zylMoney.h"
#include "classes/bewerkingU.h"
#include "classes/concrArtikelU.h"
#include "classes/sdCalcU.h"
#include "classes/visitorU.h"

class TArtikel;
class TBaseCalc;
class TBewerking;
class TBouwdeel;
class TProject;

// The kinds of difference; a set of kinds is one byte, bit n for kind n.
inline constexpr int VerschilKorting = 0;
inline constexpr int VerschilBouwplaatsFactoren = 1;
inline constexpr int VerschilArtikelPrijzen = 2;
inline constexpr int VerschilBtw = 3;
inline constexpr int VerschilUurloonVerkoop = 4;
inline constexpr int VerschilUurloonInkoop = 5;
inline constexpr int VerschilNormTijden = 6;
inline constexpr int VerschilNormVerbruik = 7;
using TVerschilSoorten = uint8_t;
constexpr TVerschilSoorten VerschilBit(int soort) {
  return static_cast<TVerschilSoorten>(1u << soort);
}

// Values in ten-thousandths (norm times, consumptions) that differ by 0.001
// or more.
bool NormVerschilt(int64_t a, int64_t b);
int64_t TienDuizendsten(double value);
// The norm the norm book gives now; none for an unknown or forbidden one.
class TNorm;
TNorm* NormNu(TBouwdeel* bouwdeel, TBewerking* bewerking, const TArtikel* artikel);

// ---- Difference records ----

class TArtikelPrijsVerschil : public TObject {
  ZYL_CLASS(TArtikelPrijsVerschil, TObject)
 public:
  TArtikelPrijsVerschil() = default;
  TArtikelPrijsVerschil(TArtikel* artikel, std::string tekst)
      : artikel(artikel), tekst(std::move(tekst)) {}
  TArtikel* artikel = nullptr;
  std::string tekst;
};

class TBaseNormVerschil : public TObject {
  ZYL_CLASS(TBaseNormVerschil, TObject)
 public:
  TArtikel* artikel = nullptr;
  TBewerking* bewerking = nullptr;
  TBouwdeel* bouwdeel = nullptr;
  std::string tekst;
};

class TNormTijdVerschil : public TBaseNormVerschil {
  ZYL_CLASS(TNormTijdVerschil, TBaseNormVerschil)
 public:
  float normTijd = 0;  // the project's, in minutes
};

class TArtikelVerbruikVerschil : public TBaseNormVerschil {
  ZYL_CLASS(TArtikelVerbruikVerschil, TBaseNormVerschil)
 public:
  float normVerbruik = 0;  // the project's, per unit
};

class TArtikelPrijsVerschilList : public TTypedListOf<TArtikelPrijsVerschil> {
  ZYL_CLASS(TArtikelPrijsVerschilList, TTypedList)
 public:
  // The entry of the same article with the identical text, else a new one
  // appended (owning lists only).
  TArtikelPrijsVerschil* AddUniek(TArtikel* artikel, const std::string& tekst);
};
ZYL_DECLARE_LISTO(TArtikelPrijsVerschil)

class TnormTijdVerschilList : public TTypedListOf<TNormTijdVerschil> {
  ZYL_CLASS(TnormTijdVerschilList, TTypedList)
 public:
  // The entry of the same operation, building part and article whose time
  // is within 0.001, else a new one appended (owning lists only).
  TNormTijdVerschil* AddUniek(TBewerking* bewerking, TBouwdeel* bouwdeel, const std::string& tekst,
                              float normTijd, TArtikel* artikel);
};
ZYL_DECLARE_LISTO(TnormTijdVerschil)

class TArtikelVerbruikVerschilList : public TTypedListOf<TArtikelVerbruikVerschil> {
  ZYL_CLASS(TArtikelVerbruikVerschilList, TTypedList)
 public:
  TArtikelVerbruikVerschil* AddUniek(TBewerking* bewerking, TBouwdeel* bouwdeel,
                                     const std::string& tekst, float normVerbruik,
                                     TArtikel* artikel);
};
ZYL_DECLARE_LISTO(TArtikelVerbruikVerschil)

// ---- Visitors ----

// Collects the concrete articles, concrete operations and quick-calculation
// lines of a walk (not owning them).
class TCopyArtikelVisitor : public TVisitor {
  ZYL_CLASS(TCopyArtikelVisitor, TVisitor)
 public:
  void VisitConcrArtikel(TConcrArtikel* artikel) override { artikelen.Add(artikel); }
  void VisitConcrBewerking(TconcrBewerking* op) override { bewerkingen.Add(op); }
  void VisitSdUrenRegel(TPrjDeelWrapper& wrapper) override;
  void VisitSdPrijsPerEenhRegel(TPrjDeelWrapper& wrapper) override;
  // Empties the four lists (the elements stay).
  void Reset() override;

  TConcrArtikelList artikelen;
  TconcrBewerkingList bewerkingen;
  TSigarenDoosRegelList urenRegels;
  TSigarenDoosRegelList prijsRegels;
};

// An undo record of a concrete article's prices.
class TundoConcrArtikelPrijs : public TObject {
  ZYL_CLASS(TundoConcrArtikelPrijs, TObject)
 public:
  explicit TundoConcrArtikelPrijs(TConcrArtikel* artikel);
  TConcrArtikel* GetArtikel() const { return artikel_; }
  TMoney GetPrijs(int kind) const { return prijs_[kind]; }
  // Puts both prices back.
  void Undo();

 private:
  TConcrArtikel* artikel_;
  TMoney prijs_[2];
};

// Re-prices every concrete article from its catalogue article with its
// calculation's extra margin (the article's calculation gives it); while the
// session's undo factory records, each article gets an undo step of its own.
class TExtraArtMargeVisitor : public TVisitor {
  ZYL_CLASS(TExtraArtMargeVisitor, TVisitor)
 public:
  void VisitConcrArtikel(TConcrArtikel* artikel) override;
};

// ---- The comparison with the standard ----

class TProjectPrijzenStandardPrijzen : public TObject {
  ZYL_CLASS(TProjectPrijzenStandardPrijzen, TObject)
 public:
  TProjectPrijzenStandardPrijzen() = default;
  explicit TProjectPrijzenStandardPrijzen(TProject* project) : project_(project) {}

  // Runs the comparison; true when some difference was found. Only kind 2 of
  // the request is consulted (articles, norm times and consumptions).
  bool Vergelijk(TVerschilSoorten gevraagd);
  TVerschilSoorten GetVerschilSoorten() const { return gevonden_; }
  // Kinds 2, 6 and 7: the texts of their entries, each followed by an empty
  // line; the other kinds their one text (empty when not found).
  std::string GetVerschilTekst(int soort) const;
  // The kind's text (replacing an earlier one); the kind is found.
  void AddVerschil(int soort, const std::string& tekst);

  const TArtikelPrijsVerschilListO& GetPrijsVerschillen() const { return prijsVerschillen_; }
  const TnormTijdVerschilListO& GetNormTijdVerschillen() const { return normTijdVerschillen_; }
  const TArtikelVerbruikVerschilListO& GetVerbruikVerschillen() const {
    return verbruikVerschillen_;
  }

 protected:
  // Loads the project and compares discount, wages and VAT.
  virtual void DoVergelijk();
  void VergelijkBouwplaatsFactoren();
  void VergelijkArtikelen();
  TBaseCalc* GetCalc() const { return calc_; }
  bool IsGevraagd(int soort) const { return (gevraagd_ & VerschilBit(soort)) != 0; }

 private:
  void VergelijkPrijzen();
  void VergelijkNormTijden();
  void VergelijkNormVerbruik();

  TVerschilSoorten gevraagd_ = 0;
  TProject* project_ = nullptr;
  TBaseCalc* calc_ = nullptr;
  TVerschilSoorten gevonden_ = 0;
  std::array<std::string, 8> teksten_;
  TCopyArtikelVisitor visitor_;
  TArtikelPrijsVerschilListO prijsVerschillen_;
  TArtikelVerbruikVerschilListO verbruikVerschillen_;
  TnormTijdVerschilListO normTijdVerschillen_;
};

// The full calculation: site factors, then (kind 2 asked) article prices,
// norm times and consumptions.
class TFullProjectPrijzenStandardPrijzen : public TProjectPrijzenStandardPrijzen {
  ZYL_CLASS(TFullProjectPrijzenStandardPrijzen, TProjectPrijzenStandardPrijzen)
 public:
  using TProjectPrijzenStandardPrijzen::TProjectPrijzenStandardPrijzen;

 protected:
  void DoVergelijk() override;
};

// The quick calculation by hours: site factors as well.
class TSdUrenProjectPrijzenStandardPrijzen : public TProjectPrijzenStandardPrijzen {
  ZYL_CLASS(TSdUrenProjectPrijzenStandardPrijzen, TProjectPrijzenStandardPrijzen)
 public:
  using TProjectPrijzenStandardPrijzen::TProjectPrijzenStandardPrijzen;

 protected:
  void DoVergelijk() override;
};

// The quick calculation by price per unit: the base comparison only.
class TSdPrijsPerEenheidProjectPrijzenStandardPrijzen : public TProjectPrijzenStandardPrijzen {
  ZYL_CLASS(TSdPrijsPerEenheidProjectPrijzenStandardPrijzen, TProjectPrijzenStandardPrijzen)
 public:
  using TProjectPrijzenStandardPrijzen::TProjectPrijzenStandardPrijzen;
};

// ---- Concrete articles by catalogue article and purchase price ----

class TConcrArtikelGroup : public TIDObject {
  ZYL_CLASS(TConcrArtikelGroup, TIDObject)
 public:
  TConcrArtikelGroup() = default;
  explicit TConcrArtikelGroup(TConcrArtikel* artikel) { artikelen_.Add(artikel); }

  void Add(TConcrArtikel* artikel) { artikelen_.Add(artikel); }
  TConcrArtikelList& GetArtikelen() { return artikelen_; }
  // The first member's catalogue article; none when empty.
  TArtikel* GetArtikel() const;
  // The first member's purchase price; -100.00 when empty.
  TMoney GetInkoopPrijs() const;
  // The first member's sales price per display unit, when there is one.
  void OnthoudVerkoopPrijs();
  TMoney GetVerkoopPrijs() const { return verkoopPrijs_; }

 private:
  TConcrArtikelList artikelen_;
  TMoney verkoopPrijs_ = 0;
};

class TConcrArtikelGroupList : public TTypedListOf<TConcrArtikelGroup, TIdList> {
  ZYL_CLASS(TConcrArtikelGroupList, TIdList)
 public:
  // The first group of the catalogue article (the same object) at exactly
  // that purchase price; none when there is none.
  TConcrArtikelGroup* Find(const TArtikel* artikel, TMoney inkoopPrijs) const;
  // Into the group found, else a new group appended (owning lists only).
  void AddArtikel(TConcrArtikel* artikel);
  void AddArtikelen(const TConcrArtikelList& artikelen);
  TConcrArtikelGroup* GetGroup(int i) const { return Get(i); }
  void OnthoudVerkoopPrijzen();
};
ZYL_DECLARE_LISTO(TConcrArtikelGroup)
