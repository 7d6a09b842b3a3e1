// The article of an operation in a calculation: a snapshot of the catalogue
// article (name, supplier, group, gloss, colour, packaging, prices per unit)
// and the norm consumption per unit of the operation's dimension, from which
// its material cost follows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "All/zylMoney.h"
#include "classes/calcElt.h"
#include "classes/verpakkingU.h"

class TArtikel;
class TArtikelGroep;
class TBewerking;
class TBouwdeel;
class TGlans;
class TconcrBewerking;
class Tproducent;

// The calculation as its articles see it: the extra margin percentage (four
// implied decimals) added to the sales percentage of new calculation
// articles. The full calculation implements it beside its element base.
class TArtikelMarge {
 public:
  virtual ~TArtikelMarge() = default;
  virtual TMoney GetExtraArtMarge() const = 0;
};

// The unset marker of a dimension value, in money form.
inline constexpr TMoney OngezetteMaat = -6000 * MoneyScale;

class TConcrArtikel : public TCalcElt, public TVerpakkingDrager {
  ZYL_CLASS(TConcrArtikel, TCalcElt)
 public:
  // CreateNew: no article yet (used when loading).
  TConcrArtikel();
  TConcrArtikel(int id, bool visible);
  // A new calculation article of the catalogue article for the operation.
  TConcrArtikel(TArtikel* artikel, TconcrBewerking* bewerking);
  ~TConcrArtikel() override;

  // Takes everything from the catalogue article; the norm consumption
  // becomes unset and the prices follow from InitPrijzen.
  void SetArtikel(TArtikel* artikel, TconcrBewerking* bewerking);
  // A different article: its name and, when both prices are 0, its prices
  // without the calculation's extra margin.
  void SetCatalogusArtikel(TArtikel* artikel);
  // Purchase price, and the sales price with the calculation's extra margin.
  void InitPrijzen();
  TArtikel* GetArtikel() const { return artikel_; }
  TArtikelGroep* GetArtikelGroep() const { return artikelgroep_; }
  void SetArtikelGroep(TArtikelGroep* groep) { artikelgroep_ = groep; }
  Tproducent* GetProducent() const { return producent_; }
  void SetProducent(Tproducent* producent) { producent_ = producent; }
  TGlans* GetGlans() const { return glans_; }
  void SetGlans(TGlans* glans) { glans_ = glans; }
  const std::string& GetKleur() const { return kleur_; }
  void SetKleur(const std::string& kleur) { SetIfChangedStr(kleur, kleur_, this); }

  void SetBewerking(TObject* bewerking);
  TconcrBewerking* GetConcrBewerking() const;
  TBewerking* GetBewerking() const;
  TBouwdeel* GetBouwdeel() const;
  int GetBewerkingClassId() const;

  // Per unit of the operation's dimension in the norm's consumption unit;
  // -1 when not set. Setting it also updates the operation's norm.
  double GetNormVerbruik() const { return normverbruik_; }
  void SetNormVerbruik(double verbruik);
  // 0 typed in the calculation, 1 from the norm book, 2 not set.
  uint8_t GetNormVerbruikBron() const { return normverbruikbron_; }
  void SetNormVerbruikBron(uint8_t bron);
  TMoney GetPrijs(int kind) const;
  void SetPrijs(int kind, TMoney amount);
  bool HeeftVerkoopPrijs() const { return prijs_[1] > 0; }

  // The catalogue article's unit.
  TUnit* GetEenheid() const;
  // The consumption unit of the norm the norm book gives the operation for
  // the catalogue article; none without one.
  TUnit* GetVerbruikEenheid() const;
  // The operation's dimension total (money form); OngezetteMaat without one.
  TMoney GetMaatWaarde() const;
  // GetMaatWaarde × norm consumption, rounded (money form).
  TMoney GetVerbruik() const;
  bool IsVerbruikGeldig() const;

  TMoney GetMatKosten(int kind) override;
  // The price of one display unit (a package, or the unit).
  TMoney GetVerpakkingPrijs(int kind) const;

  std::string GetNormVerbruikTekst() const;
  std::string VerbruikTekst() const;
  std::string VerbruikTotaalTekst() const;
  std::string ToonVerbruikTekst();
  std::string MateriaalKostenTekst(int kind);
  std::string MatKostenTotaalTekst(int kind);
  // The prices with the decimals they are used with (BedragTekst), so that
  // a line's quantity times its shown price gives its cost.
  std::string PrijsTekst(int kind) const;
  std::string VerpakkingPrijsTekst(int kind) const;
  // The number check, then "Normverbruik moet groter dan 0 zijn" below 0.
  static bool CheckNormVerbruikTekst(const std::string& text, std::string& msg);
  // Raises EZylException with the check's message for bad text.
  void SetNormVerbruikTekst(const std::string& text);
  // A consumption given per display unit (per package with a packaging).
  void SetNormVerbruikPerToonEenheid(double verbruik);
  std::string GetVerpakkingNormVerbruikTekst() const;

  // The packaging, else the consumption unit.
  TUnit* GetNormToonEenheid() const;

  void Assign(const TIDObject* other) override;
  // Registered in the session's copy bookkeeping.
  std::unique_ptr<TIDObject> Clone() const override;
  int ClassID() override { return 4010; }
  std::string GetXMLTag() override { return "concrart"; }
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  int IndexInParent() const override { return 0; }
  bool AcceptChildren(TVisitor& visitor) override;

  void savenew() override;
  void update() override;
  // The owning operation takes it out; a stored one is deleted at its save.
  void Remove() override;
  void RemoveDB() override;

 private:
  TArtikel* artikel_ = nullptr;
  TArtikelGroep* artikelgroep_ = nullptr;
  Tproducent* producent_ = nullptr;
  // Held in double: it multiplies into money, which a single cannot carry to
  // the cent.
  double normverbruik_ = -1;
  uint8_t normverbruikbron_ = 2;
  TGlans* glans_ = nullptr;
  std::string kleur_;
  TMoney prijs_[2] = {0, 0};
};

class TConcrArtikelList : public TTypedListOf<TConcrArtikel, TPrjCompList> {
  ZYL_CLASS(TConcrArtikelList, TPrjCompList)
 public:
  // Reports every article without catalogue article, then sorts by the
  // catalogue article's name (ignoring case), ties by sales price.
  void ControleerEnSorteer();
};
ZYL_DECLARE_LISTO(TConcrArtikel)
