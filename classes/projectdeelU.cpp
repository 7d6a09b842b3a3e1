// Main project parts, project parts and lines: their children, reading on
// first use, the save protocol, removal with the project's listeners told,
// the quick calculation's totals of a main part and the progress bits.
#include "classes/projectdeelU.h"

#include <cmath>
#include <cstdlib>

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/ports/projectStore.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/Glas/ruitU.h"
#include "classes/calcAfmetingenU.h"
#include "classes/calcU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/copyDataU.h"
#include "classes/normBoekU.h"
#include "classes/prjDeelWrapper.h"
#include "classes/projectU.h"
#include "classes/regelLoaderU.h"
#include "classes/toeslagenHandlerU.h"
#include "classes/visitorU.h"

// Keeps a calculation as a tree: a main part holds project parts, a part holds lines, and a line
// holds building parts, system operations and loose operations in three groups. Children are read
// on first use, behind a flag that is set before the read, and an element with id -1 has nothing
// stored to read. Saving stores an element before its children; removal tells the project before
// an element leaves its parent. Totals, progress bits and collectors go down the tree through the
// same accessors, so they read what they need. A line also caches its dimension totals, which
// changes to its building parts or operations must drop.
void AdoptLoadedChildren(TPrjComp& parent, int group) {
  TPrjCompList* list = parent.GetChildList(group);
  for (int i = 0; i < list->Count(); ++i) {
    // A child that already has an owner is left as it is: Tprojectdeel::ReadRegels gives the lines
    // theirs before this runs, and then only the sorting remains to be done.
    TPrjComp* child = list->Get(i);
    // Read children become the parent's without counting as a change.
    if (child->GetOwner() == nullptr) child->SetOwnerUnchecked(&parent);
  }
  parent.SortChildrenByOrder(group);
}

namespace {

// Gives -1 when the element has no owner or one that is no TPrjComp. Looks in group 0 only, the
// group in which main parts, parts and lines are kept.
int IndexInOwnerGroup(const TPrjComp* element) {
  auto* owner = dynamic_cast<TPrjComp*>(element->GetOwner());
  return owner ? owner->IndexOfChild(0, element) : -1;
}

// Callers use this before they take the element out of its parent, so listeners still find it in
// its place. An element without a project has nobody to tell.
void TellRemoved(TPrjComp& element) {
  if (TProject* project = element.GetProject()) project->NotifyRemoved(&element);
}

// An element that has no calculation yet counts as not quick, so callers fall back on the ordinary
// way.
bool IsQuickCalc(TPrjComp& element) {
  TBaseCalc* calc = element.GetCalcOf();
  return calc != nullptr && calc->IsSigarendoos();
}

}  // namespace

// ---- THoofdProjectdeel ----

THoofdProjectdeel::THoofdProjectdeel() {
  SetName("Schilderwerk");
}

void THoofdProjectdeel::GetXMLFields(std::vector<std::string>& names) {
  names = {"id", "naam", "aantal", "datum"};
}

void THoofdProjectdeel::GetXMLValues(std::vector<std::string>& values) {
  values = {IdAsString(), GetName(), AantalAsString(), DateToDMYText(Today())};
}

// Only group 0 exists here; another group answers nullptr. The owning list class is for the
// children themselves, the other for lists that merely refer to them.
TClass THoofdProjectdeel::ChildListClass(int group, bool owning) const {
  if (group != 0) return nullptr;
  return owning ? TprojectdeelListO::StaticClass() : TProjectdeelList::StaticClass();
}

int THoofdProjectdeel::IndexInParent() const {
  return IndexInOwnerGroup(this);
}

bool THoofdProjectdeel::AcceptChildren(TVisitor& visitor) {
  // The wrapper lives on the stack for the length of this visit, so a visitor must not keep a
  // pointer to it.
  THoofdProjectdeelWrapper wrapper(this);
  visitor.VisitHoofdProjectdeel(wrapper);
  return true;
}

// For a quick calculation, adds the surcharge per piece to the totals of the parts and multiplies
// the sum by the quantity: a surcharge of 5, parts of 100 and 50 and a quantity of 2 give (5 +
// 150) * 2 = 310. The filter governs the main part's own surcharges; the parts are asked with
// AlleToeslagen. Other calculations leave it to TCalcElt.
TMoney THoofdProjectdeel::GetTotaalKosten(int kind, TToeslagFilter filter) {
  if (!IsQuickCalc(*this)) return TCalcElt::GetTotaalKosten(kind, filter);
  TToeslagenHandler* handler = GetToeslagenHandler();
  TMoney sum = handler ? handler->BedragPerStukVoor(this, filter, kind) : 0;
  for (int i = 0; i < ProjectdeelCount(); ++i)
    sum += GetProjectdeel(i)->GetTotaalKosten(kind, AlleToeslagen);
  return sum * GetAantal();
}

// Description and quantity come over only from another main part. The project parts are not copied
// here.
void THoofdProjectdeel::Assign(const TIDObject* other) {
  TCalcElt::Assign(other);
  if (const auto* deel = dynamic_cast<const THoofdProjectdeel*>(other)) {
    SetBeschrijving(deel->GetBeschrijving());
    SetAantal(deel->GetAantal());
  }
}

void THoofdProjectdeel::load() {
  if (!IsOpened()) {
    // Set before reading: ProjectdeelCount and GetProjectdeel call load themselves, and such a
    // call during the read must not start a second one.
    SetOpened(true);
    if (GetID() != -1) {
      // A quick calculation has its own read in the store, so the main part must already be able
      // to reach its calculation when it is first opened.
      if (IsQuickCalc(*this))
        ProjectStore().LoadSdProjectdelen(*this, *GetChildList(0));
      else
        ProjectStore().LoadProjectdelen(*this, *GetChildList(0));
      AdoptLoadedChildren(*this, 0);
    }
  }
  TCalcElt::load();
}

void THoofdProjectdeel::savenew() {
  ZYL_ASSERT(GetID() == -1, "savenew van een opgeslagen hoofdprojectdeel");
  ProjectStore().SaveNewHoofdProjectdeel(*this);
  // A part that was never stored holds all its children: read again they
  // would be there twice.
  SetOpened(true);
  TCalcElt::savenew();
}

// Stores the main part first and its project parts after it, so a new part is in the store before
// its children. A part with id -1 is stored here directly and marked as opened, as savenew does.
void THoofdProjectdeel::update() {
  if (GetID() == -1) {
    ProjectStore().SaveNewHoofdProjectdeel(*this);
    SetOpened(true);
  } else if (NeedsSaving()) {
    ProjectStore().UpdateHoofdProjectdeel(*this);
  }
  // Done even when the main part itself is unchanged, because a change may lie in a project part
  // only.
  SaveChildGroup(0);
  TCalcElt::update();
}

// Tells the listeners while the whole branch is still there, then removes the parts from last to
// first, and lets the calculation drop the main part as the last step.
void THoofdProjectdeel::Remove() {
  TellRemoved(*this);
  for (int i = ProjectdeelCount() - 1; i >= 0; --i)
    GetProjectdeel(i)->Remove();
  if (TBaseCalc* calc = GetCalc()) calc->RemoveHoofdProjectdeel(this, true);
}

void THoofdProjectdeel::RemoveDB() {
  ProjectStore().DeleteHoofdProjectdeel(*this);
}

// Joins bits upwards: 32 for surcharges, 2 for having parts, and from the parts 4 for lines, 8 for
// building parts and 16 for operations. A main part with one part, whose only line has building
// parts but no operations, and no surcharges anywhere gives 2 + 4 + 8 = 14.
int THoofdProjectdeel::GetVoortgang() {
  int bits = HasToeslagen() ? 32 : 0;
  if (HasProjectdelen()) {
    bits |= 2;
    for (int i = 0; i < ProjectdeelCount(); ++i)
      bits |= GetProjectdeel(i)->GetVoortgang();
  }
  return bits;
}

void THoofdProjectdeel::AddProjectdeel(TBaseProjectDeel* deel, bool queueNew) {
  InsertProjectdeel(deel, -1, queueNew);
}

void THoofdProjectdeel::InsertProjectdeel(TBaseProjectDeel* deel, int index, bool queueNew) {
  // The stored parts must be in the list before the new one goes in: the index counts among them,
  // and a later read would otherwise add them around it.
  EnsureLoaded();
  InsertChild(0, deel, index, queueNew);
}

// The index must lie within ProjectdeelCount. The owner is checked because a part that hangs under
// another parent would reach the wrong calculation.
TBaseProjectDeel* THoofdProjectdeel::GetProjectdeel(int i) {
  load();
  auto* deel = static_cast<TBaseProjectDeel*>(GetChild(0, i));
  ZYL_ASSERT(deel->GetOwner() == this, "projectdeel hoort niet bij dit hoofdprojectdeel");
  return deel;
}

int THoofdProjectdeel::ProjectdeelCount() {
  load();
  return ChildCount(0);
}

void THoofdProjectdeel::MoveProjectdeel(int fromIndex, int toIndex) {
  MoveChild(0, fromIndex, toIndex);
}

void THoofdProjectdeel::RemoveProjectdeel(TBaseProjectDeel* deel, bool queueDelete) {
  // Checked before the listeners are told, so they never hear of a removal that is then refused.
  if (IndexOfChild(0, deel) < 0)
    throw EZylException(
        Format("Kan projectdeel %s met id: %d niet wissen", deel->GetName(), deel->GetID()));
  // Told before RemoveChild, since the part may no longer be usable afterwards.
  TellRemoved(*deel);
  RemoveChild(0, deel, queueDelete);
}

// Stops at the first part with a quantity above 0; a main part without parts answers false.
bool THoofdProjectdeel::HasProjectdeelMetAantal() {
  for (int i = 0; i < ProjectdeelCount(); ++i)
    if (GetProjectdeel(i)->GetAantal() > 0) return true;
  return false;
}

// Parts of another class than Tprojectdeel are passed over, so a main part that holds only such
// parts answers false.
bool THoofdProjectdeel::HasBewerkingen() {
  for (int i = 0; i < ProjectdeelCount(); ++i)
    if (auto* deel = dynamic_cast<Tprojectdeel*>(GetProjectdeel(i)); deel && deel->HasBewerkingen())
      return true;
  return false;
}

// Counts itself as 1 and adds what the parts report: two parts of 3 and 4 elements give 8.
int THoofdProjectdeel::ElementCount() {
  int count = 1;
  for (int i = 0; i < ProjectdeelCount(); ++i)
    count += GetProjectdeel(i)->ElementCount();
  return count;
}

void THoofdProjectdeel::CollectRegels(TPrjCompList& list) {
  for (int i = 0; i < ProjectdeelCount(); ++i)
    GetProjectdeel(i)->CollectRegels(list);
}

// Calls f for each part that is a Tprojectdeel and passes over parts of another class. The
// collectors below rest on it, so such parts contribute nothing to their lists.
template <class F>
void THoofdProjectdeel::ForEachProjectdeel(F f) {
  for (int i = 0; i < ProjectdeelCount(); ++i)
    if (auto* deel = dynamic_cast<Tprojectdeel*>(GetProjectdeel(i))) f(*deel);
}

void THoofdProjectdeel::CollectConcrBouwdelen(TConcrBouwdeelList& list) {
  ForEachProjectdeel([&](Tprojectdeel& deel) { deel.CollectConcrBouwdelen(list); });
}

void THoofdProjectdeel::CollectArtikelen(TArtikelList& list) {
  ForEachProjectdeel([&](Tprojectdeel& deel) { deel.CollectArtikelen(list); });
}

void THoofdProjectdeel::CollectConcrArtikelen(TConcrArtikelList& list) {
  ForEachProjectdeel([&](Tprojectdeel& deel) { deel.CollectConcrArtikelen(list); });
}

// The parts pass both arguments on to their lines; there a line with another building part is left
// out as a whole, and of the remaining lines only operations of the given kind are added.
void THoofdProjectdeel::CollectConcrBewerkingen(TBewerking* bewerking, TBouwdeel* bouwdeel,
                                                TconcrBewerkingList& list) {
  ForEachProjectdeel(
      [&](Tprojectdeel& deel) { deel.CollectConcrBewerkingen(bewerking, bouwdeel, list); });
}

int THoofdProjectdeel::ConcrBouwdeelCount() {
  int count = 0;
  ForEachProjectdeel([&](Tprojectdeel& deel) { count += deel.ConcrBouwdeelCount(); });
  return count;
}

// Makes a part with one line for each id, in the order given; an id that occurs twice gives two
// lines. The new part and its lines are handed to the tree with queueNew set, so the caller gets a
// pointer to look at and not one to free.
TBaseProjectDeel* THoofdProjectdeel::AddProjectdeelMetRegels(const std::string& naam,
                                                             const std::vector<int>& bouwdeelIds) {
  TBaseCalc* calc = GetCalc();
  ZYL_ASSERT(calc != nullptr, "hoofdprojectdeel zonder calculatie");
  TBaseProjectDeel* deel = calc->CreateProjectdeel();
  deel->SetName(naam);
  AddProjectdeel(deel, true);
  TSessionCatalogue& session = SessionCatalogue();
  for (int id : bouwdeelIds) {
    // Searches the session's catalogue and stops at the first building part with this id. An id
    // that is not found ends in the assertion, since a line cannot be made from nothing.
    TBouwdeel* bouwdeel = nullptr;
    for (int i = 0; i < session.BouwdeelCount() && bouwdeel == nullptr; ++i)
      if (session.GetBouwdeel(i)->GetID() == id) bouwdeel = session.GetBouwdeel(i);
    ZYL_ASSERT(bouwdeel != nullptr, Format("bouwdeel met id %d bestaat niet", id));
    // The cast relies on the calculation making lines that derive from TBaseProjectdeelRegel, for
    // a quick calculation as well.
    auto* regel = static_cast<TBaseProjectdeelRegel*>(calc->CreateRegel());
    regel->SetBouwdeel(bouwdeel);
    deel->AddRegel(regel, -1, true);
  }
  return deel;
}

// ---- TBaseProjectDeel ----

int TBaseProjectDeel::IndexInParent() const {
  return IndexInOwnerGroup(this);
}

bool TBaseProjectDeel::AcceptChildren(TVisitor& visitor) {
  TProjectdeelWrapper wrapper(this);
  visitor.VisitProjectdeel(wrapper);
  return true;
}

void TBaseProjectDeel::load() {
  if (!IsOpened()) {
    // Set before reading, because RegelCount and GetRegelElt open the part themselves.
    SetOpened(true);
    if (GetID() != -1) {
      // ReadRegels is virtual: Tprojectdeel reads the contents of the lines along with them.
      // Adopting comes after it, so the sorting sees the full list.
      ReadRegels(*GetChildList(0));
      AdoptLoadedChildren(*this, 0);
    }
  }
  TCalcElt::load();
}

void TBaseProjectDeel::ReadRegels(TPrjCompList& list) {
  ProjectStore().LoadProjectdeelRegels(*this, list);
}

void TBaseProjectDeel::savenew() {
  ProjectStore().SaveNewProjectdeel(*this);
  // Holds all its lines, as a new main part holds its parts.
  SetOpened(true);
  TCalcElt::savenew();
}

void TBaseProjectDeel::RemoveDB() {
  ProjectStore().DeleteProjectdeel(*this);
}

// Clones each line and hands the copy to the other part, which queues it as new. This part is read
// first when needed; its own lines stay.
void TBaseProjectDeel::CopyRegelsTo(TBaseProjectDeel* other) {
  for (int i = 0; i < RegelCount(); ++i) {
    std::unique_ptr<TIDObject> clone = GetRegelElt(i)->Clone();
    auto* regel = dynamic_cast<TCalcElt*>(clone.get());
    ZYL_ASSERT(regel != nullptr, "kopie van een regel is geen calculatie-element");
    // Released only after the class has been checked: until then the unique_ptr still frees the
    // copy if the assertion throws.
    clone.release();
    other->AddRegel(regel, -1, true);
  }
}

int TBaseProjectDeel::RegelCount() {
  EnsureLoaded();
  return ChildCount(0);
}

// A part that was never stored just drops its lines, as there is nothing to delete. A stored part
// queues a deletion for each line and then calls update, which carries them out at once.
void TBaseProjectDeel::RemoveAllRegels() {
  if (GetID() == -1) {
    ClearChildGroup(0);
    return;
  }
  load();
  // From last to first, because each removal shortens the list: counting up through three lines
  // would remove the first, then the third, and miss the second.
  for (int i = ChildCount(0) - 1; i >= 0; --i)
    RemoveRegel(GetRegelElt(i), true);
  update();
}

// The derived part decides through AcceptsRegel which class of line it takes; the casts in
// GetRegel depend on that. Reading comes before inserting, so the index counts among the stored
// lines too.
void TBaseProjectDeel::AddRegel(TCalcElt* regel, int index, bool queueNew) {
  ZYL_ASSERT(AcceptsRegel(regel), "regel van de verkeerde soort voor " + ClassName());
  load();
  InsertChild(0, regel, index, queueNew);
}

// The project hears of it before the line leaves the part. With queueDelete set the line is also
// deleted from the store at the next save.
void TBaseProjectDeel::RemoveRegel(TCalcElt* regel, bool queueDelete) {
  TellRemoved(*regel);
  RemoveChild(0, regel, queueDelete);
}

void TBaseProjectDeel::MoveRegel(int fromIndex, int toIndex) {
  MoveChild(0, fromIndex, toIndex);
}

// Bit 4 stands for having lines of whatever class; 8 and 16 come only from lines of class
// TProjectDeelRegel. System and loose operations both set 16. A part with a single line that has
// operations but no building parts gives 4 + 16 = 20.
int TBaseProjectDeel::GetVoortgang() {
  int bits = HasToeslagen() ? 32 : 0;
  for (int i = 0; i < RegelCount(); ++i) {
    auto* regel = dynamic_cast<TProjectDeelRegel*>(GetRegelElt(i));
    if (regel == nullptr) continue;
    if (regel->HasConcrBouwdelen()) bits |= 8;
    if (regel->HasBewerkingen() || regel->HasLosseBewerkingen()) bits |= 16;
  }
  if (RegelCount() > 0) bits |= 4;
  return bits;
}

int TBaseProjectDeel::IndexOfRegel(const TCalcElt* regel) {
  load();
  return IndexOfChild(0, regel);
}

// Opens the part first, so an index is valid against the stored lines as well. The caller keeps it
// below RegelCount.
TCalcElt* TBaseProjectDeel::GetRegelElt(int i) {
  load();
  return static_cast<TCalcElt*>(GetChild(0, i));
}

// Adds the lines to what the list already holds; the list is not cleared, so a main part can
// gather the lines of several parts in one list.
void TBaseProjectDeel::CollectRegels(TPrjCompList& list) {
  for (int i = 0; i < RegelCount(); ++i)
    list.Add(GetRegelElt(i));
}

// ---- Tprojectdeel ----

void Tprojectdeel::GetXMLFields(std::vector<std::string>& names) {
  names = {"id", "naam", "opmerking", "aantal"};
}

void Tprojectdeel::GetXMLValues(std::vector<std::string>& values) {
  values = {IdAsString(), GetName(), GetBeschrijving(), AantalAsString()};
}

TClass Tprojectdeel::ChildListClass(int group, bool owning) const {
  if (group != 0) return nullptr;
  return owning ? TProjectDeelRegelListO::StaticClass() : TProjectDeelRegelList::StaticClass();
}

void Tprojectdeel::CopyRegelsTo(TBaseProjectDeel* other) {
  // Only a part of the same class takes these lines; checked before any copy is made.
  ZYL_ASSERT(Is<Tprojectdeel>(other), "regels kopieren naar een " + other->ClassName());
  for (int i = 0; i < RegelCount(); ++i) {
    std::unique_ptr<TIDObject> clone = GetRegel(i)->Clone();
    auto* regel = dynamic_cast<TProjectDeelRegel*>(clone.get());
    ZYL_ASSERT(regel != nullptr, "kopie van een regel is geen regel");
    clone.release();
    // Marks the copy's building parts and system operations as present. NeedsSaving passes over an
    // unread group 0 and ResetAfmetingen over an unread group 1, so without the marks changes in
    // the copy would go unseen.
    regel->SetGroepGeladen(0, true);
    regel->SetGroepGeladen(1, true);
    other->AddRegel(regel, -1, true);
  }
}

bool Tprojectdeel::AcceptsRegel(const TCalcElt* regel) const {
  return Is<TProjectDeelRegel>(regel);
}

// An id of -1 means not stored yet and leads to savenew; other parts are written only when
// something changed. Id 0 is neither and is refused.
void Tprojectdeel::update() {
  ZYL_ASSERT(GetID() != 0, "projectdeel met id 0");
  if (GetID() == -1)
    savenew();
  else if (NeedsSaving())
    ProjectStore().UpdateProjectdeel(*this);
  // An unopened part without queued changes has no lines in memory, so there is nothing to save
  // and no reason to read them.
  if (IsOpened() || HasNewChildren(0) || HasRemovedChildren(0)) SaveChildGroup(0);
  TBaseProjectDeel::update();
}

// Does nothing for a part that was never stored. The order matters: listeners first, then the
// lines with their deletions written, and the part's own record last, so no line is left behind
// without its part.
void TBaseProjectDeel::Remove() {
  if (GetID() == -1) return;
  TellRemoved(*this);
  RemoveAllRegels();
  update();
  RemoveDB();
}

TProjectDeelRegel* Tprojectdeel::GetRegel(int i) {
  return static_cast<TProjectDeelRegel*>(GetRegelElt(i));
}

// True at the first line with a system or loose operation. Reads the lines, and their operations
// as far as needed.
bool Tprojectdeel::HasBewerkingen() {
  for (int i = 0; i < RegelCount(); ++i)
    if (GetRegel(i)->HasBewerkingen() || GetRegel(i)->HasLosseBewerkingen()) return true;
  return false;
}

std::unique_ptr<TIDObject> Tprojectdeel::Clone() const {
  auto clone = std::make_unique<Tprojectdeel>();
  clone->SetAantal(GetAantal());
  clone->SetName(GetName());
  clone->SetOrigin(GetOrigin());
  // Copying reads the lines on first use and so changes the state of this part, although its
  // contents stay the same; hence the cast.
  auto* self = const_cast<Tprojectdeel*>(this);
  self->CopyRegelsTo(clone.get());
  // Notes original and copy as a pair when a session with copy data is present; without one the
  // clone is still complete.
  if (gSessionRoles.catalogue != nullptr)
    if (TCopyData* copyData = gSessionRoles.catalogue->GetCopyData())
      copyData->AddKopie(self, clone.get());
  return clone;
}

// The cast in GetRegel holds because AddRegel admits only TProjectDeelRegel. The count is asked
// again at each step, so f must not remove lines: the one after a removed line would be skipped.
template <class F>
void Tprojectdeel::ForEachRegel(F f) {
  for (int i = 0; i < RegelCount(); ++i)
    f(*GetRegel(i));
}

void Tprojectdeel::CollectConcrBouwdelen(TConcrBouwdeelList& list) {
  ForEachRegel([&](TProjectDeelRegel& regel) { regel.CollectConcrBouwdelen(list); });
}

void Tprojectdeel::CollectArtikelen(TArtikelList& list) {
  ForEachRegel([&](TProjectDeelRegel& regel) { regel.CollectArtikelen(list); });
}

void Tprojectdeel::CollectConcrArtikelen(TConcrArtikelList& list) {
  ForEachRegel([&](TProjectDeelRegel& regel) { regel.CollectConcrArtikelen(list); });
}

void Tprojectdeel::CollectConcrBewerkingen(TBewerking* bewerking, TBouwdeel* bouwdeel,
                                           TconcrBewerkingList& list) {
  ForEachRegel(
      [&](TProjectDeelRegel& regel) { regel.CollectConcrBewerkingen(bewerking, bouwdeel, list); });
}

int Tprojectdeel::ConcrBouwdeelCount() {
  int count = 0;
  ForEachRegel([&](TProjectDeelRegel& regel) { count += regel.ConcrBouwdeelCount(); });
  return count;
}

void Tprojectdeel::RemoveAllConcrBouwdelenOfLines(bool queueDelete) {
  ForEachRegel([&](TProjectDeelRegel& regel) { regel.RemoveAllConcrBouwdelen(queueDelete); });
}

// Gives the lines that use at least one article of group 50 or 60. The inner loop stops at the
// first hit, so a line with three such articles still comes once. Articles without a group are
// passed over.
void Tprojectdeel::CollectRegelsMetArtikelGroep5060(TPrjCompList& list) {
  ForEachRegel([&](TProjectDeelRegel& regel) {
    TConcrArtikelList artikelen;
    regel.CollectConcrArtikelen(artikelen);
    for (TConcrArtikel* artikel : artikelen) {
      TArtikelGroep* groep = artikel->GetArtikel()->GetArtikelGroep();
      if (groep != nullptr && (groep->GetID() == 50 || groep->GetID() == 60)) {
        list.Add(&regel);
        break;
      }
    }
  });
}

void Tprojectdeel::ReadRegels(TPrjCompList& list) {
  TBaseProjectDeel::ReadRegels(list);
  // What the lines hold reaches the calculation through them (prices).
  for (TPrjComp* regel : list)
    if (regel->GetOwner() == nullptr) regel->SetOwnerUnchecked(this);
  // Runs after the owners are set, since the loader fills the lines with contents.
  // AdoptLoadedChildren comes later and finds the owners already in place.
  CreateRegelLoader(list)->Load();
}

// Makes one line for each run of equal panes, with a building part for each entry. Entries of pane
// A, A and B give two lines: one for A with two building parts and one for B with one. The line
// gets copies of both sets of templates, so the templates themselves stay unchanged.
void Tprojectdeel::MaakZetRegels(const TconcrBewerkingList& sjablonen,
                                 const TconcrBewerkingList& eigenSjablonen,
                                 TconcrRuitList& ruiten) {
  // The operation that sets the glass takes the pane as its article.
  constexpr int ZettenBewerkingId = 220;
  // The loop compares a pane only with the one before it, so equal panes must lie next to each
  // other; unsorted, A, B, A would give three lines.
  ruiten.Sorteer();
  const TRuit* vorige = nullptr;
  TProjectDeelRegel* regel = nullptr;
  for (TconcrRuit* ruit : ruiten) {
    // An entry without a pane gives no line. It leaves vorige alone, so it does not break up a run
    // of equal panes.
    if (ruit->GetRuit() == nullptr) continue;
    if (regel != nullptr && ruit->GetRuit() == vorige) {
      regel->AddConcrBouwdeelVanRuit(ruit, true);
      continue;
    }
    vorige = ruit->GetRuit();
    regel = new TProjectDeelRegel();
    regel->SetBouwdeel(ruit->GetBouwdeel());
    regel->SetName(Format("Zetten met %s", vorige->GetName()));
    // The line joins the part before it is filled, so its contents can reach the calculation
    // through it.
    AddRegel(regel, -1, true);
    regel->AddConcrBouwdeelVanRuit(ruit, true);
    for (TconcrBewerking* sjabloon : sjablonen) {
      auto* bewerking = static_cast<TconcrBewerking*>(sjabloon->Clone().release());
      regel->AddBewerking(bewerking, true);
      // Other operations are finished once they are copied; only the setting operation goes on to
      // get the pane as its article and a norm.
      if (bewerking->GetBewerking() == nullptr ||
          bewerking->GetBewerking()->GetID() != ZettenBewerkingId)
        continue;
      bewerking->SetConcrArtikel(new TConcrArtikel(ruit->GetRuit(), bewerking));
      TBaseNormList normen;
      NormBoek().GetNormen(regel->GetBouwdeel(), bewerking->GetBewerking(), normen);
      // Only a norm of the norm book gives the setting its time and use.
      auto* norm = normen.IsEmpty() ? nullptr : dynamic_cast<TProgNorm*>(normen.Get(0));
      // Without a usable norm the operation keeps the time and use it was copied with. Only the
      // first norm found is considered.
      if (norm == nullptr) continue;
      bewerking->SetNormSoort(TNormboekNorm::StaticClass());
      bewerking->SetNormTijd(norm->GetTijd());
      bewerking->SetVerbruik(norm->GetVerbruik());
      bewerking->SetNormTijdBron(1);
    }
    for (TconcrBewerking* sjabloon : eigenSjablonen)
      regel->AddLosseBewerking(static_cast<TconcrBewerking*>(sjabloon->Clone().release()), true);
  }
}

// ---- TBaseProjectdeelRegel ----

void TBaseProjectdeelRegel::GetXMLFields(std::vector<std::string>& names) {
  names = {"id", "naam", "bwdlsrt"};
}

void TBaseProjectdeelRegel::GetXMLValues(std::vector<std::string>& values) {
  values = {IdAsString(), GetName(), std::to_string(IdOf(bouwdeel_))};
}

void TBaseProjectdeelRegel::Assign(const TIDObject* other) {
  TCalcElt::Assign(other);
  if (const auto* regel = dynamic_cast<const TBaseProjectdeelRegel*>(other)) {
    // Sets the field instead of calling SetBouwdeel, which would make up a name for a line that
    // has none.
    SetIfChanged(regel->bouwdeel_, bouwdeel_, this);
    SetBeschrijving(regel->GetBeschrijving());
  }
}

// Gives a name only to a line without one: a building part Raam of kind Kozijn makes "(Kozijn)
// Raam", and without a kind the brackets stay empty. A name that is already there survives a later
// change of building part. Setting the same building part again does not mark the line as changed.
void TBaseProjectdeelRegel::SetBouwdeel(TBouwdeel* bouwdeel) {
  if (bouwdeel == bouwdeel_) return;
  bouwdeel_ = bouwdeel;
  if (GetName().empty()) {
    if (bouwdeel == nullptr) {
      SetName(LowerFirst("Onbekend"));
    } else {
      TBouwDeelSoort* soort = bouwdeel->GetBouwdeelSoort();
      SetName("(" + (soort ? soort->GetName() : std::string()) + ") " + bouwdeel->GetName());
    }
  }
  SetNeedsSaving(true);
}

// A move to another owner counts as a change to be saved. Children that were just read get their
// owner through SetOwnerUnchecked instead, so reading does not mark them.
void TBaseProjectdeelRegel::SetOwner(TObject* owner) {
  if (owner == GetOwner()) return;
  TCalcElt::SetOwner(owner);
  SetNeedsSaving(true);
}

int TBaseProjectdeelRegel::IndexInParent() const {
  return IndexInOwnerGroup(this);
}

// ---- TProjectDeelRegel ----

TProjectDeelRegel::TProjectDeelRegel(int id, bool visible) : TBaseProjectdeelRegel(id, visible) {
  // Group 0 holds the building parts, 1 the system operations and 2 the loose operations. The
  // group numbers in the rest of this class depend on this order.
  SetChildGroupCount(3);
}

TProjectDeelRegel::~TProjectDeelRegel() = default;

TClass TProjectDeelRegel::ChildListClass(int group, bool owning) const {
  switch (group) {
    case 0:
      return owning ? TConcrBouwdeelListO::StaticClass() : TConcrBouwdeelList::StaticClass();
    case 1:
    case 2:
      return owning ? TconcrBewerkingListO::StaticClass() : TconcrBewerkingList::StaticClass();
    default:
      return nullptr;
  }
}

// The visitor may refuse the line, and then nothing is read for it. Otherwise all three groups are
// read before the visit, so the wrapper shows a complete line.
bool TProjectDeelRegel::AcceptChildren(TVisitor& visitor) {
  if (!visitor.AcceptsCalcNode(this)) return false;
  for (int g = 0; g < 3; ++g)
    EnsureGroupLoaded(g);
  TProjectdeelRegelWrapper wrapper(this);
  visitor.VisitRegel(wrapper);
  return true;
}

// The groups have flags of their own beside the line's opened flag, so both must follow: after
// false, the next access to a group reads it from the store.
void TProjectDeelRegel::SetOpenedDeep(bool flag) {
  TBaseProjectdeelRegel::SetOpenedDeep(flag);
  for (bool& loaded : groupLoaded_)
    loaded = flag;
}

void TProjectDeelRegel::SetNeedsSavingDeep() {
  SetNeedsSaving(true);
  for (int i = 0; i < ConcrBouwdeelCount(); ++i)
    GetConcrBouwdeel(i)->SetNeedsSavingDeep();
}

// Looks only at what is in memory and reads nothing. Queued additions and removals are tested
// before the flag; after that an unread group 0 cannot hold changed children, so the answer is
// false.
bool TProjectDeelRegel::NeedsSaving() const {
  if (TBaseProjectdeelRegel::NeedsSaving()) return true;
  if (HasNewChildren(0) || HasRemovedChildren(0)) return true;
  if (!groupLoaded_[0]) return false;
  for (int i = 0; i < ChildCount(0); ++i)
    if (GetChild(0, i)->NeedsSaving()) return true;
  return false;
}

void TProjectDeelRegel::SetAantal(int aantal) {
  TBaseProjectdeelRegel::SetAantal(aantal);
  // Totals worked out for the former quantity must not be used again.
  ResetAfmetingen();
}

int TProjectDeelRegel::GetVoortgang() {
  int bits = HasConcrBouwdelen() ? 8 : 0;
  TProjectdeelRegelWrapper wrapper(this);
  if (wrapper.HasToeslagen()) bits |= 32;
  if (HasBewerkingen()) bits |= 16;
  return bits;
}

std::unique_ptr<TIDObject> TProjectDeelRegel::Clone() const {
  // The const line is cast because counting its children may read them first.
  auto* self = const_cast<TProjectDeelRegel*>(this);
  auto clone = std::make_unique<TProjectDeelRegel>();
  clone->SetName(GetName());
  clone->SetOrigin(GetOrigin());
  // Sets the reference alone, without the naming that SetBouwdeel does.
  clone->SetBouwdeelRef(GetBouwdeel());
  clone->SetAantal(GetAantal());
  clone->SetBeschrijving(GetBeschrijving());
  for (int i = 0; i < self->ConcrBouwdeelCount(); ++i) {
    std::unique_ptr<TIDObject> deel = self->GetConcrBouwdeel(i)->Clone();
    // Building parts go in with queueNew off and the operations below with it on. The clone has id
    // -1, so no later access reads stored children over these.
    clone->InsertChild(0, static_cast<TPrjComp*>(deel.release()), -1, false);
  }
  for (int g = 1; g <= 2; ++g)
    for (int i = 0; i < self->GroupCount(g); ++i) {
      std::unique_ptr<TIDObject> op = GetChild(g, i)->Clone();
      clone->InsertChild(g, static_cast<TPrjComp*>(op.release()), -1, true);
    }
  // Comes after the setters and inserts above, which can mark the clone as changed; here it takes
  // over the state of the original.
  clone->SetNeedsSaving(NeedsSaving());
  clone->groupLoaded_[0] = groupLoaded_[0];
  if (gSessionRoles.catalogue != nullptr)
    if (TCopyData* copyData = gSessionRoles.catalogue->GetCopyData())
      copyData->AddKopie(self, clone.get());
  return clone;
}

void TProjectDeelRegel::LoadDeep() {
  // The groups must be in memory before the base class goes down into the children.
  for (int g = 0; g < 3; ++g)
    EnsureGroupLoaded(g);
  TBaseProjectdeelRegel::LoadDeep();
}

void TProjectDeelRegel::savenew() {
  ProjectStore().SaveNewProjectdeelRegel(*this);
  // A line that was never stored holds all its children: nothing to read.
  for (bool& loaded : groupLoaded_)
    loaded = true;
  TBaseProjectdeelRegel::savenew();
}

// Stores the line itself first, through savenew when it is new, and then its groups. After savenew
// the three groups count as read, so a new line saves its operations as well.
void TProjectDeelRegel::update() {
  if (GetID() == -1) {
    savenew();
  } else {
    ZYL_ASSERT(GetID() >= 1, "regel met een ongeldig id");
    if (NeedsSaving()) ProjectStore().UpdateProjectdeelRegel(*this);
  }
  SaveChildGroup(0);
  // An unread group of operations has nothing in memory that could have changed, so it is neither
  // read nor saved.
  if (groupLoaded_[1]) SaveChildGroup(1);
  if (groupLoaded_[2]) SaveChildGroup(2);
  TBaseProjectdeelRegel::update();
}

void TProjectDeelRegel::Remove() {
  if (GetID() == -1) return;
  // Reads the groups first: only children that are in memory can be queued for deletion, and
  // unread ones would stay in the store.
  for (int g = 0; g < 3; ++g)
    EnsureGroupLoaded(g);
  RemoveAllChildren(true);
  // The last step, because the line may no longer be usable once its part has removed it.
  if (auto* deel = dynamic_cast<TBaseProjectDeel*>(GetOwner())) deel->RemoveRegel(this, true);
}

void TProjectDeelRegel::RemoveDB() {
  ProjectStore().DeleteProjectdeelRegel(*this);
}

void TProjectDeelRegel::EnsureGroupLoaded(int group) {
  if (groupLoaded_[group]) return;
  // Set before reading, so accessors that are called while the store fills the group do not start
  // the same read again.
  groupLoaded_[group] = true;
  // An unstored line has nothing stored to read; what it holds stays.
  if (GetID() == -1) return;
  TProjectStore& data = ProjectStore();
  if (group == 0) {
    // Emptied first, otherwise building parts already in the list would stand beside the ones read
    // from the store.
    ClearChildGroup(0);
    data.LoadConcrBouwdelen(*this, *GetChildList(0));
    AdoptLoadedChildren(*this, 0);
    for (int i = 0; i < ChildCount(0); ++i) {
      auto* deel = static_cast<TconcrBouwdeel*>(GetChild(0, i));
      // Filling the objects can mark them as changed, but they equal what is stored. Without this,
      // opening a line would make it ask for saving. The measurement sheet has its own mark.
      deel->SetNeedsSaving(false);
      deel->GetMeetstaat()->SetNeedsSaving(false);
    }
  } else {
    if (group == 1)
      data.LoadConcrBewerkingen(*this);
    else
      data.LoadLosseBewerkingen(*this);
    AdoptLoadedChildren(*this, group);
  }
}

int TProjectDeelRegel::GroupCount(int group) {
  EnsureGroupLoaded(group);
  return ChildCount(group);
}

// Goes through the system operations first and the loose ones after them, reading each group when
// needed. The index in GetConcrArtikel and the choice in FirstSysteem depend on this order.
template <class F>
void TProjectDeelRegel::ForEachBewerking(F f) {
  for (int g = 1; g <= 2; ++g)
    for (int i = 0; i < GroupCount(g); ++i)
      f(static_cast<TconcrBewerking*>(GetChild(g, i)));
}

void TProjectDeelRegel::ResetAfmetingen() {
  // Dropped even while totals are being built; the operations keep their caches during that time,
  // and an unread group has none to drop.
  totAfmetingen_.reset();
  // Loose operations carry their own dimension; only the system operations'
  // dimensions follow from the building parts.
  if (busy_ || !groupLoaded_[1]) return;
  for (int i = 0; i < ChildCount(1); ++i)
    static_cast<TconcrBewerking*>(GetChild(1, i))->ResetAfmetingCache();
}

// ---- Line totals ----

float TProjectDeelRegel::GetTijd(TToeslagFilter filter) {
  EnsureLoaded();
  // System operations take time only when there are building parts to work on, so without building
  // parts and loose operations the line takes none. With operations of 10 and 5 minutes and a
  // quantity of 3 the result is 45.
  if (LosseBewerkingCount() == 0 && (ConcrBouwdeelCount() == 0 || BewerkingCount() == 0)) return 0;
  float sum = 0;
  ForEachBewerking([&](TconcrBewerking* op) { sum += op->GetTijd(filter); });
  return sum * static_cast<float>(GetAantal());
}

TMoney TProjectDeelRegel::GetMatKosten(int kind) {
  TMoney sum = 0;
  ForEachBewerking([&](TconcrBewerking* op) { sum += op->GetMatKosten(kind); });
  return sum * GetAantal();
}

// Counts labour with AlleToeslagen whatever filter is passed. GetArbeidPlusMateriaal differs from
// it only in taking DoorberekendeToeslagen for the labour.
TMoney TProjectDeelRegel::GetTotaalKosten(int kind, TToeslagFilter) {
  return GetArbeidsKosten(kind, AlleToeslagen) + GetMatKosten(kind);
}

TMoney TProjectDeelRegel::GetArbeidPlusMateriaal(int kind) {
  return GetArbeidsKosten(kind, DoorberekendeToeslagen) + GetMatKosten(kind);
}

TMoney TProjectDeelRegel::GetArbeidPlusMateriaalPerStuk(int kind) {
  return PerStuk(GetArbeidPlusMateriaal(kind));
}

std::string TProjectDeelRegel::ArbeidPlusMateriaalPerStukAsString(int kind) {
  return MoneyToStr(GetArbeidPlusMateriaalPerStuk(kind));
}

// ---- Building parts ----

int TProjectDeelRegel::ConcrBouwdeelCount() {
  return GroupCount(0);
}

TconcrBouwdeel* TProjectDeelRegel::GetConcrBouwdeel(int i) {
  EnsureGroupLoaded(0);
  return static_cast<TconcrBouwdeel*>(GetChild(0, i));
}

TBouwDeelSoort* TProjectDeelRegel::GetBouwdeelSoort() const {
  TBouwdeel* bouwdeel = GetBouwdeel();
  return bouwdeel ? bouwdeel->GetBouwdeelSoort() : nullptr;
}

void TProjectDeelRegel::AddConcrBouwdeel(TconcrBouwdeel* deel, bool queueNew) {
  ZYL_ASSERT(deel != nullptr && deel->GetBouwdeel() != nullptr,
             "bouwdeel zonder catalogusbouwdeel");
  EnsureGroupLoaded(0);
  // The first building part decides the kind of the line, and later ones must refer to the same
  // catalogue entry: the dimensions are worked out with the formulas of that one entry.
  if (ChildCount(0) == 0)
    SetBouwdeel(deel->GetBouwdeel());
  else
    ZYL_ASSERT(deel->GetBouwdeel() == GetBouwdeel(), "bouwdeel van een ander soort in de regel");
  AddChild(0, deel, queueNew);
  ResetAfmetingen();
}

TconcrBouwdeel* TProjectDeelRegel::AddConcrBouwdeelVanRuit(const TconcrRuit* ruit, bool queueNew) {
  // The line must have its building part beforehand, since the pane's measurements are hung on
  // that one and not on one of the pane.
  ZYL_ASSERT(ruit != nullptr && GetBouwdeel() != nullptr, "glas zetten zonder ruit of bouwdeel");
  auto* deel = new TconcrBouwdeel(this, GetBouwdeel());
  deel->SetAantal(ruit->GetAantal());
  TMeetstaat& meetstaat = *deel->GetMeetstaat();
  // Sizes are whole numbers with four decimals: a width of 1.25 becomes 12500. Widening to double
  // before multiplying keeps the rounding from working on a float product.
  meetstaat.SetBreedte(std::llround(double{ruit->GetBreedte()} * MoneyScale));
  meetstaat.SetHoogte(std::llround(double{ruit->GetHoogte()} * MoneyScale));
  AddConcrBouwdeel(deel, queueNew);
  return deel;
}

void TProjectDeelRegel::InsertConcrBouwdeel(int index, TconcrBouwdeel* deel) {
  EnsureGroupLoaded(0);
  InsertChild(0, deel, index, true);
  ResetAfmetingen();
}

void TProjectDeelRegel::RemoveConcrBouwdeel(TconcrBouwdeel* deel, bool queueDelete) {
  EnsureGroupLoaded(0);
  ResetAfmetingen();
  RemoveChild(0, deel, queueDelete);
}

void TProjectDeelRegel::RemoveAllConcrBouwdelen(bool queueDelete) {
  EnsureGroupLoaded(0);
  ResetAfmetingen();
  RemoveGroupChildren(0, queueDelete);
}

// Both positions must exist and lie below 256. Moving to the same place does nothing, and the
// totals stay, since a sum does not depend on the order.
void TProjectDeelRegel::MoveConcrBouwdeel(int fromIndex, int toIndex) {
  const int count = ConcrBouwdeelCount();
  ZYL_ASSERT(fromIndex >= 0 && fromIndex < count && fromIndex < 256, "ongeldige bouwdeelindex");
  ZYL_ASSERT(toIndex >= 0 && toIndex < count && toIndex < 256, "ongeldige bouwdeelindex");
  if (fromIndex != toIndex) MoveChild(0, fromIndex, toIndex);
}

// Deletes in the store at once instead of queueing. The group is then emptied and marked as read,
// so it counts as known to be empty and is not fetched again.
void TProjectDeelRegel::DeleteConcrBouwdelenDB() {
  if (GetID() != -1) ProjectStore().DeleteConcrBouwdelenVanRegel(*this);
  ClearChildGroup(0);
  groupLoaded_[0] = true;
  ResetAfmetingen();
}

// ---- Operations ----

void TProjectDeelRegel::AddBewerking(TconcrBewerking* bewerking, bool queueNew) {
  EnsureGroupLoaded(1);
  AddChild(1, bewerking, queueNew);
  // The totals are built from the operations, so a cached list would miss the new one.
  ResetAfmetingen();
}

TconcrBewerking* TProjectDeelRegel::GetBewerking(int i) {
  EnsureGroupLoaded(1);
  return static_cast<TconcrBewerking*>(GetChild(1, i));
}

int TProjectDeelRegel::BewerkingCount() {
  return GroupCount(1);
}

void TProjectDeelRegel::RemoveBewerking(TconcrBewerking* bewerking, bool queueDelete) {
  EnsureGroupLoaded(1);
  RemoveChild(1, bewerking, queueDelete);
  ResetAfmetingen();
}

void TProjectDeelRegel::AddLosseBewerking(TconcrBewerking* bewerking, bool queueNew) {
  // A loose operation with a formula must bring its own dimension, because it does not take one
  // from the line's building parts. Without a formula any class is accepted.
  ZYL_ASSERT(bewerking->GetFormule() == nullptr || Is<TConcrBewEigenAfmeting>(bewerking),
             "losse bewerking zonder eigen afmeting");
  EnsureGroupLoaded(2);
  AddChild(2, bewerking, queueNew);
  ResetAfmetingen();
}

TconcrBewerking* TProjectDeelRegel::GetLosseBewerking(int i) {
  EnsureGroupLoaded(2);
  return static_cast<TconcrBewerking*>(GetChild(2, i));
}

int TProjectDeelRegel::LosseBewerkingCount() {
  return GroupCount(2);
}

void TProjectDeelRegel::RemoveLosseBewerking(TconcrBewerking* bewerking, bool queueDelete) {
  ZYL_ASSERT(Is<TConcrBewEigenAfmeting>(bewerking), "losse bewerking zonder eigen afmeting");
  EnsureGroupLoaded(2);
  RemoveChild(2, bewerking, queueDelete);
  ResetAfmetingen();
}

int TProjectDeelRegel::IndexOfBewerking(TconcrBewerking* bewerking) {
  // The class decides the group: operations with a dimension of their own are looked up among the
  // loose ones, others among the system operations. The index counts within that group.
  const int group = Is<TConcrBewEigenAfmeting>(bewerking) ? 2 : 1;
  EnsureGroupLoaded(group);
  return IndexOfChild(group, bewerking);
}

void TProjectDeelRegel::MoveBewerking(TconcrBewerking* bewerking, int toIndex) {
  const int group = Is<TConcrBewEigenAfmeting>(bewerking) ? 2 : 1;
  MoveChild(group, IndexOfBewerking(bewerking), toIndex);
}

void TProjectDeelRegel::RemoveAllBewerkingen(bool queueDelete) {
  for (int g = 1; g <= 2; ++g) {
    EnsureGroupLoaded(g);
    RemoveGroupChildren(g, queueDelete);
  }
  ResetAfmetingen();
}

void TProjectDeelRegel::RemoveSysteemBewerkingen(bool queueDelete) {
  EnsureGroupLoaded(1);
  EnsureGroupLoaded(2);
  RemoveGroupChildren(1, queueDelete);
  RemoveGroupChildren(2, true);
  ResetAfmetingen();
}

// Counts only operations that have an article: with none, A and B in that order, index 0 gives A
// and 1 gives B. ForEachBewerking cannot be stopped, so found keeps the counter from running on
// after a hit. An index beyond the last article ends in the assertion.
TConcrArtikel* TProjectDeelRegel::GetConcrArtikel(int i) {
  TConcrArtikel* found = nullptr;
  int n = 0;
  ForEachBewerking([&](TconcrBewerking* op) {
    TConcrArtikel* artikel = op->GetConcrArtikel();
    if (artikel != nullptr && found == nullptr && n++ == i) found = artikel;
  });
  ZYL_ASSERT(found != nullptr, Format("regel heeft geen artikel %d", i));
  return found;
}

int TProjectDeelRegel::ConcrArtikelCount() {
  int n = 0;
  ForEachBewerking([&](TconcrBewerking* op) {
    if (op->GetConcrArtikel() != nullptr) ++n;
  });
  return n;
}

// Hands the operations of both groups to the store in one call. An unstored line or one without
// operations asks nothing.
void TProjectDeelRegel::LoadConcrArtikelen() {
  TPrjCompList bewerkingen;
  ForEachBewerking([&](TconcrBewerking* op) { bewerkingen.Add(op); });
  if (GetID() != -1 && bewerkingen.NotEmpty())
    ProjectStore().LoadConcrArtikelenVoorBewerkingen(bewerkingen);
}

namespace {

// Serves both kinds of operations through a pointer to the accessor. With articles, Clone makes
// the copy; without, an empty object of the same class with id -1 takes the values through Assign.
// The list must own its items, since nothing else frees the copies.
void CopyGroup(TProjectDeelRegel& regel, int count, TconcrBewerking* (TProjectDeelRegel::*get)(int),
               TconcrBewerkingList& list, bool withArticles) {
  ZYL_ASSERT(list.OwnsItem(), "kopieen van bewerkingen horen in een eigen lijst");
  for (int i = 0; i < count; ++i) {
    TconcrBewerking* op = (regel.*get)(i);
    std::unique_ptr<TIDObject> copy;
    if (withArticles) {
      copy = op->Clone();
    } else {
      copy.reset(NewIdObject(op->ClassType(), -1, true));
      copy->Assign(op);
    }
    list.Add(static_cast<TconcrBewerking*>(copy.release()));
  }
}

}  // namespace

void TProjectDeelRegel::CopyBewerkingen(TconcrBewerkingList& list, bool withArticles) {
  CopyGroup(*this, BewerkingCount(), &TProjectDeelRegel::GetBewerking, list, withArticles);
}

void TProjectDeelRegel::CopyLosseBewerkingen(TconcrBewerkingList& list, bool withArticles) {
  CopyGroup(*this, LosseBewerkingCount(), &TProjectDeelRegel::GetLosseBewerking, list,
            withArticles);
}

// ---- Collectors ----

void TProjectDeelRegel::CollectArtikelen(TArtikelList& list) {
  ForEachBewerking([&](TconcrBewerking* op) {
    TConcrArtikel* artikel = op->GetConcrArtikel();
    if (artikel != nullptr && artikel->GetArtikel() != nullptr) list.Add(artikel->GetArtikel());
  });
}

void TProjectDeelRegel::CollectConcrArtikelen(TConcrArtikelList& list) {
  ForEachBewerking([&](TconcrBewerking* op) {
    TConcrArtikel* artikel = op->GetConcrArtikel();
    // An operation without an article is passed over, but an article entry that refers to no
    // article is an error here; CollectArtikelen passes over both.
    if (artikel == nullptr) return;
    ZYL_ASSERT(artikel->GetArtikel() != nullptr, "calculatieartikel zonder artikel");
    list.Add(artikel);
  });
}

void TProjectDeelRegel::CollectConcrBouwdelen(TConcrBouwdeelList& list) {
  for (int i = 0; i < ConcrBouwdeelCount(); ++i)
    list.Add(GetConcrBouwdeel(i));
}

void TProjectDeelRegel::CollectBewerkingen(TconcrBewerkingList& list) {
  ForEachBewerking([&](TconcrBewerking* op) { list.Add(op); });
}

void TProjectDeelRegel::CollectConcrBewerkingen(TBewerking* bewerking, TBouwdeel* bouwdeel,
                                                TconcrBewerkingList& list) {
  // Compares the catalogue objects themselves, not their ids; a line with another building part
  // adds nothing and reads no operations.
  if (GetBouwdeel() != bouwdeel) return;
  ForEachBewerking([&](TconcrBewerking* op) {
    if (op->GetBewerking() == bewerking) list.Add(op);
  });
}

// ---- Systems ----

void TProjectDeelRegel::CollectSystemen(TSysteemList& list) {
  ForEachBewerking([&](TconcrBewerking* op) {
    TSysteem* systeem = op->GetSysteem();
    // Each system comes once, in the order in which the operations first use it.
    if (systeem != nullptr && list.IndexOf(systeem) < 0) list.Add(systeem);
  });
}

TSysteem* TProjectDeelRegel::FirstSysteem() {
  TSysteemList systemen;
  CollectSystemen(systemen);
  return systemen.IsEmpty() ? nullptr : systemen.Get(0);
}

// Compares the line with the system by striking out. The list starts with the system's operations
// and loses one entry for each operation of that system in the line; what is left goes to removed.
// Operations without a system go to added, those of another system are ignored. With a system of
// A, B and C and a line holding A and C from it and D without a system, added gets D and removed
// gets B. Either list may be nullptr.
void TProjectDeelRegel::SysteemVerschil(TSysteem* systeem, TBewerkingList* added,
                                        TBewerkingList* removed) {
  TBewerkingList rest;
  systeem->GetBewerkingen(rest);
  ForEachBewerking([&](TconcrBewerking* op) {
    if (op->GetSysteem() == systeem) {
      const int i = rest.IndexOf(op->GetBewerking());
      if (i >= 0) rest.Delete(i);
    } else if (op->GetSysteem() == nullptr && added != nullptr) {
      added->Add(op->GetBewerking());
    }
  });
  if (removed != nullptr)
    for (TBewerking* bewerking : rest)
      removed->Add(bewerking);
}

bool TProjectDeelRegel::IsSysteemVolledig(TSysteem* systeem) {
  TBewerkingList added, removed;
  SysteemVerschil(systeem, &added, &removed);
  return added.IsEmpty() && removed.IsEmpty();
}

// A plus for operations added outside the system, a minus for missing ones: "+-" when both occur,
// empty when the system is complete.
std::string TProjectDeelRegel::SysteemAfwijkingAsString(TSysteem* systeem) {
  TBewerkingList added, removed;
  SysteemVerschil(systeem, &added, &removed);
  return std::string(added.IsEmpty() ? "" : "+") + (removed.IsEmpty() ? "" : "-");
}

// Adds 4 for loose operations, 1 when the system is not complete and 2 when the dimensions differ.
// A loose operation without a system also counts as added, so on its own it gives 4 + 1 = 5,
// provided the dimensions agree.
int TProjectDeelRegel::SysteemStatus(TSysteem* systeem) {
  int status = HasLosseBewerkingen() ? 4 : 0;
  if (!IsSysteemVolledig(systeem)) status += 1;
  if (!AlleZelfdeAfmeting()) status += 2;
  return status;
}

// Writes each code with its deviation and a blank between: a complete S1 and an S2 that misses an
// operation give "S1 S2-". The blank after the last one is trimmed.
std::string TProjectDeelRegel::SystemenAsString() {
  TSysteemList systemen;
  CollectSystemen(systemen);
  std::string text;
  for (TSysteem* systeem : systemen)
    text += systeem->GetCode() + SysteemAfwijkingAsString(systeem) + " ";
  return TrimText(text);
}

void TProjectDeelRegel::SplitSystemen(TSysteemList& complete, TSysteemList& incomplete) {
  TSysteemList systemen;
  CollectSystemen(systemen);
  for (TSysteem* systeem : systemen)
    (IsSysteemVolledig(systeem) ? complete : incomplete).Add(systeem);
}

// Compares each operation with the first one, on the class of the dimension and its value.
// Differences up to 100 pass, which is 0.01 with four decimals: 125000 and 125080 agree, 125000
// and 125150 do not. An operation without a total counts as no class and value 0; a line without
// operations answers true.
bool TProjectDeelRegel::AlleZelfdeAfmeting() {
  bool first = true, same = true;
  TClass cls = nullptr;
  int64_t value = 0;
  ForEachBewerking([&](TconcrBewerking* op) {
    TTotAfmeting* totaal = op->GetTotAfmeting();
    const TClass opCls = totaal ? totaal->GetResultClass() : nullptr;
    const int64_t opValue = totaal ? totaal->GetWaarde() : 0;
    if (first) {
      first = false;
      cls = opCls;
      value = opValue;
    } else if (opCls != cls || std::llabs(opValue - value) > 100) {
      same = false;
    }
  });
  return same;
}

// ---- Dimensions ----

std::unique_ptr<TTotAfmetinglistO> TProjectDeelRegel::CreateTotAfmetingen(bool fromBouwdeel) {
  // Without building parts there is nothing to measure; callers must be ready for nullptr.
  if (ConcrBouwdeelCount() == 0) return nullptr;
  // Building the totals asks the operations for theirs; their caches stay.
  busy_ = true;
  // Clears busy_ also when a formula or assertion throws, since ResetAfmetingen would otherwise go
  // on leaving the operations' caches alone.
  struct Done {
    bool& busy;
    ~Done() { busy = false; }
  } done{busy_};
  auto list = std::make_unique<TTotAfmetinglistO>();
  // The formulas of the building part serve when asked for or when there are no system operations;
  // otherwise the totals come from those operations.
  if (fromBouwdeel || BewerkingCount() == 0) {
    TBouwdeel* bouwdeel = GetBouwdeel();
    ZYL_ASSERT(bouwdeel != nullptr && bouwdeel->FormuleCount() > 0,
               "regel zonder bouwdeel met formules");
    for (int i = 0; i < bouwdeel->FormuleCount(); ++i) {
      TFormule* formule = bouwdeel->GetFormule(i);
      // A formula with a dimension of its own cannot be worked out from the building parts.
      if (formule->HasEigenAfmeting()) continue;
      const TClass result = formule->GetResultClass();
      ZYL_ASSERT(result != nullptr, "formule zonder resultaatafmeting");
      list->Add(new TTotAfmeting(result, SumFormule(UnitClassVanResultAfmeting(result))));
    }
  } else {
    for (int i = 0; i < BewerkingCount(); ++i) {
      std::unique_ptr<TTotAfmetinglistO> totalen = GetBewerking(i)->BerekenTotAfmetingen();
      ZYL_ASSERT(!totalen->IsEmpty(), "bewerking zonder afmetingen");
      const TClass cls = totalen->Get(0)->GetResultClass();
      // The first operation of a class sets its total and later ones add nothing: two operations
      // on the same area of 12 give 12, not 24.
      if (list->FindByClass(cls) == nullptr)
        list->Add(new TTotAfmeting(cls, totalen->SumOfClass(cls)));
    }
  }
  return list;
}

// Sums the formula's outcome over the building parts. When there are no building parts, no
// catalogue entry or no fitting formula it gives -1 in money scale, which tells "not measurable"
// apart from a real 0. A building part whose calculation fails is reported and left out, and the
// rest still counts.
TMoney TProjectDeelRegel::SumFormule(TClass unitClass) {
  const TMoney none = -1 * MoneyScale;
  TBouwdeel* bouwdeel = GetBouwdeel();
  if (ConcrBouwdeelCount() == 0 || bouwdeel == nullptr || bouwdeel->FormuleCount() == 0)
    return none;
  TFormule* formule = bouwdeel->FindFormule(unitClass, false);
  if (formule == nullptr) return none;
  TMoney sum = 0;
  for (int i = 0; i < ConcrBouwdeelCount(); ++i) {
    TconcrBouwdeel* deel = GetConcrBouwdeel(i);
    TCalcAfmetingByFormule calc(deel, formule);
    std::string fout;
    if (calc.Bereken(fout))
      sum += calc.GetWaarde();
    else
      ShowMessageFmtBeep("Fout bij het uitrekenen van afmeting van %s. Foutmelding: %s",
                         deel->GetName(), fout);
  }
  return sum;
}

int TProjectDeelRegel::TotAfmetingCount() {
  // Works the totals out once and keeps them until ResetAfmetingen drops them. A line without
  // building parts counts 0 and is tried again at the next call.
  if (!totAfmetingen_) totAfmetingen_ = CreateTotAfmetingen(false);
  return totAfmetingen_ ? totAfmetingen_->Count() : 0;
}

TTotAfmeting* TProjectDeelRegel::GetTotAfmeting(int i) {
  // Replaces the cached list at each call, so a pointer from an earlier call or from the old list
  // must not be used any more.
  totAfmetingen_ = CreateTotAfmetingen(false);
  ZYL_ASSERT(totAfmetingen_ != nullptr, "regel zonder afmetingen");
  return totAfmetingen_->Get(i);
}

// The flags tell a dimension that is absent from one that is 0. The count comes from the
// measurement sheets and is filled in even when there are no totals; results other than perimeter
// and area are passed over.
void TProjectDeelRegel::GetAfmetingen(float& aantal, int64_t& omtrek, int64_t& oppervlak,
                                      bool& hasOppervlak, bool& hasOmtrek) {
  aantal = 0;
  omtrek = oppervlak = 0;
  hasOppervlak = hasOmtrek = false;
  for (int i = 0; i < ConcrBouwdeelCount(); ++i)
    aantal += static_cast<float>(GetConcrBouwdeel(i)->GetMeetstaat()->GetAantal());
  std::unique_ptr<TTotAfmetinglistO> totalen = CreateTotAfmetingen(false);
  if (!totalen) return;
  for (TTotAfmeting* totaal : *totalen) {
    if (totaal->GetResultClass() == TOmtrekAfmeting::StaticClass()) {
      omtrek = totaal->GetWaarde();
      hasOmtrek = true;
    } else if (totaal->GetResultClass() == TOppervlakteAfmeting::StaticClass()) {
      oppervlak = totaal->GetWaarde();
      hasOppervlak = true;
    }
  }
}

void TProjectDeelRegel::AfmetingenAsStrings(std::string& aantal, std::string& omtrek,
                                            std::string& oppervlak) {
  float n = 0;
  int64_t om = 0, opp = 0;
  bool hasOpp = false, hasOm = false;
  GetAfmetingen(n, om, opp, hasOpp, hasOm);
  // The count is brought to money scale before printing with two decimals; an absent perimeter or
  // area gives an empty text instead of a zero.
  aantal = MoneyToStrDec(true, 2, std::llround(double{n} * MoneyScale));
  // With the decimals the labour and material are worked out with (537,00
  // printed for an area of 536,9956 did not give the line's time).
  omtrek = hasOm ? NumberText(om, 2, 4) : "";
  oppervlak = hasOpp ? NumberText(opp, 2, 4) : "";
}

// Puts the text for each dimension before its unit, with blanks between; the last blank is taken
// off. Gives an empty text when no dimension qualifies.
std::string TProjectDeelRegel::PerAfmetingAsString(
    bool skipNotPositive, const std::function<std::string(int64_t)>& text) {
  std::unique_ptr<TTotAfmetinglistO> totalen = CreateTotAfmetingen(false);
  if (!totalen) return "";
  std::string result;
  for (TTotAfmeting* totaal : *totalen) {
    const int64_t waarde = totaal->GetWaarde();
    // The callers divide by this value, so 0 must never reach them. Negative values are passed
    // over only on request.
    if (waarde == 0 || (skipNotPositive && waarde < 0)) continue;
    result += text(waarde) + GetResultAfmetingEenheidTekst(totaal->GetResultClass()) + " ";
  }
  if (!result.empty()) result.pop_back();
  return result;
}

std::string TProjectDeelRegel::TijdPerAfmetingAsString() {
  const double minuten = GetTijdPerStuk(DoorberekendeToeslagen);
  return PerAfmetingAsString(false, [&](int64_t waarde) {
    // The dimension carries the money scale, so the minutes are multiplied by it first: 30 minutes
    // for 12 units, held as 120000, give 30 * 10000 / 120000 = 2.5 minutes per unit.
    const double perEenheid = minuten * MoneyScale / static_cast<double>(waarde);
    return MoneyToStrDec(true, 2, std::llround(perEenheid * MoneyScale)) + " min/";
  });
}

std::string TProjectDeelRegel::MatPerAfmetingAsString(int kind) {
  if (ConcrBouwdeelCount() == 0) return "0";
  // Worked out once before the loop, as it is the same for each dimension.
  const TMoney perStuk = GetMatKostenPerStuk(kind);
  return PerAfmetingAsString(false, [&](int64_t waarde) {
    return MoneyToStr(ScaleMoney(static_cast<double>(waarde), MoneyScale, perStuk)) + "/";
  });
}

std::string TProjectDeelRegel::ArbeidPerAfmetingAsString(int kind) {
  if (ConcrBouwdeelCount() == 0) return "0";
  const TMoney perStuk = GetArbeidsKostenPerStuk(kind, DoorberekendeToeslagen);
  return PerAfmetingAsString(false, [&](int64_t waarde) {
    return MoneyToStr(ScaleMoney(static_cast<double>(waarde), MoneyScale, perStuk)) + "/";
  });
}

std::string TProjectDeelRegel::PrijsPerAfmetingAsString(int kind) {
  if (ConcrBouwdeelCount() == 0) return "0";
  const TMoney perStuk = GetArbeidPlusMateriaalPerStuk(kind);
  // Passes over negative dimensions too: the -1 that SumFormule gives for "not measurable" would
  // otherwise be printed as a price.
  return PerAfmetingAsString(true, [&](int64_t waarde) {
    return MoneyToStr(ScaleMoney(static_cast<double>(waarde), MoneyScale, perStuk)) + "/";
  });
}

bool TProjectDeelRegel::IsCalcLocked() {
  // The lock belongs to the project, so the line must already hang in one when this is asked.
  TProject* project = GetProject();
  ZYL_ASSERT(project != nullptr, "regel zonder project");
  return project->IsCalcLocked();
}
