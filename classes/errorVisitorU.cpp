// The project check: the errors with their messages and locators, the error
// filters, the checking visitor and the class-search visitors.
#include "classes/errorVisitorU.h"

#include <cmath>

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/concrArtikelU.h"
#include "classes/eenheidU.h"
#include "classes/factuurHandlerU.h"
#include "classes/meetstaatU.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/prjDeelWrapper.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/sdCalcU.h"
#include "classes/toeslagU.h"
#include "classes/verbruikU.h"

namespace {

// Every searcher in this code is made through the session's user interface, so one has to be
// installed before CreateUISearcher is called on an error.
TBaseSessionUI& UI() {
  ZYL_ASSERT(gSessionUI != nullptr, "geen gebruikersinterface voor een zoeker");
  return *gSessionUI;
}

// The dimension's value is within 0.02 of 0.
bool IsNul(const TAfmeting& afmeting) {
  return MoneyEqual(std::llround(afmeting.GetWaarde()), 0);
}

// The index of the element among its owner's children, when the owner is a
// calculation, a main project part or a project part; -1 otherwise.
int IndexBijEigenaar(TNamedIdObject* element) {
  // The answer is -1 as well for an element without an owner or one that is no TPrjComp.
  // TEmptyName takes any negative answer as "no position to mention" and chooses another wording.
  auto* owner = dynamic_cast<TPrjComp*>(element->GetOwner());
  if (owner == nullptr) return -1;
  if (!Is<TBaseCalc>(owner) && !Is<THoofdProjectdeel>(owner) && !Is<TBaseProjectDeel>(owner))
    return -1;
  auto* comp = dynamic_cast<TPrjComp*>(element);
  return comp ? owner->IndexOfChild(0, comp) : -1;
}

// A null object, or one that is no TNamedIdObject, gives an empty text, so TEmptyName can pass its
// owner without testing it first.
std::string ClassOmschrijving(const TObject* obj) {
  auto* named = dynamic_cast<const TNamedIdObject*>(obj);
  return named ? named->GetDescription() : "";
}

// A calculation line quoted with the project part it lies in: "'Deur
// buiten' van projectdeel 'Woonkamer'".
std::string BouwdeelEnProjectdeel(const TNamedIdObject* regel) {
  std::string tekst = GetNaamOfZonderOmschrijving(regel, true);
  const auto* deel =
      regel != nullptr ? dynamic_cast<const TNamedIdObject*>(regel->GetOwner()) : nullptr;
  // The project part is left out when the line has no owner with a name of its own kind; the
  // message then names just the line.
  if (deel != nullptr) tekst += " van projectdeel " + GetNaamOfZonderOmschrijving(deel, true);
  return tekst;
}

// A part's name as the message names it; an unnamed part leaves no gap.
std::string NaamOfZonder(const TNamedIdObject* deel) {
  return deel->GetName().empty() ? "zonder omschrijving" : deel->GetName();
}

// A quick calculation's line as its editor shows it, in the project part it
// lies in: its name and, for a line priced per unit, its description
// ("'Plint, plinten' van projectdeel 'Gevel'"); an hours line's description
// is an internal remark.
std::string SnelleRegel(const TSdProjectdeelRegel* regel, bool metOmschrijving) {
  std::string naam = regel->GetName();
  // The comma only appears between two filled texts. Name "Plint" with description "plinten" gives
  // "Plint, plinten"; without a name only "plinten" is left.
  if (metOmschrijving && !regel->GetBeschrijving().empty())
    naam += (naam.empty() ? "" : ", ") + regel->GetBeschrijving();
  // Quotes mark a text the user typed himself; the substitute for a line with neither name nor
  // description stands without them.
  std::string tekst = naam.empty() ? "zonder omschrijving" : SingleQuoted(naam);
  const auto* deel = dynamic_cast<const TNamedIdObject*>(regel->GetOwner());
  if (deel != nullptr) tekst += " van projectdeel " + GetNaamOfZonderOmschrijving(deel, true);
  return tekst;
}

}  // namespace

// ---- TBaseError ----

std::unique_ptr<TObject> TBaseError::CreateUISearcher() {
  // The fallback for an error class that does not override this method. It tells the user and
  // answers null, so a caller must be prepared to get no searcher.
  ShowMessageFmtBeep("Kan geen UISearcher vinden voor errorclass: %s.", ClassName());
  return nullptr;
}

// The element is held by pointer and cast anew at each call, so it must still exist when a
// searcher is asked for. The result is null when the element is no TPrjComp.
TPrjComp* TBaseError::GetComp() const {
  return dynamic_cast<TPrjComp*>(element_);
}

TCalcNoChildError::TCalcNoChildError(TBaseCalc* calc) : TNoChildError(calc) {
  SetTekst("De calculatie heeft geen hoofdprojectdelen");
}

std::unique_ptr<TObject> TCalcNoChildError::CreateUISearcher() {
  return UI().CreateOverzichtCalcSearcher(GetComp(), -1);
}

THoofdProjectdeelNoChildError::THoofdProjectdeelNoChildError(THoofdProjectdeel* deel)
    : TNoChildError(deel) {
  SetTekst(Format("Het hoofdprojectdeel %s heeft geen projectdelen", NaamOfZonder(deel)));
}

std::unique_ptr<TObject> THoofdProjectdeelNoChildError::CreateUISearcher() {
  return UI().CreateOverzichtCalcSearcher(GetComp(), -1);
}

TProjectdeelNoChildError::TProjectdeelNoChildError(TBaseProjectDeel* deel) : TNoChildError(deel) {
  SetTekst(Format("Het projectdeel %s heeft geen projectdeelregels", NaamOfZonder(deel)));
}

std::unique_ptr<TObject> TProjectdeelNoChildError::CreateUISearcher() {
  return UI().CreateOverzichtCalcSearcher(GetComp(), 0);
}

TProjectdeelRegelNoBewerkingen::TProjectdeelRegelNoBewerkingen(TProjectDeelRegel* regel)
    : TNoChildError(regel) {
  SetTekst(Format("Het bouwdeel %s heeft geen bewerkingen of systemen",
                  GetNaamOfZonderOmschrijving(regel, true)));
}

std::unique_ptr<TObject> TProjectdeelRegelNoBewerkingen::CreateUISearcher() {
  return UI().CreateOverzichtCalcSearcher(GetComp(), 0);
}

TProjectdeelRegelEmptyMeetstaat::TProjectdeelRegelEmptyMeetstaat(TProjectDeelRegel* regel)
    : TNoChildError(regel) {
  SetTekst(
      Format("Het bouwdeel %s heeft een lege meetstaat", GetNaamOfZonderOmschrijving(regel, true)));
}

std::unique_ptr<TObject> TProjectdeelRegelEmptyMeetstaat::CreateUISearcher() {
  // An empty meetstaat has no row and no dimension to point at, so both stay null and only the
  // line is passed.
  return UI().CreateOfferteRegelSearcher(GetComp(), nullptr, nullptr);
}

// The wording depends on what can be said about a thing without a name. A project is named by its
// code, a part by its position under its owner, a meetstaat row by the line and project part
// around it, and anything else by its kind and its owner's name. The first case that fits wins.
// The position counts from 0 and is shown from 1: index 2 under a main part 'Begane grond' reads
// "De 3de ... in ... 'Begane grond'".
TEmptyName::TEmptyName(TNamedIdObject* element) : TBaseError(element) {
  auto* owner = dynamic_cast<TNamedIdObject*>(element->GetOwner());
  const int index = IndexBijEigenaar(element);
  if (Is<TProject>(element))
    SetTekst(Format("Het project met code %s heeft een lege omschrijving.", element->GetCode()));
  else if (index >= 0)
    // A part by its name too, where it has one: the user finds the spot (the
    // project has one calculation).
    SetTekst(Format(
        "De %de %s in %s heeft een lege naam/omschrijving", index + 1, element->GetDescription(),
        ConcatTrimmed(ClassOmschrijving(owner),
                      owner != nullptr && !Is<TBaseCalc>(owner) && !owner->GetName().empty()
                          ? SingleQuoted(owner->GetName())
                          : std::string(),
                      " ")));
  else if (Is<TconcrBouwdeel>(element))
    SetTekst(Format("Een regel uit de meetstaat in bouwdeel %s heeft een lege omschrijving",
                    BouwdeelEnProjectdeel(owner)));
  else
    SetTekst(Format("Een %s in %s heeft een lege naam/omschrijving", element->GetDescription(),
                    SingleQuoted(owner ? owner->GetName() : "")));
}

// An element that is no TCalcElt gives null here without a message, unlike the fallback in
// TBaseError.
std::unique_ptr<TObject> TEmptyName::CreateUISearcher() {
  auto* elt = dynamic_cast<TCalcElt*>(GetElement());
  if (elt == nullptr) return nullptr;
  // A meetstaat row is shown inside the line that owns it, so the owner goes first and the row
  // itself second. Other elements are looked up in the overview.
  if (Is<TconcrBouwdeel>(elt))
    return UI().CreateOfferteRegelSearcher(dynamic_cast<TPrjComp*>(elt->GetOwner()), elt, nullptr);
  return UI().CreateOverzichtCalcSearcher(elt, -1);
}

// The row is named by the building part (the line) and the project part it
// lies in, and by its own description where it has one: rows alike are told
// apart, and the user finds the one meant.
TConcrBouwdeelAfmetingError::TConcrBouwdeelAfmetingError(TPrjComp* bouwdeel, TAfmeting* afmeting)
    : TBaseError(bouwdeel), afmeting_(afmeting) {
  // The owner of the row is the line, and the owner of the line is the project part.
  // BouwdeelEnProjectdeel takes that second step, so it must be given the line and not the row.
  SetTekst(
      Format("Bij het bouwdeel %s heeft een regel %s in de meestaat bij de afmeting %s een vreemde "
             "waarde : %s",
             BouwdeelEnProjectdeel(dynamic_cast<TNamedIdObject*>(bouwdeel->GetOwner())),
             GetNaamOfZonderOmschrijving(bouwdeel, true), SingleQuoted(afmeting->GetName()),
             afmeting->WaardeAsString()));
}

// Passes the line, the row and the dimension, from outer to inner. GetComp cannot be null here, as
// the constructor accepts only a TPrjComp.
std::unique_ptr<TObject> TConcrBouwdeelAfmetingError::CreateUISearcher() {
  return UI().CreateOfferteRegelSearcher(dynamic_cast<TPrjComp*>(GetComp()->GetOwner()), GetComp(),
                                         afmeting_);
}

TAantalErrorCalcElt::TAantalErrorCalcElt(TCalcElt* regel) : TBaseError(regel) {
  SetTekst(Format("%s %s heeft een verdacht kleiner dan of gelijk aan 0 namelijk: %d",
                  SingleQuoted(regel->GetDescription()), regel->GetName(), regel->GetAantal()));
}

std::unique_ptr<TObject> TAantalErrorCalcElt::CreateUISearcher() {
  return UI().CreateOverzichtCalcSearcher(GetComp(), 2);
}

// This constructor also decides whether there is an error at all: when the dimension looks normal
// no text is set. TErrorVisitor::VisitConcrBewerking relies on that and drops an error whose text
// is empty, so a new branch must set a text only for a value worth reporting.
TAfmetingErrorLosseBewerking::TAfmetingErrorLosseBewerking(TConcrBewEigenAfmeting* bewerking,
                                                           TAfmeting* afmeting)
    : TBaseError(bewerking), afmeting_(afmeting) {
  const std::string naam =
      SingleQuoted(bewerking->GetBewerking() ? bewerking->GetBewerking()->GetName() : "");
  if (Is<TAantalAfmeting>(afmeting)) {
    // A count of 1 may well be right, which is why the text is worded as a doubt. A count of 5
    // sets no text and so gives no error.
    if (afmeting->GetIntWaarde() == 1)
      SetTekst(Format(
          "Het aantal heeft bij de bewerking met eigen afmetingen %s nog de standaardwaarde 1. "
          "Soms is dit het goede aantal, maar meestal niet",
          naam));
  } else if (Is<TEigenBreedte>(afmeting)) {
    // Negative values are reported with the same text as zero. The branch for the circumference
    // below works the same way.
    if (IsNul(*afmeting) || afmeting->GetWaarde() < 0)
      SetTekst(
          Format("De breedte/hoogte heeft nog de standaardwaarde 0 bij bewerking met eigen "
                 "afmetingen %s. Waarschijnlijk moet dit nog ingevuld worden.",
                 naam));
  } else if (Is<TOmtrekAfmeting>(afmeting)) {
    if (IsNul(*afmeting) || afmeting->GetWaarde() < 0)
      SetTekst(
          Format("Het aantal meters heeft nog de standaardwaarde 0 bij een bewerking met "
                 "eigen afmetingen %s. Waarschijnlijk moet dit nog ingevuld worden.",
                 naam));
  } else if (IsNul(*afmeting)) {
    // A dimension of another kind is reported only when it counts as zero. The class name in the
    // text shows which kind arrived here without a wording of its own.
    SetTekst(Format("Onbekende fout bij een bewerking met eigen afmetingen. Soort afmeting: %s.",
                    SingleQuoted(afmeting->ClassName())));
  }
}

// The owner of the operation goes first, then the operation, then the dimension that was tested,
// so all three must still exist when the user jumps to the error.
std::unique_ptr<TObject> TAfmetingErrorLosseBewerking::CreateUISearcher() {
  return UI().CreateBewerkingenSystemenSearcher(dynamic_cast<TPrjComp*>(GetComp()->GetOwner()),
                                                GetComp(), afmeting_);
}

TCalcPrijsPerEenheidGeenEenheid::TCalcPrijsPerEenheidGeenEenheid(TsdPrijsPerEenhRegel* regel)
    : TBaseError(regel) {
  SetTekst(Format("In de regel %s is de eenheid niet ingevuld", SnelleRegel(regel, true)));
}

std::unique_ptr<TObject> TCalcPrijsPerEenheidGeenEenheid::CreateUISearcher() {
  return UI().CreateSdPrijsPerEenheidRegelSearcher(GetComp(), 3);
}

TCalcPrijsPerEenheidGeenAfmeting::TCalcPrijsPerEenheidGeenAfmeting(TsdPrijsPerEenhRegel* regel)
    : TBaseError(regel) {
  SetTekst(Format("De regel %s heeft nog geen afmeting", SnelleRegel(regel, true)));
}

std::unique_ptr<TObject> TCalcPrijsPerEenheidGeenAfmeting::CreateUISearcher() {
  return UI().CreateSdPrijsPerEenheidRegelSearcher(GetComp(), 3);
}

TUrenSdUrenEmptyTime::TUrenSdUrenEmptyTime(TsdUrenRegel* regel) : TBaseError(regel) {
  SetTekst(Format("In de regel %s is de ingevulde tijd leeg", SnelleRegel(regel, false)));
}

std::unique_ptr<TObject> TUrenSdUrenEmptyTime::CreateUISearcher() {
  return UI().CreateSdUrenRegelSearcher(GetComp(), 3);
}

TVerbruikError::TVerbruikError(TBaseVerbruik* verbruik) : TBaseError(verbruik) {
  // A base constructor runs before the body of the derived one, so this check comes before the
  // derived classes read the booking for their texts.
  ZYL_ASSERT(verbruik != nullptr, "verbruikfout zonder verbruik");
}

std::unique_ptr<TObject> TVerbruikError::CreateUISearcher() {
  return UI().CreateVerbruikSearcher(GetComp());
}

TemptyVerbruikOmschrijving::TemptyVerbruikOmschrijving(TBaseVerbruik* verbruik)
    : TVerbruikError(verbruik) {
  // The last wording serves every booking that is neither material nor staff. TVerbruikNoFactuur
  // below tests for general costs by class and has a separate wording for an unknown kind.
  const char* soort = Is<TVerbruikArtikel>(verbruik)     ? "het materiaalverbruik"
                      : Is<TVerbruikPersoneel>(verbruik) ? "de loonkosten"
                                                         : "de algemene kosten";
  SetTekst(Format("De omschrijving van %s met verbruikdatum %s is leeg", soort,
                  verbruik->GetDatumTekst()));
}

TVerbruikNoFactuur::TVerbruikNoFactuur(TBaseVerbruik* verbruik) : TVerbruikError(verbruik) {
  const char* soort = Is<TVerbruikPersoneel>(verbruik)  ? "de uren"
                      : Is<TVerbruikArtikel>(verbruik)  ? "het materiaal"
                      : Is<TVerbruikAlgemeen>(verbruik) ? "de algemene kosten"
                                                        : "het onbekend soort verbruik";
  SetTekst(Format("Er is nog geen factuur voor %s  met omschrijving %s in regiewerk.", soort,
                  SingleQuoted(verbruik->GetOmschrijving())));
}

std::unique_ptr<TObject> TVerbruikNoFactuur::CreateUISearcher() {
  return UI().CreateFactuurVerbruikSearcher(GetComp());
}

// ---- Filters ----

void TbaseErrorFilter::Assign(const TIDObject* other) {
  TIDObject::Assign(other);
  // The active flag is taken over only from another filter; with any other object the flag of this
  // one stays as it was.
  if (const auto* filter = dynamic_cast<const TbaseErrorFilter*>(other)) actief_ = filter->actief_;
}

bool TOneErrorClassErrorFilter::Past(const TBaseError* error) const {
  // The test goes through InheritsFrom, so a filter set on a base error class also matches the
  // errors derived from it. Without a class the filter matches nothing.
  return error != nullptr && cls_ != nullptr && error->InheritsFrom(cls_);
}

bool TEmptyNameConcrBouwdeelErrorFilter::Past(const TBaseError* error) const {
  // Narrower than a filter on TEmptyName itself: only nameless meetstaat rows match, while a
  // nameless project part or main part is still reported.
  return Is<TEmptyName>(error) && Is<TconcrBouwdeel>(error->GetElement());
}

bool TEmptyOmschrijvingVerbruikErrorFilter::Past(const TBaseError* error) const {
  return Is<TemptyVerbruikOmschrijving>(error);
}

bool TNegatieveAfmetingConcrBouwdeelErrorFilter::Past(const TBaseError* error) const {
  return Is<TConcrBouwdeelAfmetingError>(error);
}

// Sets only the filters that are in the list at this moment, so it has to run after the last one
// is added. ClassID is the key here and in BewaarInstellingen; two filters with the same ClassID
// would share one setting.
void TErrorFilterList::LeesInstellingen() {
  for (TbaseErrorFilter* filter : *this)
    filter->SetActief(SessionSettings().GetKeyedFlag(filter->ClassID()) != 0);
}

// The base list knows no filters of its own. A list class that does not override this method stays
// empty and shows this message.
void TErrorFilterList::Vul() {
  ShowMessageBeep("TErrorFilterList moet overridden worden voor class: " + ClassName());
}

void TErrorFilterList::BewaarInstellingen() {
  for (TbaseErrorFilter* filter : *this)
    SessionSettings().SetKeyedFlag(filter->ClassID(), filter->IsActief() ? 1 : 0);
}

// Makes a deep copy: each filter is cloned and release hands the clone to this list. The source
// must be a different list, because Clear empties this one before the copying starts.
void TErrorFilterList::Assign(const TTypedList& other) {
  ZYL_ASSERT(other.OwnsItem(), "filters toewijzen uit een lijst die zijn filters niet bezit");
  Clear();
  for (TObject* filter : other.Items())
    Add(static_cast<TbaseErrorFilter*>(static_cast<TbaseErrorFilter*>(filter)->Clone().release()));
}

bool TErrorFilterList::IsGefilterd(const TBaseError* error) const {
  // One active filter that matches is enough to hide an error. A filter that is switched off is
  // not even asked.
  for (TbaseErrorFilter* filter : *this)
    if (filter->IsActief() && filter->Past(error)) return true;
  return false;
}

// Takes over a filter made with new. In a list that does not own its items nobody would delete it,
// hence the check.
void TErrorFilterList::VoegToe(TbaseErrorFilter* filter) {
  ZYL_ASSERT(OwnsItem(), "filters vullen vraagt een lijst die ze bezit");
  Add(filter);
}

// Adds to what is already there and clears nothing, so calling it twice on one list would give
// every filter double.
void TCalcErrorFilterList::Vul() {
  VoegToe(new TEmptyNameConcrBouwdeelErrorFilter());
  VoegToe(new TNegatieveAfmetingConcrBouwdeelErrorFilter());
  VoegToe(new TCalcNoChildErrorFilter());
  VoegToe(new THoofdProjectdeelNoChildErrorFilter());
  VoegToe(new TProjectdeelNoChildErrorFilter());
  VoegToe(new TProjectdeelRegelNoBewerkingenErrorFilter());
  VoegToe(new TProjectdeelRegelEmptyMeetstaatErrorFilter());
  // Comes last on purpose: a filter added after this call would not get its stored setting.
  LeesInstellingen();
}

void TOrderErrorFilterList::Vul() {
  VoegToe(new TEmptyOmschrijvingVerbruikErrorFilter());
  // Bookings without invoice are found only by the consumption check (the
  // only check of a time-and-material project): their filter belongs here.
  VoegToe(new TverbruikNoFactuurErrorFilter());
  LeesInstellingen();
}

namespace {

// Moves the filters of a filled list to the end of another.
void NeemOver(TErrorFilterList& from, TErrorFilterList& to) {
  // Taking from the front keeps the order. The source lists are locals that own their filters, so
  // a filter must be out of its list before that list is destroyed.
  while (!from.IsEmpty())
    to.Add(from.Extract(0));
}

}  // namespace

// Both parts read their settings in Vul, so the filters arrive here with the active flags already
// set. Unlike TErrorVisitor::createErrorFilterList, this gives the filters of both checks whatever
// is being checked.
std::unique_ptr<TErrorFilterListO> CreateAlleErrorFilters() {
  auto filters = std::make_unique<TErrorFilterListO>();
  TCalcErrorFilterListO calc;
  calc.Vul();
  NeemOver(calc, *filters);
  TOrderErrorFilterListO order;
  order.Vul();
  NeemOver(order, *filters);
  return filters;
}

// ---- TErrorVisitor ----

TErrorVisitor::TErrorVisitor(int soorten)
    : soorten_(soorten), errors_(std::make_unique<TErrorListO>()) {}

TErrorVisitor::~TErrorVisitor() = default;

// The list takes over the error. Callers pass a new object or release their own pointer, and must
// not delete it afterwards.
void TErrorVisitor::AddError(TBaseError* error) {
  ZYL_ASSERT(error != nullptr, "AddError zonder fout");
  errors_->Add(error);
}

TBaseError* TErrorVisitor::GetError(int i) const {
  return errors_->Get(i);
}

int TErrorVisitor::ErrorCount() const {
  return errors_->Count();
}

// Errors pile up over successive visits, so a visitor that is used again needs this call first, or
// the old errors are counted once more.
void TErrorVisitor::Reset() {
  errors_->Clear();
}

std::unique_ptr<TErrorFilterListO> TErrorVisitor::createErrorFilterList() const {
  // soorten_ is a set of bits that are tested one by one. Both checks can be on together, and then
  // the calculation filters come before the consumption filters. A value with bit 4 set is
  // refused.
  ZYL_ASSERT((soorten_ & 4) == 0, "Fout in createErrorFilterList");
  auto filters = std::make_unique<TErrorFilterListO>();
  if (soorten_ & CheckCalculatie) {
    TCalcErrorFilterListO calc;
    calc.Vul();
    NeemOver(calc, *filters);
  }
  if (soorten_ & CheckVerbruik) {
    TOrderErrorFilterListO order;
    order.Vul();
    NeemOver(order, *filters);
  }
  return filters;
}

int TErrorVisitor::AantalNietGefilterd() const {
  // The filters are built anew at every call, so a setting saved in between counts at once without
  // a new visit. Filtering removes nothing: with five errors of which two are hidden this answers
  // 3, while ErrorCount stays 5.
  std::unique_ptr<TErrorFilterListO> filters = createErrorFilterList();
  int n = 0;
  for (TBaseError* error : *errors_)
    if (!filters->IsGefilterd(error)) ++n;
  return n;
}

void TErrorVisitor::CheckNaam(TNamedIdObject* element) {
  // The name is trimmed first, so a name of nothing but spaces counts as empty.
  if (TrimText(element->GetName()).empty()) AddError(new TEmptyName(element));
}

void TErrorVisitor::CheckOmschrijving(TBaseVerbruik* verbruik) {
  ZYL_ASSERT(verbruik != nullptr, "omschrijving controleren zonder verbruik");
  if (TrimText(verbruik->GetOmschrijving()).empty())
    AddError(new TemptyVerbruikOmschrijving(verbruik));
}

void TErrorVisitor::VisitProject(TProject* project) {
  // The inherited visit goes first, here and in the other visits of this class. Errors added
  // during that call therefore stand before those of the element itself.
  TVisitor::VisitProject(project);
  CheckNaam(project);
}

void TErrorVisitor::VisitCalc(TPrjDeelWrapper& wrapper) {
  TVisitor::VisitCalc(wrapper);
  // The cast is not checked: this visit may only be called with a wrapper around a calculation.
  // The same goes for the visits below that use static_cast, each for its own class.
  auto* calc = static_cast<TBaseCalc*>(wrapper.GetElement());
  if (calc->HoofdProjectdeelCount() == 0) AddError(new TCalcNoChildError(calc));
}

void TErrorVisitor::VisitHoofdProjectdeel(TPrjDeelWrapper& wrapper) {
  TVisitor::VisitHoofdProjectdeel(wrapper);
  auto* deel = static_cast<THoofdProjectdeel*>(wrapper.GetElement());
  CheckNaam(deel);
  // Being nameless and being empty are separate errors, so one main part can give two. A project
  // part is handled the same way.
  if (!deel->HasProjectdelen()) AddError(new THoofdProjectdeelNoChildError(deel));
}

void TErrorVisitor::VisitProjectdeel(TPrjDeelWrapper& wrapper) {
  TVisitor::VisitProjectdeel(wrapper);
  auto* deel = static_cast<TBaseProjectDeel*>(wrapper.GetElement());
  CheckNaam(deel);
  if (deel->RegelCount() == 0) AddError(new TProjectdeelNoChildError(deel));
}

void TErrorVisitor::VisitRegel(TPrjDeelWrapper& wrapper) {
  TVisitor::VisitRegel(wrapper);
  TCalcElt* element = wrapper.GetElement();
  CheckNaam(element);
  // A line can be of another class than TProjectDeelRegel, so this cast is checked; such a line
  // only has its name tested.
  if (auto* regel = dynamic_cast<TProjectDeelRegel*>(element)) {
    if (regel->HasNoBewerkingen()) AddError(new TProjectdeelRegelNoBewerkingen(regel));
    if (regel->HasNoConcrBouwdelen()) AddError(new TProjectdeelRegelEmptyMeetstaat(regel));
  }
}

void TErrorVisitor::VisitSdUrenRegel(TPrjDeelWrapper& wrapper) {
  TVisitor::VisitSdUrenRegel(wrapper);
  auto* regel = static_cast<TsdUrenRegel*>(wrapper.GetElement());
  if (regel->GetAantal() <= 0) AddError(new TAantalErrorCalcElt(regel));
  // Count and time are tested apart from each other: a line with count 0 and 0 minutes gives two
  // errors.
  if (regel->GetMinuten() <= 0) AddError(new TUrenSdUrenEmptyTime(regel));
}

void TErrorVisitor::VisitSdPrijsPerEenhRegel(TPrjDeelWrapper& wrapper) {
  TVisitor::VisitSdPrijsPerEenhRegel(wrapper);
  auto* regel = static_cast<TsdPrijsPerEenhRegel*>(wrapper.GetElement());
  CheckNaam(regel);
  if (regel->GetAantal() <= 0) AddError(new TAantalErrorCalcElt(regel));
  // A missing unit and a missing dimension are reported separately, since the user fills them in
  // separately. A line that was just added can thus give several errors at once.
  if (regel->GetAfmetingEenheid() == nullptr) AddError(new TCalcPrijsPerEenheidGeenEenheid(regel));
  if (!(regel->GetAfmeting() > 0)) AddError(new TCalcPrijsPerEenheidGeenAfmeting(regel));
}

void TErrorVisitor::VisitConcrBewerking(TconcrBewerking* op) {
  TVisitor::VisitConcrBewerking(op);
  CheckNaam(op);
  auto* los = dynamic_cast<TConcrBewEigenAfmeting*>(op);
  // Only operations with dimensions of their own need more than the name check.
  if (los == nullptr) return;
  TAfmeting* afmeting = los->GetEigenAfmeting();
  if (afmeting == nullptr) return;
  // The error is made first and judged by its text afterwards. When the text is empty the
  // unique_ptr deletes it again; otherwise release hands it to the list.
  auto error = std::make_unique<TAfmetingErrorLosseBewerking>(los, afmeting);
  if (!error->GetTekst().empty()) AddError(error.release());
}

// Every dimension that fails gives its own error, so one row can appear several times, each time
// with another field to jump to.
void TErrorVisitor::VisitConcrBouwdeel(TconcrBouwdeel* bouwdeel) {
  TVisitor::VisitConcrBouwdeel(bouwdeel);
  CheckNaam(bouwdeel);
  TMeetstaat* meetstaat = bouwdeel->GetMeetstaat();
  for (int i = 0; i < meetstaat->AfmetingCount(); ++i) {
    TAfmeting* afmeting = meetstaat->GetAfmeting(i);
    // Own dimensions are entered on the operations, not in the statement.
    if (afmeting->IsEigenAfmeting()) continue;
    // Counts are compared as whole numbers and must be at least 1. Measures may be fractions and
    // need only be above 0, so a height of 0.5 passes and a count of 0 does not. Dimensions that
    // are neither are not tested.
    const bool telling = Is<TAantalAfmeting>(afmeting) || Is<THoogteAantal>(afmeting) ||
                         Is<TBreedteAantal>(afmeting);
    const bool maat = Is<TLengte>(afmeting) || Is<THoogte>(afmeting) || Is<TBreedte>(afmeting);
    // Written as "not above 0" so that a value that is not a number is reported too; a test on "0
    // or less" would let it through.
    if ((telling && afmeting->GetIntWaarde() <= 0) || (maat && !(afmeting->GetWaarde() > 0)))
      AddError(new TConcrBouwdeelAfmetingError(bouwdeel, afmeting));
  }
}

void TErrorVisitor::VisitToeslag(TToeslag* toeslag) {
  TVisitor::VisitToeslag(toeslag);
  CheckNaam(toeslag);
}

void TErrorVisitor::VisitVerbruikPersoneel(TVerbruikPersoneel* verbruik) {
  TVisitor::VisitVerbruikPersoneel(verbruik);
  CheckOmschrijving(verbruik);
  // A booking of staff needs a description and a time above 0; lacking both gives two errors.
  if (!(verbruik->GetTijd() > 0)) AddError(new TverbruikPersoneelGeenUren(verbruik));
}

void TErrorVisitor::VisitVerbruikAlgemeen(TVerbruikAlgemeen* verbruik) {
  TVisitor::VisitVerbruikAlgemeen(verbruik);
  CheckOmschrijving(verbruik);
}

void TErrorVisitor::VisitVerbruikArtikel(TVerbruikArtikel* verbruik) {
  TVisitor::VisitVerbruikArtikel(verbruik);
  CheckOmschrijving(verbruik);
  TProject* project = verbruik->GetProject();
  // Material without an invoice is reported only in a time-and-material project that already has
  // invoices; before the first invoice, nothing is said about it. The test for a project comes
  // first, as the others read it.
  if (project != nullptr && project->IsRegiewerk() &&
      project->GetFactuurHandler()->HeeftFacturen() && !verbruik->IsGefactureerd())
    AddError(new TVerbruikNoFactuur(verbruik));
}

// ---- TSearchByClassVisitor ----

TSearchByClassVisitor::TSearchByClassVisitor() : found_(std::make_unique<TIdList>()) {}

TSearchByClassVisitor::~TSearchByClassVisitor() = default;

void TSearchByClassVisitor::Check(TIDObject* element) {
  // Without a class to look for nothing is found. Elements of a class derived from the one sought
  // are found as well, and a null element is skipped.
  if (cls_ != nullptr && element != nullptr && element->InheritsFrom(cls_)) found_->Add(element);
}

void TSearchByClassVisitor::CopyTo(TIdList& list) const {
  list.AddList(*found_);
}

void TSearchByClassVisitor::Reset() {
  // Clears only what was found. The class to look for stays set, so the same search can be run
  // again.
  found_->Clear();
}

void TSearchByClassVisitor::VisitCalc(TPrjDeelWrapper& wrapper) {
  // Unlike in TErrorVisitor there is no inherited call, here or in the visits below: each visit
  // tests the one element it is given and does nothing more.
  Check(wrapper.GetElement());
}

void TSearchByClassVisitor::VisitHoofdProjectdeel(TPrjDeelWrapper& wrapper) {
  Check(wrapper.GetElement());
}

void TSearchByClassVisitor::VisitProjectdeel(TPrjDeelWrapper& wrapper) {
  Check(wrapper.GetElement());
}

void TSearchByClassVisitor::VisitRegel(TPrjDeelWrapper& wrapper) {
  Check(wrapper.GetElement());
}

void TSearchByClassVisitor::VisitSdUrenRegel(TPrjDeelWrapper& wrapper) {
  Check(wrapper.GetElement());
}

void TSearchByClassVisitor::VisitSdPrijsPerEenhRegel(TPrjDeelWrapper& wrapper) {
  Check(wrapper.GetElement());
}

void TSearchByClassVisitor::VisitConcrBewerking(TconcrBewerking* op) {
  // Operations, articles and bookings come without a wrapper and go to Check as they are.
  Check(op);
}

void TSearchByClassVisitor::VisitConcrArtikel(TConcrArtikel* artikel) {
  Check(artikel);
}

void TSearchByClassVisitor::VisitVerbruikPersoneel(TVerbruikPersoneel* verbruik) {
  Check(verbruik);
}

void TSearchByClassVisitor::VisitVerbruikAlgemeen(TVerbruikAlgemeen* verbruik) {
  Check(verbruik);
}

void TSearchByClassVisitor::VisitVerbruikArtikel(TVerbruikArtikel* verbruik) {
  Check(verbruik);
}
