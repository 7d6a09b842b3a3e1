// Units of measure, the unit handler with its conversion table, and the
// dimension classes with their checks and messages.
#include "classes/eenheidU.h"

#include <cmath>

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "classes/ports/objectStore.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "platform/scopeGuard.h"

// ---- Units ----

TUnit::TUnit(int id, float factor, const std::string& name, bool visible)
    : TNamedIdObject(id, visible), omrekenFactor_(factor) {
  SetName(name);
  // Comes after SetName, so that naming a unit under construction does not leave it marked as
  // changed.
  SetNeedsSaving(false);
}

std::string TUnit::GetWeergaveNaam(bool volledig) const {
  // The short forms hang on the id, not on the name, so a renamed unit 4 still shows "st.".
  if (!volledig) {
    if (GetID() == 4) return "st.";
    if (GetID() == 9) return "gr.";
  }
  return GetName();
}

TUnit* TunitFactory::CreateUnit(int id, bool visible, float factor, int dimensie,
                                const std::string& name) {
  switch (dimensie) {
    case 0:
      return new TPieceUnit(id, factor, name, visible);
    case 1:
      return new TLengthUnit(id, factor, name, visible);
    case 2:
      return new TAreaUnit(id, factor, name, visible);
    case 3:
      return new TVolumeUnit(id, factor, name, visible);
    default:
      return nullptr;
  }
}

TConvertException::TConvertException(const TUnit& from, const TUnit& to)
    : EZylException(Format("Kan de eenheid %s niet converteren naar de eenheid %s", from.GetName(),
                           to.GetName())) {}

// ---- Unit handler ----

TUnitHandler::TUnitHandler() = default;
TUnitHandler::~TUnitHandler() = default;

void TUnitHandler::load() {
  allUnits_.Clear();
  {
    // The units pass through a list of their own until each lies in its class
    // list, which then owns it; a failing read frees what it had made.
    TUnitListO loaded;
    TunitFactory factory;
    // If the read throws, this guard rebuilds the table while allUnits_ is still empty: every pair
    // is skipped with a message and no conversion remains. After a good read it is dismissed,
    // because the table is built further down.
    auto rebuildOnFailure = platform::OnFailure([this] { BuildConversionTable(); });
    ObjectStore().LoadEenheden(loaded, factory);
    rebuildOnFailure.Dismiss();
    while (loaded.NotEmpty()) {
      // Taking from the front keeps the load order. From here until the Add below, no list owns
      // the unit.
      TUnit* unit = loaded.Extract(0);
      TUnitListO* target = nullptr;
      if (Is<TLengthUnit>(unit))
        target = &lengthUnits_;
      else if (Is<TAreaUnit>(unit))
        target = &areaUnits_;
      else if (Is<TVolumeUnit>(unit))
        target = &volumeUnits_;
      else if (Is<TPieceUnit>(unit))
        target = &pieceUnits_;
      if (target == nullptr) {
        // A unit of none of the four classes would have no owner, so it is freed here and stays
        // out of allUnits_ too.
        delete unit;
        continue;
      }
      target->Add(unit);
      allUnits_.Add(unit);
    }
  }
  // Must follow the filling of allUnits_, because the pairs are looked up there by name.
  BuildConversionTable();

  // The stored id may be unknown or belong to, say, an area unit; both cases fall through to the
  // first length unit.
  TUnit* unit = GetById(SessionSettings().GetStandaardLengteEenheidId());
  if (unit != nullptr && Is<TLengthUnit>(unit)) {
    standaardLengteEenheid_ = unit;
  } else if (lengthUnits_.IsEmpty()) {
    // The program cannot work without a length unit; the start-up reports it.
    standaardLengteEenheid_ = nullptr;
    throw EZylException("Kan geen standaard eenheid kiezen");
  } else {
    // The setter also writes the id to the settings, so the replacement is found at the next load.
    // The first branch assigns the field directly because the setting already holds that id.
    SetStandaardLengteEenheid(lengthUnits_.Get(0));
    ShowMessageFmtBeep("De standaard lengte-eenheid is %s", standaardLengteEenheid_->GetName());
  }
  TIDObject::load();
}

void TUnitHandler::update() {
  // Without a default unit the id in the settings is left as it was.
  if (standaardLengteEenheid_ != nullptr)
    SessionSettings().SetStandaardLengteEenheidId(standaardLengteEenheid_->GetID());
  TIDObject::update();
}

TUnit* TUnitHandler::GetById(int id) const {
  // The class lists are searched in turn, length first; should two dimensions share an id, the
  // earlier list wins.
  for (const TUnitListO* list : {&lengthUnits_, &areaUnits_, &volumeUnits_, &pieceUnits_})
    if (auto* unit = static_cast<TUnit*>(list->FindByID(id))) return unit;
  return nullptr;
}

TUnit* TUnitHandler::GetLengthUnit(int i) const {
  // Guards against an empty list before indexing; i itself must lie below LengthUnitCount().
  ZYL_ASSERT(lengthUnits_.NotEmpty(), "er zijn geen lengte-eenheden");
  return lengthUnits_.Get(i);
}

TUnit* TUnitHandler::FindByName(const std::string& name) const {
  const std::string wanted = TrimUpper(name);
  for (TUnit* unit : allUnits_)
    if (TrimUpper(unit->GetName()) == wanted) return unit;
  return nullptr;
}

void TUnitHandler::SetStandaardLengteEenheid(TUnit* unit) {
  standaardLengteEenheid_ = unit;
  // Passing nullptr clears the default of this session but leaves the stored id alone.
  if (unit != nullptr) SessionSettings().SetStandaardLengteEenheidId(unit->GetID());
}

void TUnitHandler::BuildConversionTable() {
  struct Pair {
    const char* a;
    const char* b;
    float factor;
  };
  // One b equals factor a: 1 cm is 0.01 m and 1 m3 is 1000 liter. Liter, ml and m3 need all three
  // of their pairs, because GetConversionFactor does not chain through a third unit.
  static const Pair kPairs[] = {
      {"m", "cm", 0.01f},      {"m2", "cm2", 0.0001f},  {"m3", "ml", 0.000001f},
      {"liter", "m3", 1000.f}, {"ml", "liter", 1000.f}, {"kg", "gram", 0.001f},
  };
  conversions_.Clear();
  for (const Pair& p : kPairs) {
    TUnit* a = FindByName(p.a);
    TUnit* b = FindByName(p.b);
    // A missing unit costs just the pairs that name it; the others are still added. When both are
    // missing, the message names a.
    if (a == nullptr || b == nullptr) {
      ShowMessageFmtBeep("Kan de eenheid %s niet vinden voor de omrekentabel",
                         a == nullptr ? p.a : p.b);
      continue;
    }
    // The conversion list owns the pair, while the units in it stay owned by their class lists.
    conversions_.Add(new TConvertUnit(a, b, p.factor));
  }
}

bool TUnitHandler::GetConversionFactor(const TUnit* from, const TUnit* to, float& factor) const {
  // A unit converts to itself without an entry in the table.
  if (from == to) {
    factor = 1;
    return true;
  }
  for (TConvertUnit* c : conversions_) {
    if (c->UnitA() == from && c->UnitB() == to) {
      factor = c->Factor();
      return true;
    }
    // The pair stored the other way round gives the reciprocal. From cm to m the entry is (m, cm,
    // 0.01), so the factor is 100, and 500 cm / 100 = 5 m; from m to cm the factor is 0.01, and 5
    // / 0.01 = 500.
    if (c->UnitA() == to && c->UnitB() == from) {
      factor = 1.0f / c->Factor();
      return true;
    }
  }
  // The factor is left untouched here, so a caller must test the result before using it.
  return false;
}

bool TUnitHandler::CanConvert(const TUnit* from, const TUnit* to) const {
  float factor = 0;
  return GetConversionFactor(from, to, factor);
}

// The unit itself is added too when it is among the session's units, since it converts to itself.
// Doubles are not filtered; ExpandConvertible removes them.
void TUnitHandler::AddConvertibleUnits(const TUnit* unit, TUnitList& list) const {
  for (TUnit* u : allUnits_)
    if (CanConvert(unit, u)) list.Add(u);
}

void TUnitHandler::ExpandConvertible(TUnitList& list) const {
  for (;;) {
    // Collected apart, because the list cannot grow while it is being walked. Starting from ml,
    // the first round brings in m3 and liter, the second finds nothing new, the count stays at 3
    // and the loop ends.
    TUnitList fresh;
    for (TUnit* u : list)
      AddConvertibleUnits(u, fresh);
    const int before = list.Count();
    list.AddList(fresh);
    list.RemoveDoubles();
    if (list.Count() == before) return;
  }
}

// ---- Dimensions: base ----

std::string TAfmeting::formulenaam() const {
  // Reached by result classes without a formula name of their own, such as perimeter, area and
  // volume.
  ShowMessageFmtBeep("formulenaam is niet gedefinieerd in %s", ClassName());
  return "";
}

void TAfmeting::clear() {
  ShowMessageFmtBeep("clear is niet geimplementeerd voor %s", ClassName());
}

bool TAfmeting::isEmtpy() const {
  ShowMessageFmtBeep("isEmtpy is niet geimplementeerd voor %s", ClassName());
  // Perimeter, area and volume results do not override this, so they answer "not empty" whatever
  // their value.
  return false;
}

// The exception is returned, not thrown, so that the throw stands in the caller and functions with
// a return value can end on it.
EZylException TAfmeting::CreateWaardeSoortFout(int kind) const {
  static const char* const kKinds[] = {"decimaal getal", "geheel getal", "string-waarde"};
  ZYL_ASSERT(kind >= 0 && kind <= 2, "onbekende waardesoort");
  return EZylException(
      Format("Van %s kan geen %s-waarden opgevraagd worden", ClassName(), kKinds[kind]));
}

int TAfmeting::RoundedWaarde() const {
  // With the default rounding mode a stored 25000 (2.5) gives 2 and 35000 (3.5) gives 4. The
  // rounded value has to fit an int.
  return static_cast<int>(std::nearbyint(static_cast<long double>(waarde_) / MoneyScale));
}

void TAfmeting::Gewijzigd() {
  // An owner that does not implement the interface, or no owner at all, is passed over silently.
  // The setters call this after storing, so the owner reads the new value.
  if (auto* eigenaar = dynamic_cast<TAfmetingEigenaar*>(GetOwner()))
    eigenaar->AfmetingGewijzigd(*this);
}

void TAfmeting::GiveName(const std::string& name) {
  SetName(name);
  SetNeedsSaving(false);
}

// A check answers its message and never raises, also for a text that passes
// the character checks but still does not convert.
std::string TAfmeting::CheckNumberText(const std::string& text, const char* negative) {
  std::string msg = CheckFloatText(text);
  if (!msg.empty()) return msg;
  try {
    // Without a `negative` message the text is not converted at all and the character check alone
    // decides; TExtraLengte uses this to admit values below 0.
    if (negative != nullptr && StrToMoney(text) < 0) msg = negative;
  } catch (const Exception& e) {
    msg = e.Message();
  }
  return msg;
}

std::string TAfmeting::CheckCountText(const std::string& text, const char* negative) {
  std::string msg = CheckIntText(text);
  if (!msg.empty()) return msg;
  try {
    // The text is trimmed before it is converted; 0 passes, as the test is for values below it.
    if (negative != nullptr && StrToInt(TrimText(text)) < 0) msg = negative;
  } catch (const Exception& e) {
    msg = e.Message();
  }
  return msg;
}

// CheckWaarde is virtual, so the rule and the message are those of the concrete dimension.
void TAfmeting::RaiseIfInvalid(const std::string& text) const {
  // Callers check first; a text that still fails is refused, not read as garbage.
  const std::string msg = CheckWaarde(text);
  if (!msg.empty()) throw EZylException(msg);
}

int64_t TAfmeting::RoundedWaardeOf(const TIDObject* other) {
  const auto* afm = dynamic_cast<const TAfmeting*>(other);
  ZYL_ASSERT(afm != nullptr, "Assign van een " + other->ClassName() + " aan een afmeting");
  // GetWaarde gives the value × 10000 for counting classes too, so a count of 3 arrives as 30000
  // and can be assigned to a decimal dimension.
  return static_cast<int64_t>(std::nearbyint(afm->GetWaarde()));
}

int TAfmeting::IntWaardeOf(const TIDObject* other) {
  const auto* afm = dynamic_cast<const TAfmeting*>(other);
  ZYL_ASSERT(afm != nullptr, "Assign van een " + other->ClassName() + " aan een afmeting");
  // TLengte and TOppervlakteAfmeting throw from GetIntWaarde, so assigning one of them to a count
  // ends in that exception.
  return afm->GetIntWaarde();
}

// ---- Measured dimensions ----

TLengte::TLengte() {
  GiveName("lengte");
}

std::string TLengte::CheckWaarde(const std::string& text) const {
  return CheckNumberText(text, "lengte moet groter of gelijk aan 0 zijn");
}

TEigenLengte::TEigenLengte() {
  // The TLengte constructor has already given "lengte"; this replaces it.
  GiveName("Eigen lengte");
}

TBreedte::TBreedte() {
  GiveName("Breedte");
}

std::string TBreedte::CheckWaarde(const std::string& text) const {
  return CheckNumberText(text, "De breedt mag niet kleiner dan 0 zijn");
}

THoogte::THoogte() {
  GiveName("hoogte");
}

std::string THoogte::CheckWaarde(const std::string& text) const {
  return CheckNumberText(text, "De hoogte moet altijd groter dan 0 zijn");
}

void THoogte::SetWaardeAsString(const std::string& text) {
  // A refused text raises the general "string-waarde" message here, not the text of CheckWaarde
  // that the shared setter would raise.
  if (!CheckWaarde(text).empty()) throw CreateWaardeSoortFout(2);
  SetWaarde(StrToMoney(text));
}

TOntwikkeldeMaat::TOntwikkeldeMaat() {
  GiveName("ontwikkelde maat");
}

std::string TOntwikkeldeMaat::CheckWaarde(const std::string& text) const {
  return CheckNumberText(text, "De ontwikkelde maat mag niet negatief zijn");
}

void TOntwikkeldeMaat::SetWaardeAsString(const std::string& text) {
  SetWaarde(StrToMoney(text));
}

void TOntwikkeldeMaat::clear() {
  SetChecked(0);
  // SetChecked leaves the name alone, so it is restored separately, also when the value was 0
  // already.
  SetName("ontwikkelde maat");
}

TExtraLengte::TExtraLengte() {
  GiveName("eigen lengte");
}

std::string TExtraLengte::CheckWaarde(const std::string& text) const {
  return CheckNumberText(text, nullptr);
}

// ---- Counts ----

THoogteAantal::THoogteAantal() {
  GiveName("Hoogteaantal");
  // Written directly, so a new object is neither marked for saving nor reported to an owner. The 2
  // has to agree with clear() and isEmtpy(), which treat it as the empty state.
  count_ = 2;
}

std::string THoogteAantal::CheckWaarde(const std::string& text) const {
  return CheckCountText(text, "Hoogte-aantal mag niet negatief zijn");
}

TBreedteAantal::TBreedteAantal() {
  GiveName("Breedte-aantal");
  // The same default of 2 as in clear() and isEmtpy(), again set without a mark.
  count_ = 2;
}

std::string TBreedteAantal::CheckWaarde(const std::string& text) const {
  return CheckCountText(text, "Breedte-aantal mag niet negatief zijn");
}

TExtraLengteAantal::TExtraLengteAantal() {
  GiveName("extralengte-aantal");
  // Agrees with clear(), but isEmtpy() tests for 0, so a new object does not count as empty.
  count_ = 1;
}

std::string TExtraLengteAantal::CheckWaarde(const std::string& text) const {
  return CheckCountText(text, "Extralengte-aantal mag niet negatief zijn");
}

void TExtraLengteAantal::SetWaarde(int64_t waarde) {
  // The shared SetWaarde of the counting classes throws; this class accepts money form instead:
  // 30000 becomes 3, and 25000 becomes 2 because halves go to even.
  SetCountUnmarked(static_cast<int>(std::nearbyint(static_cast<long double>(waarde) / MoneyScale)));
}

// ---- Result dimensions ----

std::string TOmtrekAfmeting::CheckWaarde(const std::string& text) const {
  return CheckNumberText(text, "Omtrek moet groter of gelijk aan 0 zijn");
}

std::string TOppervlakteAfmeting::CheckWaarde(const std::string& text) const {
  return CheckNumberText(text, "Oppervlak moet groter of gelijk aan 0 zijn");
}

std::string TVolumeAfmeting::CheckWaarde(const std::string& text) const {
  return CheckNumberText(text, "Volume moet positief zijn");
}

TAantalAfmeting::TAantalAfmeting() {
  GiveName("aantal");
  // One piece in money form, stored directly so that making the object sets no mark.
  waarde_ = MoneyScale;
}

std::string TAantalAfmeting::CheckWaarde(const std::string& text) const {
  // No test of the sign follows, unlike in CheckCountText.
  return CheckIntText(text);
}

void TAantalAfmeting::SetWaardeAsString(const std::string& text) {
  if (!CheckWaarde(text).empty()) throw CreateWaardeSoortFout(1);
  // The whole number is kept in money form, so "3" is stored as 30000. This path marks a changed
  // value for saving, which SetIntWaarde does not.
  SetWaarde(StrToMoney(text));
}

// ---- Free routines ----

std::unique_ptr<TAfmeting> createResultAfm(TClass unitClass) {
  // Classes are compared for identity, so a class derived from TLengthUnit would not match and
  // would end at the message below.
  if (unitClass == TLengthUnit::StaticClass()) return std::make_unique<TOmtrekAfmeting>();
  if (unitClass == TAreaUnit::StaticClass()) return std::make_unique<TOppervlakteAfmeting>();
  if (unitClass == TPieceUnit::StaticClass()) return std::make_unique<TAantalAfmeting>();
  if (unitClass == TVolumeUnit::StaticClass()) return std::make_unique<TVolumeAfmeting>();
  ShowMessageBeep("error in createResultAfm");
  return nullptr;
}

// The same mapping as createResultAfm, which must be kept in step with it; an unknown class gives
// nullptr without a message.
TClass ResultAfmetingClassVanUnitClass(TClass unitClass) {
  if (unitClass == TLengthUnit::StaticClass()) return TOmtrekAfmeting::StaticClass();
  if (unitClass == TAreaUnit::StaticClass()) return TOppervlakteAfmeting::StaticClass();
  if (unitClass == TPieceUnit::StaticClass()) return TAantalAfmeting::StaticClass();
  if (unitClass == TVolumeUnit::StaticClass()) return TVolumeAfmeting::StaticClass();
  return nullptr;
}

// Reverses ResultAfmetingClassVanUnitClass for three of its four classes; a volume result has no
// way back and ends in the assertion.
TClass UnitClassVanResultAfmeting(TClass resultClass) {
  if (resultClass == TOmtrekAfmeting::StaticClass()) return TLengthUnit::StaticClass();
  if (resultClass == TOppervlakteAfmeting::StaticClass()) return TAreaUnit::StaticClass();
  if (resultClass == TAantalAfmeting::StaticClass()) return TPieceUnit::StaticClass();
  ZYL_ASSERT(false, std::string("UnitClassVanResultAfmeting: ") +
                        (resultClass ? resultClass->name : "nil"));
  return nullptr;
}

TUnit* afmetingToUnit(TClass resultClass) {
  TUnitHandler* handler = SessionCatalogue().GetUnitHandler();
  ZYL_ASSERT(handler != nullptr, "de sessie heeft geen eenheden");
  // The count is tested before indexing, so a session without units of this dimension gives
  // nullptr, with no message. Callers have to expect nullptr for a known class as well.
  if (resultClass == TOmtrekAfmeting::StaticClass())
    return handler->LengthUnitCount() > 0 ? handler->GetLengthUnit(0) : nullptr;
  if (resultClass == TOppervlakteAfmeting::StaticClass())
    return handler->AreaUnitCount() > 0 ? handler->GetAreaUnit(0) : nullptr;
  if (resultClass == TAantalAfmeting::StaticClass())
    return handler->PieceUnitCount() > 0 ? handler->GetPieceUnit(0) : nullptr;
  ShowMessageBeep("Onbekende class in afmetingToUnit");
  return nullptr;
}

bool HeeftResultAfmetingEenheidTekst(TClass resultClass) {
  // Must list the same classes as GetResultAfmetingEenheidTekst, so that callers can ask here
  // first and avoid its assertion, for instance with a volume.
  return resultClass == TOmtrekAfmeting::StaticClass() ||
         resultClass == TOppervlakteAfmeting::StaticClass() ||
         resultClass == TAantalAfmeting::StaticClass();
}

std::string GetResultAfmetingEenheidTekst(TClass resultClass) {
  // Fixed texts that do not consult the unit handler, so they stay the same whatever the session's
  // units are called.
  if (resultClass == TOppervlakteAfmeting::StaticClass()) return "m2";
  if (resultClass == TOmtrekAfmeting::StaticClass()) return "m";
  if (resultClass == TAantalAfmeting::StaticClass()) return "st.";
  ZYL_ASSERT(false, std::string("GetResultAfmetingEenheidTekst: ") +
                        (resultClass ? resultClass->name : "nil"));
  return "";
}
