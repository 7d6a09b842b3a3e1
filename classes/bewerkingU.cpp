// Operations: names of catalogue operations, system members, and the
// concrete operation's article, norm, dimension total, minutes and costs, XML
// and persistence.
#include "classes/bewerkingU.h"

#include <cmath>

#include "All/assocArrayU.h"
#include "All/xmlU.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/artikelU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcAfmetingenU.h"
#include "classes/calcBewOpBouwdeel.h"
#include "classes/catalogusSoortenU.h"
#include "classes/copyDataU.h"
#include "classes/formuleU.h"
#include "classes/normBoekU.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/ports/catalogueStore.h"
#include "classes/ports/projectStore.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/systeemU.h"
#include "classes/visitorU.h"

namespace {

// Rounds to the nearest unit, halves away from zero. Truncating would lose the last decimal of a
// value that a double holds just below its decimal form, such as 1.7513.
TMoney AsMoney(double value) {
  return static_cast<TMoney>(std::llround(value * MoneyScale));
}

}  // namespace

// ---- TBewerking ----

const std::string& TBewerking::GetName() const {
  // With a kind the name is put together again at each call and kept in naam_, so a returned
  // reference shows the new text after a later call. The stored name counts just for an operation
  // without a kind.
  if (soort_ == nullptr) return TNamedIdObject::GetName();
  naam_ = subtype_ ? ConcatWithSpace(soort_->GetName(), subtype_->GetName()) : soort_->GetName();
  return naam_;
}

// The kind goes first: the setters of the substrate and the subtype assert that it is there.
void TBewerking::Init(TBewerkingSoort* soort, Tondergrond* ondergrond, TBewerkingSubtype* subtype) {
  SetBewerkingSoort(soort);
  SetOndergrond(ondergrond);
  SetBewerkingSubtype(subtype);
}

void TBewerking::SetBewerkingSoort(TBewerkingSoort* soort) {
  if (soort == soort_) return;
  soort_ = soort;
  SetNeedsSaving(true);
}

void TBewerking::SetBewerkingSubtype(TBewerkingSubtype* subtype) {
  ZYL_ASSERT(soort_ != nullptr, "de soort van een bewerking moet eerst gezet worden");
  if (subtype == subtype_) return;
  subtype_ = subtype;
  SetNeedsSaving(true);
}

void TBewerking::SetOndergrond(Tondergrond* ondergrond) {
  ZYL_ASSERT(soort_ != nullptr, "de soort van een bewerking moet eerst gezet worden");
  if (ondergrond == ondergrond_) return;
  ondergrond_ = ondergrond;
  SetNeedsSaving(true);
}

// The fields are copied directly and not through the setters, so a source without a kind can be
// copied without meeting their asserts. An object of another class gets no further than the base
// copy at the end.
void TBewerking::Assign(const TIDObject* other) {
  if (const auto* bewerking = dynamic_cast<const TBewerking*>(other)) {
    subtype_ = bewerking->subtype_;
    soort_ = bewerking->soort_;
    // A copy without its substrate would find no norm.
    ondergrond_ = bewerking->ondergrond_;
    SetOrder(bewerking->GetOrderNr());
  }
  TNamedIdObject::Assign(other);
}

// ---- TSysteemBewerking ----

void TSysteemBewerking::SetBewerking(TBewerking* bewerking) {
  if (bewerking == bewerking_) return;
  bewerking_ = bewerking;
  SetNeedsSaving(true);
}

// A member follows the origin of the system that owns it; its own origin counts just when the
// owner is no id object.
uint8_t TSysteemBewerking::GetOrigin() const {
  if (const auto* systeem = dynamic_cast<const TIDObject*>(GetOwner())) return systeem->GetOrigin();
  return TPrjComp::GetOrigin();
}

// Takes over the operation and the owner of the source and does not call the base Assign, so
// nothing else is copied here.
void TSysteemBewerking::Assign(const TIDObject* other) {
  const auto* bewerking = dynamic_cast<const TSysteemBewerking*>(other);
  ZYL_ASSERT(bewerking != nullptr, "TSysteemBewerking.Assign van een " + other->ClassName());
  bewerking_ = bewerking->bewerking_;
  SetOwnerUnchecked(bewerking->GetOwner());
}

void TSysteemBewerking::GetXMLFields(std::vector<std::string>& names) {
  names = {"id", "naam", "bewerking_soort_id"};
}

void TSysteemBewerking::GetXMLValues(std::vector<std::string>& values) {
  values = {IdAsString(), GetName(), std::to_string(IdOf(bewerking_))};
}

// Despite its name, the field bewerking_soort_id holds the id of the operation itself, as
// GetXMLValues writes it, and so it is looked up among the operations and not among the kinds.
void TSysteemBewerking::LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) {
  TPrjComp::LoadFromAssoc(arr, sessionData);
  SetBewerking(SessionCatalogue().GetBewerkingById(arr.GetInt("bewerking_soort_id")));
}

void TSysteemBewerking::savenew() {
  CatalogueStore().SaveNewSysteemBewerking(*this);
  TPrjComp::savenew();
}

// An id of -1 marks a member that has no row yet, which is inserted. A stored member without
// changes writes nothing.
void TSysteemBewerking::update() {
  if (GetID() == -1) {
    savenew();
    return;
  }
  if (NeedsSaving()) {
    CatalogueStore().UpdateSysteemBewerking(*this);
    TPrjComp::update();
  }
}

void TSysteemBewerking::RemoveDB() {
  CatalogueStore().DeleteSysteemBewerking(*this);
}

// Deletes the first member with this operation and stops, so the shifted indexes after Delete do
// no harm. False means that no member had it.
bool TSysteemBewerkingList::RemoveBewerking(const TBewerking* bewerking) {
  for (int i = 0; i < Count(); ++i)
    if (Get(i)->GetBewerking() == bewerking) {
      Delete(i);
      return true;
    }
  return false;
}

// ---- TconcrBewerking ----

TconcrBewerking::TconcrBewerking() : TconcrBewerking(-1, true) {}

// The other two constructors shown here delegate to this one, so norm_ exists from the start and
// the methods below can use it without a check.
TconcrBewerking::TconcrBewerking(int id, bool visible)
    : TCalcElt(id, visible), norm_(std::make_unique<TConcrNorm>()) {}

TconcrBewerking::TconcrBewerking(TPrjComp* regel, TBewerking* bewerking) : TconcrBewerking() {
  SetAantal(1);
  SetOwner(regel);
  bewerking_ = bewerking;
  if (bewerking != nullptr) SetName(bewerking->GetName());
}

TconcrBewerking::~TconcrBewerking() = default;

// Group 0, the article, is the one child group of an operation; another group number answers
// nullptr.
TClass TconcrBewerking::ChildListClass(int group, bool owning) const {
  if (group != 0) return nullptr;
  return owning ? TConcrArtikelListO::StaticClass() : TConcrArtikelList::StaticClass();
}

namespace {

// Answers nullptr when there is no owner or when the owner is no building part line, so callers
// must allow for an operation outside a line.
TBouwdeelRegel* RegelVan(const TPrjComp& comp) {
  return dynamic_cast<TBouwdeelRegel*>(comp.GetOwner());
}

}  // namespace

// Reads the article of a stored operation on first use. The flag is set before the read, so a call
// made during the read does not start a second one, and an operation without an article is not
// read again each time.
TConcrArtikel* TconcrBewerking::GetConcrArtikel() {
  if (GetID() != -1 && !artikelGeladen_) {
    artikelGeladen_ = true;
    const bool needsSaving = TCalcElt::NeedsSaving();
    ProjectStore().LoadConcrArtikelen(*this);
    // Reading is no change: the mark from before the read is put back and the article is unmarked.
    // The mark is taken from TCalcElt, so that a changed article is not recorded as a change of
    // the operation's own fields.
    SetNeedsSaving(needsSaving);
    for (int i = 0; i < ChildCount(0); ++i)
      GetChild(0, i)->SetNeedsSaving(false);
    // An operation without material has no article row.
    ZYL_ASSERT(ChildCount(0) <= 1, "bewerking met meer dan één artikel");
  }
  return ChildCount(0) > 0 ? static_cast<TConcrArtikel*>(GetChild(0, 0)) : nullptr;
}

void TconcrBewerking::SetConcrArtikel(TConcrArtikel* artikel) {
  ZYL_ASSERT(artikel != nullptr, "SetConcrArtikel zonder artikel");
  if (GetID() == -1 && artikel->GetID() != -1) ShowMessageBeep("fout met artikel");
  // Asking through GetConcrArtikel reads a stored article first. Without that the loop below would
  // not find it, and its row would stay beside the new one.
  if (GetConcrArtikel() == artikel) return;
  // A stored article that is replaced loses its row at the next save; a
  // second row would give the operation two articles when it is read again.
  for (int i = ChildCount(0) - 1; i >= 0; --i)
    RemoveChild(0, GetChild(0, i), true);
  // The article is released from a former owner before this operation takes it as its child.
  artikel->ClearOwner();
  AddChild(0, artikel, true);
  artikel->SetBewerking(this);
  ZYL_ASSERT(GetConcrArtikel() == artikel && artikel->GetConcrBewerking() == this,
             "het artikel is niet aan de bewerking gekoppeld");
  // An article without consumption takes the norm's.
  if (artikel->GetNormVerbruik() < 0)
    artikel->SetNormVerbruik(static_cast<double>(norm_->GetVerbruik()) / 10000);
  SetNeedsSaving(true);
}

// Reads the article first if need be, so that a stored one can be removed too. Without an article
// nothing changes and no mark is set.
void TconcrBewerking::RemoveConcrArtikel(bool queueDelete) {
  TConcrArtikel* artikel = GetConcrArtikel();
  if (artikel == nullptr) return;
  RemoveChild(0, artikel, queueDelete);
  SetNeedsSaving(true);
}

// Consumption lives in one of two places: with the article when there is one, otherwise in the
// norm. The norm counts in ten-thousandths and the article holds a plain number, so 12500 becomes
// 1.25. GetVerbruik chooses the same place.
void TconcrBewerking::SetVerbruik(int64_t verbruik) {
  if (TConcrArtikel* artikel = GetConcrArtikel())
    artikel->SetNormVerbruik(static_cast<double>(verbruik) / 10000);
  else
    norm_->SetVerbruik(verbruik);
}

int64_t TconcrBewerking::GetVerbruik() {
  if (TConcrArtikel* artikel = GetConcrArtikel()) return AsMoney(artikel->GetNormVerbruik());
  return norm_->GetVerbruik();
}

// A negative time reads as 0 here, while norm_ keeps the raw value. SetNormTijd compares with that
// raw value, so setting 0 over a negative time still counts as a change.
int64_t TconcrBewerking::GetNormTijd() const {
  return std::max<int64_t>(0, norm_->GetTijd());
}

void TconcrBewerking::SetNormTijd(int64_t tijd) {
  if (norm_->GetTijd() == tijd) return;
  norm_->SetTijd(tijd);
  SetNeedsSaving(true);
}

void TconcrBewerking::SetNormTijdBron(uint8_t bron) {
  if (norm_->GetTijdBron() == bron) return;
  norm_->SetTijdBron(bron);
  SetNeedsSaving(true);
}

void TconcrBewerking::SetNormSoort(TClass soort) {
  if (norm_->GetNormSoort() == soort) return;
  norm_->SetNormSoort(soort);
  SetNeedsSaving(true);
}

// The formula counts as set even when it is the same one. The caches are dropped just for a real
// change, and no needs-saving mark is given here, so a caller that wants the change stored must
// see to that.
void TconcrBewerking::SetFormule(TFormule* formule) {
  ZYL_ASSERT(formule != nullptr, "SetFormule zonder formule");
  formuleGezet_ = true;
  const bool changed = formule != norm_->GetFormule();
  norm_->SetFormule(formule);
  if (!changed) return;
  // Another formula measures the building parts differently.
  ResetAfmetingCache();
  // The line keeps totals of its own, which depend on the formulas of its operations, so they must
  // go as well.
  if (TBouwdeelRegel* regel = RegelVan(*this)) regel->ResetAfmetingen();
}

// Requires a formula; IndexInParent, by contrast, copes with an operation that has none.
bool TconcrBewerking::HasEigenAfmeting() const {
  TFormule* formule = GetFormule();
  ZYL_ASSERT(formule != nullptr, "bewerking " + GetName() + " zonder formule");
  return formule->HasEigenAfmeting();
}

// The building part comes from the line, so an operation outside a line finds no norm. The same
// goes for one without a catalogue operation. The article is passed along when there is one, and
// finding it may cause a read.
TNorm* TconcrBewerking::NormUitNormBoek() {
  TBouwdeel* bouwdeel = GetBouwdeel();
  if (bewerking_ == nullptr || bouwdeel == nullptr) return nullptr;
  TConcrArtikel* artikel = GetConcrArtikel();
  return dynamic_cast<TNorm*>(
      NormBoek().FindNorm(bouwdeel, bewerking_, artikel ? artikel->GetArtikel() : nullptr));
}

// Refreshes the consumption unit, the formula and the kind from the norm book; time and
// consumption stay as they are. When no norm is found the stored data remains untouched.
void TconcrBewerking::HaalNormGegevens() {
  TNorm* norm = NormUitNormBoek();
  if (norm == nullptr) return;
  norm_->SetVerbruikEenheid(norm->GetVerbruikEenheid());
  // Stored with the operation (a loose one stores no kind, and keeps its
  // formula of an own dimension): a kind or formula that differs from the
  // stored one is a change the next save writes. A norm without formula
  // leaves the stored formula alone.
  TFormule* formule = norm->GetFormule();
  // The comparison must come before the formula is replaced, because afterwards the difference can
  // no longer be seen.
  if (BewaartNormSoort() && formule != nullptr && formule != norm_->GetFormule())
    SetNeedsSaving(true);
  norm_->SetFormule(formule);
  // SetNormSoort marks a change for saving. A loose operation gets its kind directly in norm_, so
  // that a value it does not store causes no save.
  if (BewaartNormSoort())
    SetNormSoort(norm->ClassType());
  else
    norm_->SetNormSoort(norm->ClassType());
}

// Consults the norm book at each call, so this getter can change the formula and the kind and can
// mark the operation for saving.
TUnit* TconcrBewerking::GetVerbruikEenheid() {
  HaalNormGegevens();
  return norm_->GetVerbruikEenheid();
}

// Consults the norm book just when no formula is known yet. The unit follows from the dimension
// that the formula yields; nullptr means that there is still no formula.
TUnit* TconcrBewerking::GetDefaultEenheid() {
  if (norm_->GetFormule() == nullptr) HaalNormGegevens();
  TFormule* formule = norm_->GetFormule();
  if (formule == nullptr) return nullptr;
  TUnit* unit = afmetingToUnit(formule->GetResultClass());
  ZYL_ASSERT(unit != nullptr, "geen eenheid voor de formule van " + GetName());
  return unit;
}

// A nullptr is allowed and takes the operation out of its system.
void TconcrBewerking::SetSysteem(TObject* systeem) {
  ZYL_ASSERT(systeem == nullptr || Is<TSysteem>(systeem), "SetSysteem zonder systeem");
  auto* sys = static_cast<TSysteem*>(systeem);
  if (sys == systeem_) return;
  systeem_ = sys;
  SetNeedsSaving(true);
}

TBouwdeel* TconcrBewerking::GetBouwdeel() const {
  TBouwdeelRegel* regel = RegelVan(*this);
  return regel ? regel->GetBouwdeel() : nullptr;
}

// Answers the cached total when there is one. An operation with its own dimension has its total
// set by SetFormule and therefore gets by without a line. Without totals the answer is nullptr and
// no total is stored, so a later call tries again.
TTotAfmeting* TconcrBewerking::GetTotAfmeting() {
  if (afmetingTotaal_) return afmetingTotaal_.get();
  ZYL_ASSERT(RegelVan(*this) != nullptr, "bewerking " + GetName() + " zonder regel");
  std::unique_ptr<TTotAfmetinglistO> totalen = BerekenTotAfmetingen();
  if (totalen->IsEmpty()) return nullptr;
  // The sum takes a single class, so totals of another class would be left out of it unnoticed.
  ZYL_ASSERT(totalen->AllSameClass(), "de afmetingen van een bewerking verschillen van soort");
  TClass cls = totalen->Get(0)->GetResultClass();
  afmetingTotaal_ = std::make_unique<TTotAfmeting>(cls, totalen->SumOfClass(cls));
  return afmetingTotaal_.get();
}

// Answers a copy, so a caller can change or drop the result without touching the cache in
// totAfmetingen_.
std::unique_ptr<TTotAfmetinglistO> TconcrBewerking::BerekenTotAfmetingen() {
  auto result = std::make_unique<TTotAfmetinglistO>();
  if (totAfmetingen_) {
    result->AssignFrom(*totAfmetingen_);
    return result;
  }
  TBouwdeelRegel* regel = RegelVan(*this);
  // This empty result is not cached, so building parts added to the line later are counted without
  // a reset.
  if (regel == nullptr || regel->ConcrBouwdeelCount() == 0) return result;
  TUnit* unit = GetDefaultEenheid();
  ZYL_ASSERT(unit != nullptr, "bewerking " + GetName() + " zonder standaardeenheid");
  auto cache = std::make_unique<TTotAfmetinglistO>();
  for (int i = 0; i < regel->ConcrBouwdeelCount(); ++i) {
    TconcrBouwdeel* bouwdeel = regel->GetConcrBouwdeel(i);
    // Each building part has its own formula for the unit, so the same operation can be measured
    // differently on parts of different shapes.
    TFormule* formule = bouwdeel->GetBouwdeel()->FindFormule(unit->ClassType(), false);
    ZYL_ASSERT(formule != nullptr,
               "bouwdeel " + bouwdeel->GetName() + " zonder formule voor " + unit->GetName());
    TCalcAfmetingByFormule calc(bouwdeel, formule);
    std::string fout;
    // A part that cannot be calculated is reported and left out; the total then covers the
    // remaining parts.
    if (!calc.Bereken(fout)) {
      ShowMessageFmtBeep("Fout bij het uitrekenen van afmeting van %s. Foutmelding: %s",
                         bouwdeel->GetName(), fout);
      continue;
    }
    // One total is kept per result class and the parts are added to it: 17513 and 20000 give
    // 37513, which is 3.7513 units.
    TTotAfmeting* totaal = cache->FindByClass(formule->GetResultClass());
    if (totaal == nullptr) totaal = cache->Add(new TTotAfmeting(formule->GetResultClass(), 0));
    totaal->SetWaarde(totaal->GetWaarde() + calc.GetWaarde());
  }
  // Stored after the loop has finished, so an exception halfway leaves no partial total in the
  // cache.
  totAfmetingen_ = std::move(cache);
  result->AssignFrom(*totAfmetingen_);
  return result;
}

// The two go together: afmetingTotaal_ is derived from the list, and if it stayed behind
// GetTotAfmeting would go on answering the old sum.
void TconcrBewerking::ResetAfmetingCache() {
  totAfmetingen_.reset();
  afmetingTotaal_.reset();
}

// Uses the last total of the line and turns ten-thousandths into a plain number, so 17513 becomes
// 1.7513. Without a line or totals the results are 0 and nullptr, which callers use to recognise a
// missing dimension.
void TconcrBewerking::GetAfmetingInfo(double& waarde, TClass& resultClass) {
  waarde = 0;
  resultClass = nullptr;
  TBouwdeelRegel* regel = RegelVan(*this);
  if (regel == nullptr || regel->TotAfmetingCount() == 0) return;
  TTotAfmeting* totaal = regel->GetTotAfmeting(regel->TotAfmetingCount() - 1);
  waarde = static_cast<double>(totaal->GetWaarde()) / 10000;
  resultClass = totaal->GetResultClass();
}

float TconcrBewerking::BerekenTijd() {
  if (!norm_) return 0;
  TTotAfmeting* totaal = GetTotAfmeting();
  if (totaal == nullptr) return 0;
  // Whole minutes at once, as the operations window tells the painter: the
  // time a quote prints (h:mm) is the time its labour is priced at.
  const __int128 product = __int128{std::max<int64_t>(0, norm_->GetTijd())} * totaal->GetWaarde();
  constexpr __int128 perMinuut = __int128{MoneyScale} * MoneyScale;
  // Integer division cuts off towards zero, so a negative product is rounded through its positive
  // counterpart: -7.5 becomes -8.
  const __int128 minuten = product >= 0 ? (product + perMinuut / 2) / perMinuut
                                        : -((-product + perMinuut / 2) / perMinuut);
  return static_cast<float>(minuten);
}

// The surcharge filter has no influence on the time.
float TconcrBewerking::GetTijd(TToeslagFilter) {
  return BerekenTijd();
}

// Minutes times the hourly wage divided by 60: 8 minutes at 45.00 an hour cost 6.00. The wage
// comes from the project, or from the session's settings for an operation without a project.
// BerekenTijd answers whole minutes, so the cast drops nothing.
TMoney TconcrBewerking::GetArbeidsKosten(int kind, TToeslagFilter filter) {
  ZYL_ASSERT(filter == GeenToeslagen, "de arbeidskosten van een bewerking zijn zonder toeslagen");
  TProject* project = GetProject();
  const TMoney uurloon =
      project ? project->GetUurloon(kind) : SessionSettings().GetStandaardUurloon(kind);
  return MulDivToCents(uurloon, static_cast<int64_t>(BerekenTijd()), 60);
}

TMoney TconcrBewerking::GetMatKosten(int kind) {
  TConcrArtikel* artikel = GetConcrArtikel();
  return artikel ? artikel->GetMatKosten(kind) : 0;
}

// The count belongs to the owner; without an owner that is a calculation element it is 0.
int TconcrBewerking::GetTotaalAantal() const {
  const auto* regel = dynamic_cast<const TCalcElt*>(GetOwner());
  return regel ? regel->GetTotaalAantal() : 0;
}

void TconcrBewerking::AfmetingAsText(std::string& waarde, bool decimaal, std::string& eenheid) {
  double value = 0;
  TClass resultClass = nullptr;
  GetAfmetingInfo(value, resultClass);
  // With every decimal the dimension has (the area of 2,11 x 0,83 is
  // 1,7513): a price per unit is worked out with it.
  waarde = NumberText(AsMoney(value), decimaal ? 1 : 0, 4);
  eenheid = HeeftResultAfmetingEenheidTekst(resultClass)
                ? GetResultAfmetingEenheidTekst(resultClass)
                : "";
}

// Labour and material together, divided by the dimension: 60.00 over 1.5 units is 40.00 per unit.
// The costs are scaled and the dimension is not, so the quotient keeps the money scale. A missing
// or zero dimension gives 0 instead of a division by zero.
TMoney TconcrBewerking::PrijsPerEenheid(int kind) {
  double value = 0;
  TClass resultClass = nullptr;
  GetAfmetingInfo(value, resultClass);
  if (resultClass == nullptr || value == 0) return 0;
  const TMoney totaal = GetArbeidsKosten(kind, GeenToeslagen) + GetMatKosten(kind);
  return static_cast<TMoney>(std::nearbyintl(static_cast<long double>(totaal) / value));
}

// The name of a packaging goes before the unit. The unit is read from norm_ as it stands, without
// the refresh that GetVerbruikEenheid does.
std::string TconcrBewerking::VerpakkingOfEenheidTekst(bool volledig) {
  TConcrArtikel* artikel = GetConcrArtikel();
  if (artikel != nullptr && artikel->HeeftVerpakking()) return artikel->GetVerpakking()->GetName();
  TUnit* unit = norm_->GetVerbruikEenheid();
  return unit ? unit->GetWeergaveNaam(volledig) : "";
}

// ---- Norm calculator ----

TNormCalculator* TconcrBewerking::GetCalculator() {
  // Made on first use. The callback is how a result comes back: it overwrites norm_ with the
  // calculator's norm and marks the operation for saving.
  if (!calculator_)
    calculator_ = std::make_unique<TNormCalculator>(this, [this](TNormCalculator& calculator) {
      norm_->Assign(calculator.GetConcrNorm());
      SetNeedsSaving(true);
    });
  return calculator_.get();
}

// What the old calculator held and had not yet applied is lost, and pointers to it are no longer
// valid.
void TconcrBewerking::RecreateCalculator() {
  calculator_.reset();
  GetCalculator();
}

// Needs a calculator made earlier by GetCalculator, whereas ApplyNorm quietly does nothing without
// one.
void TconcrBewerking::Bereken() {
  ZYL_ASSERT(calculator_ != nullptr, "Bereken zonder normcalculator");
  calculator_->Bereken();
}

void TconcrBewerking::ApplyNorm() {
  if (calculator_) calculator_->ApplyToBewerking();
}

// ---- Element protocol ----

bool TconcrBewerking::AcceptChildren(TVisitor& visitor) {
  visitor.VisitConcrBewerking(this);
  return true;
}

// The article is read first, because a visitor that goes through the children would otherwise miss
// one that is still unread.
void TconcrBewerking::Accept(TVisitor& visitor) {
  GetConcrArtikel();
  TCalcElt::Accept(visitor);
}

// Operations with their own dimension sit in child group 2 of the line and the others in group 1,
// so the formula decides where to search. The answer is -1 when the owner has fewer than three
// groups.
int TconcrBewerking::IndexInParent() const {
  auto* regel = dynamic_cast<TPrjComp*>(GetOwner());
  if (regel == nullptr || regel->ChildGroupCount() < 3) return -1;
  const bool eigen = GetFormule() != nullptr && GetFormule()->HasEigenAfmeting();
  return regel->IndexOfChild(eigen ? 2 : 1, this);
}

bool TconcrBewerking::NeedsSaving() const {
  if (TCalcElt::NeedsSaving()) return true;
  // Only an article that is loaded can have changed.
  return ChildCount(0) > 0 && GetChild(0, 0)->NeedsSaving();
}

// While a copy action is under way the original and its clone are registered as a pair. The cast
// is needed because the registration takes a non-const original.
std::unique_ptr<TIDObject> TconcrBewerking::Clone() const {
  std::unique_ptr<TIDObject> clone = TCalcElt::Clone();
  if (TCopyData* copyData = SessionCatalogue().GetCopyData())
    copyData->AddKopie(const_cast<TconcrBewerking*>(this), clone.get());
  return clone;
}

void TconcrBewerking::AssignDynamic(const TIDObject* other) {
  const auto* bewerking = dynamic_cast<const TconcrBewerking*>(other);
  ZYL_ASSERT(bewerking != nullptr, "TconcrBewerking.AssignDynamic van een " + other->ClassName());
  Assign(other);
  // Reading an article on first use changes the source, hence the cast.
  auto* bron = const_cast<TconcrBewerking*>(bewerking);
  if (TConcrArtikel* artikel = bron->GetConcrArtikel()) {
    ZYL_ASSERT(ChildCount(0) == 0, "de kopie van een bewerking heeft al een artikel");
    std::unique_ptr<TIDObject> clone = artikel->Clone();
    auto* kopie = static_cast<TConcrArtikel*>(clone.release());
    AddChild(0, kopie, true);
    // Points the cloned article to this operation, so that it does not refer to the source.
    kopie->SetBewerking(this);
  }
  norm_->Assign(bewerking->norm_.get());
}

// Copies the fields but not the article, although the flag that says it was read is taken over;
// AssignDynamic adds a clone of the article.
void TconcrBewerking::Assign(const TIDObject* other) {
  const auto* bewerking = dynamic_cast<const TconcrBewerking*>(other);
  ZYL_ASSERT(bewerking != nullptr, "TconcrBewerking.Assign van een " + other->ClassName());
  TCalcElt::Assign(other);
  artikelGeladen_ = bewerking->artikelGeladen_;
  // Runs before norm_ is overwritten, because SetFormule compares with the formula held there to
  // decide whether the caches must go. The call is virtual, so an operation with its own dimension
  // also makes that dimension here.
  if (bewerking->GetFormule() != nullptr) SetFormule(bewerking->GetFormule());
  systeem_ = bewerking->systeem_;
  bewerking_ = bewerking->bewerking_;
  norm_->Assign(bewerking->norm_.get());
}

void TconcrBewerking::GetXMLFields(std::vector<std::string>& names) {
  names = {"id",           "naam",         "sys_id",     "sys_code",
           "normtijd",     "normtijdbron", "normsoort",  "normverbruikeenheid",
           "normverbruik", "bewsoortid",   "formule_id", "tot_afm"};
}

// The order must match the names in GetXMLFields one for one. The kind written is that of the
// first norm in the norm book for this pair, not the one kept in norm_, and it stays -1 when that
// norm is no TProgNorm.
void TconcrBewerking::GetXMLValues(std::vector<std::string>& values) {
  int normSoort = -1;
  TBouwdeel* bouwdeel = GetBouwdeel();
  if (bouwdeel != nullptr && bewerking_ != nullptr) {
    TBaseNormList normen;
    NormBoek().GetNormen(bouwdeel, bewerking_, normen);
    if (normen.NotEmpty())
      if (auto* prog = dynamic_cast<TProgNorm*>(normen.Get(0))) normSoort = prog->NormSoort();
  }
  TTotAfmeting* totaal = GetTotAfmeting();
  values = {IdAsString(),
            GetName(),
            std::to_string(systeem_ ? systeem_->GetID() : -1),
            systeem_ ? systeem_->GetCode() : "",
            MoneyToStr2(GetNormTijd()),
            NormTijdBronCodeAsString(norm_->GetTijdBron()),
            std::to_string(normSoort),
            std::to_string(IdOf(norm_->GetVerbruikEenheid())),
            MoneyToStrDec(true, 4, GetVerbruik()),
            std::to_string(IdOf(bewerking_)),
            std::to_string(IdOf(GetFormule())),
            totaal ? MoneyToStr2(totaal->GetWaarde()) : "0"};
}

void TconcrBewerking::LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) {
  TCalcElt::LoadFromAssoc(arr, sessionData);
  // Set before anything can ask for the article, so that an operation built from a file does not
  // go to the project store for one.
  artikelGeladen_ = true;
  TSessionCatalogue& session = SessionCatalogue();
  const int sysId = arr.GetInt("sys_id");
  TSysteem* systeem = session.GetSysteemById(sysId);
  // A negative id means that the operation belongs to no system; another id must be known in the
  // catalogue.
  ZYL_ASSERT(sysId < 0 || systeem != nullptr, Format("onbekend systeem %d", sysId));
  SetSysteem(systeem);
  SetNormTijd(StrToMoney(arr.GetValue("normtijd")));
  SetNormTijdBron(NormTijdBronFromCode(arr.GetInt("normtijdbron")));
  SetNormSoort(NormClassVanCode(arr.GetInt("normsoort")));
  norm_->SetVerbruikEenheid(session.GetEenheidById(arr.GetInt("normverbruikeenheid")));
  norm_->SetVerbruik(StrToMoney(arr.GetValue("normverbruik")));
  const int bewId = arr.GetInt("bewsoortid");
  bewerking_ = session.GetBewerkingById(bewId);
  if (bewerking_ == nullptr)
    throw XMLException(Format("Kan bewerkingsoort met id=%d niet vinden voor bewerking (id=%d) %s",
                              bewId, GetID(), GetName()));
  const int formuleId = arr.GetInt("formule_id");
  TFormule* formule = session.GetFormuleById(formuleId);
  if (formule == nullptr)
    throw XMLException(Format("Kan formule met id=%d niet vinden voor bewerking(id=%d) %s",
                              formuleId, GetID(), GetName()));
  // The call is virtual: for an operation with its own dimension it creates the dimension that
  // LoadFromAssoc of that class fills straight afterwards.
  SetFormule(formule);
}

void TconcrBewerking::savenew() {
  // Stored with the kind its first calculation gives it, so that the
  // calculation after the save finds nothing changed.
  if (TNorm* norm = NormUitNormBoek()) norm_->SetNormSoort(norm->ClassType());
  ProjectStore().SaveNewConcrBewerking(*this);
  ZYL_ASSERT(GetID() != -1, "de bewerking heeft geen id gekregen");
  // Its article is the one it holds: there is nothing to read later.
  artikelGeladen_ = true;
  // The article follows once the operation has its id.
  if (ChildCount(0) > 0) GetChild(0, 0)->update();
  TCalcElt::savenew();
}

// NeedsSaving also looks at a loaded article, so a changed article has the operation's row written
// again too. The child group is saved even when the operation itself is unchanged, so that queued
// deletions are carried out.
void TconcrBewerking::update() {
  if (GetID() == -1) {
    savenew();
    return;
  }
  if (NeedsSaving()) ProjectStore().UpdateConcrBewerking(*this);
  SaveChildGroup(0);
  TCalcElt::update();
}

void TconcrBewerking::Remove() {
  auto* regel = dynamic_cast<TPrjComp*>(GetOwner());
  ZYL_ASSERT(regel != nullptr, "bewerking " + GetName() + " zonder regel");
  // All groups are searched instead of the one that the formula points to, so the operation is
  // found even if its formula no longer fits the group it is in. The method returns right after
  // the removal and does not touch this object again.
  for (int group = 0; group < regel->ChildGroupCount(); ++group)
    if (regel->IndexOfChild(group, this) >= 0) {
      regel->RemoveChild(group, this, true);
      return;
    }
}

void TconcrBewerking::RemoveDB() {
  // The article goes before the operation, while it can still be found through the operation.
  WisOngelezenArtikel();
  ProjectStore().DeleteConcrBewerking(*this);
}

// Concerns a stored operation whose article was not read yet. The article is read after all,
// queued for deletion, and the queue is carried out at once.
void TconcrBewerking::WisOngelezenArtikel() {
  if (artikelGeladen_ || GetID() == -1) return;
  if (TConcrArtikel* artikel = GetConcrArtikel()) {
    RemoveChild(0, artikel, true);
    SaveChildGroup(0);
  }
}

// ---- TConcrBewEigenAfmeting ----

TConcrBewEigenAfmeting::~TConcrBewEigenAfmeting() = default;

void TConcrBewEigenAfmeting::SetFormule(TFormule* formule) {
  ZYL_ASSERT(formule != nullptr, "SetFormule zonder formule");
  // The same formula is not enough to stop: norm_ can have received it from the norm book while no
  // dimension has been made yet.
  if (formule == GetFormule() && eigenAfmeting_) return;
  TconcrBewerking::SetFormule(formule);
  TObject* made = formule->GetResultClass()->CreateInstance();
  ZYL_ASSERT(made != nullptr, "formule zonder resultaatafmeting");
  // A new formula brings a new dimension with its start value, and the total is set to the same
  // value. What was entered under the former formula is gone.
  eigenAfmeting_.reset(static_cast<TAfmeting*>(made));
  const int64_t waarde = std::llround(eigenAfmeting_->GetWaarde());
  afmetingTotaal_ = std::make_unique<TTotAfmeting>(formule->GetResultClass(), waarde);
}

// The total of this class is entered and not calculated from building parts, so it could not be
// worked out again. It is set aside while the base clears its caches and then put back.
void TConcrBewEigenAfmeting::ResetAfmetingCache() {
  std::unique_ptr<TTotAfmeting> eigen = std::move(afmetingTotaal_);
  TconcrBewerking::ResetAfmetingCache();
  afmetingTotaal_ = std::move(eigen);
}

// Reads the operation's own dimension instead of the totals of the line.
void TConcrBewEigenAfmeting::GetAfmetingInfo(double& waarde, TClass& resultClass) {
  TAfmeting* eigen = GetEigenAfmeting();
  waarde = eigen ? eigen->GetWaarde() / 10000 : 0;
  resultClass = GetFormule() ? GetFormule()->GetResultClass() : nullptr;
}

// The total is leading: its value is copied into the dimension at each call. Without a total the
// dimension is answered as it is, which can be nullptr.
TAfmeting* TConcrBewEigenAfmeting::GetEigenAfmeting() {
  if (!afmetingTotaal_) return eigenAfmeting_.get();
  const bool teBewaren = eigenAfmeting_ && eigenAfmeting_->NeedsSaving();
  // Made again only when the result class changed, so that what a caller
  // holds (an error, the operations window's start dimension) stays valid.
  TClass cls = afmetingTotaal_->GetResultClass();
  if (!eigenAfmeting_ || eigenAfmeting_->ClassType() != cls) {
    TObject* made = cls->CreateInstance();
    ZYL_ASSERT(made != nullptr, "geen afmeting voor het totaal");
    eigenAfmeting_.reset(static_cast<TAfmeting*>(made));
  }
  eigenAfmeting_->SetWaarde(afmetingTotaal_->GetWaarde());
  // Copying the value is no change by the user, so the mark from before is put back, also on a
  // dimension that was just made again.
  eigenAfmeting_->SetNeedsSaving(teBewaren);
  return eigenAfmeting_.get();
}

// The class must match exactly; a derived class does not count.
TAfmeting* TConcrBewEigenAfmeting::GetEigenAfmetingVanClass(TClass cls) {
  TAfmeting* eigen = GetEigenAfmeting();
  return eigen && eigen->ClassType() == cls ? eigen : nullptr;
}

// Both are written. A value set in the dimension alone would be overwritten from the total at the
// next GetEigenAfmeting.
void TConcrBewEigenAfmeting::SetEigenAfmeting(int64_t waarde) {
  TAfmeting* eigen = GetEigenAfmeting();
  ZYL_ASSERT(eigen != nullptr, "eigen afmeting zonder formule");
  eigen->SetWaarde(waarde);
  afmetingTotaal_->SetWaarde(waarde);
}

void TConcrBewEigenAfmeting::SetEigenAfmetingNeedsSaving(bool flag) {
  if (TAfmeting* eigen = GetEigenAfmeting()) eigen->SetNeedsSaving(flag);
}

// With metAantal the dimension is multiplied by the line's count, so a perimeter of 30000 with
// count 2 becomes 60000, and the count text shows the line's count. Otherwise the count text shows
// the own dimension if that is a count, and zero if not. A text that does not apply to the
// dimension stays empty.
void TConcrBewEigenAfmeting::AfmetingTeksten(bool metAantal, std::string& aantal,
                                             std::string& oppervlakte, std::string& omtrek) {
  aantal.clear();
  oppervlakte.clear();
  omtrek.clear();
  TAfmeting* eigen = GetEigenAfmeting();
  const int totaalAantal = GetTotaalAantal();
  const auto tekst = [](TMoney v) { return MoneyToStrDec(true, 2, v); };
  if (eigen != nullptr) {
    TMoney waarde = std::llround(eigen->GetWaarde());
    if (metAantal) waarde *= totaalAantal;
    if (Is<TOmtrekAfmeting>(eigen)) omtrek = tekst(waarde);
    if (Is<TOppervlakteAfmeting>(eigen)) oppervlakte = tekst(waarde);
  }
  if (metAantal) {
    // The count is a plain number and is scaled first, because the formatter expects money units.
    aantal = tekst(TMoney{totaalAantal} * MoneyScale);
  } else {
    TAfmeting* telling = GetEigenAfmetingVanClass(TAantalAfmeting::StaticClass());
    aantal = tekst(telling ? std::llround(telling->GetWaarde()) : 0);
  }
}

void TConcrBewEigenAfmeting::LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) {
  // The base comes first: it sets the formula, and without that there is no dimension to hold the
  // value.
  TconcrBewerking::LoadFromAssoc(arr, sessionData);
  SetEigenAfmeting(StrToMoney(arr.GetValue("tot_afm")));
}

bool TConcrBewEigenAfmeting::NeedsSaving() const {
  return TconcrBewerking::NeedsSaving() || (eigenAfmeting_ && eigenAfmeting_->NeedsSaving());
}

void TConcrBewEigenAfmeting::Assign(const TIDObject* other) {
  TconcrBewerking::Assign(other);
  const auto* eigen = dynamic_cast<const TConcrBewEigenAfmeting*>(other);
  // When the source is an ordinary operation, the dimension that the base copy made through
  // SetFormule stays as it is.
  if (eigen == nullptr) return;
  eigenGetal_ = eigen->eigenGetal_;
  if (eigen->eigenAfmeting_) {
    std::unique_ptr<TIDObject> clone = eigen->eigenAfmeting_->Clone();
    // The clone replaces the dimension that SetFormule just made with its start value. The total
    // must get the same value, or the next GetEigenAfmeting would put the start value back.
    eigenAfmeting_.reset(static_cast<TAfmeting*>(clone.release()));
    if (afmetingTotaal_) {
      const int64_t waarde = std::llround(eigen->eigenAfmeting_->GetWaarde());
      eigenAfmeting_->SetWaarde(waarde);
      afmetingTotaal_->SetWaarde(waarde);
    }
  }
}

void TConcrBewEigenAfmeting::savenew() {
  ZYL_ASSERT(GetID() == -1, "TConcrBewEigenAfmeting.savenew van een opgeslagen bewerking");
  ProjectStore().SaveNewLosseBewerking(*this);
  // As for the other operations: its article is the one it holds, and read
  // again it would be its second.
  SetArtikelGeladen(true);
  TCalcElt::savenew();
  if (ChildCount(0) > 0) GetChild(0, 0)->savenew();
}

void TConcrBewEigenAfmeting::update() {
  if (GetID() == -1) {
    savenew();
    return;
  }
  if (NeedsSaving()) ProjectStore().UpdateLosseBewerking(*this);
  // Both marks are cleared, since NeedsSaving looks at both; one left standing would have the row
  // written again at each save.
  SetNeedsSaving(false);
  SetEigenAfmetingNeedsSaving(false);
  SaveChildGroup(0);
}

void TConcrBewEigenAfmeting::RemoveDB() {
  WisOngelezenArtikel();
  ProjectStore().DeleteLosseBewerking(*this);
}

// ---- TconcrBewerkingList ----

namespace {

// A missing element sorts as -1, the same as one that its parent does not know.
int Positie(TCalcElt* elt) {
  return elt ? elt->IndexInParent() : -1;
}

// Compares main project part, project part, line and finally the place in the line, each in
// descending order: with a at position 1 and b at 3 the answer is 2, which puts b first. Different
// parents with equal positions are decided by the next level.
int CompareBewerkingen(TconcrBewerking* a, TconcrBewerking* b) {
  if (a == b) return 0;
  const int h = Positie(b->GetHoofdProjectdeel()) - Positie(a->GetHoofdProjectdeel());
  if (a->GetHoofdProjectdeel() != b->GetHoofdProjectdeel() && h != 0) return h;
  const int p = Positie(b->GetProjectdeel()) - Positie(a->GetProjectdeel());
  if (a->GetProjectdeel() != b->GetProjectdeel() && p != 0) return p;
  const int r = Positie(b->GetProjectdeelRegel()) - Positie(a->GetProjectdeelRegel());
  if (a->GetProjectdeelRegel() != b->GetProjectdeelRegel() && r != 0) return r;
  const bool eigenA = a->GetFormule() && a->GetFormule()->HasEigenAfmeting();
  const bool eigenB = b->GetFormule() && b->GetFormule()->HasEigenAfmeting();
  if (eigenA == eigenB) return b->IndexInParent() - a->IndexInParent();
  // Within the same line, or where the positions above are equal, operations with their own
  // dimension come before the others.
  return eigenA ? -1 : 1;
}

}  // namespace

void TconcrBewerkingList::Sort() {
  TTypedListOf<TconcrBewerking, TCalcEltList>::Sort(&CompareBewerkingen);
}
