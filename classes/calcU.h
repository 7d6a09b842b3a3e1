// The calculation: the project part that holds a quotation (its main project
// parts in child group 0, its surcharges, the nine building-site factors) and
// turns the tree's sums into the totals excluding and including VAT; the full
// calculation TCalc; the calculation kinds. Not thread-safe.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "classes/concrArtikelU.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/toeslagenHandlerU.h"

class TXmlWriter;
class TGlasCalculator;
struct TGlasLocatie;
class TProjectNormHandler;
class TProjectPrijzenStandardPrijzen;

// The nine building-site factors (percentages): names, scale ends and limits.
inline constexpr int BouwplaatsFactorCount = 9;
int GetFactorMin(int i);
int GetFactorDefault(int i);
int GetFactorMax(int i);
std::string GetFactorNaam(int i);
std::string GetFactorLaag(int i);
std::string GetFactorHoog(int i);
using TBouwplaatsFactoren = std::array<int, BouwplaatsFactorCount>;
void FillDefaultFactors(TBouwplaatsFactoren& values);

class TBaseCalc : public TProjectPart {
  ZYL_CLASS(TBaseCalc, TProjectPart)
 public:
  TBaseCalc() : TBaseCalc(-1, nullptr) {}
  // Named "Hele calculatie", owned by the project (when given), with a new
  // surcharge handler and the default site factors.
  TBaseCalc(int id, TProject* project);
  ~TBaseCalc() override;

  // ---- Virtual operations of a calculation ----

  // The quotation totals of both price kinds into the project.
  void StoreTotalsInProject() override;
  // 0 full, 1 quick by hours, 2 quick by price per unit; -1 for no kind.
  virtual int GetCalcSoort() const { return -1; }
  virtual bool HasRegels() { return false; }
  virtual bool HasBewerkingen() { return false; }
  virtual bool HasRegelMetBouwdeel() { return false; }
  // The amount the site factors act on.
  virtual TMoney GetBouwplaatsBasis(int kind);
  // The VAT on the total excluding VAT and the total including it, by the
  // VAT rule (classes/btwU.h): what the quotation and the invoices print.
  virtual TMoney GetBtwBedrag(int kind);
  virtual TMoney GetTotaalExclBtw(int kind);
  virtual TMoney GetTotaalInclBtw(int kind);
  // Surcharge amounts + site-factor surcharge - discount.
  virtual TMoney GetExtraBedrag(int kind);
  virtual bool IsSigarendoos() const { return false; }
  virtual TClass RegelClass() const { return nullptr; }
  virtual void ToeslagKinds(std::vector<TClass>& classes) const { classes.clear(); }
  virtual void DoelClasses(std::vector<TClass>& classes) const { classes.clear(); }
  // Saves when asked, then drops the tree and the surcharges from memory;
  // the next use reads them again. Nothing for an unopened calculation.
  virtual void CloseCalc(bool save);
  virtual int GetVoortgang() { return HasToeslagen() ? 32 : 0; }
  virtual bool HasToeslagen();
  virtual TClass ProjectdeelClass() const { return nullptr; }
  // The target of a surcharge or photo by class and id; nil with a message
  // when the calculation does not hold it.
  virtual TCalcElt* FindDoel(TClass cls, int id, std::string& message);
  // A new comparison of the project's prices and settings with the standard
  // ones, of this calculation's kind; the caller owns it.
  virtual std::unique_ptr<TProjectPrijzenStandardPrijzen> CreatePrijsVergelijking();

  // ---- Overrides ----

  int GetTotaalAantal() const override { return 1; }
  TClass ChildListClass(int group, bool owning) const override;
  void SetOwner(TObject* owner) override;
  // Every main part needs saving (its row holds the calculation's id).
  void SetID(int id) override;
  bool IsOpened() const override;
  void SetOpenedDeep(bool flag) override;
  TToeslagenHandler* GetToeslagenHandler() override { return toeslagenHandler_.get(); }
  bool AcceptChildren(TVisitor& visitor) override;
  // Itself, its main parts, its surcharge handler, then the component visit.
  void Accept(TVisitor& visitor) override;
  void load() override;
  void savenew() override;
  void update() override;
  void RemoveDB() override;

  // ---- Main project parts ----

  void LoadHoofdProjectdelen();
  THoofdProjectdeel* GetHoofdProjectdeel(int i);
  int HoofdProjectdeelCount();
  int IndexOfHoofdProjectdeel(const THoofdProjectdeel* deel);
  void InsertHoofdProjectdeel(THoofdProjectdeel* deel, int index, bool queueNew);
  void AddHoofdProjectdeel(THoofdProjectdeel* deel, bool queueNew);
  void MoveHoofdProjectdeel(int fromIndex, int toIndex);
  // Tells the project's removal listeners first.
  void RemoveHoofdProjectdeel(THoofdProjectdeel* deel, bool queueDelete);
  THoofdProjectdeel* FindHoofdProjectdeelByID(int id);
  // All lines, main part by main part.
  void CollectRegels(TPrjCompList* list);
  // The next and previous line in tree order, wrapping round; nil with fewer
  // than two lines.
  TCalcElt* NextRegel(TCalcElt* regel);
  TCalcElt* PrevRegel(TCalcElt* regel);
  void CollectProjectdelen(TPrjCompList& list);
  TBaseProjectDeel* FindProjectdeelByID(int id);
  bool HasProjectdelen();
  // 1 + the main parts' element counts + the number of surcharges.
  int ElementCount();
  // Every element of the calculation whose class is exactly that of the
  // element's owner.
  void CollectOwnerClassElements(TPrjComp* element, TPrjCompList& list);
  TBaseProjectDeel* CreateProjectdeel();
  TCalcElt* CreateRegel();
  // Over every main part in turn.
  void CollectArtikelen(TArtikelList& list);
  void CollectConcrBouwdelen(TConcrBouwdeelList& list);
  void CollectConcrBewerkingen(TBewerking* bewerking, TBouwdeel* bouwdeel,
                               TconcrBewerkingList& list);

  // ---- Surcharges ----

  TToeslag* GetToeslag(int i) { return toeslagenHandler_->GetToeslag(i); }
  int ToeslagCount() { return toeslagenHandler_->ToeslagCount(); }
  void AddToeslag(TToeslag* toeslag, bool queue) { toeslagenHandler_->AddToeslag(toeslag, queue); }
  void RemoveToeslag(TToeslag* toeslag, bool queue) {
    toeslagenHandler_->RemoveToeslag(toeslag, queue);
  }
  void RemoveAllToeslagen(bool queue) { toeslagenHandler_->RemoveAllToeslagen(queue); }
  // Some surcharge targets the calculation itself.
  bool HasToeslagOpCalc();
  // Replaces the handler by a new empty one.
  void CreateToeslagenHandler();
  void SaveToeslagen() { toeslagenHandler_->update(); }
  TprojectToeslagenHandler& ProjectToeslagenHandler() { return *toeslagenHandler_; }

  // ---- Project values ----

  TMoney GetBtwPerc();
  // The project is not a quotation any more, or archived.
  bool IsLocked();
  TMoney GetKorting();
  void SetKorting(TMoney korting);
  std::string GetRedenKorting();
  void SetRedenKorting(const std::string& reden);
  // The amount with the project's VAT (the VAT rule of classes/btwU.h).
  TMoney InclBtw(TMoney amount);
  std::string TotaalExclBtwAsString(int kind) { return MoneyToStr(GetTotaalExclBtw(kind)); }
  std::string TotaalInclBtwAsString(int kind) { return MoneyToStr(GetTotaalInclBtw(kind)); }

  // ---- Building-site factors ----

  int GetBouwplaatsFactor(int i);
  void SetBouwplaatsFactor(int i, int percent);
  // The sum / 100.
  float SomBouwplaatsFactoren();
  // The sum with four implied decimals (100 % is 1000000).
  int64_t BouwplaatsFactorTotaal();
  // The base × (sum of the factors - 100) / 100, rounded to cents.
  TMoney BouwplaatsToeslag(int kind);
  void LoadBouwplaatsFactoren();
  void SaveBouwplaatsFactoren();
  void CopyBouwplaatsFactoren(TBaseCalc& other);
  bool FactorenGewijzigd() const { return factorsChanged_; }

  // ---- Lookups by class id ----

  TCalcElt* FindDoelByClassID(int classId, int id, std::string& message);
  TCalcElt* FindElement(int id, int classId);

 private:
  bool factorsLoaded_ = false;
  std::unique_ptr<TprojectToeslagenHandler> toeslagenHandler_;
  bool factorsChanged_ = true;
  bool mainPartsLoaded_ = false;
  TBouwplaatsFactoren factoren_{};
};

// The full calculation: main project part > project part > line > building
// parts, operations and articles.
class TCalc : public TBaseCalc, public TArtikelMarge {
  ZYL_CLASS(TCalc, TBaseCalc)
 public:
  TCalc() : TCalc(-1, nullptr) {}
  TCalc(int id, TProject* project);
  ~TCalc() override;

  int ClassID() override { return 4002; }
  std::string GetXMLTag() override { return "calc"; }
  std::string GetDescription() const override { return "calculatie"; }
  void GetXMLFields(std::vector<std::string>& names) override { names = {"id"}; }
  void GetXMLValues(std::vector<std::string>& values) override { values = {IdAsString()}; }
  int GetCalcSoort() const override { return 0; }
  bool HasRegels() override;
  bool HasBewerkingen() override;
  bool HasRegelMetBouwdeel() override;
  TMoney GetTotaalExclBtw(int kind) override { return BerekenTotaal(kind, true, true, true); }
  TClass RegelClass() const override { return TProjectDeelRegel::StaticClass(); }
  void ToeslagKinds(std::vector<TClass>& classes) const override;
  void DoelClasses(std::vector<TClass>& classes) const override;
  int GetVoortgang() override;
  TClass ProjectdeelClass() const override { return Tprojectdeel::StaticClass(); }
  TCalcElt* FindDoel(TClass cls, int id, std::string& message) override;
  void load() override;
  void Remove() override;
  // The base element, then the site factors.
  void WriteXML(TXmlWriter& writer) override;

  // Labour (passed-on hours included) + material, then when asked the amount
  // surcharges, the site-factor surcharge and minus the discount.
  TMoney BerekenTotaal(int kind, bool plusToeslagen, bool plusBouwplaats, bool minKorting);
  // The extra article margin percentage (four implied decimals).
  TMoney GetExtraArtMarge() const override { return extraArtMarge_; }
  void SetExtraArtMarge(TMoney percent);
  // One decimal, a trailing zero stripped.
  std::string ExtraArtMargeAsString() const;
  TGlasCalculator* GetGlasCalculator();
  // The glass information stored with the calculation row, read and set
  // without binding the calculator; a change marks needs-saving.
  const TGlasLocatie& GetGlasLocatie() const;
  void SetGlasLocatie(const TGlasLocatie& locatie);
  // Re-prices every concrete article with the extra margin (an undo step per
  // article while the session's undo factory records).
  void ApplyExtraArtMarge();
  std::unique_ptr<TProjectPrijzenStandardPrijzen> CreatePrijsVergelijking() override;
  TProjectNormHandler& GetProjectNormHandler() { return *projectNormen_; }
  bool HasHoofdProjectdeelMetAantal();
  TCalcElt* FindRegelByID(int id);
  // The systems of every line, without doubles.
  void CollectSystemen(TSysteemList& list);
  void CollectConcrArtikelen(TConcrArtikelList& list);
  // Per catalogue building part of the measured concrete building parts: the
  // building part and its summed formula dimensions.
  void CollectBouwdelenMetFormules(TBouwdeelList& bouwdelen,
                                   TformuleAfmetingListListO& formuleLijsten);
  // The factor's name trimmed, in lower case, blanks as "_".
  static std::string BouwplaatsFactorXMLNaam(int i);
  void WriteBouwplaatsFactorenXML(TXmlWriter& writer);

 private:
  TMoney extraArtMarge_ = 0;
  std::unique_ptr<TProjectNormHandler> projectNormen_;
  std::unique_ptr<TGlasCalculator> glasCalculator_;
};

// ---- Calculation kinds ----

// 0 -> 4002, 1 -> 4007, 2 -> 4008, any other kind -1.
int CalcSoortToClassID(int kind);
// TCalc 0, TSdUrenCalc 1, TsdPrijsPerEenhCalc 2; any other class is a
// programming error ("Onbekende calcClass").
int CalcClassToSoort(TClass cls);
bool IsCalcClass(TClass cls);
// A calculation of the class with that class id, owned by the project; nil
// for any other id. The caller owns it.
std::unique_ptr<TBaseCalc> CreateCalc(int classId, int id, TProject* project);
// CreateCalc for the kind, handed to the project's SetCalc; answers it.
TBaseCalc* CreateCalcVanSoort(TProject* project, int kind, int id);
