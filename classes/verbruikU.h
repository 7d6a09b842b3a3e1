// Consumption bookings of a project's work order and extra work: staff hours,
// articles and general costs, each with a date, a description, a cost per
// unit and a total per price kind (0 purchase, 1 sale), and the invoice that
// bills it; their lists with totals and period questions; the material line
// read through its packaging view. Money is fixed point (TMoney); quantities
// and minutes are doubles. Not thread-safe.
#pragma once

#include <string>
#include <vector>

#include "All/zylDates.h"
#include "All/zylMoney.h"
#include "classes/prjComp.h"
#include "classes/verpakkingU.h"

class TAssocArr;
class TArtikel;
class TBaseVerbruikHandler;
class TFactuur;
class TFactuurList;
class TUnit;
class TYearMonthList;
class TYearWeekList;
class Tpersoneel;

class TBaseVerbruik : public TPrjComp {
  ZYL_CLASS(TBaseVerbruik, TPrjComp)
 public:
  TBaseVerbruik() : TBaseVerbruik(-1, true) {}
  TBaseVerbruik(int id, bool visible);

  // ---- Costs (kind 0 purchase, 1 sale) ----

  // The hourly rate, the article price or the general cost per unit; kept
  // here for the three kinds.
  virtual TMoney GetKostenPerEenheid(int kind) const;
  virtual void SetKostenPerEenheid(int kind, TMoney amount);
  // Not rounded to cents: the totals round each booking when they add it.
  virtual TMoney GetTotaleKosten(int kind) const = 0;
  virtual void SetTotaleKosten(int kind, TMoney amount) = 0;
  virtual std::string GetTotaleKostenTekst(int kind) const;
  // Shows that the total is read-only, unless a class lets it be typed.
  virtual void SetTotaleKostenTekst(int kind, const std::string& text);
  // Owned by the extra work.
  virtual bool IsMeerwerk() const;

  std::string GetKostenPerEenheidTekst(int kind) const;
  // Raises the conversion's message for bad text.
  void SetKostenPerEenheidTekst(int kind, const std::string& text);

  // ---- Fields ----

  TFactuur* GetFactuur() const { return factuur_; }
  void SetFactuur(TFactuur* factuur);
  int GetFactuurId() const;
  bool IsGefactureerd() const { return factuur_ != nullptr; }
  std::string GetFactuurCode() const;
  std::string GetFactuurIdTekst() const { return std::to_string(GetFactuurId()); }
  TDateTime GetDatum() const { return datum_; }
  // Compared by calendar day.
  void SetDatum(TDateTime date);
  std::string GetDatumTekst() const { return DateToDMYText(datum_); }
  const std::string& GetOmschrijving() const { return omschrijving_; }
  void SetOmschrijving(const std::string& text);

  // ---- Periods ----

  // The ISO week of the date and the year that week belongs to; 0 when the
  // date has none.
  int GetWeek() const;
  int GetWeekJaar() const;
  std::string GetWeekTekst() const { return ZeroPad(GetWeek(), 2); }
  // Calendar year and month.
  int GetJaar() const;
  int GetMaand() const;
  // The same ISO week: week number and week-year (so the last days of
  // December that belong to week 1 share it with January, and week 1 of two
  // years never meets).
  bool InZelfdeWeek(const TBaseVerbruik* other) const;
  bool InZelfdeMaand(const TBaseVerbruik* other) const;

  // ---- Place ----

  // 1 work order, 2 extra work: the nearest handler above; none is a
  // programming error.
  int GetHandlerSoort();
  TBaseVerbruikHandler* GetHandler() const;
  TMeerWerk* GetMeerWerk() override;

  // ---- Persistence and copies ----

  // The name, the id-object state and the invoice link.
  void Assign(const TIDObject* other) override;
  // Bookings read from XML need the invoices to link to: use the form with
  // the invoice list.
  void LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) override;
  virtual void LoadFromAssoc(const TAssocArr& arr, TObject* sessionData,
                             const TFactuurList* facturen);
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  // An unstored linked invoice is saved first, so that the row refers to a
  // stored invoice.
  void savenew() override;
  void update() override;
  void RemoveDB() override;
  void Remove() override { RemoveDB(); }

 protected:
  // Saves the linked invoice first when it is not stored yet.
  void SaveLinkedFactuur();
  void KopieerKostenPerEenheid(const TBaseVerbruik& src);

 private:
  TMoney kostenPerEenheid_[2] = {0, 0};
  TFactuur* factuur_ = nullptr;  // not owned
  TDateTime datum_ = 0;
  std::string omschrijving_;
};

// Hours of a staff member: minutes at the member's two hourly rates.
class TVerbruikPersoneel : public TBaseVerbruik {
  ZYL_CLASS(TVerbruikPersoneel, TBaseVerbruik)
 public:
  using TBaseVerbruik::TBaseVerbruik;

  int ClassID() override { return 1105; }
  std::string GetXMLTag() override { return "verbruik_personeel"; }
  std::string GetDescription() const override { return "loon"; }
  bool AcceptChildren(TVisitor& visitor) override;
  // No staff member and no time above 0.
  bool IsEmpty() const override;

  // Rate × minutes / 60 to the money unit.
  TMoney GetTotaleKosten(int kind) const override;
  // A programming error: the total follows from rate and time.
  void SetTotaleKosten(int kind, TMoney amount) override;

  Tpersoneel* GetPersoneel() const { return personeel_; }
  // A different member brings his two hourly rates.
  void SetPersoneel(Tpersoneel* personeel);
  double GetTijd() const { return tijd_; }
  void SetTijd(double minutes);
  double GetUren() const { return tijd_ / 60; }
  // The hours and minutes parts (whole minutes), two digits each; setting one
  // keeps the other.
  std::string GetUrenTekst() const;
  std::string GetMinutenTekst() const;
  void SetUren(int hours);
  // Raise the conversion's message for text that is no whole number; hours
  // below 0 and minutes outside 0..59 are refused without a change.
  void SetUrenTekst(const std::string& text);
  void SetMinutenTekst(const std::string& text);
  std::string GetTijdTekst() const { return MinutesToHMText(tijd_); }

  // Staff member, time, both rates, date and description.
  void Assign(const TIDObject* other) override;
  using TBaseVerbruik::LoadFromAssoc;
  void LoadFromAssoc(const TAssocArr& arr, TObject* sessionData,
                     const TFactuurList* facturen) override;
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;

 private:
  void SetUrenMinuten(int hours, int minutes);

  Tpersoneel* personeel_ = nullptr;  // not owned
  double tijd_ = 0;
};

// An article used: its quantity in the article's unit at the prices taken
// from the article when it was chosen, with a copy of its packaging.
class TVerbruikArtikel : public TBaseVerbruik, public TVerpakkingDrager {
  ZYL_CLASS(TVerbruikArtikel, TBaseVerbruik)
 public:
  TVerbruikArtikel() : TVerbruikArtikel(-1, true) {}
  TVerbruikArtikel(int id, bool visible);

  int ClassID() override { return 1103; }
  std::string GetXMLTag() override { return "verbruik_artikel"; }
  std::string GetDescription() const override { return "materiaal"; }
  bool AcceptChildren(TVisitor& visitor) override;
  // Neither total above 0.
  bool IsEmpty() const override;

  // Price × quantity to the money unit.
  TMoney GetTotaleKosten(int kind) const override;
  // Shows that the total is read-only; nothing changes.
  void SetTotaleKosten(int kind, TMoney amount) override;

  TArtikel* GetArtikel() const { return artikel_; }
  // A different article brings its current prices and a copy of its
  // packaging.
  void SetArtikel(TArtikel* artikel);
  double GetAantal() const { return aantal_; }
  void SetAantal(double quantity);
  std::string GetAantalTekst() const;
  const std::string& GetKleurNr() const { return kleurNr_; }
  void SetKleurNr(const std::string& text);
  // The value in units, to the money unit.
  void SetKostenPerEenheidFloat(int kind, double value);
  // The article's unit; none without article.
  TUnit* GetEenheid() const;

  // The booking's own packaging copy (TVerpakkingDrager): none frees it.
  void SetVerpakkingKopie(const TVerpakking* verpakking) { SetVerpakking(verpakking); }
  void WisVerpakking() { VerwijderVerpakking(); }

  // Prices, colour number, article, quantity, description, date and a copy
  // of the packaging; then needs-saving.
  void Assign(const TIDObject* other) override;
  using TBaseVerbruik::LoadFromAssoc;
  void LoadFromAssoc(const TAssocArr& arr, TObject* sessionData,
                     const TFactuurList* facturen) override;
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;

 private:
  TArtikel* artikel_ = nullptr;  // not owned
  std::string kleurNr_;
  double aantal_ = 0;
};

// A general cost: stored totals that follow quantity × cost per unit when
// either changes, and can be set directly.
class TVerbruikAlgemeen : public TBaseVerbruik {
  ZYL_CLASS(TVerbruikAlgemeen, TBaseVerbruik)
 public:
  TVerbruikAlgemeen() : TVerbruikAlgemeen(-1, true) {}
  TVerbruikAlgemeen(int id, bool visible) : TBaseVerbruik(id, visible) {}

  int ClassID() override { return 1104; }
  std::string GetXMLTag() override { return "verbruik_algemeen"; }
  std::string GetDescription() const override { return "algemeen"; }
  bool AcceptChildren(TVisitor& visitor) override;
  // A blank description and neither total above 0.
  bool IsEmpty() const override;

  // Recomputes both totals.
  void SetKostenPerEenheid(int kind, TMoney amount) override;
  TMoney GetTotaleKosten(int kind) const override;
  // Leaves quantity and cost per unit as they are.
  void SetTotaleKosten(int kind, TMoney amount) override;
  void SetTotaleKostenTekst(int kind, const std::string& text) override;

  double GetAantal() const { return aantal_; }
  // Recomputes both totals.
  void SetAantal(double quantity);
  std::string GetAantalTekst() const;
  // A stored row: the quantity and the two totals; each cost per unit is the
  // total divided by the quantity (four decimals), 0 for quantity 0, and the
  // stored totals stay as they are.
  void LaadOpgeslagen(double quantity, TMoney totaalInkoop, TMoney totaalVerkoop);

  // Description, the two totals (as stored) and date.
  void Assign(const TIDObject* other) override;
  using TBaseVerbruik::LoadFromAssoc;
  void LoadFromAssoc(const TAssocArr& arr, TObject* sessionData,
                     const TFactuurList* facturen) override;
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;

 private:
  void BerekenTotalen();

  TMoney totaleKosten_[2] = {0, 0};
  double aantal_ = 1;
};

// ---- Lists ----

class TBaseVerbruikList : public TTypedListOf<TBaseVerbruik, TPrjCompList> {
  ZYL_CLASS(TBaseVerbruikList, TPrjCompList)
 public:
  // The sum of each booking's total rounded to cents, bookings of the extra
  // work left out with extra-work mode 1; with VAT mode 0 the VAT of the
  // first booking's project is added.
  TMoney GetTotaal(int meerwerkModus, int kind, int btwModus) const;
  bool HeeftOngefactureerd() const;
  // The ISO week and its week-year; the month and its calendar year.
  bool BevatWeek(int week, int jaar) const;
  bool BevatMaand(int maand, int jaar) const;
  void VulJaarWeken(TYearWeekList& list) const;
  void VulJaarMaanden(TYearMonthList& list) const;
  // Earliest first.
  void SorteerOpDatum();
};
ZYL_DECLARE_LISTO(TBaseVerbruik)

class TVerbruikArtikelList : public TTypedListOf<TVerbruikArtikel, TBaseVerbruikList> {
  ZYL_CLASS(TVerbruikArtikelList, TBaseVerbruikList)
 public:
  // By article name without regard to case, then the latest date first.
  void Sorteer();
  // The same article (object), colour number (case-sensitive) and price per
  // unit of the kind; none otherwise.
  TVerbruikArtikel* FindZelfde(const TVerbruikArtikel* verbruik, int kind) const;
  TVerbruikArtikel* FindZelfdeMetOmschrijving(const TVerbruikArtikel* verbruik, int kind,
                                              const std::string& omschrijving) const;
};
ZYL_DECLARE_LISTO(TVerbruikArtikel)

// A material consumption line: an article and a quantity (money form), read
// through its packaging view only.
class TMatVerbruik : public TIDObject {
  ZYL_CLASS(TMatVerbruik, TIDObject)
 public:
  TMatVerbruik() = default;
  TMatVerbruik(TArtikel* artikel, TMoney verbruik) : artikel_(artikel), verbruik_(verbruik) {}
  virtual std::string GetSoortTekst() const { return "materiaal"; }
  TArtikel* GetArtikel() const { return artikel_; }
  TMoney GetVerbruik() const { return verbruik_; }

 private:
  TArtikel* artikel_ = nullptr;  // not owned
  TMoney verbruik_ = 0;
};

// The display quantity of an article booking as typed: the number check's
// message, or "Verbruik mag niet negatief zijn", is raised.
void SetVerbruikTekst(TVerbruikArtikel& verbruik, const std::string& text);
