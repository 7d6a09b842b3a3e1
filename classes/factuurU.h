// Invoices of a project: the normal invoice (a whole percentage or the rest of
// the project amount, the last one may carry the extra work), the extra-work
// invoice and the time-and-material invoice (the sum of its bookings); their
// codes (prefix, year, zero-padded number), amounts and VAT, letters,
// documents and storage; the invoice list with its free numbers, and the
// parser of typed codes. Money is fixed point (TMoney). Not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "All/zylDates.h"
#include "All/zylMoney.h"
#include "classes/prjComp.h"

class TAssocArr;
class TBaseVerbruik;
class TBaseVerbruikList;
class TFactuurHandler;
class TIdList;
class TFactuurIntervalListO;

// The VAT of an invoice that is not known yet.
inline constexpr TMoney BtwNietBerekend = -100000 * MoneyScale;

// The percentage of a rest invoice.
inline constexpr int RestPercentage = -200;

// The year of a stored invoice: a stored value outside 1..9999 (65535 in
// rows written before invoices had a year) reads as 2011, the year the codes
// of those invoices were printed with. The data layer reads every stored
// year through it.
int FactuurJaarVanOpslag(int stored);

class TBaseFactuur : public TPrjComp {
  ZYL_CLASS(TBaseFactuur, TPrjComp)
 public:
  TBaseFactuur() : TBaseFactuur(-1, true) {}
  TBaseFactuur(int id, bool visible) : TPrjComp(id, visible) {}

  // The letter template to print with; none in the base.
  virtual TIDObject* GetBrief() { return nullptr; }
  // The invoice's place among the project's invoices.
  virtual std::string GetSoortTekst() = 0;

  // The clone is registered with the session's copy bookkeeping.
  std::unique_ptr<TIDObject> Clone() const override;
  // The proposed name of the document: "Factuur_" + code + ".rtf".
  std::string GetBestandnaam() const;
};

class TFactuur : public TBaseFactuur {
  ZYL_CLASS(TFactuur, TBaseFactuur)
 public:
  // A new invoice: this year, created now, the session's code length.
  TFactuur() : TFactuur(-1, true) {}
  TFactuur(int id, bool visible);

  // ---- Identity ----

  int ClassID() override { return 4013; }
  std::string GetXMLTag() override { return "fct"; }
  std::string GetTableName() override { return "factuur"; }
  // Prefix, year (four digits), "-", number zero-padded to the code length.
  const std::string& GetCode() const override;
  // Keeps the needs-saving flag as it is.
  void SetOrder(int order) override;
  void RemoveDB() override;
  bool AcceptChildren(TVisitor& visitor) override;
  std::string GetSoortTekst() override;
  TIDObject* GetBrief() override;

  // ---- Amounts (extra-work mode 0 with the extra work it carries; VAT mode
  // 0 including VAT) ----

  virtual TMoney GetBtwBedrag(int meerwerkModus);
  virtual TMoney GetBedrag(int meerwerkModus, int btwModus);
  virtual std::string GetPercentageTekst();
  virtual int GetSoort() { return soort_; }
  // Kind 2 also makes the invoice a rest invoice.
  virtual void SetSoort(int soort);
  virtual std::string GetStandaardOmschrijving();
  // Unlinks the bookings billed on the invoice; whether there were any.
  virtual bool OntkoppelVerbruik() { return false; }
  virtual TIDObject* GetBriefNew();
  virtual bool IsGeenRest() { return percentage_ != RestPercentage; }
  virtual bool IsEersteVanMeer();
  // This invoice carries the project's extra work.
  virtual bool HeeftMeerwerk();

  std::string GetBedragTekst(int meerwerkModus, int btwModus);
  std::string GetBedragTekstDuizendtallen(int meerwerkModus, int btwModus);
  std::string GetBtwBedragTekst(int meerwerkModus);
  // Sets the cached VAT (computed, read or distributed).
  void SetBtwBedrag(TMoney amount);
  // The amount without VAT and without extra work. Unless zonderMeerwerk the
  // amount given includes the extra work this invoice carries, which is
  // taken off; an invoice outside a project then changes nothing. A changed
  // amount makes the VAT be computed again.
  void SetBedrag(TMoney amount, bool zonderMeerwerk);
  // A change makes the VAT be computed again. With recompute, and not for a
  // rest invoice, the amount becomes that percentage of the project price.
  void SetPercentage(int percentage, bool recompute);
  int GetPercentage() const { return percentage_; }
  // The whole percentage the amount is of the project price (halves to
  // even); 0 without a price.
  int BerekenPercentage();
  int SetPercentageVanBedrag(bool recompute);
  // The project's VAT percentage (0 outside a project).
  TMoney GetBtwPercentage();
  // Forgets the VAT of an unsent invoice, so the next request computes it
  // from the amount and rate of that moment.
  void VergeetBtw();

  // ---- Code ----

  int GetJaar() const { return jaar_; }
  void SetJaar(int jaar);
  const std::string& GetPrefix() const { return prefix_; }
  // The first 10 characters.
  void SetPrefix(const std::string& prefix);
  int GetCodeInt() const { return codeInt_; }
  void SetCodeInt(int nummer);
  int GetCodeLengte() const { return nummerLengte_; }
  void SetCodeLengte(int lengte);
  void SetCodeLengteVanSessie();
  std::string GetVolgnummerTekst() const;
  // The code this invoice gets with another year and number.
  std::string CodeMet(int jaar, int nummer) const;
  // Empty when the length can be used; else why not.
  void ControleerCodeLengte(int lengte, std::string& message);

  // ---- Description, state, document ----

  void SetOmschrijving(const std::string& text) { SetName(text); }
  bool IsStandaardOmschrijving() { return GetName() == GetStandaardOmschrijving(); }
  // A sent invoice keeps its description; the message says so.
  void SetStandaardOmschrijving(std::string& message);
  bool IsVerstuurd() const { return verstuurd_; }
  void SetVerstuurd(bool flag);
  bool IsBetaald() const { return betaald_; }
  void SetBetaald(bool flag);
  // The empty date unless sent.
  TDateTime GetVerstuurdDatum() const;
  void SetVerstuurdDatum(TDateTime date);
  std::string GetVerstuurdDatumTekst() const;
  std::string GetVerstuurdTekst() const;
  TDateTime GetAanmaakDatum() const { return aanmaakDatum_; }
  void SetAanmaakDatum(TDateTime date);
  const std::string& GetBestandNaamOpgeslagen() const { return bestandNaam_; }
  void SetBestandnaam(const std::string& text);
  // The stored file name is one path component that can lie in the project
  // folder (the rule of project codes).
  bool IsGeldigeBestandNaam() const;
  // The project folder and the file name; empty for a file name that cannot
  // lie in the folder or a project whose code names no folder.
  std::string GetDocumentPad();
  bool HeeftDocument();

  // ---- Place among the project's invoices ----

  TFactuurHandler* GetHandler() const;
  bool IsLaatsteNormaleFactuur();
  bool IsOngedeeld();
  // For a time-and-material project every time-and-material letter of the
  // session, else GetBriefNew.
  void VulBriefList(TIdList& list);

  // ---- Persistence and copies ----

  void savenew() override;
  // A failed row update shows "Kan factuur met id %d niet opslaan" and keeps
  // needs-saving.
  void update() override;
  void Assign(const TIDObject* other) override;
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  void LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) override;
  // The stored VAT as the data layer reads it (no needs-saving).
  void LaadBtwBedrag(TMoney amount) { btwBedrag_ = amount; }
  TMoney GetBtwCache() const { return btwBedrag_; }

 protected:
  TProject* GetProjectVanFactuur();
  TMoney bedrag_ = 0;
  TMoney btwBedrag_ = BtwNietBerekend;
  uint8_t soort_ = 0;

 private:
  uint16_t jaar_ = 0;
  std::string prefix_;
  std::string bestandNaam_;
  TDateTime verstuurdDatum_ = EmptyDate;
  TDateTime aanmaakDatum_ = 0;
  int percentage_ = 0;
  int codeInt_ = 0;
  bool betaald_ = false;
  bool verstuurd_ = false;
  int nummerLengte_ = 6;
  mutable std::string code_;
};

// The invoice of the extra work alone: its amount is always the project's
// extra-work amount.
class TmeerWerkFactuur : public TFactuur {
  ZYL_CLASS(TmeerWerkFactuur, TFactuur)
 public:
  TmeerWerkFactuur() : TmeerWerkFactuur(-1, true) {}
  TmeerWerkFactuur(int id, bool visible);

  int ClassID() override { return 4014; }
  std::string GetXMLTag() override { return "mwFct"; }
  bool AcceptChildren(TVisitor& visitor) override;
  TIDObject* GetBrief() override;
  TIDObject* GetBriefNew() override;
  std::string GetSoortTekst() override { return "alleen meerwerk"; }

  // 0 with extra-work mode 1; else the extra-work amount, with VAT for VAT
  // mode 0.
  TMoney GetBedrag(int meerwerkModus, int btwModus) override;
  // The VAT of the extra-work amount; a sent invoice keeps what it had.
  TMoney GetBtwBedrag(int meerwerkModus) override;
  std::string GetPercentageTekst() override { return ""; }
  int GetSoort() override { return 2; }
  void SetSoort(int) override {}
  bool IsGeenRest() override { return false; }
  bool IsEersteVanMeer() override { return false; }
  bool HeeftMeerwerk() override { return true; }
  std::string GetStandaardOmschrijving() override { return "Meerwerk"; }
};

// The invoice of a time-and-material project: the sum of the bookings linked
// to it, kept as its amount once it is sent.
class TRegiewerkFactuur : public TFactuur {
  ZYL_CLASS(TRegiewerkFactuur, TFactuur)
 public:
  TRegiewerkFactuur() : TRegiewerkFactuur(-1, true) {}
  TRegiewerkFactuur(int id, bool visible);
  ~TRegiewerkFactuur() override;

  int ClassID() override { return 4015; }
  // Or while bookings whose link changed wait to be saved.
  bool NeedsSaving() const override;
  TMoney GetBedrag(int meerwerkModus, int btwModus) override;
  TMoney GetBtwBedrag(int meerwerkModus) override;
  bool OntkoppelVerbruik() override;

  // Links (or unlinks) bookings; remembered ones are saved with the invoice.
  void KoppelBoeking(TBaseVerbruik* verbruik, bool remember);
  void KoppelBoekingen(const TBaseVerbruikList& list, bool remember);
  void OntkoppelBoeking(TBaseVerbruik* verbruik, bool remember);
  // Links every booking of the work order not linked to an invoice.
  void KoppelOngefactureerd(bool remember);
  // A new list (not owning) of the work order's bookings linked to this
  // invoice, by date when asked.
  std::unique_ptr<TBaseVerbruikList> GetBoekingen(bool sorted);
  // A booking that goes away is no longer saved with the invoice.
  void VergeetBoeking(TBaseVerbruik* verbruik);
  void VergeetBoekingen();

  void update() override;
  void Assign(const TIDObject* other) override;

 private:
  std::unique_ptr<TBaseVerbruikList> teBewaren_;
};

// ---- Lists ----

class TFactuurList : public TTypedListOf<TFactuur, TPrjCompList> {
  ZYL_CLASS(TFactuurList, TPrjCompList)
 public:
  // By prefix without regard to case, then number.
  void Sorteer();
  // The gaps in the numbering; the caller owns the list.
  std::unique_ptr<TFactuurIntervalListO> GetVrijeNummers() const;
  // Each upper-cased prefix once, in order of appearance, with the number
  // of its invoices.
  std::vector<std::pair<std::string, int>> TelPrefixen() const;
  void GetFacturenMetPrefix(const std::string& prefix, TFactuurList& list) const;
};
ZYL_DECLARE_LISTO(TFactuur)

// A gap in the numbering between two invoices (not owned).
class TFactuurInterval : public TObject {
  ZYL_CLASS(TFactuurInterval, TObject)
 public:
  TFactuurInterval() = default;
  TFactuurInterval(TFactuur* voor, TFactuur* na);
  TFactuur* Voor() const { return voor_; }
  TFactuur* Na() const { return na_; }
  std::string GetTekst() const;

 private:
  TFactuur* voor_ = nullptr;
  TFactuur* na_ = nullptr;
};
ZYL_DECLARE_LISTS(TFactuurInterval)

// The parts of a typed code (prefix upper-cased); false for a text that is
// no invoice code. Sorting by code reads each cell through it.
bool LeesFactuurCode(std::string_view text, std::string& prefix, int& jaar, int& nummer);
// A new invoice of the class from a typed code, or none for a text that is no
// invoice code.
std::unique_ptr<TFactuur> ParseFactuurCode(TClass cls, const std::string& text);
// 0 "Doortellend", 1 "1 jan. opnieuw beginnen", else empty.
std::string FactuurNummeringToStr(int modus);
