// Operations: the catalogue operation (one step of painting work on one
// substrate), the operation as a member of a system, and the concrete
// operation of a calculation line with its norm copy, its article and the
// dimension total its minutes rest on; the variant whose dimension the user
// types (an own dimension).
#pragma once

#include <memory>
#include <string>

#include "All/zylMoney.h"
#include "classes/calcElt.h"
#include "classes/concrArtikelU.h"
#include "classes/normU.h"
#include "classes/totAfmeting.h"

class TAfmeting;
class TconcrBouwdeel;
class TBewerkingSoort;
class TBewerkingSubtype;
class TBouwdeel;
class TFormule;
class TNormCalculator;
class TSysteem;
class TUnit;
class Tondergrond;

// The line of a calculation as its building parts and operations see it: its
// catalogue building part, its concrete building parts and its dimension
// totals. The calculation line implements it beside its element base.
class TBouwdeelRegel {
 public:
  virtual ~TBouwdeelRegel() = default;
  virtual TBouwdeel* GetBouwdeel() const = 0;
  virtual int ConcrBouwdeelCount() = 0;
  virtual TconcrBouwdeel* GetConcrBouwdeel(int i) = 0;
  virtual int TotAfmetingCount() = 0;
  virtual TTotAfmeting* GetTotAfmeting(int i) = 0;
  // Drops the dimension totals worked out so far, the line's and its
  // operations': a measurement, a building part or an operation changed.
  virtual void ResetAfmetingen() = 0;
};

class TBewerking : public TNamedIdObject {
  ZYL_CLASS(TBewerking, TNamedIdObject)
 public:
  TBewerking() = default;
  TBewerking(int id, bool visible) : TNamedIdObject(id, visible) {}

  // The kind's name and the subtype's, joined by a blank.
  const std::string& GetName() const override;
  void Init(TBewerkingSoort* soort, Tondergrond* ondergrond, TBewerkingSubtype* subtype);
  TBewerkingSoort* GetBewerkingSoort() const { return soort_; }
  void SetBewerkingSoort(TBewerkingSoort* soort);
  // The kind must be set before the substrate or the subtype.
  TBewerkingSubtype* GetBewerkingSubtype() const { return subtype_; }
  void SetBewerkingSubtype(TBewerkingSubtype* subtype);
  Tondergrond* GetOndergrond() const { return ondergrond_; }
  void SetOndergrond(Tondergrond* ondergrond);
  void Assign(const TIDObject* other) override;

 private:
  TBewerkingSubtype* subtype_ = nullptr;
  TBewerkingSoort* soort_ = nullptr;
  Tondergrond* ondergrond_ = nullptr;
  mutable std::string naam_;
};

ZYL_DECLARE_LISTS_FROM(TBewerking, TNamedIDlist)

// A catalogue operation as a member of a system; its system is its owner.
class TSysteemBewerking : public TPrjComp {
  ZYL_CLASS(TSysteemBewerking, TPrjComp)
 public:
  TSysteemBewerking() = default;
  TSysteemBewerking(int id, bool visible) : TPrjComp(id, visible) {}

  TBewerking* GetBewerking() const { return bewerking_; }
  void SetBewerking(TBewerking* bewerking);
  // The system's origin.
  uint8_t GetOrigin() const override;
  // The catalogue operation and the owner.
  void Assign(const TIDObject* other) override;
  std::string GetXMLTag() override { return "systeem_bewerking"; }
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  void LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) override;
  // No walk visits a system.
  void Accept(TVisitor&) override {}

  void savenew() override;
  void update() override;
  void RemoveDB() override;

 private:
  TBewerking* bewerking_ = nullptr;
};

class TSysteemBewerkingList : public TTypedListOf<TSysteemBewerking, TPrjCompList> {
  ZYL_CLASS(TSysteemBewerkingList, TPrjCompList)
 public:
  // Deletes the first member with the catalogue operation.
  bool RemoveBewerking(const TBewerking* bewerking);
};
ZYL_DECLARE_LISTO(TSysteemBewerking)

class TconcrBewerking : public TCalcElt {
  ZYL_CLASS(TconcrBewerking, TCalcElt)
 public:
  // CreateNew: used when loading.
  TconcrBewerking();
  TconcrBewerking(int id, bool visible);
  // Quantity 1, owned by the line, named after the catalogue operation.
  TconcrBewerking(TPrjComp* regel, TBewerking* bewerking);
  ~TconcrBewerking() override;

  // ---- Article ----

  // The article of child group 0; a stored operation reads it first.
  virtual TConcrArtikel* GetConcrArtikel();
  // The line loader read the article already.
  void SetArtikelGeladen(bool flag) { artikelGeladen_ = flag; }
  bool IsArtikelGeladen() const { return artikelGeladen_; }
  // "fout met artikel" for a stored article on an unstored operation (the
  // article is still set).
  void SetConcrArtikel(TConcrArtikel* artikel);
  void RemoveConcrArtikel(bool queueDelete);
  // Per unit × 10000: the article's norm consumption, else the norm's.
  void SetVerbruik(int64_t verbruik);
  int64_t GetVerbruik();

  // ---- Norm ----

  TConcrNorm* GetNorm() const { return norm_.get(); }
  // Never below 0.
  int64_t GetNormTijd() const;
  void SetNormTijd(int64_t tijd);
  uint8_t GetNormTijdBron() const { return norm_->GetTijdBron(); }
  void SetNormTijdBron(uint8_t bron);
  TClass GetNormSoort() const { return norm_->GetNormSoort(); }
  void SetNormSoort(TClass soort);
  TFormule* GetFormule() const { return norm_ ? norm_->GetFormule() : nullptr; }
  virtual void SetFormule(TFormule* formule);
  bool IsFormuleGezet() const { return formuleGezet_; }
  bool HasEigenAfmeting() const;
  // The norm book's norm for the line's building part and the article gives
  // the norm its consumption unit, formula and kind.
  void HaalNormGegevens();
  TUnit* GetVerbruikEenheid();
  // The default unit of the formula's result; nullptr without formula.
  TUnit* GetDefaultEenheid();

  TSysteem* GetSysteem() const { return systeem_; }
  void SetSysteem(TObject* systeem);
  TBewerking* GetBewerking() const { return bewerking_; }
  void SetBewerking(TBewerking* bewerking) { bewerking_ = bewerking; }
  // The catalogue building part of the line.
  TBouwdeel* GetBouwdeel() const;

  // ---- Minutes, dimension and costs ----

  // The dimension total the minutes rest on; nullptr when there is none.
  virtual TTotAfmeting* GetTotAfmeting();
  // A new list of dimension totals per result class, owned by the caller.
  std::unique_ptr<TTotAfmetinglistO> BerekenTotAfmetingen();
  // Drops the cached dimension data (the line's measurements changed).
  virtual void ResetAfmetingCache();
  // Value (not × 10000) and result class of the dimension the operation shows.
  virtual void GetAfmetingInfo(double& waarde, TClass& resultClass);
  // max(0, norm minutes) × dimension total.
  float BerekenTijd();
  // The operation's own minutes.
  float GetTijd(TToeslagFilter filter) override;
  // The hourly rate of the project (or the session's default) × minutes.
  TMoney GetArbeidsKosten(int kind, TToeslagFilter filter) override;
  TMoney GetMatKosten(int kind) override;
  int GetTotaalAantal() const override;
  void AfmetingAsText(std::string& waarde, bool decimaal, std::string& eenheid);
  // Labour and material per unit of the dimension; 0 without dimension.
  TMoney PrijsPerEenheid(int kind);
  std::string VerpakkingOfEenheidTekst(bool volledig);

  // ---- Norm calculator ----

  TNormCalculator* GetCalculator();
  void RecreateCalculator();
  void Bereken();
  void ApplyNorm();

  // ---- Element protocol ----

  int ClassID() override { return 4000; }
  std::string GetXMLTag() override { return "concrbew"; }
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  void LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) override;
  TClass ChildListClass(int group, bool owning) const override;
  bool AcceptChildren(TVisitor& visitor) override;
  void Accept(TVisitor& visitor) override;
  int IndexInParent() const override;
  bool NeedsSaving() const override;
  std::unique_ptr<TIDObject> Clone() const override;
  void AssignDynamic(const TIDObject* other) override;
  void Assign(const TIDObject* other) override;

  void savenew() override;
  void update() override;
  // The line takes it out; a stored one is deleted at the line's next save.
  void Remove() override;
  void RemoveDB() override;

 protected:
  // Whether its row holds the norm kind.
  virtual bool BewaartNormSoort() const { return true; }
  // The norm book's norm for the line's building part, the catalogue
  // operation and the article; nullptr when none.
  TNorm* NormUitNormBoek();
  // The stored article of an operation being deleted that was never read
  // back (the line reads only its operations' articles, not those of its
  // loose operations): read now and deleted with it, so no row stays behind.
  void WisOngelezenArtikel();

  std::unique_ptr<TTotAfmeting> afmetingTotaal_;

 private:
  bool formuleGezet_ = false;
  TSysteem* systeem_ = nullptr;
  bool artikelGeladen_ = false;
  TBewerking* bewerking_ = nullptr;
  std::unique_ptr<TConcrNorm> norm_;
  std::unique_ptr<TTotAfmetinglistO> totAfmetingen_;
  std::unique_ptr<TNormCalculator> calculator_;
};

// An operation whose dimension the user types instead of taking it from the
// measurements.
class TConcrBewEigenAfmeting : public TconcrBewerking {
  ZYL_CLASS(TConcrBewEigenAfmeting, TconcrBewerking)
 public:
  TConcrBewEigenAfmeting() = default;
  TConcrBewEigenAfmeting(TPrjComp* regel, TBewerking* bewerking)
      : TconcrBewerking(regel, bewerking) {}
  ~TConcrBewEigenAfmeting() override;

  // A new formula also gives a fresh own dimension of its result class (a
  // count starts at 1, the others at 0).
  void SetFormule(TFormule* formule) override;
  TTotAfmeting* GetTotAfmeting() override { return afmetingTotaal_.get(); }
  // The own dimension is entered, not derived from the line: it survives.
  void ResetAfmetingCache() override;
  void GetAfmetingInfo(double& waarde, TClass& resultClass) override;
  // The total's value in an object of its result class (the same object
  // while that class stays), keeping its needs-saving flag.
  TAfmeting* GetEigenAfmeting();
  TAfmeting* GetEigenAfmetingVanClass(TClass cls);
  void SetEigenAfmeting(int64_t waarde);
  void SetEigenAfmetingNeedsSaving(bool flag);
  // The texts of a measurement print: the perimeter or the area the own
  // dimension holds, and the quantity.
  void AfmetingTeksten(bool metAantal, std::string& aantal, std::string& oppervlakte,
                       std::string& omtrek);
  int GetEigenGetal() const { return eigenGetal_; }
  void SetEigenGetal(int n) { eigenGetal_ = n; }

  int ClassID() override { return 4001; }
  std::string GetXMLTag() override { return "conrbeweigenafm"; }
  void LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) override;
  bool NeedsSaving() const override;
  void Assign(const TIDObject* other) override;
  void savenew() override;
  void update() override;
  void RemoveDB() override;

 protected:
  bool BewaartNormSoort() const override { return false; }

 private:
  int eigenGetal_ = 0;
  std::unique_ptr<TAfmeting> eigenAfmeting_;
};

class TconcrBewerkingList : public TTypedListOf<TconcrBewerking, TCalcEltList> {
  ZYL_CLASS(TconcrBewerkingList, TCalcEltList)
 public:
  TconcrBewerking* GetBewerking(int i) const { return Get(i); }
  // By the positions of their main parts, parts and lines; within a line by
  // group and position, own-dimension operations first.
  void Sort();
};
ZYL_DECLARE_LISTO(TconcrBewerking)
