// Class ids and their registry, the Dutch class names, the shared
// enumerations with their codes and texts, the tree's row colours and the
// error-information record.
#include "classes/classIdU.h"

#include <cmath>
#include <map>
#include <mutex>
#include <string_view>

#include "All/zylFormat.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/calcU.h"
#include "classes/factuurU.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/sdCalcU.h"
#include "classes/toeslagU.h"
#include "classes/verbruikU.h"

namespace {

const char* const kOnbekend = "Onbekend";

// Two separate tables: an id in noUI never clashes with the same id in data, and a noUI look-up
// does not see the data classes.
struct TRegistry {
  std::map<int, TClass> data;
  std::map<int, TClass> noUI;
  std::once_flag modelRegistered;
};

// The registry is built on the first call, so a class may register during static initialisation,
// whatever order the units are initialised in.
TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

// Registering the same class twice under one id is harmless: emplace leaves the first entry in
// place and the classes compare equal. Another class under a taken id fails the assertion, and the
// first one stays in the table.
void Register(std::map<int, TClass>& table, int id, TClass cls) {
  ZYL_ASSERT(cls != nullptr, Format("class-id %d zonder class", id));
  auto [it, added] = table.emplace(id, cls);
  ZYL_ASSERT(added || it->second == cls,
             Format("class-id %d is al gegeven aan %s", id, it->second->name));
}

// The model's own data classes. The letters and catalogue classes register
// themselves with the layers that hold them.
void RegisterModelClasses(TRegistry& r) {
  const std::pair<int, TClass> classes[] = {
      {1018, TToeslagArbKosten::StaticClass()},
      {1019, TToeslagMatKosten::StaticClass()},
      {1020, TToeslagArbMatkosten::StaticClass()},
      {1021, TToeslagVastBedrag::StaticClass()},
      {1022, TToeslagAllekosten::StaticClass()},
      {1099, TProjectDeelRegel::StaticClass()},
      {1103, TVerbruikArtikel::StaticClass()},
      {1104, TVerbruikAlgemeen::StaticClass()},
      {1105, TVerbruikPersoneel::StaticClass()},
      {1145, TProject::StaticClass()},
      {4002, TCalc::StaticClass()},
      {4003, Tprojectdeel::StaticClass()},
      {4004, THoofdProjectdeel::StaticClass()},
      {4007, TSdUrenCalc::StaticClass()},
      {4008, TsdPrijsPerEenhCalc::StaticClass()},
      {4009, TSdProjectDeel::StaticClass()},
      {4011, TsdUrenRegel::StaticClass()},
      {4012, TsdPrijsPerEenhRegel::StaticClass()},
      {1100, TconcrBouwdeel::StaticClass()},
      {4000, TconcrBewerking::StaticClass()},
      {4001, TConcrBewEigenAfmeting::StaticClass()},
      {4010, TConcrArtikel::StaticClass()},
      {4013, TFactuur::StaticClass()},
      {4014, TmeerWerkFactuur::StaticClass()},
      {4015, TRegiewerkFactuur::StaticClass()},
  };
  for (const auto& [id, cls] : classes)
    Register(r.data, id, cls);
}

// Every look-up first makes sure the model's classes are in. The first one
// may come from a worker thread, so the filling runs once, and every other
// caller waits until it is done.
void EnsureModelClasses() {
  TRegistry& r = Registry();
  // RegisterModelClasses calls Register directly. Going through RegisterIdClass would come back
  // here and enter call_once on the same flag while it is still running, which would hang.
  std::call_once(r.modelRegistered, [&r] { RegisterModelClasses(r); });
}

// The class or one of its ancestors has the name.
bool HasAncestorNamed(const TObject* obj, std::string_view name) {
  // The walk starts at the object's own class and climbs through parent until it runs out.
  // Comparing names spares this unit the headers of the grid and image classes.
  for (TClass c = obj->ClassType(); c != nullptr; c = c->parent)
    if (name == c->name) return true;
  return false;
}

}  // namespace

// ---- The registry ----

void RegisterIdClass(int id, TClass cls) {
  // The model's classes go in first, so a clash shows at the offending registration: another class
  // under 4015 fails here with the name of TRegiewerkFactuur.
  EnsureModelClasses();
  Register(Registry().data, id, cls);
}

void RegisterNoUIClass(int id, TClass cls) {
  Register(Registry().noUI, id, cls);
}

TClass FindIdClass(int id) {
  EnsureModelClasses();
  auto it = Registry().data.find(id);
  return it == Registry().data.end() ? nullptr : it->second;
}

TClass ClassIdToIdClass(int id) {
  TClass cls = FindIdClass(id);
  if (cls == nullptr) ShowMessageFmtBeep("Kan idClass niet bepalen voor id: %d", id);
  return cls;
}

int IdClassToClassId(TClass cls) {
  EnsureModelClasses();
  // A linear search that matches the exact class, so a descendant that is not registered itself
  // gives -1. The map runs in ascending id order; a class registered under two ids answers the
  // lowest.
  for (const auto& [id, registered] : Registry().data)
    if (registered == cls) return id;
  return -1;
}

TClass classIdToClassNoUI(int id, bool report) {
  // Reads only what RegisterNoUIClass has put in. The model's classes are not needed here, so they
  // are not filled in first.
  auto it = Registry().noUI.find(id);
  if (it != Registry().noUI.end()) return it->second;
  if (report) ShowMessageFmtBeep("Kan class niet vinden in classIdToClassNoUI. ClassId: %d", id);
  return nullptr;
}

int ObjectToClassID(TObject* obj) {
  ZYL_ASSERT(obj != nullptr, "ObjectToClassID zonder object");
  // Data objects answer for themselves, without the registry. The names are tried only for objects
  // outside TIDObject.
  if (auto* idObj = dynamic_cast<TIDObject*>(obj)) return idObj->ClassID();
  // Descendants of the sort grid and of the bitmap count too, whereas the JPEG test below wants
  // exactly that class name.
  if (HasAncestorNamed(obj, "TSortGrid")) return 1001;
  if (HasAncestorNamed(obj, "TBitmap")) return 1056;
  if (obj->ClassName() == "TJPEGImage") return 1055;
  ZYL_ASSERT(false, "kan geen classID vinden: " + obj->ClassName());
  return -1;
}

// A nil class gets the empty name, matches nothing and ends at the text for an unknown class.
std::string classToStringNL(TClass cls) {
  // By name, so that this unit needs none of the catalogue classes.
  const std::string_view name = cls ? cls->name : "";
  if (name == "TArtikel") return "Artikel";
  if (name == "TArtikelPrijs") return "Artikelprijs";
  if (name == "Tproducent") return "Fabrikant";
  return "Onbekende class in classToStringNL";
}

// ---- Enumerations ----

std::string ProjectStateToString(int state) {
  switch (state) {
    case 0:
      return "Offerte";
    case 1:
      return "In uitvoering";
    case 2:
      return "Opgeleverd";
    default:
      return kOnbekend;
  }
}

int ProjectStateToCode(int state) {
  // The stored code is the state plus 10: state 2 gives 12, state 3 gives -1.
  return state >= 0 && state <= 2 ? state + 10 : -1;
}

// The inverse of ProjectStateToCode: 11 gives 1. The -1 which that method answers for an invalid
// state is refused here with a message and becomes 0.
int ProjectStateFromCode(int code) {
  if (code >= 10 && code <= 12) return code - 10;
  ShowMessageFmtBeep("Ongeldige projectstatus: %d", code);
  return 0;
}

// These ids must stay equal to those in RegisterModelClasses: 4002 is TCalc, 4007 TSdUrenCalc and
// 4008 TsdPrijsPerEenhCalc.
int GetCalcSoortClassID(int kind) {
  switch (kind) {
    case 0:
      return 4002;
    case 1:
      return 4007;
    case 2:
      return 4008;
    default:
      return -1;
  }
}

std::string CalcSoortToString(int kind) {
  switch (kind) {
    case 0:
      return "volledig";
    case 1:
      return "sigarendoosmethode (uren)";
    case 2:
      return "sigarendoosmethode (prijs per eenheid)";
    default:
      return "";
  }
}

std::string OriginToString(int origin) {
  // Any value other than OriginGebruiker reads as "programma"; only the way back,
  // OriginFromString, is strict.
  return origin == OriginGebruiker ? "gebruiker" : "programma";
}

int OriginFromString(const std::string& text) {
  if (text == "gebruiker") return OriginGebruiker;
  if (text == "programma") return OriginProgramma;
  throw EZylException(Format("Onbekende codering voor datakind: %s", text));
}

std::string ChangeStateToString(int state) {
  switch (state) {
    case 0:
      return "ongegewijzigd";
    case 1:
      return "door gebruiker gemaakt";
    case 2:
      return "door gebruiker gewijzigd";
    default:
      return "";
  }
}

std::string ChangeStateToLongString(int state) {
  switch (state) {
    case 0:
      return "Bij installatie al aanwezig in Palentor. Daarna niet meer gewijzigd";
    case 1:
      return "Door de gebruiker toegevoegd.";
    case 2:
      return "Bij installatie al aanwezig in Palentor. Daarna door de gebruiker gewijzigd";
    default:
      return "";
  }
}

std::string VerbruikSoortToString(int kind) {
  switch (kind) {
    case 0:
      return "Verbruik zonder meerwerk";
    case 1:
      return "Alleen verbruik voor meerwerk";
    case 2:
      return "Al het verbruik inclusief meerkwerk";
    default:
      return "";
  }
}

TXStringList VerbruikSoortList() {
  // Static because the list keeps the addresses of these values after the return. All lists share
  // the same three objects, so a caller must neither delete nor change them.
  static TEnumValue values[3] = {TEnumValue(0), TEnumValue(1), TEnumValue(2)};
  TXStringList list;
  for (TEnumValue& value : values)
    list.AddObject(VerbruikSoortToString(value.Value), &value);
  return list;
}

std::string ExportSoortToString(int kind) {
  return kind == 0 ? "Excel" : kind == 1 ? "Dbase" : "";
}

std::string ExportSoortExtensie(int kind) {
  return kind == 0 ? "xls" : kind == 1 ? "dbf" : "";
}

std::string ExportSoortFilter(int kind) {
  return kind == 0 ? "Excel bestand (*.xls)|*.XLS" : kind == 1 ? "Dbase bestand (*.dbf)|*.DBF" : "";
}

std::string DrieStaatToString(int value) {
  return value == 1 ? "Ja" : value == 2 ? "Nee" : kOnbekend;
}

int DrieStaatFromBool(bool flag) {
  return flag ? 1 : 2;
}

bool IsCode1(int code) {
  return code == 1;
}

// The parameter is unsigned, so a -1 passed in arrives as 255 and comes out as -1 again.
int CodeFromBool(uint8_t code) {
  return code <= 1 ? code : -1;
}

bool IsNietBerekend(TMoney amount) {
  return MoneyEqual(amount, -1000 * MoneyScale);
}

bool IsGeldigeFactuurNrLengte(int n) {
  return n >= 4 && n <= 9;
}

TProgressInterval MakeProgressInterval(int from, int to) {
  return TProgressInterval{from, to};
}

int ScaleProgress(int pos, int count, const TProgressInterval& interval) {
  // With nothing to do the progress counts as finished; this also keeps the division below from a
  // zero count.
  if (count <= 0) return interval.to;
  // The cast comes first, so the product and the division run in floating point. For the interval
  // 20 to 60, position 1 of 3 gives 40 × 1 / 3 + 20 = 33.3, shown as 33.
  const double scaled =
      static_cast<double>(interval.to - interval.from) * pos / count + interval.from;
  const int rounded = static_cast<int>(std::nearbyint(scaled));
  // Only the upper end is guarded: position 4 of 3 in the interval 20 to 60 would give 73 and is
  // held at 60. A negative position can fall below from.
  return rounded < interval.to ? rounded : interval.to;
}

// ---- Row colours ----

TColor GetPrjCompKleur(TObject* element) {
  if (element == nullptr) return clWhite;
  if (Is<TBaseCalc>(element)) return RGBColor(205, 201, 201);
  // The order of the tests decides. The main part must come before the general TBaseProjectDeel,
  // or an object answering to both would get the general colour.
  if (Is<THoofdProjectdeel>(element)) return RGBColor(95, 158, 160);
  if (Is<TBaseProjectDeel>(element)) return RGBColor(102, 205, 170);
  if (Is<TBaseProjectdeelRegel>(element)) return RGBColor(255, 255, 230);
  if (Is<TToeslag>(element)) return RGBColor(222, 164, 100);
  // Invoices are recognised by an ancestor's name, the same test GetFactuurKleur asserts on, so
  // the call cannot fail there.
  if (HasAncestorNamed(element, "TFactuur")) return GetFactuurKleur(element);
  ZYL_ASSERT(false, "GetPrjCompKleur: geen kleur voor " + element->ClassName());
  return clWhite;
}

// Unlike GetPrjCompKleur, this does not accept nil; that method deals with nil before it gets
// here.
TColor GetFactuurKleur(TObject* invoice) {
  ZYL_ASSERT(invoice != nullptr && HasAncestorNamed(invoice, "TFactuur"),
             "GetFactuurKleur zonder factuur");
  return clWhite;
}

// ---- Error information ----

void ClearErrorInfo(TerrorInfo& info) {
  info.message.clear();
  info.focus = nullptr;
}

// Message and focus are independent, and either may be absent. Whether the control took the focus
// is ignored. The record keeps its contents, so a second call shows the same message again until
// ClearErrorInfo empties it.
void ShowErrorInfo(TerrorInfo& info) {
  if (!info.message.empty()) ShowMessageBeep(info.message);
  if (info.focus) info.focus();
}
