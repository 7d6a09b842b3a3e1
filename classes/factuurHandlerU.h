// A project's invoice handler: the project component whose child group holds
// the project's invoices. It numbers new invoices (through the data layer's
// reservation, so no two invoices anywhere get one number), checks codes,
// keeps the amounts of the unsent invoices in line with the project price (by
// percentages or by splitting the rest; sent invoices are never changed),
// keeps the extra work on the last invoice or on its own invoice, sets the
// standard descriptions, removes invoices with their documents, and answers
// the totals and checks of the invoice screens. Money is fixed point.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "All/tupleU.h"
#include "All/zylMoney.h"
#include "classes/oudeFacturenU.h"
#include "classes/prjComp.h"

class TFactuur;
class TFactuurHandler;
class TFactuurList;
class TBaseVerbruik;

// The numbering rules of a project's invoices. Every number comes from the
// data layer at the moment it is needed; nothing is read once and kept.
class TfactuurCodeHandler : public TObject {
  ZYL_CLASS(TfactuurCodeHandler, TObject)
 public:
  TfactuurCodeHandler() = default;
  explicit TfactuurCodeHandler(TFactuurHandler* handler);

  // The invoice gets the current year and the number the numbering gives
  // it in its series (FactuurNummering::ReserveerNummer), reserved for the
  // handler: `gewenst` when that is free, else the next one.
  void VolgendNummer(TFactuur& factuur, int gewenst);
  // Before the invoice's row is inserted: an unsent invoice whose number was
  // issued elsewhere meanwhile gets the next free one, and the user is told.
  void BevestigNummer(TFactuur& factuur);
  // The invoice's number was issued elsewhere: it gets the next free one in
  // its series and year, and the user is told.
  void NeemVolgendVrij(TFactuur& factuur);
  // Empty when the code is free; else why not.
  void ControleerCode(TFactuur& factuur, int jaar, int nummer, std::string& message);

 private:
  // The highest number of the project's other invoices in the invoice's
  // series of the year.
  int HoogsteInProject(const TFactuur& factuur, int jaar) const;

  TFactuurHandler* handler_ = nullptr;  // not owned
};

class TFactuurHandler : public TPrjComp {
  ZYL_CLASS(TFactuurHandler, TPrjComp)
 public:
  TFactuurHandler();
  // Owned by the project.
  explicit TFactuurHandler(TPrjComp* project);
  ~TFactuurHandler() override;

  std::string GetXMLTag() override { return "facturen"; }
  void GetXMLFields(std::vector<std::string>& names) override { names.clear(); }
  void GetXMLValues(std::vector<std::string>& values) override { values.clear(); }
  TClass ChildListClass(int group, bool owning) const override;
  // Asks the visitor whether to visit, then its invoice-handler visit.
  bool AcceptChildren(TVisitor& visitor) override;
  // Reads the project's invoices once.
  void EnsureLoaded() override;
  void SetGeladen() { SetLoaded(true); }
  // Stores an unstored project first, then the invoices.
  void update() override;
  // The options meerwerkAparteFactuur and standaardSoort and clones of the
  // invoices (not queued); a handler without owner takes the other's
  // project.
  void Assign(const TIDObject* other) override;

  // ---- The invoices (read first) ----

  // With kind 1 the extra-work invoices are not counted.
  int AantalFacturen(int kind);
  TFactuur* GetFactuur(int i);
  bool HeeftFacturen() { return AantalFacturen(0) > 0; }
  TFactuur* GetLaatsteFactuur();
  TFactuur* FindFactuur(int id);
  // In handler order; extra-work invoices only with mode 0; unsent ones only
  // unless `alle`.
  void GetFacturen(int meerwerkModus, bool alle, TFactuurList& list);
  void SplitsVerstuurd(int meerwerkModus, TFactuurList* verstuurd, TFactuurList* onverstuurd);
  int IndexVanFactuur(TFactuur* factuur, int meerwerkModus);
  TFactuur* GetMeerwerkFactuur();
  bool HeeftMeerwerkFactuur() { return GetMeerwerkFactuur() != nullptr; }
  TFactuur* GetLaatsteNormaleFactuur();
  bool IsEersteFactuur(TFactuur* factuur);
  TFactuur* GetFactuurMetMeerwerk();
  TFactuur* GetVerstuurdeFactuurMetMeerwerk();
  bool HeeftPrefix(const std::string& prefix);
  // The project's invoice of the prefix with the highest number (the first
  // of equal numbers); under yearly restart only those of the year.
  TFactuur* FindHoogsteVoorPrefix(const std::string& prefix, int jaar);
  std::string GetEersteCode();
  bool HeeftVerstuurdeFacturen(int meerwerkModus);
  bool HeeftOnverstuurdeFacturen(int meerwerkModus);
  bool HeeftVerstuurdInJaar(int jaar);
  // The caller owns the list (not owning).
  std::unique_ptr<TFactuurList> GetFacturenMetAndereCodeLengte();
  bool HeeftAfwijkendeOmschrijving();
  bool MeerwerkFactuurKlopt(bool flag);
  void SorteerFacturen();

  // ---- Making, adding, removing ----

  // A new invoice of the class, numbered and added; none when the project
  // has its extra-work invoice already or the first-number question was
  // cancelled.
  TFactuur* NieuweFactuur(TClass cls);
  TFactuur* NieuweMeerwerkFactuur();
  void VoegFactuurToe(TFactuur* factuur, bool queueInsert);
  // A plain add, for the loaders.
  void AddFactuur(TFactuur* factuur, bool queueInsert);
  // With `ask` the user confirms the removal of the invoice's document. The
  // document is deleted by the next save (update), and only when its stored
  // name lies in the project folder; another name is refused with a message
  // (the invoice still goes).
  bool VerwijderFactuur(TFactuur* factuur, bool queueDelete, bool ask);
  virtual void WisFacturen();
  void WisAlleFacturen();
  void WisAlleFacturenInDatabase();
  // WisAlleFacturen and a save: the invoices of a project that is removed.
  void RemoveAllFacturen();
  void VoegMeerwerkBijLaatsteFactuur(bool skip, std::string& message);
  bool VerwijderMeerwerkFactuur();

  // ---- Numbering ----

  TfactuurCodeHandler* GetCodeHandler();
  int GetNummeringModus();
  // Asks the user for the first number of a series; false when cancelled.
  bool VraagEersteNummer(int oudNummer, int& nummer);
  void ControleerNummersInAndereProjecten(std::vector<std::string>& messages);

  // ---- Options ----

  bool GetMeerwerkAparteFactuur() const { return meerwerkAparteFactuur_; }
  // Marks the handler and its project changed when the flag changes.
  void SetMeerwerkAparteFactuur(bool flag);
  int GetStandaardSoort() const { return standaardSoort_; }
  void SetStandaardSoort(int soort, bool apply);
  int GetAutoOmschrijving() const { return autoOmschrijving_; }
  void SetAutoOmschrijving(int value, bool apply);
  int GetAutoBedrag() const { return autoBedrag_; }
  void SetAutoBedrag(int value, bool apply, std::string& message);
  void HerberekenBedragen();
  void HerverdeelPercentages();
  void HerverdeelRest();
  void WerkMeerwerkFactuurBij();
  void ZetPercentagesVanBedragen();
  void ZetStandaardOmschrijvingen(std::string& message);
  // The project's VAT rate changed: unsent invoices compute their VAT again.
  void BtwPercentageGewijzigd();

  // ---- Totals ----

  TMoney GetProjectBedrag(int meerwerkModus, int btwFlag);
  TMoney GetBtwProjectBedrag(int meerwerkModus);
  int GetTotaalPercentage();
  TMoney GetTotaalGefactureerd(int meerwerkModus);
  // The VAT of every invoice as each shows it, the older letters' included:
  // the VAT beside GetTotaalGefactureerd.
  TMoney GetTotaalGefactureerdBtw(int meerwerkModus);
  // The whole percentage of the project price (without extra work) that no
  // invoice bills yet, the older letters' and the unsent ones included: 0
  // when the invoices cover the price, at least 1 while more than a cent or
  // two is left, 100 for a project without a price.
  int OngefactureerdPercentage();
  TMoney GetGefactureerdMeerwerk();
  TMoney GetTotaalNaFactuur(TFactuur* factuur);
  TMoney GetTotaalVerstuurd(int meerwerkModus);
  TMoney GetTotaalVerstuurdBtw(int meerwerkModus);
  TMoney GetNogTeFactureren();
  std::string GetTotaalVerstuurdTekst();
  std::string GetTotaalVerstuurdBtwTekst();
  std::string GetNogTeFacturerenTekst();

  // ---- Checks answering texts ----

  void ControleerMeerwerkFactuur(bool making, std::vector<std::string>& messages);
  void MeerwerkVerzondenTekst(std::string& text);
  void ControleerNieuweFactuur(std::string& text);
  bool BedragenWijkenAf();

  // ---- The invoices the older letters printed (classes/oudeFacturenU.h) ----

  // Read from the project's document folder on first use. They count as
  // sent invoices in the totals, the amounts left to invoice and the
  // amounts of the unsent invoices.
  const TOudeFacturen& OudeFacturen();
  // They are read again at the next use (another workstation may have
  // printed one since): only while no window shows them.
  void VergeetOudeFacturen();
  // Keeps an invoice an older letter issues now: in the project's file,
  // then here.
  void VoegOudeFactuurToe(std::unique_ptr<TOudeFactuur> factuur);
  // Before a new invoice of a project that already has a printed one: the
  // question "Voor dit project is al factuur <nummer> van <bedrag incl. BTW>
  // afgedrukt. Toch een nieuwe factuur maken?" naming the last one (an older
  // letter's, or with `ookVerstuurde` also a sent invoice); true without a
  // printed invoice or on "Ja".
  bool VraagNieuweFactuur(bool ookVerstuurde);

  // ---- Letters and copies ----

  void ToonFactuur(TFactuur* factuur);
  // Which invoice copy each booking of the work order links to, and linking
  // them again after a project was copied.
  void BewaarBoekingKoppelingen();
  void HerstelBoekingKoppelingen();
  // A booking that goes away is no longer saved with any invoice (none:
  // every booking).
  void VergeetBoeking(TBaseVerbruik* verbruik);
  // The bookings are read again: none waits to be saved with an invoice.
  void VergeetBoekingen();

 private:
  TFactuurList* Facturen();
  // Numbers the invoice carrying the extra work last among the unsent ones.
  void NummerMeerwerkLaatst();

  // Takes the invoice out; with bijwerken the descriptions and amounts of
  // the others follow.
  bool Verwijder(TFactuur* factuur, bool queueDelete, bool ask, bool bijwerken);
  void WisVerwijderdeDocumenten();
  // The sums over the older letters' invoices: excluding VAT, the VAT, and
  // the percentages of the project price they are.
  TMoney OudBedrag();
  TMoney OudeBtw();
  int OudPercentage();

  std::unique_ptr<TfactuurCodeHandler> codeHandler_;
  TOudeFacturen oudeFacturen_;
  bool oudeGelezen_ = false;
  TTuples koppelingen_;
  // The documents of removed invoices, deleted when the removal is saved.
  std::vector<std::string> teWissenDocumenten_;
  bool meerwerkAparteFactuur_ = false;
  int standaardSoort_ = 0;
  int autoOmschrijving_ = 0;
  int autoBedrag_ = 0;
};
