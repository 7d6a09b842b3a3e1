// The calculation article: the snapshot of its catalogue article, its
// consumption and material cost, its texts and its persistence.
#include "classes/concrArtikelU.h"

#include <charconv>
#include <cmath>

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/calcU.h"
#include "classes/copyDataU.h"
#include "classes/normBoekU.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/ports/projectStore.h"
#include "classes/prijsU.h"
#include "classes/veldRegels.h"
#include "classes/verpakkingObjWrapper.h"
#include "classes/visitorU.h"
#include "platform/numberText.h"

namespace {

// The factors of the conversion table are decimals stored in single
// precision; their shortest decimal form is the intended value.
double DecimalFactor(float factor) {
  // Seven significant digits bring back the decimal that was meant: 0.1 in single precision widens
  // to 0.10000000149, but its text "0.1" reads as 0.1 in double. If the text cannot be read,
  // from_chars leaves value at the widened factor.
  const std::string text = platform::GeneralText(factor, 7);
  double value = factor;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The text methods below fall back on this zero text when there is no valid consumption to show.
std::string NulTekst() {
  return MoneyToText(4, false, 0);
}

}  // namespace

TConcrArtikel::TConcrArtikel() : TConcrArtikel(-1, true) {}

TConcrArtikel::TConcrArtikel(int id, bool visible)
    : TCalcElt(id, visible), TVerpakkingDrager(this) {}

TConcrArtikel::TConcrArtikel(TArtikel* artikel, TconcrBewerking* bewerking) : TConcrArtikel() {
  SetArtikel(artikel, bewerking);
}

TConcrArtikel::~TConcrArtikel() = default;

// Takes over the catalogue article's data as a snapshot. The order matters: InitPrijzen reads
// artikel_ and asks for the calculation, so both the operation and the article must be set before
// it runs.
void TConcrArtikel::SetArtikel(TArtikel* artikel, TconcrBewerking* bewerking) {
  ZYL_ASSERT(artikel != nullptr, "SetArtikel zonder artikel");
  SetBewerking(bewerking);
  // -1 means that no consumption has been set; IsVerbruikGeldig accepts only values from 0.
  normverbruik_ = -1;
  SetName(artikel->GetName());
  artikel_ = artikel;
  producent_ = artikel->GetProducent();
  artikelgroep_ = artikel->GetArtikelGroep();
  InitPrijzen();
  glans_ = artikel->GetGlans();
  kleur_ = artikel->GetKleur();
  AssignVerpakkingKopie(artikel->GetVerpakking());
}

// Links the line to another catalogue article without rebuilding the snapshot as SetArtikel does:
// producer, group, gloss, colour and consumption stay as they were. With nil only the link goes;
// name and prices remain.
void TConcrArtikel::SetCatalogusArtikel(TArtikel* artikel) {
  if (artikel == artikel_) return;
  artikel_ = artikel;
  // Marked before the nil test, so that removing the link is saved as well.
  SetNeedsSaving(true);
  if (artikel == nullptr) return;
  SetName(artikel->GetName());
  // Prices are filled in only when both are still 0. A line with purchase price 0 and sales price
  // 12.50 keeps both.
  if (prijs_[PrijsInkoop] == 0 && prijs_[PrijsVerkoop] == 0 && artikel->GetPrijs() != nullptr) {
    prijs_[PrijsInkoop] = artikel->GetPrijs()->GetPrijs(PrijsInkoop);
    prijs_[PrijsVerkoop] = artikel->GetPrijs()->GetPrijs(PrijsVerkoop);
  }
}

void TConcrArtikel::InitPrijzen() {
  ZYL_ASSERT(artikel_ != nullptr && artikel_->GetPrijs() != nullptr,
             "InitPrijzen zonder artikelprijs");
  // The extra article margin comes from the calculation, so an article can only be priced once it
  // belongs to one that is a TArtikelMarge.
  const auto* calc = dynamic_cast<const TArtikelMarge*>(GetCalc());
  ZYL_ASSERT(calc != nullptr, "InitPrijzen buiten een calculatie");
  TArtikelPrijs* prijs = artikel_->GetPrijs();
  prijs_[PrijsInkoop] = prijs->GetPrijs(PrijsInkoop);
  prijs_[PrijsVerkoop] = prijs->GetVerkoopMetMarge(calc->GetExtraArtMarge());
}

void TConcrArtikel::SetBewerking(TObject* bewerking) {
  ZYL_ASSERT(Is<TconcrBewerking>(bewerking), "het artikel hoort bij een concrete bewerking");
  SetOwner(bewerking);
}

// The operation is not kept in a field of its own: it is the owner, cast on every call. Without an
// owner of that class this gives nil, and the accessors below pass that on as nil or -1.
TconcrBewerking* TConcrArtikel::GetConcrBewerking() const {
  return dynamic_cast<TconcrBewerking*>(GetOwner());
}

TBewerking* TConcrArtikel::GetBewerking() const {
  TconcrBewerking* bewerking = GetConcrBewerking();
  return bewerking ? bewerking->GetBewerking() : nullptr;
}

TBouwdeel* TConcrArtikel::GetBouwdeel() const {
  TconcrBewerking* bewerking = GetConcrBewerking();
  return bewerking ? bewerking->GetBouwdeel() : nullptr;
}

int TConcrArtikel::GetBewerkingClassId() const {
  TconcrBewerking* bewerking = GetConcrBewerking();
  return bewerking ? bewerking->ClassID() : -1;
}

// The value goes to the operation's norm too, there rounded to the money scale: 0.12346 is kept
// here in full but reaches the norm as 0.1235. An unchanged value touches neither the norm nor the
// save mark.
void TConcrArtikel::SetNormVerbruik(double verbruik) {
  if (verbruik == normverbruik_) return;
  normverbruik_ = verbruik;
  if (TconcrBewerking* bewerking = GetConcrBewerking())
    bewerking->GetNorm()->SetVerbruik(std::llround(verbruik * MoneyScale));
  SetNeedsSaving(true);
}

void TConcrArtikel::SetNormVerbruikBron(uint8_t bron) {
  if (bron == normverbruikbron_) return;
  normverbruikbron_ = bron;
  SetNeedsSaving(true);
}

TMoney TConcrArtikel::GetPrijs(int kind) const {
  // The check must come first, because kind is used directly as an index into prijs_.
  CheckPrijsSoort(kind);
  return prijs_[kind];
}

void TConcrArtikel::SetPrijs(int kind, TMoney amount) {
  CheckPrijsSoort(kind);
  SetIfChangedCurr(amount, prijs_[kind], this);
}

TUnit* TConcrArtikel::GetEenheid() const {
  return artikel_ ? artikel_->GetEenheid() : nullptr;
}

TUnit* TConcrArtikel::GetVerbruikEenheid() const {
  TBewerking* bewerking = GetBewerking();
  TBouwdeel* bouwdeel = GetBouwdeel();
  // Without a catalogue article there is no norm to ask.
  if (bewerking == nullptr || bouwdeel == nullptr || artikel_ == nullptr) return nullptr;
  // The norm is looked up in the norm book on every call by building part, operation and article;
  // nothing is cached, so a change in any of the three takes effect at once. A result that is no
  // TNorm counts as no unit.
  auto* norm = dynamic_cast<TNorm*>(NormBoek().FindNorm(bouwdeel, bewerking, artikel_));
  return norm ? norm->GetVerbruikEenheid() : nullptr;
}

// OngezetteMaat is an ordinary number that stands for "no dimension", so a caller must test the
// answer with IsGezet before calculating with it.
TMoney TConcrArtikel::GetMaatWaarde() const {
  TconcrBewerking* bewerking = GetConcrBewerking();
  if (bewerking == nullptr) return OngezetteMaat;
  TTotAfmeting* totaal = bewerking->GetTotAfmeting();
  return totaal ? totaal->GetWaarde() : OngezetteMaat;
}

// The dimension is in money scale and the consumption is a plain number: 12.5 × 0.2 is 125000 ×
// 0.2 = 25000, or 2.5. Ask IsVerbruikGeldig first, since an unset consumption of -1 would simply
// give -12.5.
TMoney TConcrArtikel::GetVerbruik() const {
  return std::llround(static_cast<double>(GetMaatWaarde()) * normverbruik_);
}

namespace {

// The margin of 0.01 keeps a slightly rounded marker from passing for a real dimension. Other
// negative dimensions, such as -2, count as set.
bool IsGezet(TMoney maat) {
  return maat > OngezetteMaat + 100;  // above -5999.99
}

}  // namespace

bool TConcrArtikel::IsVerbruikGeldig() const {
  return normverbruik_ >= 0 && GetVerbruikEenheid() != nullptr && IsGezet(GetMaatWaarde());
}

TMoney TConcrArtikel::GetMatKosten(int kind) {
  const TMoney maat = GetMaatWaarde();
  // Without a dimension the marker itself would be multiplied into the cost, so the cost is 0.
  if (!IsGezet(maat)) return 0;
  double factor = 1;
  TUnit* artikelEenheid = GetEenheid();
  TconcrBewerking* bewerking = GetConcrBewerking();
  TUnit* verbruikEenheid = bewerking ? bewerking->GetVerbruikEenheid() : nullptr;
  if (artikel_ != nullptr && artikelEenheid != nullptr && verbruikEenheid != nullptr) {
    TUnitHandler* handler = SessionCatalogue().GetUnitHandler();
    float f = 1;
    // The factor changes only when the conversion succeeds. With a missing unit, no handler or no
    // known conversion it stays 1.
    if (handler != nullptr && handler->GetConversionFactor(artikelEenheid, verbruikEenheid, f))
      factor = DecimalFactor(f);
  }
  // price × dimension × consumption × factor in whole cents, worked out on
  // decimals (consumption and factor to six places) so that no binary
  // fraction decides a half cent.
  const __int128 verbruik = std::llround(std::max(normverbruik_, 0.0) * 1e6);
  const __int128 f6 = std::llround(factor * 1e6);
  // The cast on the first operand makes the whole product 128 bits wide. Price and dimension carry
  // 10^4 each, consumption and factor 10^6 each, together 10^20, so dividing by 10^18 leaves
  // cents. Price 2.50, dimension 12.5, consumption 0.2 and factor 1 give 6.25 × 10^20, or 625
  // cents.
  const __int128 product = static_cast<__int128>(GetPrijs(kind)) * maat * verbruik * f6;
  constexpr __int128 perCent = static_cast<__int128>(1000000000) * 1000000000;  // 10^18
  const __int128 half = perCent / 2;
  // Halves round away from zero. Integer division cuts towards zero, so a negative product is
  // turned positive, rounded and turned back: 12.5 cents becomes 13 and -12.5 becomes -13.
  const __int128 cents = product >= 0 ? (product + half) / perCent : -((-product + half) / perCent);
  // From cents back to the money scale of ten-thousandths: 625 becomes 62500, which is 6.25.
  return static_cast<TMoney>(cents) * 100;
}

TMoney TConcrArtikel::GetVerpakkingPrijs(int kind) const {
  std::unique_ptr<TVerpakkingObjWrapper> view =
      createVerpakkingObjWrapper(const_cast<TConcrArtikel*>(this));
  // The leading :: is needed, as the member of the same name hides the free function that works on
  // the view.
  return ::GetVerpakkingPrijs(*view, kind);
}

std::string TConcrArtikel::GetNormVerbruikTekst() const {
  // The norm consumption can be shown before the operation has a dimension, so this does not use
  // IsVerbruikGeldig, which asks for one.
  if (normverbruik_ >= 0 && GetVerbruikEenheid() != nullptr)
    return MoneyToText(4, false, std::llround(normverbruik_ * MoneyScale));
  return NulTekst();
}

std::string TConcrArtikel::VerbruikTekst() const {
  return IsVerbruikGeldig() ? NumberText(GetVerbruik(), 1, 4) : NulTekst();
}

std::string TConcrArtikel::VerbruikTotaalTekst() const {
  // The consumption is rounded to four decimals before it is multiplied: 0.33333 on a dimension of
  // 1 counts as 0.3333, and three of them show 0.9999.
  return IsVerbruikGeldig() ? NumberText(GetVerbruik() * GetTotaalAantal(), 1, 4) : NulTekst();
}

std::string TConcrArtikel::ToonVerbruikTekst() {
  return IsVerbruikGeldig() ? NumberText(GetToonVerbruik(this), 1, 4) : NulTekst();
}

std::string TConcrArtikel::MateriaalKostenTekst(int kind) {
  return MoneyToStr(GetMatKosten(kind));
}

std::string TConcrArtikel::MatKostenTotaalTekst(int kind) {
  return MoneyToStr(GetMatKostenTotaal(kind));
}

std::string TConcrArtikel::PrijsTekst(int kind) const {
  return BedragTekst(GetPrijs(kind));
}

std::string TConcrArtikel::VerpakkingPrijsTekst(int kind) const {
  return BedragTekst(GetVerpakkingPrijs(kind));
}

bool TConcrArtikel::CheckNormVerbruikTekst(const std::string& text, std::string& msg) {
  msg = CheckFloatText(text);
  // The text is converted only after CheckFloatText has found nothing wrong with it.
  if (msg.empty() && StrToMoney(TrimText(text)) < 0) msg = "Normverbruik moet groter dan 0 zijn";
  return msg.empty();
}

void TConcrArtikel::SetNormVerbruikTekst(const std::string& text) {
  std::string msg;
  if (!CheckNormVerbruikTekst(text, msg)) throw EZylException(msg);
  // The entered number is per shown unit, so it goes through the conversion below and not straight
  // to SetNormVerbruik.
  SetNormVerbruikPerToonEenheid(static_cast<double>(StrToMoney(TrimText(text))) / MoneyScale);
}

void TConcrArtikel::SetNormVerbruikPerToonEenheid(double verbruik) {
  // normverbruik_ is kept in the article's unit, not in packages. With a package size of 2.5, an
  // entry of 0.2 is stored as 0.5.
  if (TVerpakking* verpakking = GetVerpakking()) verbruik *= verpakking->GetGrootteIn(GetEenheid());
  SetNormVerbruik(verbruik);
}

std::string TConcrArtikel::GetVerpakkingNormVerbruikTekst() const {
  double verbruik = normverbruik_;
  // The way back from the stored value to packages: 0.5 with 0.4 packages per unit shows 0.2.
  if (TVerpakking* verpakking = GetVerpakking())
    verbruik *= verpakking->GetAantalPerEenheid(GetEenheid());
  return NumberText(TMoney{std::llround(verbruik * MoneyScale)}, 1, 4);
}

// Must make the same choice as the two methods above: with packaging the number shown is in
// packages, so the packaging is the unit that belongs beside it.
TUnit* TConcrArtikel::GetNormToonEenheid() const {
  if (TVerpakking* verpakking = GetVerpakking()) return verpakking;
  return GetVerbruikEenheid();
}

void TConcrArtikel::Assign(const TIDObject* other) {
  const auto* artikel = dynamic_cast<const TConcrArtikel*>(other);
  ZYL_ASSERT(artikel != nullptr, "TConcrArtikel.Assign van een " + other->ClassName());
  TCalcElt::Assign(other);
  // The copy points to the same catalogue article as the original; only the line's own data is
  // duplicated.
  artikel_ = artikel->artikel_;
  producent_ = artikel->producent_;
  artikelgroep_ = artikel->artikelgroep_;
  normverbruik_ = artikel->normverbruik_;
  prijs_[PrijsInkoop] = artikel->prijs_[PrijsInkoop];
  prijs_[PrijsVerkoop] = artikel->prijs_[PrijsVerkoop];
  normverbruikbron_ = artikel->normverbruikbron_;
  glans_ = artikel->glans_;
  kleur_ = artikel->kleur_;
  SetVerpakking(artikel->GetVerpakking());
}

std::unique_ptr<TIDObject> TConcrArtikel::Clone() const {
  std::unique_ptr<TIDObject> clone = TCalcElt::Clone();
  // While the session holds copy data, the pair of original and clone is recorded in it.
  if (TCopyData* copyData = SessionCatalogue().GetCopyData())
    copyData->AddKopie(const_cast<TConcrArtikel*>(this), clone.get());
  return clone;
}

bool TConcrArtikel::AcceptChildren(TVisitor& visitor) {
  visitor.VisitConcrArtikel(this);
  return true;
}

void TConcrArtikel::GetXMLFields(std::vector<std::string>& names) {
  // Names and values are matched by position, so a field added here needs its value at the same
  // place in GetXMLValues. The sales price appears twice, as normverkprijs and as prijsVerkoop.
  names = {"id",           "naam",          "artikel_id",
           "concrbew",     "concrbewclass", "normverbruikbron",
           "normverbruik", "normverkprijs", "verpSoort",
           "verpEenh",     "verpSize",      "prijsInkoop",
           "prijsVerkoop"};
}

void TConcrArtikel::GetXMLValues(std::vector<std::string>& values) {
  int soortId = -1, eenheidId = -1;
  double size = -1;
  GetVerpakkingGegevens(soortId, eenheidId, size);
  TconcrBewerking* bewerking = GetConcrBewerking();
  values = {IdAsString(),
            GetName(),
            std::to_string(IdOf(artikel_)),
            std::to_string(IdOf(bewerking)),
            std::to_string(GetBewerkingClassId()),
            NormTijdBronCodeAsString(normverbruikbron_),
            NumberText(normverbruik_, 1, 5),
            MoneyToStr2(prijs_[PrijsVerkoop]),
            std::to_string(soortId),
            std::to_string(eenheidId),
            HeeftVerpakking() ? MoneyToStr2(std::llround(size * MoneyScale)) : "-1",
            MoneyToStr(prijs_[PrijsInkoop]),
            MoneyToStr(prijs_[PrijsVerkoop])};
}

void TConcrArtikel::savenew() {
  TconcrBewerking* bewerking = GetConcrBewerking();
  // The operation must be there, because its id decides which of the two ways of inserting is
  // taken.
  ZYL_ASSERT(bewerking != nullptr, "TConcrArtikel.savenew zonder bewerking");
  // An unstored operation inserts its article itself.
  if (bewerking->GetID() == -1)
    bewerking->savenew();
  else
    ProjectStore().SaveNewConcrArtikel(*this);
  TCalcElt::savenew();
}

void TConcrArtikel::update() {
  if (GetID() == -1) {
    savenew();
    return;
  }
  // NeedsSaving is asked before the base class's update runs, and an unchanged article costs no
  // write.
  if (NeedsSaving()) ProjectStore().UpdateConcrArtikel(*this);
  TCalcElt::update();
}

void TConcrArtikel::Remove() {
  TconcrBewerking* bewerking = GetConcrBewerking();
  ZYL_ASSERT(bewerking != nullptr, "TConcrArtikel.Remove zonder bewerking");
  // Removal runs through the operation that owns the article; RemoveDB is the step that deletes
  // the stored row.
  bewerking->RemoveConcrArtikel(true);
}

void TConcrArtikel::RemoveDB() {
  // An article with id -1 was never stored and has no row to delete.
  if (GetID() != -1) ProjectStore().DeleteConcrArtikel(*this);
}

// An article without a catalogue article is reported but stays in the list and sorts under an
// empty name.
void TConcrArtikelList::ControleerEnSorteer() {
  for (TConcrArtikel* artikel : *this)
    if (artikel->GetArtikel() == nullptr)
      ShowMessageFmtBeep("ConcrArtikel met id: %d heeft geen soort artikel", artikel->GetID());
  Sort([](TConcrArtikel* a, TConcrArtikel* b) {
    const std::string na = a->GetArtikel() ? a->GetArtikel()->GetName() : "";
    const std::string nb = b->GetArtikel() ? b->GetArtikel()->GetName() : "";
    const int byName = CompareTextCallback(na, nb);
    if (byName != 0) return byName;
    // Equal names go by sales price, lowest first. Sign reduces the wide difference to a small
    // int; plain narrowing could lose it, as a difference of 2^32 would become 0.
    return Sign(a->GetPrijs(PrijsVerkoop) - b->GetPrijs(PrijsVerkoop));
  });
}
