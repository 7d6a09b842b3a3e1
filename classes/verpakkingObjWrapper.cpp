// The packaging views and the conversions between units and packages.
#include "classes/verpakkingObjWrapper.h"

#include <cmath>

#include "All/zylText.h"
#include "All/zylValidate.h"
#include "classes/artikelU.h"
#include "classes/concrArtikelU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/prijsU.h"
#include "classes/veldRegels.h"
#include "classes/verbruikU.h"
#include "classes/verpakkingU.h"

// Lets prices and quantities that are stored per unit be shown and typed per package. A view wraps
// one object and gives its price, quantity, unit and packaging in a common form;
// createVerpakkingObjWrapper picks the view class from the object's runtime type. The conversion
// functions work on a view alone, and the overloads taking a TObject* build a temporary view,
// convert and drop it. Without packaging the conversions pass the unit values through unchanged.
// Some views refuse writes by assertion, so a setter works only for the kinds that support it.
template class TVerpakkingDragerWrapper<TArtikel>;
template class TVerpakkingDragerWrapper<TConcrArtikel>;
template class TVerpakkingDragerWrapper<TVerbruikArtikel>;

// ---- TArtikelWrapper ----

TArtikelWrapper::TArtikelWrapper(TArtikel* artikel) : TVerpakkingDragerWrapper(artikel) {}

TArtikel* TArtikelWrapper::GetArtikel() const {
  return Drager();
}

TMoney TArtikelWrapper::GetPrijs(int kind) const {
  TArtikel* artikel = Drager();
  // The price lives in a separate object that the article may lack, so it is checked before it is
  // dereferenced.
  ZYL_ASSERT(artikel->GetPrijs() != nullptr, "artikel " + artikel->GetName() + " zonder prijs");
  return artikel->GetPrijs()->GetPrijs(kind);
}

void TArtikelWrapper::SetPrijs(int kind, TMoney value) {
  TArtikel* artikel = Drager();
  ZYL_ASSERT(artikel->GetPrijs() != nullptr, "artikel " + artikel->GetName() + " zonder prijs");
  artikel->GetPrijs()->SetPrijs(kind, value);
}

double TArtikelWrapper::GetVerbruik() const {
  ZYL_ASSERT(false, "een artikel heeft geen verbruik");
  return 0;
}

void TArtikelWrapper::SetVerbruik(double) {
  ZYL_ASSERT(false, "een artikel heeft geen verbruik (kan niet gewijzigd worden");
}

// ---- TConcrArtikelWrapper ----

TConcrArtikelWrapper::TConcrArtikelWrapper(TConcrArtikel* artikel)
    : TVerpakkingDragerWrapper(artikel) {}

TConcrArtikel* TConcrArtikelWrapper::GetConcrArtikel() const {
  return Drager();
}

TMoney TConcrArtikelWrapper::GetPrijs(int kind) const {
  return Drager()->GetPrijs(kind);
}

void TConcrArtikelWrapper::SetPrijs(int kind, TMoney value) {
  Drager()->SetPrijs(kind, value);
}

double TConcrArtikelWrapper::GetVerbruik() const {
  // Fixed point to a plain number: with four decimals a stored 15000 becomes 1.5.
  return static_cast<double>(Drager()->GetVerbruik()) / MoneyScale;
}

void TConcrArtikelWrapper::SetVerbruik(double) {
  // This quantity can be read but not set, so SetVerpakkingVerbruik on such an object ends in this
  // assertion.
  ZYL_ASSERT(false, "TConcrArtikelWrapper.SetVerbruik: Abstract Error");
}

// ---- TVerbruikArtikelWrapper ----

TVerbruikArtikelWrapper::TVerbruikArtikelWrapper(TVerbruikArtikel* verbruik)
    : TVerpakkingDragerWrapper(verbruik) {}

TArtikel* TVerbruikArtikelWrapper::GetArtikel() const {
  return Drager()->GetArtikel();
}

TVerbruikArtikel* TVerbruikArtikelWrapper::GetVerbruikArtikel() const {
  return Drager();
}

TMoney TVerbruikArtikelWrapper::GetPrijs(int kind) const {
  return Drager()->GetKostenPerEenheid(kind);
}

void TVerbruikArtikelWrapper::SetPrijs(int kind, TMoney value) {
  // Changes the price held by the booking itself; the article's price object is not touched.
  Drager()->SetKostenPerEenheid(kind, value);
}

double TVerbruikArtikelWrapper::GetVerbruik() const {
  return Drager()->GetAantal();
}

void TVerbruikArtikelWrapper::SetVerbruik(double value) {
  Drager()->SetAantal(value);
}

// ---- TMatVerbruikWrapper ----

TMatVerbruikWrapper::TMatVerbruikWrapper(TMatVerbruik* verbruik)
    : TVerpakkingObjWrapper(verbruik) {}

TMatVerbruik* TMatVerbruikWrapper::Line() const {
  // The constructor accepts nothing but a TMatVerbruik, which is what makes this unchecked
  // downcast valid.
  return static_cast<TMatVerbruik*>(GetObject());
}

TArtikel* TMatVerbruikWrapper::GetArtikel() const {
  return Line()->GetArtikel();
}

TMoney TMatVerbruikWrapper::GetPrijs(int kind) const {
  TArtikel* artikel = Line()->GetArtikel();
  // A line can exist without an article, so both the article and its price object are required
  // here, while packaging and unit simply come back as null.
  ZYL_ASSERT(artikel != nullptr && artikel->GetPrijs() != nullptr, "materiaalregel zonder prijs");
  return artikel->GetPrijs()->GetPrijs(kind);
}

void TMatVerbruikWrapper::SetPrijs(int, TMoney) {
  ZYL_ASSERT(false, "de prijs van een materiaalregel kan niet gewijzigd worden");
}

double TMatVerbruikWrapper::GetVerbruik() const {
  return static_cast<double>(Line()->GetVerbruik()) / MoneyScale;
}

void TMatVerbruikWrapper::SetVerbruik(double) {
  ZYL_ASSERT(false, "het verbruik van een materiaalregel kan niet gewijzigd worden");
}

// The line carries no packaging of its own, unlike an article booking with its copy, so a change
// to the article's packaging shows in the line at once.
TVerpakking* TMatVerbruikWrapper::GetVerpakking() const {
  TArtikel* artikel = Line()->GetArtikel();
  return artikel ? artikel->GetVerpakking() : nullptr;
}

bool TMatVerbruikWrapper::HeeftVerpakking() const {
  return GetVerpakking() != nullptr;
}

TUnit* TMatVerbruikWrapper::GetEenheid() const {
  TArtikel* artikel = Line()->GetArtikel();
  return artikel ? artikel->GetEenheid() : nullptr;
}

// Tries the four supported types in turn and hands the caller ownership of the new view. A null
// obj fails each cast and so reaches the assertion, like an unsupported type.
std::unique_ptr<TVerpakkingObjWrapper> createVerpakkingObjWrapper(TObject* obj) {
  if (auto* artikel = dynamic_cast<TArtikel*>(obj))
    return std::make_unique<TArtikelWrapper>(artikel);
  if (auto* artikel = dynamic_cast<TConcrArtikel*>(obj))
    return std::make_unique<TConcrArtikelWrapper>(artikel);
  if (auto* verbruik = dynamic_cast<TVerbruikArtikel*>(obj))
    return std::make_unique<TVerbruikArtikelWrapper>(verbruik);
  if (auto* verbruik = dynamic_cast<TMatVerbruik*>(obj))
    return std::make_unique<TMatVerbruikWrapper>(verbruik);
  ZYL_ASSERT(false, "Onbekende owner voor createVerpakkingObjWrapper");
  return nullptr;
}

// ---- Conversions ----

void GetVerpakkingGegevens(const TVerpakkingObjWrapper& view, int& soortId, int& eenheidId,
                           double& size) {
  if (TVerpakking* verpakking = view.GetVerpakking()) {
    verpakking->GetGegevens(soortId, eenheidId, size);
    return;
  }
  // No packaging is reported as -1 in all three outputs, so callers must test for it before
  // calculating with the size.
  soortId = eenheidId = -1;
  size = -1;
}

// Price per package is the package's content, in the view's unit, times the price per unit. A
// package of 2.5 at 4.00 per unit gives 2.5 × 40000 = 100000, which is 10.00. A package without
// content costs 0.
TMoney GetVerpakkingPrijs(const TVerpakkingObjWrapper& view, int kind) {
  TVerpakking* verpakking = view.GetVerpakking();
  if (verpakking == nullptr) return view.GetPrijs(kind);
  const double size = verpakking->GetGrootteIn(view.GetEenheid());
  if (size == 0) return 0;
  return std::llround(size * static_cast<double>(view.GetPrijs(kind)));
}

void SetVerpakkingPrijs(TVerpakkingObjWrapper& view, int kind, TMoney value) {
  TVerpakking* verpakking = view.GetVerpakking();
  if (verpakking == nullptr) {
    view.SetPrijs(kind, value);
    return;
  }
  // A typed price within 0.009 of the shown one is the shown one.
  if (std::llabs(GetVerpakkingPrijs(view, kind) - value) < 90) return;
  const double size = verpakking->GetGrootteIn(view.GetEenheid());
  // Guards the division below. Since the shown price is 0 for such a package, an amount under
  // 0.009 has already returned above without raising this.
  if (size == 0)
    throw EZylException("Een verpakking zonder inhoud kan geen prijs per verpakking krijgen");
  view.SetPrijs(kind, std::llround(static_cast<double>(value) / size));
}

// Units to packages: 10 units at 0.4 package per unit give 4 packages.
double GetVerpakkingVerbruik(const TVerpakkingObjWrapper& view) {
  TVerpakking* verpakking = view.GetVerpakking();
  if (verpakking == nullptr) return view.GetVerbruik();
  return view.GetVerbruik() * verpakking->GetAantalPerEenheid(view.GetEenheid());
}

void SetVerpakkingVerbruik(TVerpakkingObjWrapper& view, double value) {
  TVerpakking* verpakking = view.GetVerpakking();
  if (verpakking == nullptr) {
    view.SetVerbruik(value);
    return;
  }
  // Packages back to units, as the object stores them: 4 packages of 2.5 become 10 units.
  view.SetVerbruik(value * verpakking->GetGrootteIn(view.GetEenheid()));
}

TUnit* GetToonEenheid(const TVerpakkingObjWrapper& view) {
  // A packaging is itself a TUnit, so it can stand in for the unit and the displayed name matches
  // the converted quantity.
  if (TVerpakking* verpakking = view.GetVerpakking()) return verpakking;
  return view.GetEenheid();
}

// ---- Through a temporary view ----

TMoney GetToonVerbruik(TObject* obj) {
  std::unique_ptr<TVerpakkingObjWrapper> view = createVerpakkingObjWrapper(obj);
  // Back to fixed point, rounded to the nearest money unit: 4 packages become 40000.
  return std::llround(GetVerpakkingVerbruik(*view) * MoneyScale);
}

TUnit* GetToonEenheid(TObject* obj) {
  std::unique_ptr<TVerpakkingObjWrapper> view = createVerpakkingObjWrapper(obj);
  return GetToonEenheid(*view);
}

std::string GetToonEenheidNaam(TObject* obj, bool volledig) {
  TUnit* unit = GetToonEenheid(obj);
  // An object can have neither packaging nor unit, such as a material line without an article; it
  // then gets an empty name.
  if (unit == nullptr) return "";
  return LowerFirst(unit->GetWeergaveNaam(volledig));
}

void SetVerpakkingPrijs(TObject* obj, int kind, TMoney value) {
  std::unique_ptr<TVerpakkingObjWrapper> view = createVerpakkingObjWrapper(obj);
  SetVerpakkingPrijs(*view, kind, value);
}

double GetVerpakkingVerbruik(TObject* obj) {
  return GetVerpakkingVerbruik(*createVerpakkingObjWrapper(obj));
}

std::string GetVerpakkingVerbruikTekst(TObject* obj) {
  // The quantity the total is worked out with (a typed 1,125 is not 1,13).
  return NumberText(TMoney{std::llround(GetVerpakkingVerbruik(obj) * MoneyScale)}, 1, 4);
}

void SetVerpakkingVerbruik(TObject* obj, double value) {
  SetVerpakkingVerbruik(*createVerpakkingObjWrapper(obj), value);
}

void GetVerpakkingGegevens(TObject* obj, int& soortId, int& eenheidId, double& size) {
  GetVerpakkingGegevens(*createVerpakkingObjWrapper(obj), soortId, eenheidId, size);
}

TMoney GetVerpakkingPrijs(TObject* obj, int kind) {
  return GetVerpakkingPrijs(*createVerpakkingObjWrapper(obj), kind);
}

std::string GetVerpakkingPrijsTekst(TObject* obj, int kind) {
  return BedragTekst(GetVerpakkingPrijs(obj, kind));
}

// Bad text is reported in a message and leaves the object unchanged, rather than raising. The
// number check runs first, so that the price check and the conversion get text that already passed
// as a number.
void SetVerpakkingPrijsTekst(TObject* obj, int kind, const std::string& text) {
  std::string message = CheckFloatText(text);
  if (message.empty()) message = CheckPrijs(text);
  if (!message.empty()) {
    ShowMessageBeep(message);
    return;
  }
  SetVerpakkingPrijs(obj, kind, StrToMoney(TrimText(text)));
  // Reached only when the price setter did not raise, so a refused price does not mark the object
  // for saving. The cast is needed because obj comes in as a plain TObject, and the saving state
  // belongs to TIDObject.
  if (auto* idObj = dynamic_cast<TIDObject*>(obj)) idObj->SetNeedsSaving(true);
}
