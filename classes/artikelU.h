// The catalogue of materials: main article groups (which properties their
// articles have), article groups (the unit an article is consumed and priced
// in) and articles with their price object and optional packaging. The
// session owns the loaded groups, articles and prices; these classes hold no
// SQL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "All/zylMoney.h"
#include "classes/prjComp.h"
#include "classes/verpakkingU.h"

class TArtikel;
class TArtikelPrijs;
class TGlans;
class Thoutzwaarte;
class Tproducent;
class TXmlWriter;

// The article properties a main group can give its articles (bit numbers).
enum : int {
  kmKleur = 0,
  kmHoutzwaarte = 1,
  kmOplosmiddelvrij = 2,
  kmWatergedragen = 3,
  kmVerpakking = 4,
  kmGlans = 5,
};

// The standard supplier: one article per group comes from it.
inline constexpr int StandaardProducentId = 4;

// Ids of the two glazing groups.
inline constexpr int EnkelGlasGroepId = 50;
inline constexpr int DubbelGlasGroepId = 60;

class TArtikelList : public TTypedListOf<TArtikel, TNamedIDlist> {
  ZYL_CLASS(TArtikelList, TNamedIDlist)
 public:
  // Appends the suppliers of the articles (only visible articles with a
  // visible supplier when asked), then removes doubles from the list.
  void GetProducenten(bool alleenZichtbaar, TNamedIDlist& list) const;
  // The first article whose price object has the id; nullptr when none.
  TArtikel* FindOpPrijsId(int id) const;
};
ZYL_DECLARE_LISTO(TArtikel)
using TartikelList = TArtikelList;

class THoofdArtikelGroep : public TNamedIdObject {
  ZYL_CLASS(THoofdArtikelGroep, TNamedIdObject)
 public:
  THoofdArtikelGroep();
  THoofdArtikelGroep(int id, bool visible);

  // A property number above 7 answers false.
  bool HeeftKenmerk(int kenmerk) const;
  void SetKenmerk(int kenmerk, bool flag);
  uint8_t GetKenmerken() const { return kenmerken_; }
  // The class of which the articles of its groups are made.
  TClass GetArtikelKlasse() const { return artikelklasse_; }
  void SetArtikelKlasse(TClass cls) { artikelklasse_ = cls; }
  int ClassID() override { return 4005; }

 private:
  uint8_t kenmerken_ = 0;
  TClass artikelklasse_;
};

class TArtikelGroep : public TNamedIdObject {
  ZYL_CLASS(TArtikelGroep, TNamedIdObject)
 public:
  TArtikelGroep() = default;
  TArtikelGroep(int id, bool visible) : TNamedIdObject(id, visible) {}

  TClass GetArtikelClass() const;
  THoofdArtikelGroep* GetHoofdArtikelGroep() const { return hoofdgroep_; }
  void SetHoofdArtikelGroep(THoofdArtikelGroep* groep);
  TUnit* GetEenheid() const { return eenheid_; }
  void SetEenheid(TUnit* unit);

  // Makes this the article's group and appends the article.
  void AddArtikel(TArtikel* artikel);
  // The article must be of this group and in its list.
  void VerwijderArtikel(TArtikel* artikel);
  TArtikel* GetArtikel(int i) const { return artikelen_.Get(i); }
  int AantalArtikelen() const { return artikelen_.Count(); }
  void GetArtikelen(TArtikelList& list, bool alleenZichtbaar) const;
  void SortArtikelen() { artikelen_.SortByName(); }
  // No article of the group is visible.
  bool IsEmpty() const override;
  // The group is not empty now and every visible article lies in one of the
  // lists (the first must be given): removing them leaves it empty.
  bool WordtLeegZonder(const TArtikelList* weg, const TArtikelList* ookWeg) const;
  void GetProducenten(bool alleenZichtbaar, TNamedIDlist& list) const;

  void AddVerpakkingSoort(TVerpakkingSoort* soort);
  void WisVerpakkingSoorten() { verpakkingsoorten_.Clear(); }
  TVerpakkingSoort* GetVerpakkingSoort(int i) const { return verpakkingsoorten_.Get(i); }
  int VerpakkingSoortCount() const { return verpakkingsoorten_.Count(); }
  // The unit's name in the requested form; empty without a unit.
  std::string GetEenheidTekst(bool volledig) const;
  bool IsEnkelGlasGroep() const { return GetID() == EnkelGlasGroepId; }
  bool IsDubbelGlasGroep() const { return GetID() == DubbelGlasGroepId; }

  // Name, unit and packaging kinds.
  void Assign(const TIDObject* other) override;
  int ClassID() override { return 4006; }
  // Groups are never inserted by the program: the base, then a message.
  void savenew() override;

 private:
  TVerpakkingSoortList verpakkingsoorten_;
  TUnit* eenheid_ = nullptr;
  TArtikelList artikelen_;
  THoofdArtikelGroep* hoofdgroep_ = nullptr;
};

class TArtikel : public TPrjComp, public TVerpakkingDrager {
  ZYL_CLASS(TArtikel, TPrjComp)
 public:
  TArtikel() : TArtikel(-1, true) {}
  TArtikel(int id, bool visible);
  ~TArtikel() override;

  // ---- Fields (the setters mark needs-saving on a change) ----

  TArtikelGroep* GetArtikelGroep() const { return artikelgroep_; }
  void SetArtikelGroep(TArtikelGroep* groep);
  TGlans* GetGlans() const { return glans_; }
  void SetGlans(TGlans* glans);
  const std::string& GetKleur() const { return kleur_; }
  void SetKleur(const std::string& kleur) { SetIfChangedStr(kleur, kleur_, this); }
  Thoutzwaarte* GetHoutzwaarte() const { return houtzwaarte_; }
  void SetHoutzwaarte(Thoutzwaarte* houtzwaarte);
  Tproducent* GetProducent() const { return producent_; }
  void SetProducent(Tproducent* producent);
  bool GetOplosmiddelvrij() const { return oplosmiddelvrij_; }
  void SetOplosmiddelvrij(bool flag);
  bool GetWatergedragen() const { return watergedragen_; }
  void SetWatergedragen(bool flag);
  // The article code is the id object's code (GetCode, SetCode).
  // The description is read on first use.
  std::string GetOmschrijving();
  void SetOmschrijving(const std::string& text);
  // A description the data layer read: stored without a needs-saving mark.
  void SetOmschrijvingGeladen(const std::string& text);
  void LaadOmschrijving();
  bool IsOmschrijvingGeladen() const { return omschrijvingGeladen_; }

  bool HeeftKenmerk(int kenmerk) const;
  THoofdArtikelGroep* GetHoofdArtikelGroep() const;
  TUnit* GetEenheid() const;
  std::string GetArtikelGroepEenheidTekst(bool volledig) const;
  // The consumption units under which the norm book uses the article's group.
  void GetVerbruikEenheden(TUnitList& list);

  // ---- Price and packaging ----

  TArtikelPrijs* GetPrijs() const { return prijs_; }
  // The price object (owned by the session's price list) gets this article as
  // its owner.
  void SetPrijs(TArtikelPrijs* prijs);
  // A new price dated now, program origin in the data-entry mode and user
  // otherwise, set as the article's price; the caller owns it (the session's
  // price list takes it).
  std::unique_ptr<TArtikelPrijs> NieuwePrijs();
  TUnit* GetToonEenheid() const;

  // ---- Copies, checks and texts ----

  // Name, supplier, group, the price object (shared), code, gloss, colour,
  // the two paint flags, wood weight and the visible flag.
  void AssignArtikel(const TIDObject* other);
  // AssignArtikel, the description and a copy of the packaging.
  void Assign(const TIDObject* other) override;
  virtual std::string GetWeergaveNaam() const { return GetName(); }
  // Completeness: gloss, wood weight, supplier and prices.
  virtual bool Controleer(std::string& msg) const;
  // A user-made article that no calculation and no booking refers to.
  bool IsOngebruikt() const;
  // "\main group\group\article".
  std::string GetPadTekst() const;
  std::string GetDescription() const override { return "Artikel"; }
  int ClassID() override { return 4016; }
  std::string GetXMLTag() override { return "art"; }
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  void GetExtraXMLFields(std::vector<std::string>& names) override;
  // The element, with the description as its character data.
  void WriteXML(TXmlWriter& writer) override;
  void SetNeedsSaving(bool flag) override;
  TColor GetRowColour() const override;
  bool CanDelete(std::string& msg) const override;
  std::string NotInZyl1Text() override;
  std::unique_ptr<TIDObject> Clone() const override;

  void load() override;
  void savenew() override;
  void update() override;
  // Told to the session's article observer, then the session deletes or hides
  // the article.
  void Remove() override;
  void ResetToProgramVersion() override;
  bool CanReset() const override;

 protected:
  bool CompareFields(TIDObject* other, TFieldComparer& compare) override;

 private:
  bool watergedragen_ = false;
  bool oplosmiddelvrij_ = false;
  Thoutzwaarte* houtzwaarte_ = nullptr;
  Tproducent* producent_ = nullptr;
  TArtikelGroep* artikelgroep_ = nullptr;
  TGlans* glans_ = nullptr;
  std::string omschrijving_;
  bool omschrijvingGeladen_ = false;
  std::string kleur_;
  TArtikelPrijs* prijs_ = nullptr;  // owned by the session's price list
};

class THoofdArtikelGroepList : public TTypedListOf<THoofdArtikelGroep, TNamedIDlist> {
  ZYL_CLASS(THoofdArtikelGroepList, TNamedIDlist)
 public:
  // For every main group the suppliers of the articles of its groups (the
  // session's groups of that main group); doubles removed at the end.
  void GetProducenten(bool alleenZichtbaar, TNamedIDlist& list) const;
};
ZYL_DECLARE_LISTO(THoofdArtikelGroep)

class TArtikelGroepList : public TTypedListOf<TArtikelGroep, TNamedIDlist> {
  ZYL_CLASS(TArtikelGroepList, TNamedIDlist)
 public:
  // Every group of this list is in the other (true for an empty list).
  bool AllesIn(const TArtikelGroepList& other) const;
  // Removes, from the last to the first, every group that is empty.
  void VerwijderLegeGroepen();
};
ZYL_DECLARE_LISTO(TArtikelGroep)
using TartikelGroepList = TArtikelGroepList;

// Appends the session's article groups of the main group.
void GroepenVanHoofdgroep(const THoofdArtikelGroep* hoofdgroep, TArtikelGroepList& list);

// An article with a use count.
class TartikelGekozen : public TObject {
  ZYL_CLASS(TartikelGekozen, TObject)
 public:
  TartikelGekozen() = default;
  TartikelGekozen(TArtikel* artikel, int aantal) : artikel_(artikel), aantal_(aantal) {}
  TArtikel* GetArtikel() const { return artikel_; }
  int GetAantal() const { return aantal_; }
  void Verhoog() { ++aantal_; }

 private:
  TArtikel* artikel_ = nullptr;
  int32_t aantal_ = 0;
};

class TartikelGekozenList : public TTypedListOf<TartikelGekozen> {
  ZYL_CLASS(TartikelGekozenList, TTypedList)
 public:
  // An article already listed counts one more (the count given is not used)
  // and its entry is answered; otherwise a new entry with the count is
  // appended and nullptr answered. Only an owning list makes entries.
  TartikelGekozen* Add(TArtikel* artikel, int aantal);
  void GetArtikelen(TArtikelList& list) const;
  // By count, highest first.
  void SorteerOpAantal();
};
ZYL_DECLARE_LISTO(TartikelGekozen)

class TArtikelListListO : public TTypedListOf<TArtikelList> {
  ZYL_CLASS(TArtikelListListO, TTypedList)
 public:
  TArtikelListListO() { SetOwnsItem(true); }
  // The sum of the counts of all lists.
  int AantalArtikelen() const;
};
