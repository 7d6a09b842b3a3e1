// Building parts: the formula and dimension lists of a catalogue building
// part, the measured values of a concrete building part, its formula values
// and its persistence.
#include "classes/bouwdeelU.h"

#include <cmath>

#include "All/xmlU.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/ports/projectStore.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/bewerkingU.h"
#include "classes/calcAfmetingenU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/normBoekU.h"
#include "classes/visitorU.h"

// ---- TBouwdeel ----

TBouwdeel::~TBouwdeel() = default;

// The name is rebuilt on each call, so a change in the kind or subtype shows at once. The result
// refers to a member that the next call writes again, so copy it to keep an older text.
const std::string& TBouwdeel::GetName() const {
  ZYL_ASSERT(soort_ != nullptr, "bouwdeel zonder bouwdeelsoort");
  naam_ = subtype_ ? ConcatWithSpace(soort_->GetName(), subtype_->GetName()) : soort_->GetName();
  return naam_;
}

void TBouwdeel::Init(TBouwDeelSoort* soort, TBouwdeelSubtype* subtype, bool hernoembreedte,
                     Tondergrond* ondergrond) {
  SetBouwdeelSoort(soort);
  SetBouwdeelSubtype(subtype);
  hernoembreedte_ = hernoembreedte;
  SetOndergrond(ondergrond);
}

// Like the two setters below, it marks the part for saving only on a real change, so setting the
// same value again causes no write.
void TBouwdeel::SetBouwdeelSoort(TBouwDeelSoort* soort) {
  if (soort == soort_) return;
  soort_ = soort;
  SetNeedsSaving(true);
}

void TBouwdeel::SetBouwdeelSubtype(TBouwdeelSubtype* subtype) {
  if (subtype == subtype_) return;
  subtype_ = subtype;
  SetNeedsSaving(true);
}

void TBouwdeel::SetOndergrond(Tondergrond* ondergrond) {
  if (ondergrond == ondergrond_) return;
  ondergrond_ = ondergrond;
  SetNeedsSaving(true);
}

void TBouwdeel::EnsureFormules() {
  if (formulesGeladen_) return;
  // Set before the norm book is called, so a formula getter used while the list is being filled
  // does not start the loading again.
  formulesGeladen_ = true;
  formules_.Clear();
  NormBoek().AddFormulesToBouwdeel(this);
}

// Builds the dimension list from what the formulas need, one per class: if two formulas both use a
// height, only one height is made.
void TBouwdeel::EnsureAfmetingen() {
  if (afmetingenGemaakt_) return;
  afmetingenGemaakt_ = true;
  EnsureFormules();
  for (TFormule* formule : formules_)
    for (int i = 0; i < formule->AfmetingCount(); ++i) {
      TClass cls = formule->GetAfmetingClass(i);
      bool present = false;
      for (TAfmeting* afmeting : afmetingen_)
        if (afmeting->ClassType() == cls) present = true;
      // Also skips dimensions that were put in through AddAfmeting before the list was built.
      if (present) continue;
      TObject* made = cls->CreateInstance();
      ZYL_ASSERT(made != nullptr, std::string("afmeting kan niet gemaakt worden: ") + cls->name);
      afmetingen_.Add(static_cast<TAfmeting*>(made));
    }
}

TAfmeting* TBouwdeel::GetAfmeting(int i) {
  EnsureAfmetingen();
  return afmetingen_.Get(i);
}

int TBouwdeel::AfmetingCount() {
  EnsureAfmetingen();
  return afmetingen_.Count();
}

void TBouwdeel::AddAfmeting(TAfmeting* afmeting) {
  afmetingen_.Add(afmeting);
}

TFormule* TBouwdeel::GetFormule(int i) {
  EnsureFormules();
  return formules_.Get(i);
}

int TBouwdeel::FormuleCount() {
  EnsureFormules();
  return formules_.Count();
}

// Does not load the formulas first, because the norm book fills the list while loading is under
// way.
void TBouwdeel::AddFormule(TFormule* formule) {
  ZYL_ASSERT(formule != nullptr, "AddFormule zonder formule");
  formules_.Add(formule);
}

// Looks only at what is in the list now and does not trigger loading, unlike FindFormuleById.
// Before the formulas are loaded it can answer false for one that belongs here.
bool TBouwdeel::HoldsFormule(int id) const {
  return formules_.FindByID(id) != nullptr;
}

TFormule* TBouwdeel::FindFormuleById(int id) {
  EnsureFormules();
  return static_cast<TFormule*>(formules_.FindByID(id));
}

// Translates the unit into the result a formula must have: area to surface, length to perimeter,
// piece to count. The first formula with that result and the wanted own-dimension setting wins;
// any other unit gives null.
TFormule* TBouwdeel::FindFormule(TClass unitClass, bool own) {
  TClass wanted = nullptr;
  if (unitClass == TAreaUnit::StaticClass())
    wanted = TOppervlakteAfmeting::StaticClass();
  else if (unitClass == TLengthUnit::StaticClass())
    wanted = TOmtrekAfmeting::StaticClass();
  else if (unitClass == TPieceUnit::StaticClass())
    wanted = TAantalAfmeting::StaticClass();
  if (wanted == nullptr) return nullptr;
  EnsureFormules();
  for (TFormule* formule : formules_)
    if (formule->HasEigenAfmeting() == own && formule->GetResultClass() == wanted) return formule;
  return nullptr;
}

TFormule* TBouwdeel::EersteGewoneFormule() {
  EnsureFormules();
  for (TFormule* formule : formules_)
    if (!formule->HasEigenAfmeting()) return formule;
  return nullptr;
}

void TBouwdeel::GetXMLFields(std::vector<std::string>& names) {
  names = {"id", "naam", "og", "afm", "formule"};
}

// The order must match the names in GetXMLFields. Dimension tags are joined with a semicolon, so
// tags a and b become a;b, and a part without formulas writes -1 as its formula.
void TBouwdeel::GetXMLValues(std::vector<std::string>& values) {
  std::string afm;
  for (int i = 0; i < AfmetingCount(); ++i)
    afm += (i > 0 ? ";" : "") + GetAfmeting(i)->GetXMLTag();
  values = {IdAsString(), GetName(), std::to_string(IdOf(ondergrond_)), afm,
            std::to_string(FormuleCount() > 0 ? GetFormule(0)->GetID() : -1)};
}

void TBouwdeel::WriteXML(TXmlWriter& writer) {
  // The caller closes the element, so it is written in both cases.
  if (EersteGewoneFormule() == nullptr) ShowMessageBeep(GetName());
  TNamedIdObject::WriteXML(writer);
}

// ---- TconcrBouwdeel ----

TconcrBouwdeel::TconcrBouwdeel() : meetstaat_(CreateMeetstaat(this)) {}

// The line may be null, as it is in Clone; otherwise it must be a TBouwdeelRegel, since
// MeetstaatGewijzigd looks for that type in the owner.
TconcrBouwdeel::TconcrBouwdeel(TPrjComp* regel, TBouwdeel* bouwdeel)
    : meetstaat_(CreateMeetstaat(this)), bouwdeel_(bouwdeel) {
  ZYL_ASSERT(regel == nullptr || dynamic_cast<TBouwdeelRegel*>(regel) != nullptr,
             "een concreet bouwdeel hoort in een regel");
  ZYL_ASSERT(bouwdeel != nullptr, "concreet bouwdeel zonder bouwdeel");
  SetOwner(regel);
  InitMeetstaat();
}

TconcrBouwdeel::~TconcrBouwdeel() = default;

// Switching to another catalogue part rebuilds the dimensions, so the values measured so far are
// lost.
void TconcrBouwdeel::SetBouwdeel(TBouwdeel* bouwdeel) {
  bouwdeel_ = bouwdeel;
  InitMeetstaat();
}

void TconcrBouwdeel::InitMeetstaat() {
  ZYL_ASSERT(meetstaat_ != nullptr, "concreet bouwdeel zonder meetstaat");
  meetstaat_->ClearAfmetingen();
  ZYL_ASSERT(bouwdeel_ != nullptr, "concreet bouwdeel zonder bouwdeel");
  for (int i = 0; i < bouwdeel_->AfmetingCount(); ++i) {
    // Each concrete part measures in its own copies; the dimensions of the catalogue part are
    // shared and must not receive values.
    std::unique_ptr<TIDObject> clone = bouwdeel_->GetAfmeting(i)->Clone();
    // A fresh copy holds nothing worth storing yet, so it must not make the concrete part look
    // changed.
    clone->SetNeedsSaving(false);
    meetstaat_->AddAfmeting(static_cast<TAfmeting*>(clone.release()));
  }
}

// A part without a line, such as a clone, has nobody to tell and does nothing here.
void TconcrBouwdeel::MeetstaatGewijzigd() {
  if (auto* regel = dynamic_cast<TBouwdeelRegel*>(GetOwner())) regel->ResetAfmetingen();
}

void TconcrBouwdeel::GetVariabeleWaarde(const std::string& name, int64_t& value,
                                        bool& found) const {
  for (int i = 0; i < meetstaat_->AfmetingCount(); ++i) {
    TAfmeting* afmeting = meetstaat_->GetAfmeting(i);
    if (CompareTextCallback(afmeting->formulenaam(), name) == 0) {
      // Rounded to the nearest whole number, with halves away from zero: 2.5 becomes 3.
      value = std::llround(afmeting->GetWaarde());
      found = true;
      return;
    }
  }
  // The value for an unknown name is only a filler, so the caller has to test found before using
  // it.
  value = -10000;
  found = false;
}

// Tells real measurements from the dimensions that only count something.
bool TconcrBouwdeel::IsMaat(const TAfmeting* afmeting) {
  return !(Is<TAantalAfmeting>(afmeting) || Is<TExtraLengteAantal>(afmeting) ||
           Is<THoogteAantal>(afmeting) || Is<TBreedteAantal>(afmeting));
}

// Counts are ignored, so a part with a number filled in but no measurement still counts as empty.
bool TconcrBouwdeel::IsLeeg() const {
  for (int i = 0; i < meetstaat_->AfmetingCount(); ++i) {
    TAfmeting* afmeting = meetstaat_->GetAfmeting(i);
    if (IsMaat(afmeting) && !afmeting->isEmtpy()) return false;
  }
  return true;
}

// Costs are not worked out at this level. This method fails its check when called, while
// GetArbeidsKosten shows a message; the zeros only satisfy the signature.
TMoney TconcrBouwdeel::GetMatKosten(int) {
  ZYL_ASSERT(false, "TConcrBouwdeel.getMatkosen mag niet aangeroepen worden");
  return 0;
}

TMoney TconcrBouwdeel::GetArbeidsKosten(int, TToeslagFilter) {
  ShowMessageBeep("Deze methode moet afgevangen worden in prjdlRgl");
  return 0;
}

// The measurements are stored in the same row, so a change in one of them alone must also cause a
// write.
bool TconcrBouwdeel::NeedsSaving() const {
  return TCalcElt::NeedsSaving() || meetstaat_->NeedsSaving();
}

void TconcrBouwdeel::SetNeedsSavingDeep() {
  SetNeedsSaving(true);
  meetstaat_->SetNeedsSavingDeep();
}

// Copies the name and the measurements but not the catalogue part. Clone therefore gives that part
// to the constructor first, which sets up the matching dimensions.
void TconcrBouwdeel::AssignDynamic(const TIDObject* other) {
  const auto* bouwdeel = dynamic_cast<const TconcrBouwdeel*>(other);
  ZYL_ASSERT(bouwdeel != nullptr, "TconcrBouwdeel.AssignDynamic van een " + other->ClassName());
  SetName(bouwdeel->GetName());
  meetstaat_->AssignDynamic(bouwdeel->meetstaat_.get());
}

void TconcrBouwdeel::Assign(const TIDObject* other) {
  const auto* bouwdeel = dynamic_cast<const TconcrBouwdeel*>(other);
  ZYL_ASSERT(bouwdeel != nullptr, "TconcrBouwdeel.Assign van een " + other->ClassName());
  bouwdeel_ = bouwdeel->bouwdeel_;
  SetName(bouwdeel->GetName());
  MeetstaatGewijzigd();
}

std::unique_ptr<TIDObject> TconcrBouwdeel::Clone() const {
  // The clone starts without an owner; the caller has to place it in a line.
  auto clone = std::make_unique<TconcrBouwdeel>(nullptr, bouwdeel_);
  clone->AssignDynamic(this);
  return clone;
}

bool TconcrBouwdeel::AcceptChildren(TVisitor& visitor) {
  visitor.VisitConcrBouwdeel(this);
  return true;
}

void TconcrBouwdeel::GetXMLFields(std::vector<std::string>& names) {
  names = {"id", "naam"};
  // One column per dimension, in the order of the measurement list. GetXMLValues walks the same
  // list, so names and values stay paired.
  for (int i = 0; i < meetstaat_->AfmetingCount(); ++i)
    names.push_back(meetstaat_->GetAfmeting(i)->GetXMLTag());
}

void TconcrBouwdeel::GetXMLValues(std::vector<std::string>& values) {
  values = {IdAsString(), GetName()};
  for (int i = 0; i < meetstaat_->AfmetingCount(); ++i) {
    TAfmeting* afmeting = meetstaat_->GetAfmeting(i);
    values.push_back(afmeting->IsGeheel()
                         ? afmeting->WaardeAsString()
                         : MoneyToText(4, false, std::llround(afmeting->GetWaarde())));
  }
}

// An ID of -1 marks a part that is not stored yet; saving a stored one as new would fail here.
void TconcrBouwdeel::savenew() {
  ZYL_ASSERT(GetID() == -1, "TconcrBouwdeel.savenew van een opgeslagen bouwdeel");
  ProjectStore().SaveNewConcrBouwdeel(*this);
  // The row holds the measurements too.
  meetstaat_->SetNeedsSaving(false);
  TCalcElt::savenew();
}

void TconcrBouwdeel::update() {
  if (GetID() == -1) {
    savenew();
    return;
  }
  // Tested before the flags are cleared below, as clearing them first would lose the change.
  if (NeedsSaving()) ProjectStore().UpdateConcrBouwdeel(*this);
  meetstaat_->SetNeedsSaving(false);
  TCalcElt::update();
}

void TconcrBouwdeel::RemoveDB() {
  ProjectStore().DeleteConcrBouwdeel(dynamic_cast<TPrjComp*>(GetOwner()), *this);
}

// ---- TConcrBouwdeelList ----

int TConcrBouwdeelList::Compare(TconcrBouwdeel* a, TconcrBouwdeel* b) {
  // Only the sign of the difference counts: IDs 3 and 7 give -4, which puts the first one earlier.
  return IdOf(a->GetBouwdeel()) - IdOf(b->GetBouwdeel());
}

void TConcrBouwdeelList::Sort() {
  TTypedListOf<TconcrBouwdeel, TCalcEltList>::Sort(&TConcrBouwdeelList::Compare);
}

// Returns null for an empty list, so callers must test the result. The first part's scaled values
// become the total and those of later parts are added to it.
std::unique_ptr<TFormuleAfmetingListO> TConcrBouwdeelList::SomFormuleAfmetingen() const {
  std::unique_ptr<TFormuleAfmetingListO> som;
  for (TconcrBouwdeel* bouwdeel : *this) {
    std::unique_ptr<TFormuleAfmetingListO> waarden = BerekenFormuleAfmetingen(*bouwdeel);
    waarden->Scale(bouwdeel->GetTotaalAantal(), bouwdeel->GetAantal());
    if (som == nullptr)
      som = std::move(waarden);
    else
      AddInto(*som, *waarden);
  }
  return som;
}

// ---- Free routines ----

namespace {

// The formula's value on the building part; 0 when it cannot be evaluated.
int64_t WaardeOf(TconcrBouwdeel& bouwdeel, TFormule* formule) {
  // The error text is dropped, so the caller cannot tell a failed formula from one whose value
  // really is 0.
  TCalcAfmetingByFormule calc(&bouwdeel, formule);
  std::string fout;
  return calc.Bereken(fout) ? calc.GetWaarde() : 0;
}

}  // namespace

// Gives one entry per catalogue formula, and adds the standard formula when the part does not have
// it. A part with two other formulas thus gets three entries, provided the session catalogue knows
// the standard one.
std::unique_ptr<TFormuleAfmetingListO> BerekenFormuleAfmetingen(TconcrBouwdeel& bouwdeel) {
  auto list = std::make_unique<TFormuleAfmetingListO>();
  TBouwdeel* catalogus = bouwdeel.GetBouwdeel();
  ZYL_ASSERT(catalogus != nullptr, "concreet bouwdeel zonder bouwdeel");
  bool heeftStandaard = false;
  for (int i = 0; i < catalogus->FormuleCount(); ++i) {
    TFormule* formule = catalogus->GetFormule(i);
    if (formule->GetID() == StandaardFormuleId) heeftStandaard = true;
    list->Add(new TFormuleAfmeting(formule, WaardeOf(bouwdeel, formule)));
  }
  if (!heeftStandaard)
    if (TFormule* formule = SessionCatalogue().GetFormuleById(StandaardFormuleId))
      list->Add(new TFormuleAfmeting(formule, WaardeOf(bouwdeel, formule)));
  return list;
}

void OmtrekEnOppervlakte(TconcrBouwdeel& bouwdeel, bool metAantal, bool& heeftOmtrek,
                         TMoney& oppervlakte, TMoney& omtrek, bool& heeftOppervlakte) {
  // All outputs are set first, so none keeps an old value when a formula is absent.
  heeftOmtrek = heeftOppervlakte = false;
  oppervlakte = omtrek = 0;
  TBouwdeel* catalogus = bouwdeel.GetBouwdeel();
  ZYL_ASSERT(catalogus != nullptr, "concreet bouwdeel zonder bouwdeel");
  TFormule* omtrekFormule = nullptr;
  TFormule* oppervlakteFormule = nullptr;
  for (int i = 0; i < catalogus->FormuleCount(); ++i) {
    TFormule* formule = catalogus->GetFormule(i);
    // Formulas with own dimensions are not measured on the building part itself, so they do not
    // count here. Of several others with the same result the last one is used, whereas FindFormule
    // takes the first.
    if (formule->HasEigenAfmeting()) continue;
    if (formule->GetResultClass() == TOmtrekAfmeting::StaticClass()) omtrekFormule = formule;
    if (formule->GetResultClass() == TOppervlakteAfmeting::StaticClass())
      oppervlakteFormule = formule;
  }
  // The flags say that a formula exists, not that its value differs from 0.
  heeftOmtrek = omtrekFormule != nullptr;
  heeftOppervlakte = oppervlakteFormule != nullptr;
  std::unique_ptr<TFormuleAfmetingListO> waarden = BerekenFormuleAfmetingen(bouwdeel);
  auto waardeVan = [&](TFormule* formule) -> TMoney {
    if (formule == nullptr) return 0;
    TFormuleAfmeting* entry = waarden->FindByFormule(formule);
    return entry ? entry->GetWaarde() : 0;
  };
  omtrek = waardeVan(omtrekFormule);
  oppervlakte = waardeVan(oppervlakteFormule);
  if (!metAantal) return;
  auto* regel = dynamic_cast<TCalcElt*>(bouwdeel.GetOwner());
  // A part whose owner is not a calculation element counts once.
  const int aantal = regel ? regel->GetTotaalAantal() : 1;
  omtrek = ScaleMoney(1, aantal, omtrek);
  oppervlakte = ScaleMoney(1, aantal, oppervlakte);
}
