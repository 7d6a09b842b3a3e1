// The project, root of a job: its quotation data, state, calculation, work
// order and extra work, the copies of the totals its parts compute, its
// customer copy, invoice handler, photos and document folder; the base of its
// direct parts; the light summary of project lists. Not thread-safe.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "All/notifyEventU.h"
#include "All/zylDates.h"
#include "All/zylMoney.h"
#include "classes/calcElt.h"

class TProject;
class TBaseCalc;
class TKlant;
class TFactuurHandler;
class TGlasPrijsCalculator;
class TprojectVersion;
class TProjectFotoHandler;
class TXStringList;
class Tprofiel;
struct TCheckResultaat;

// A direct part of a project (calculation, work order, extra work).
class TProjectPart : public TCalcElt {
  ZYL_CLASS(TProjectPart, TCalcElt)
 public:
  TProjectPart() = default;
  TProjectPart(int id, bool visible) : TCalcElt(id, visible) {}
  // Writes the part's totals into the project; nothing in the base.
  virtual void StoreTotalsInProject() {}
};

// The stored total of a project that has not been computed yet (-1000.00).
inline constexpr TMoney NietBerekend = -1000 * MoneyScale;

// A listener told before an element of the project is removed, with the
// object that registered it.
class TRemoveListener : public TnotifyEventClass {
  ZYL_CLASS(TRemoveListener, TnotifyEventClass)
 public:
  TRemoveListener() = default;
  TRemoveListener(TNotifyEvent handler, TObject* element)
      : TnotifyEventClass(std::move(handler)), element_(element) {}
  TObject* Element() const { return element_; }

 private:
  TObject* element_ = nullptr;
};

class TProject : public TProjectPart {
  ZYL_CLASS(TProject, TProjectPart)
 public:
  // A new project with the session's defaults (see SetDefaults).
  TProject() : TProject(true) {}
  ~TProject() override;

  // ---- Identity ----

  int ClassID() override { return 1145; }
  std::string GetXMLTag() override { return "prj"; }
  std::string GetDescription() const override { return "project"; }
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  TClass ChildListClass(int group, bool owning) const override;

  // ---- Parts ----

  // The hourly wages, material-cost and VAT percentages of the session.
  virtual void SetDefaults();
  void CreateOrder();
  void CreateMeerWerk();
  TOrder* GetOrder() override;
  // Made first when missing.
  TMeerWerk* GetMeerWerk() override;
  // The calculation; a project without one is a programming error.
  TBaseCalc* GetCalc() override;
  TBaseCalc* GetCalcOf() override;
  TProject* GetProjectOf() override { return this; }
  // A project is no surcharge target.
  TToeslagenHandler* GetToeslagenHandler() override { return nullptr; }
  // Replaces the calculation and takes its kind.
  void SetCalc(std::unique_ptr<TBaseCalc> calc);
  int GetCalcSoort() const { return calcSoort_; }
  // A different kind replaces the calculation by a new empty one of that
  // kind (none for kind 3).
  void SetCalcSoort(int kind);
  // 0 the calculation, 1 the work order; nil for anything else.
  TProjectPart* GetPart(int which);
  TFactuurHandler* GetFactuurHandler();
  // The invoice handler when it was made; none otherwise.
  TFactuurHandler* FindFactuurHandler() const { return factuurHandler_.get(); }
  // Puts another invoice handler in place (the invoice editor's Cancel puts
  // back the copy it took); answers the one it replaces.
  std::unique_ptr<TFactuurHandler> SetFactuurHandler(std::unique_ptr<TFactuurHandler> handler);
  TKlant* GetKlant() const { return klant_.get(); }
  TGlasPrijsCalculator* GetGlasPrijsCalculator() const { return glasPrijsCalculator_.get(); }
  // None without a data layer to store photos.
  TProjectFotoHandler* GetFotoHandler() const { return fotoHandler_.get(); }
  TprojectVersion* GetVersion() const { return version_.get(); }

  // ---- Quotation data ----

  uint8_t GetProjectState() const { return projectstate_; }
  void SetProjectState(uint8_t state);
  Tprofiel* GetProfiel() const { return profiel_; }
  void SetProfiel(Tprofiel* profiel);
  bool IsRegiewerk() const { return regiewerk_; }
  void SetRegiewerk(bool flag);
  TMoney GetBtwPerc() const { return btwperc_; }
  void SetBtwPerc(TMoney percentage);
  TMoney GetPercMatKosten() const { return percmatkosten_; }
  void SetPercMatKosten(TMoney percentage);

  // The stored fields that could not be read, each as its message (field,
  // project and reason). A project with any opens read-only and is never
  // saved over its stored row; the read that filled it starts the list anew.
  const std::vector<std::string>& OnleesbareVelden() const { return onleesbareVelden_; }
  void MeldOnleesbaar(std::string melding) { onleesbareVelden_.push_back(std::move(melding)); }
  void WisOnleesbaar() { onleesbareVelden_.clear(); }
  TMoney GetKorting() const { return korting_; }
  // Stored rounded to cents.
  void SetKorting(TMoney korting);
  const std::string& GetRedenKorting() const { return redenKorting_; }
  void SetRedenKorting(const std::string& reden);
  const std::string& GetOmschrijving() const { return omschrijving_; }
  void SetOmschrijving(const std::string& text);
  TDateTime GetStartDatum() const { return startdatum_; }
  void SetStartDatum(TDateTime date);
  TDateTime GetAanbestedingDatum() const { return aanbestedingDatum_; }
  void SetAanbestedingDatum(TDateTime date);
  TDateTime GetUitvoerDatum() const { return uitvoerdatum_; }
  void SetUitvoerDatum(TDateTime date);
  bool IsInArchief() const { return inArchief_; }
  void SetInArchief(bool flag);
  const std::string& GetTelefoon() const { return telefoon_; }
  void SetTelefoon(const std::string& text);
  const std::string& GetContactpersoonNaam() const { return contactNaam_; }
  void SetContactpersoonNaam(const std::string& text);
  const std::string& GetContactpersoonTel() const { return contactTel_; }
  void SetContactpersoonTel(const std::string& text);
  const std::string& GetContactpersoonEmail() const { return contactEmail_; }
  void SetContactpersoonEmail(const std::string& text);
  const std::string& GetWerkStraat() const { return werk_[0]; }
  void SetWerkStraat(const std::string& text);
  const std::string& GetWerkPostbus() const { return werk_[1]; }
  void SetWerkPostbus(const std::string& text);
  const std::string& GetWerkPostbusPostcode() const { return werk_[2]; }
  void SetWerkPostbusPostcode(const std::string& text);
  const std::string& GetWerkPostcode() const { return werk_[3]; }
  void SetWerkPostcode(const std::string& text);
  const std::string& GetWerkPlaats() const { return werk_[4]; }
  void SetWerkPlaats(const std::string& text);
  const std::string& GetWerkLand() const { return werk_[5]; }
  void SetWerkLand(const std::string& text);
  // Street, PO box, PO-box postcode, postcode, place and country at once.
  void SetWerkAdres(const std::string& straat, const std::string& postbus,
                    const std::string& postbusPostcode, const std::string& postcode,
                    const std::string& plaats, const std::string& land);
  // The hourly wage of a price kind (0 purchase, 1 sale).
  TMoney GetUurloon(int kind) const;
  void SetUurloon(int kind, TMoney amount);
  // A decimal number that is not negative; otherwise raises its message.
  void SetUurloonAsString(int kind, const std::string& text);
  std::string UurloonAsString(int kind) const { return MoneyToStr(GetUurloon(kind)); }
  int GetOfferteNummer() const { return offerteNummer_; }
  void SetOfferteNummer(int nummer);
  // Takes the session's next running number; the project must have none.
  void AssignNewOfferteNummer();
  bool GetMwAangenomen() const { return mwAangenomen_; }
  void SetMwAangenomen(bool flag);
  TMoney GetMwAangenomenBedrag() const { return mwAangenomenBedrag_; }
  void SetMwAangenomenBedrag(TMoney amount);
  const std::string& GetMwAangenomenRgl() const { return mwAangenomenRgl_; }
  void SetMwAangenomenRgl(const std::string& text);
  TDateTime GetLaatstGeopend() const { return laatstGeopend_; }
  // Not a change of the project: it does not make it need saving (a new
  // project keeps it with its first save, a stored one through
  // StampLaatstGeopend).
  void SetLaatstGeopend(TDateTime date);
  // Writes laatstGeopend into the project's row at once.
  void StampLaatstGeopend();
  bool GetMeerwerkAparteFactuur();
  void SetMeerwerkAparteFactuur(bool flag);

  // ---- Stored totals ----

  void SetCalcBedrag(int kind, TMoney amount);
  void SetVerbruikBedrag(int kind, TMoney amount);
  // Marks the project changed only when asked.
  void SetMeerwerkBedrag(int kind, bool markChanged, TMoney amount);
  TMoney GetCalcBedragMoney(int kind) const;
  float GetCalcBedrag(int kind) const;
  TMoney GetCalcBedragVerkoop() const { return GetCalcBedragMoney(1); }
  float GetVerbruikBedrag(int kind) const;
  TMoney GetVerbruikBedragMoney(int kind) const;
  float GetMeerwerkBedragFloat(int kind) const;
  // For the sale kind the accepted amount when the extra work was accepted.
  TMoney GetMeerwerkBedrag(int kind) const;
  // The stored extra-work total itself, whether or not it was accepted.
  TMoney GetOpgeslagenMeerwerkBedrag(int kind) const { return meerwerk_[kind]; }
  std::string MwAangenomenBedragAsString() const { return MoneyToStr(mwAangenomenBedrag_); }
  bool HasMeerwerk() const;
  // The sale price with extra work (meerwerkSoort 0) or without, rounded to
  // cents, with VAT unless exclBtw.
  TMoney GetProjectPrijs(int meerwerkSoort, bool exclBtw) const;
  // Empty while the totals it needs are not computed.
  std::string ProjectPrijsAsString(bool exclBtw) const;
  void StoreAllTotals();
  // The calculation's totals excluding VAT (0 for time and material).
  void StoreCalcTotals(TBaseCalc& calc);
  void UpdateVerbruikBedragen();
  void UpdateMeerwerk();

  // ---- Texts ----

  std::string ProjectStateAsString() const;
  std::string SoortAsString() const { return regiewerk_ ? "Regie" : "Offerte"; }
  std::string OfferteNummerAsString() const;
  std::string BtwPercAsString() const;
  bool IsBtwVerlegd() const { return btwperc_ == 0; }
  bool HasRedenKorting() const { return !redenKorting_.empty(); }
  void KortingTexts(std::string& label, std::string& amount, std::string& sign) const;

  // ---- Customer copy ----

  // Assigns the customer into the copy, which takes the customer's id.
  void SetKlant(const TKlant& klant);
  void ReplaceKlant(const TKlant& klant);
  // The same customer again (same id).
  void AssignKlant(const TKlant& klant);
  // Writes the copy's fields into the project row when it changed.
  void SaveKlant();

  // ---- Document folder ----

  // Whether the code can name the project's folder: one path component that
  // is not empty, "." or "..", without separators or control characters.
  static bool IsGeldigeMapCode(const std::string& code);
  // The documents folder with the project code; raises a Dutch message for a
  // code that cannot name a folder. With create a missing folder is made.
  std::string GetProjectMap(bool create);
  std::string GetFotoMap();
  // The names of the files in the project folder's archive zip.
  void GetArchivedDocuments(TXStringList& list);
  int ArchivedDocumentCount();
  bool HasArchivedDocuments() { return ArchivedDocumentCount() > 0; }
  // Removes the project folder when it exists (errors ignored).
  bool RemoveProjectMap();

  // ---- Lock, invoices, listeners, checks ----

  bool IsCalcLocked();
  bool HeeftOnverstuurdeFacturen(int selection);
  bool HeeftVerstuurdInJaar(int jaar);
  void AddRemoveListener(TNotifyEvent method, TObject* element);
  // Forgets every listener the element registered.
  void RemoveRemoveListeners(TObject* element);
  // Tells every listener that the element is about to be removed.
  void NotifyRemoved(TObject* element);
  // 2 work order only, 3 calculation and work order, 1 calculation.
  int CheckScope() const;
  // Checks the parts of the scope; when errors remain that no active filter
  // covers, the user interface shows them.
  void CheckProject(int mode, TCheckResultaat& result);
  void CheckParts(int scope, int mode, TCheckResultaat& result);
  TClass GetResultatenFormClass();
  void ShowProjectResultaten();
  std::unique_ptr<TObject> CreateFacturenForm();

  // ---- Persistence ----

  void Assign(const TIDObject* other) override;
  bool NeedsSaving() const override;
  void load() override;
  void savenew() override;
  void update() override;
  void Remove() override;
  void RemoveDB() override;
  void LoadDeep() override;
  bool AcceptChildren(TVisitor& visitor) override;
  void Accept(TVisitor& visitor) override;
  // Saves when asked, closes the calculation and the consumption handlers;
  // the summary fields stay.
  void CloseProject(bool save);

 protected:
  explicit TProject(bool withDefaults);

 private:
  void SaveCalc();
  TProjectPart* FindPart(TClass cls) const;

  std::unique_ptr<TprojectVersion> version_;
  std::unique_ptr<TFactuurHandler> factuurHandler_;
  std::unique_ptr<TNotifyEventListO> listeners_;
  std::unique_ptr<TProjectFotoHandler> fotoHandler_;
  TMoney korting_ = 0;
  std::string redenKorting_;
  std::unique_ptr<TGlasPrijsCalculator> glasPrijsCalculator_;
  TDateTime laatstGeopend_ = 0;
  std::unique_ptr<TKlant> klant_;
  uint8_t projectstate_ = 0;
  Tprofiel* profiel_ = nullptr;
  TMoney uurloon_[2] = {0, 0};
  std::string werk_[6];
  std::string omschrijving_;
  TDateTime startdatum_ = 0;
  TDateTime aanbestedingDatum_ = EmptyDate;
  TDateTime uitvoerdatum_ = EmptyDate;
  bool inArchief_ = false;
  std::string telefoon_;
  bool regiewerk_ = false;
  TMoney btwperc_ = 0;
  std::string contactNaam_, contactTel_, contactEmail_;
  uint8_t calcSoort_ = 3;
  TMoney percmatkosten_ = 0;
  std::vector<std::string> onleesbareVelden_;
  bool mwAangenomen_ = false;
  TMoney mwAangenomenBedrag_ = 0;
  std::string mwAangenomenRgl_;
  TMoney meerwerk_[2] = {NietBerekend, NietBerekend};
  TMoney verbruik_[2] = {NietBerekend, NietBerekend};
  TMoney calcBedrag_[2] = {NietBerekend, NietBerekend};
  int offerteNummer_ = -1;
};

// A project without defaults, standing in where no project is open.
class TEmptyProject : public TProject {
  ZYL_CLASS(TEmptyProject, TProject)
 public:
  TEmptyProject() : TProject(false) {}
  void SetDefaults() override {}
};

// A project list with its sorts (each ascending or descending).
class TProjectList : public TTypedListOf<TProject, TIdList> {
  ZYL_CLASS(TProjectList, TIdList)
 public:
  void SortByCode(bool ascending);
  void SortByKlantNaam(bool ascending);
  // Ascending puts the most recently opened first.
  void SortByLaatstGeopend(bool ascending);
  void SortByOmschrijving(bool ascending);
  void SortByStartDatum(bool ascending);
  void SortByUitvoerDatum(bool ascending);
  void SortByAanbestedingDatum(bool ascending);
  // The sale price with extra work, excluding VAT.
  void SortByProjectPrijs(bool ascending);
  void SortByRegiewerk(bool ascending);
};
ZYL_DECLARE_LISTO(TProject)

// The summary of a project that project lists show without opening it.
class TprojectNotOpen : public TNamedIdObject {
  ZYL_CLASS(TprojectNotOpen, TNamedIdObject)
 public:
  TprojectNotOpen() = default;
  TprojectNotOpen(int id, bool visible) : TNamedIdObject(id, visible) {}

  TDateTime startdatum = EmptyDate;
  TDateTime uitvoerdatum = EmptyDate;
  TDateTime aanbestedingDatum = EmptyDate;
  std::string klantNaam;
  std::string klantPlaats;
  bool inArchief = false;
  std::string omschrijving;
  // The dates above that could not be read (their field names): the list
  // shows them as unreadable, not as empty.
  std::vector<std::string> onleesbareVelden;
};
ZYL_DECLARE_LISTS_FROM(TprojectNotOpen, TNamedIDlist)
using TProjectNotOpenList = TprojectNotOpenList;
using TProjectNotOpenListO = TprojectNotOpenListO;
