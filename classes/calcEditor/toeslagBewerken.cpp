/*
 * Turns what is picked and typed in the surcharge dialogs into TToeslag objects and carries the
 * result back into the calculation. TToeslagBewerking holds plain values (kind index, text, flag,
 * name); MaakToeslag builds a fresh surcharge from them when the kind, flag or name changes, while
 * typing updates the existing object in place. GetToeslag then gives out a clone, the form in
 * which NeemBewerkteToeslagOver expects a result. The free functions share no state and work
 * straight on the calculation or surcharge they are given.
 */
#include "classes/calcEditor/toeslagBewerken.h"

#include <algorithm>

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/calcU.h"
#include "classes/toeslagU.h"

namespace {

// Stores the address of StaticClass instead of its result, so the table below is built without
// calling into the class registry during static initialisation.
struct TSoortTekst {
  TClass (*soort)();
  const char* label;
  const char* nieuwLabel;
};

const TSoortTekst kSoortTeksten[] = {
    {&TToeslagArbKosten::StaticClass, "Percentage van de arbeidkosten",
     "percentage van de arbeidskosten"},
    {&TToeslagMatKosten::StaticClass, "Percentage van de materiaalkosten",
     "percentage van de materiaalkosten"},
    {&TToeslagArbMatkosten::StaticClass, "Percentage op de arbeid- en materiaalkosten",
     "percentage van arbeidskosten + materiaalkosten"},
    {&TToeslagVastBedrag::StaticClass, "Vast bedrag", "vast bedrag"},
    {&TToeslagAllekosten::StaticClass, "Percentage van alle kosten", ""},
};

const TSoortTekst* SoortTekst(TClass soort) {
  // Compares exact classes: a class derived from a listed kind is not found, and the label
  // functions then answer an empty text.
  for (const TSoortTekst& t : kSoortTeksten)
    if (t.soort() == soort) return &t;
  return nullptr;
}

bool SoortIsPercentage(TClass soort) {
  return soort != TToeslagVastBedrag::StaticClass();
}

std::string EenDecimaal(TMoney waarde) {
  return MoneyToStrDec(true, 1, waarde);
}

}  // namespace

std::string ToeslagSoortLabel(TClass soort) {
  const TSoortTekst* t = SoortTekst(soort);
  return t ? t->label : "";
}

std::string NieuweToeslagSoortLabel(TClass soort) {
  const TSoortTekst* t = SoortTekst(soort);
  return t ? t->nieuwLabel : "";
}

std::vector<TClass> ToeslagSoortenVoor(TCalcElt* doel) {
  std::vector<TClass> soorten;
  // The target may be the calculation itself, so that is tried before asking it for its
  // calculation. A null target gives an empty list.
  TBaseCalc* calc = doel ? dynamic_cast<TBaseCalc*>(doel) : nullptr;
  if (calc == nullptr && doel != nullptr) calc = doel->GetCalc();
  if (calc != nullptr) calc->ToeslagKinds(soorten);
  return soorten;
}

bool DoorberekenenBewerkbaar(const TToeslag& toeslag) {
  return toeslag.KanDoorberekenen();
}

bool WisselDoorberekenen(TToeslag& toeslag) {
  if (!DoorberekenenBewerkbaar(toeslag)) return false;
  toeslag.SetDoorberekenen(!toeslag.GetDoorberekenen());
  return true;
}

// ---- TToeslagBewerking ----

TToeslagBewerking::TToeslagBewerking(const TToeslag& toeslag, bool nieuw, TMoney laatsteBedrag,
                                     TMoney laatstePercentage)
    : doel_(toeslag.GetDoel()),
      naam_(toeslag.GetName()),
      doorberekenen_(toeslag.GetDoorberekenen()),
      laatsteBedrag_(laatsteBedrag),
      laatstePercentage_(laatstePercentage) {
  ZYL_ASSERT(doel_ != nullptr, "toeslag zonder doel in het toeslagscherm");
  soorten_ = ToeslagSoortenVoor(doel_);
  // gekozen_ becomes -1 when the calculation does not permit the kind of the given surcharge.
  const auto it = std::find(soorten_.begin(), soorten_.end(), toeslag.ClassType());
  gekozen_ = it == soorten_.end() ? -1 : static_cast<int>(it - soorten_.begin());
  TMoney waarde = toeslag.GetWaarde();
  if (nieuw) {
    waarde = 0;
  } else if (SoortIsPercentage(toeslag.ClassType())) {
    laatstePercentage_ = waarde;
  } else {
    laatsteBedrag_ = waarde;
  }
  // Must be set before MaakToeslag, which takes the value from this text.
  waardeTekst_ = EenDecimaal(waarde);
  MaakToeslag();
  if (gekozen_ < 0) toeslag_->Assign(&toeslag);
}

std::unique_ptr<TToeslag> TToeslagBewerking::GetToeslag() const {
  std::unique_ptr<TIDObject> clone = toeslag_->Clone();
  // Clone answers a base pointer; release hands the ownership over to the typed pointer. The id
  // and target are set explicitly, so they do not depend on what Clone copies.
  auto kopie = std::unique_ptr<TToeslag>(static_cast<TToeslag*>(clone.release()));
  kopie->SetID(toeslag_->GetID());
  kopie->SetDoel(doel_);
  return kopie;
}

bool TToeslagBewerking::IsPercentage() const {
  return gekozen_ < 0 ? toeslag_->IsPercentage() : SoortIsPercentage(soorten_[gekozen_]);
}

bool TToeslagBewerking::KanDoorberekenen() const {
  return toeslag_->KanDoorberekenen();
}

// A result of 0 means either a typed 0 or text that is no amount; a caller that must tell them
// apart has to test the text itself, as VerlaatWaarde does.
TMoney TToeslagBewerking::WaardeVanTekst() const {
  const std::string tekst = TrimText(waardeTekst_);
  if (!IsMoneyText(tekst)) return 0;
  return StrToMoney(tekst);
}

TMoney TToeslagBewerking::OnthoudenVoor(TClass soort) const {
  return SoortIsPercentage(soort) ? laatstePercentage_ : laatsteBedrag_;
}

void TToeslagBewerking::VerlaatWaarde() {
  const TMoney waarde = WaardeVanTekst();
  if (waarde < 0 || !IsMoneyText(TrimText(waardeTekst_))) return;
  (IsPercentage() ? laatstePercentage_ : laatsteBedrag_) = waarde;
}

void TToeslagBewerking::KiesSoort(int index) {
  if (index < 0 || index >= static_cast<int>(soorten_.size())) return;
  // The old value must be stored while gekozen_ still names the old kind, because IsPercentage
  // reads it. Example: 5 typed for a percentage, then the fixed amount chosen with 250 remembered:
  // laatstePercentage_ becomes 5 and the field shows 250. Between two percentage kinds the number
  // just stored comes straight back.
  const TMoney oud = WaardeVanTekst();
  if (oud > 0 && gekozen_ >= 0) (IsPercentage() ? laatstePercentage_ : laatsteBedrag_) = oud;
  gekozen_ = index;
  waardeTekst_ = EenDecimaal(OnthoudenVoor(soorten_[gekozen_]));
  MaakToeslag();
}

void TToeslagBewerking::VolgendeSoort(bool terug) {
  const int n = static_cast<int>(soorten_.size());
  if (n == 0) return;
  // Going back adds n - 1 so that the sum stays positive: with 4 kinds, back from 0 gives 3 % 4 =
  // 3, and forward from 3 gives 4 % 4 = 0.
  KiesSoort(((gekozen_ < 0 ? 0 : gekozen_) + (terug ? n - 1 : 1)) % n);
}

void TToeslagBewerking::ZetWaardeTekst(const std::string& tekst) {
  waardeTekst_ = tekst;
  // The explanation and the hours follow what is typed; text that is no
  // number counts as 0, as it does at "Ok".
  toeslag_->SetWaarde(WaardeVanTekst());
}

void TToeslagBewerking::ZetDoorberekenen(bool aan) {
  // The wish is kept even if the present kind cannot be passed on; MaakToeslag applies it once a
  // kind that can is chosen.
  doorberekenen_ = aan;
  MaakToeslag();
}

void TToeslagBewerking::ZetNaam(const std::string& naam) {
  naam_ = naam;
  MaakToeslag();
}

void TToeslagBewerking::MaakToeslag() {
  TClass soort = gekozen_ >= 0 ? soorten_[gekozen_] : nullptr;
  if (soort == nullptr) {
    // Without a chosen kind a fixed amount stands in, so that toeslag_ is not null after
    // construction.
    if (!toeslag_) toeslag_ = std::make_unique<TToeslagVastBedrag>(-1, true);
    return;
  }
  // Read before reset destroys the old object. A reference obtained earlier from Toeslag() is
  // invalid after this rebuild.
  const int id = toeslag_ ? toeslag_->GetID() : -1;
  auto* nieuw = static_cast<TToeslag*>(soort->CreateInstance());
  ZYL_ASSERT(nieuw != nullptr, "toeslagsoort zonder maker");
  toeslag_.reset(nieuw);
  toeslag_->SetID(id);
  toeslag_->SetWaarde(WaardeVanTekst());
  toeslag_->SetDoel(doel_);
  if (toeslag_->KanDoorberekenen()) toeslag_->SetDoorberekenen(doorberekenen_);
  toeslag_->SetName(naam_);
}

std::string TToeslagBewerking::Uitleg() {
  if (!IsPercentage()) return "";
  return Format("%% van %s = %s", MoneyToStr(toeslag_->GetBasisPerStuk(1)),
                MoneyToStr(toeslag_->GetBedragPerStuk(1)));
}

std::string TToeslagBewerking::DoorberekendeUrenTekst() {
  if (!KanDoorberekenen() || !doorberekenen_ || doel_ == nullptr) return "";
  // Taken without the target's own passed-on hours, so the surcharge does not count itself.
  // Example: 1800 minutes at 5 percent is 90 minutes, or 1.5 hours.
  const double minuten = static_cast<double>(doel_->GetTotaalTijd(GeenToeslagen)) / MoneyScale;
  const double uren = minuten * static_cast<double>(WaardeVanTekst()) / MoneyScale / 100.0 / 60.0;
  return "Doorberekende uren: " + HoursToHMText(uren);
}

std::string TToeslagBewerking::SluitControle() const {
  // Unreadable text arrives here as 0 and so gets the same message as a missing value.
  TMoney waarde = WaardeVanTekst();
  if (waarde <= 0)
    return IsPercentage() ? "Het percentage moet groter dan 0 zijn"
                          : "Het bedrag moet groter dan 0 zijn";
  if (IsBlank(TrimText(naam_))) return "de omschrijving mag niet leeg zijn";
  return "";
}

// ---- New default surcharges ----

std::vector<TClass> NieuweToeslagSoorten() {
  return {TToeslagArbKosten::StaticClass(), TToeslagMatKosten::StaticClass(),
          TToeslagArbMatkosten::StaticClass(), TToeslagVastBedrag::StaticClass()};
}

std::string NieuweToeslagControle(const std::string& naam, TClass soort) {
  if (IsBlank(TrimText(naam))) return "De omschrijving van de soort toeslag mag niet leeg zijn";
  // MaakStandaardToeslag dereferences the kind, so this check has to come before it.
  if (soort == nullptr) return "U moet een berekeningswijze kiezen";
  return "";
}

std::unique_ptr<TToeslag> MaakStandaardToeslag(TClass soort, const std::string& naam,
                                               bool doorberekenen) {
  auto toeslag = std::unique_ptr<TToeslag>(static_cast<TToeslag*>(soort->CreateInstance()));
  ZYL_ASSERT(toeslag != nullptr, "toeslagsoort zonder maker");
  toeslag->SetName(naam);
  // A ticked flag is dropped silently for a kind that cannot be passed on as hours.
  toeslag->SetDoorberekenen(toeslag->KanDoorberekenen() && doorberekenen);
  return toeslag;
}

// ---- Project surcharges ----

TToeslag* EersteLegeToeslag(TBaseCalc& calc) {
  for (int i = 0; i < calc.ToeslagCount(); ++i)
    if (calc.GetToeslag(i)->GetWaarde() == 0) return calc.GetToeslag(i);
  return nullptr;
}

std::string LegeToeslagVraag(const TToeslag& toeslag) {
  return Format(
      "De toeslag %s is nog niet toegekend of het bedrag/percentage is 0. Deze toeslag wordt "
      "daarom na sluiten van dit scherm gewist.  Wilt u toch afsluiten J/N",
      toeslag.GetName());
}

int VerwijderLegeToeslagen(TBaseCalc& calc) {
  int n = 0;
  // Searches from the start again after each removal, since removing shifts the indexes. The loop
  // ends only because RemoveToeslag takes the found one out of the list.
  while (TToeslag* leeg = EersteLegeToeslag(calc)) {
    calc.RemoveToeslag(leeg, true);
    ++n;
  }
  return n;
}

TToeslag* NeemBewerkteToeslagOver(TBaseCalc& calc, TToeslag* oud, const TToeslag& resultaat) {
  // With the same kind the object stays and pointers to it remain valid; otherwise callers must go
  // on with the returned pointer.
  if (oud->ClassType() == resultaat.ClassType()) {
    oud->Assign(&resultaat);
    oud->SetDoel(resultaat.GetDoel());
    return oud;
  }
  ZYL_ASSERT(resultaat.GetDoel() != nullptr, "bewerkte toeslag zonder doel");
  std::unique_ptr<TIDObject> clone = resultaat.Clone();
  auto nieuw = std::unique_ptr<TToeslag>(static_cast<TToeslag*>(clone.release()));
  // The handler keeps the stored row: the new kind takes the old one's id.
  nieuw->SetID(oud->GetID());
  nieuw->SetDoel(resultaat.GetDoel());
  // Fetched before the move, which leaves nieuw empty.
  TToeslag* result = nieuw.get();
  calc.ProjectToeslagenHandler().ReplaceToeslag(oud, std::move(nieuw));
  return result;
}

std::unique_ptr<TToeslag> NieuweToeslagVoor(const TToeslag& standaard, TCalcElt* element) {
  TCalcElt* doel = element;
  // A surcharge is not put on another surcharge: the new one gets the same target as the selected
  // one.
  if (auto* t = dynamic_cast<TToeslag*>(element)) doel = t->GetDoel();
  if (doel == nullptr) return nullptr;
  std::unique_ptr<TIDObject> clone = standaard.Clone();
  auto nieuw = std::unique_ptr<TToeslag>(static_cast<TToeslag*>(clone.release()));
  nieuw->SetID(-1);
  nieuw->SetDoel(doel);
  return nieuw;
}
