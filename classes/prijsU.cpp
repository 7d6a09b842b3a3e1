// Article prices: the derived sales price and percentage in fixed point, the
// amount check of typed prices, and the price's persistence.
#include "classes/prijsU.h"

#include "All/assocArrayU.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "classes/artikelU.h"
#include "classes/eenheidU.h"
#include "classes/ports/catalogueStore.h"
#include "classes/veldRegels.h"
#include "classes/verpakkingObjWrapper.h"

namespace {

// Works out prices in whole ten-thousandths: an article price stores a purchase price and a sales
// percentage and derives the sales price from them on request, while the price of a
// quick-calculation line stores both prices itself. Both answer through the same base, so the XML
// output and the text routines at the end serve either. Typed text is checked before it reaches a
// setter, and setters that see a real change of date or unit mark the object for saving, which
// update consults before it writes the row.
constexpr TMoney Honderd = 100 * MoneyScale;  // 100 % in stored form

// a × b / c rounded to the nearest whole unit, halves away from zero.
TMoney MulDiv(TMoney a, TMoney b, TMoney c) {
  // The product is formed in 128 bits because two scaled values multiplied can pass 64 bits.
  // Division truncates towards zero, so half of c is added first and negative products are
  // mirrored; c must be positive for this rounding.
  const __int128 p = static_cast<__int128>(a) * b;
  const __int128 half = c / 2;
  const __int128 q = p >= 0 ? (p + half) / c : -((-p + half) / c);
  return static_cast<TMoney>(q);
}

}  // namespace

// ---- TBaseprijs ----

TMoney TBaseprijs::GetPercVerkoop() const {
  const TMoney inkoop = GetPrijs(PrijsInkoop);
  // Avoids a division by zero. For 10.00 and 12.15 the result is 21500 × 1000000 / 100000 =
  // 215000, which is 21.5 %.
  if (inkoop == 0) return 0;
  return MulDiv(GetPrijs(PrijsVerkoop) - inkoop, Honderd, inkoop);
}

void TBaseprijs::GetXMLFields(std::vector<std::string>& names) {
  names = {"id", "prijsInkoop", "percVerkoop", "prijsDatum"};
}

// The values must keep the order of the names in GetXMLFields. For an article price GetPrijs
// asserts an owner, so it must belong to an article before it is written.
void TBaseprijs::GetXMLValues(std::vector<std::string>& values) {
  values = {IdAsString(), MoneyToStr2(GetPrijs(PrijsInkoop)), MoneyToStr2(GetPercVerkoop()),
            DateToYMDText(GetPrijsDatum())};
}

// ---- TArtikelPrijs ----

void TArtikelPrijs::SetPrijsDatum(TDateTime date) {
  if (date == prijsdatum_) return;
  prijsdatum_ = date;
  SetNeedsSaving(true);
}

TMoney TArtikelPrijs::GetPrijs(int kind) const {
  ZYL_ASSERT(GetOwner() != nullptr, "TArtikelPrijs.GetPrijs zonder artikel");
  // 100000 (10.00) at 215000 (21.5 %) gives 100000 × 1215000 / 1000000 = 121500, or 12.15. Any
  // other kind falls through to the purchase price without a check.
  if (kind == PrijsVerkoop) return MulDiv(inkoop_, Honderd + percVerkoop_, Honderd);
  return inkoop_;
}

void TArtikelPrijs::SetPrijs(int kind, TMoney value) {
  // A sales price is silently ignored here; SetPercVerkoop is the way to change it.
  if (kind == PrijsInkoop) SetIfChangedCurr(value, inkoop_, this);
}

void TArtikelPrijs::SetPercVerkoop(TMoney percentage) {
  SetIfChangedCurr(percentage, percVerkoop_, this);
}

TMoney TArtikelPrijs::GetVerkoopMetMarge(TMoney marge) const {
  // The margin is added to the percentage, not compounded: 100.00 with 21.5 % and a margin of 5 %
  // gives 126.50.
  return MulDiv(inkoop_, Honderd + percVerkoop_ + marge, Honderd);
}

TMoney TArtikelPrijs::GetVerpakkingPrijs(int kind) const {
  std::unique_ptr<TVerpakkingObjWrapper> view = createVerpakkingObjWrapper(GetOwner());
  // The :: is needed, as the member of the same name hides the free routine.
  return ::GetVerpakkingPrijs(*view, kind);
}

void TArtikelPrijs::SetVerpakkingPrijs(int kind, TMoney value) {
  ZYL_ASSERT(Is<TArtikel>(GetOwner()), "TArtikelPrijs.SetVerpakkingPrijs zonder artikel");
  std::unique_ptr<TVerpakkingObjWrapper> view = createVerpakkingObjWrapper(GetOwner());
  ::SetVerpakkingPrijs(*view, kind, value);
}

std::string TArtikelPrijs::PercVerkoopTekst() const {
  return MoneyToStrDec(true, 1, percVerkoop_);
}

bool TArtikelPrijs::PrijzenGeldig(std::string& msg) const {
  msg.clear();
  for (int kind : {PrijsInkoop, PrijsVerkoop}) {
    // The sales price turns negative on a positive purchase price when the percentage is below
    // -100: 10.00 at -150 % gives -5.00.
    const TMoney prijs = GetPrijs(kind);
    if (prijs < 0) {
      msg = "Het " + PrijsSoortToStr(kind) + "bedrag moet minimaal 0 zijn. Het is " +
            MoneyToStr(prijs);
      return false;
    }
  }
  return true;
}

void TArtikelPrijs::Assign(const TIDObject* other) {
  TBaseprijs::Assign(other);
  const auto* prijs = dynamic_cast<const TArtikelPrijs*>(other);
  // Another kind of object hands over only what the base copies.
  if (prijs == nullptr) return;
  SetOrigin(prijs->GetOrigin());
  percVerkoop_ = prijs->percVerkoop_;
  inkoop_ = prijs->inkoop_;
  prijsdatum_ = prijs->prijsdatum_;
}

bool TArtikelPrijs::CompareFields(TIDObject* other, TFieldComparer& compare) {
  auto* prijs = dynamic_cast<TArtikelPrijs*>(other);
  ZYL_ASSERT(prijs != nullptr, "TArtikelPrijs.CompareWith van een " + other->ClassName());
  // The first difference ends the comparison.
  return TBaseprijs::CompareFields(other, compare) &&
         compare.Date("prijsDatum", prijsdatum_, prijs->prijsdatum_) &&
         compare.Money("percVerkoop", percVerkoop_, prijs->percVerkoop_) &&
         compare.Money("prijsInkoop", inkoop_, prijs->inkoop_);
}

void TArtikelPrijs::LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) {
  TBaseprijs::LoadFromAssoc(arr, sessionData);
  // Going through the setters marks the date as changed only when it differs; the sales price is
  // not read, since it follows from the other two.
  SetPrijs(PrijsInkoop, StrToMoney(arr.GetValue("prijsInkoop")));
  SetPercVerkoop(StrToMoney(arr.GetValue("percVerkoop")));
  SetPrijsDatum(YMDTextToDate(arr.GetValue("prijsDatum")));
}

void TArtikelPrijs::load() {
  CatalogueStore().LoadArtikelPrijs(*this);
  TBaseprijs::load();
}

void TArtikelPrijs::savenew() {
  CatalogueStore().SaveNewArtikelPrijs(*this);
  TBaseprijs::savenew();
}

void TArtikelPrijs::update() {
  // An id of -1 means there is no row yet; returning here keeps the new row from being updated as
  // well.
  if (GetID() == -1) {
    savenew();
    return;
  }
  if (NeedsSaving()) CatalogueStore().UpdateArtikelPrijs(*this);
  TBaseprijs::update();
}

// ---- TPrijsPerEenheid ----

void TPrijsPerEenheid::SetPrijsDatum(TDateTime date) {
  if (date == prijsdatum_) return;
  prijsdatum_ = date;
  SetNeedsSaving(true);
}

TMoney TPrijsPerEenheid::GetPrijs(int kind) const {
  // The check guards the index into the array of two prices.
  CheckPrijsSoort(kind);
  return prijs_[kind];
}

void TPrijsPerEenheid::SetPrijs(int kind, TMoney value) {
  CheckPrijsSoort(kind);
  SetIfChangedCurr(value, prijs_[kind], this);
}

void TPrijsPerEenheid::SetEenheid(TUnit* unit) {
  if (unit == eenheid_) return;
  eenheid_ = unit;
  SetNeedsSaving(true);
}

void TPrijsPerEenheid::Assign(const TIDObject* other) {
  const auto* prijs = dynamic_cast<const TBaseprijs*>(other);
  ZYL_ASSERT(prijs != nullptr, "TPrijsPerEenheid.Assign zonder prijs");
  // Reading through GetPrijs lets an article price supply its derived sales price, for which it
  // needs its owner. The date stays as it was, and so does the unit when the source has none.
  prijs_[PrijsInkoop] = prijs->GetPrijs(PrijsInkoop);
  prijs_[PrijsVerkoop] = prijs->GetPrijs(PrijsVerkoop);
  if (const auto* perEenheid = dynamic_cast<const TPrijsPerEenheid*>(other))
    eenheid_ = perEenheid->eenheid_;
  SetNeedsSaving(true);
}

// ---- Free routines ----

void CheckPrijsSoort(int kind) {
  ZYL_ASSERT(kind == PrijsInkoop || kind == PrijsVerkoop, Format("ongeldig prijssoort %d", kind));
}

std::string PrijsSoortToStr(int kind) {
  if (kind == PrijsInkoop) return "inkoop";
  if (kind == PrijsVerkoop) return "verkoop";
  return "";
}

std::string GetPrijsTekst(const TBaseprijs& price, int kind) {
  return BedragTekst(price.GetPrijs(kind));
}

bool IsGeldigBedrag(const std::string& text, std::string& msg) {
  msg.clear();
  if (IsBlank(text)) {
    msg = "Het bedrag mag niet leeg zijn";
    return false;
  }
  msg = CheckFloatText(text);
  if (!msg.empty()) return false;
  TMoney amount = 0;
  // Text that passes the check can still be refused by the conversion; the caller then gets a
  // message instead of an exception.
  try {
    amount = StrToMoney(TrimText(text));
  } catch (const Exception& e) {
    msg = e.Message();
    return false;
  }
  if (amount < 0) {
    msg = "Het bedrag mag niet negatief zijn";
    return false;
  }
  return true;
}

void SetPrijsTekst(TBaseprijs& price, int kind, const std::string& text) {
  std::string msg;
  // Thrown before the setter runs, so bad text leaves the price unchanged.
  if (!IsGeldigBedrag(text, msg)) throw EZylException(msg);
  price.SetPrijs(kind, StrToMoney(TrimText(text)));
}
