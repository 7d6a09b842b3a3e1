// The packaging views and the conversions between units and packages.
#include "classes/verpakkingObjWrapper.h"

#include <cmath>

#include "All/zylText.h"
#include "classes/artikelU.h"
#include "classes/concrArtikelU.h"
#include "classes/prijsU.h"
#include "classes/verpakkingU.h"

template class TVerpakkingDragerWrapper<TArtikel>;
template class TVerpakkingDragerWrapper<TConcrArtikel>;

// ---- TArtikelWrapper ----

TArtikelWrapper::TArtikelWrapper(TArtikel* artikel) : TVerpakkingDragerWrapper(artikel) {}

TArtikel* TArtikelWrapper::GetArtikel() const {
  return Drager();
}

TMoney TArtikelWrapper::GetPrijs(int kind) const {
  TArtikel* artikel = Drager();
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
  return static_cast<double>(Drager()->GetVerbruik()) / MoneyScale;
}

void TConcrArtikelWrapper::SetVerbruik(double) {
  ZYL_ASSERT(false, "TConcrArtikelWrapper.SetVerbruik: Abstract Error");
}

std::unique_ptr<TVerpakkingObjWrapper> createVerpakkingObjWrapper(TObject* obj) {
  if (auto* artikel = dynamic_cast<TArtikel*>(obj))
    return std::make_unique<TArtikelWrapper>(artikel);
  if (auto* artikel = dynamic_cast<TConcrArtikel*>(obj))
    return std::make_unique<TConcrArtikelWrapper>(artikel);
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
  soortId = eenheidId = -1;
  size = -1;
}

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
  if (size == 0)
    throw EZylException("Een verpakking zonder inhoud kan geen prijs per verpakking krijgen");
  view.SetPrijs(kind, std::llround(static_cast<double>(value) / size));
}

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
  view.SetVerbruik(value * verpakking->GetGrootteIn(view.GetEenheid()));
}

TUnit* GetToonEenheid(const TVerpakkingObjWrapper& view) {
  if (TVerpakking* verpakking = view.GetVerpakking()) return verpakking;
  return view.GetEenheid();
}

// ---- Through a temporary view ----

TMoney GetToonVerbruik(TObject* obj) {
  std::unique_ptr<TVerpakkingObjWrapper> view = createVerpakkingObjWrapper(obj);
  return std::llround(GetVerpakkingVerbruik(*view) * MoneyScale);
}

TUnit* GetToonEenheid(TObject* obj) {
  std::unique_ptr<TVerpakkingObjWrapper> view = createVerpakkingObjWrapper(obj);
  return GetToonEenheid(*view);
}

std::string GetToonEenheidNaam(TObject* obj, bool volledig) {
  TUnit* unit = GetToonEenheid(obj);
  if (unit == nullptr) return "";
  return LowerFirst(unit->GetWeergaveNaam(volledig));
}

void SetVerpakkingPrijs(TObject* obj, int kind, TMoney value) {
  std::unique_ptr<TVerpakkingObjWrapper> view = createVerpakkingObjWrapper(obj);
  SetVerpakkingPrijs(*view, kind, value);
}

void SetVerpakkingPrijsTekst(TObject* obj, int kind, const std::string& text) {
  std::string msg;
  if (!IsGeldigBedrag(text, msg)) throw EZylException(msg);
  SetVerpakkingPrijs(obj, kind, StrToMoney(TrimText(text)));
}
