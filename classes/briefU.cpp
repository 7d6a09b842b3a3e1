/*
 * Keeps letter templates in memory, reads their rich-text parts from the letter store when they
 * are first needed, and runs a template through the session's user interface. The handler's load
 * registers the letter classes, adds the built-in invoice letter and then hands itself to the
 * store for the other templates; its update passes letters back for writing. Show keeps the object
 * in the letter while Execute runs, so the preview can fetch it. For a stored letter,
 * tekstenGeladen_ decides whether the parts in memory count or the row is read again.
 */
#include "classes/briefU.h"

#include <mutex>

#include "All/zylText.h"
#include "classes/classIdU.h"
#include "classes/factuurU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/ports/letterStore.h"

namespace {

// Clears the shown object and ends the busy cursor however the run ends.
class TBriefRunGuard {
 public:
  // The slot is held by reference, so the letter that owns it must outlive the guard. The
  // session's user interface may be absent; then just the slot is handled.
  TBriefRunGuard(TIDObject*& slot, TIDObject* object) : slot_(slot) {
    slot_ = object;
    if (gSessionUI != nullptr) gSessionUI->BeginBusy();
  }
  ~TBriefRunGuard() {
    slot_ = nullptr;
    if (gSessionUI != nullptr) gSessionUI->EndBusy();
  }
  TBriefRunGuard(const TBriefRunGuard&) = delete;
  TBriefRunGuard& operator=(const TBriefRunGuard&) = delete;

 private:
  TIDObject*& slot_;
};

}  // namespace

TBrief::TBrief(int id, bool visible) : TNamedIdObject(id, visible) {
  // The parts start empty with the loaded flag still false, so the first GetTekst on a stored
  // letter reads its row.
  teksten_.assign(static_cast<size_t>(kBriefDefaultStreamCount), std::string());
}

int TBrief::ClassID() {
  // Reached by kinds that inherit no fixed id, such as TManagementBrief. The lookup depends on the
  // class table; a negative answer falls back to the base.
  const int id = IdClassToClassId(ClassType());
  return id >= 0 ? id : TNamedIdObject::ClassID();
}

std::string TBrief::GetMenuNaam() {
  if (GetName().empty() && GetID() >= 0) {
    // Filling in the name may mark the letter changed, so the flag is remembered and put back:
    // showing a menu must not cause a write.
    const bool changed = NeedsSaving();
    LetterStore().LoadBriefMenuTekst(*this);
    SetNeedsSaving(changed);
  }
  return GetName();
}

void TBrief::SetProgId(int id) {
  if (GetProgId() == id) return;
  SetOrigId(id);
  Markeer();
}

void TBrief::Markeer() {
  SetNeedsSaving(true);
}

void TBrief::SetEditorForm(const TFormClassInfo* form) {
  SetIfChanged(form, editorForm_, this);
}

void TBrief::SetViewerForm(const TFormClassInfo* form, int classId) {
  SetIfChanged(form, viewerForm_, this);
  // Leaving out the class id resets the kept one to -1, even when the form stays the same.
  viewerClassId_ = classId;
}

void TBrief::SetDefaultDir(const std::string& dir) {
  SetIfChangedStr(dir, defaultDir_, this);
}

void TBrief::SetDefaultBestandnaam(const std::string& name) {
  SetIfChangedStr(name, defaultBestandnaam_, this);
}

void TBrief::SetBewerkbaar(bool flag) {
  SetIfChanged(flag, bewerkbaar_, this);
}

void TBrief::SetVoorIeder(bool flag) {
  SetIfChanged(flag, voorIeder_, this);
}

void TBrief::SetNieuwePagina(bool flag) {
  SetIfChanged(flag, nieuwePagina_, this);
}

void TBrief::SetTabFlags(uint8_t flags) {
  SetIfChanged(flags, tabFlags_, this);
}

std::string TBrief::GetDocumentFolder(const std::string& overzichtenDir) const {
  // The empty test must come first, because back() on an empty string is undefined. With own
  // folder "brieven", "docs" gives "docs/brieven", "docs/" gives the same, and "" gives "brieven".
  if (overzichtenDir.empty() || overzichtenDir.back() == '/' || overzichtenDir.back() == '\\')
    return overzichtenDir + defaultDir_;
  return overzichtenDir + "/" + defaultDir_;
}

const std::string& TBrief::GetTekst(int i) {
  ZYL_ASSERT(i >= 0 && i < GetPartCount(), "brief: deel buiten het aantal delen");
  // A negative id, as new letters and the built-in one have, means there is no row to read.
  if (!tekstenGeladen_ && GetID() >= 0) LetterStore().LoadBriefTekst(*this);
  // Guarantees that the index below exists, whatever the read left behind. The returned reference
  // lasts until the parts are next replaced or resized.
  if (static_cast<int>(teksten_.size()) < GetPartCount()) teksten_.resize(GetPartCount());
  return teksten_[i];
}

void TBrief::SetTekst(int i, const std::string& text) {
  // Reads the stored parts before changing one; otherwise a later first read could overwrite the
  // new text.
  GetTekst(i);
  if (teksten_[i] == text) return;
  teksten_[i] = text;
  Markeer();
}

void TBrief::SetTeksten(std::vector<std::string> teksten) {
  teksten_ = std::move(teksten);
  // Extra parts are cut off and absent ones become empty. A kind with one part still gets max(1,
  // 2) = 2 strings.
  teksten_.resize(std::max(GetPartCount(), DefaultStreamCount()));
  tekstenGeladen_ = true;
}

std::vector<std::string> TBrief::CopyTeksten() {
  std::vector<std::string> copy;
  for (int i = 0; i < GetPartCount(); ++i)
    copy.push_back(GetTekst(i));
  return copy;
}

void TBrief::SetStreams(const std::vector<std::string>& teksten) {
  SetTeksten(teksten);
  Markeer();
}

void TBrief::AssignStreams(TBrief& other) {
  std::vector<std::string> parts = other.CopyTeksten();
  // Cuts to this letter's own count before the padding below. Copying two parts into a one-part
  // letter keeps the first and leaves the second string empty.
  parts.resize(static_cast<size_t>(GetPartCount()));
  teksten_ = std::move(parts);
  teksten_.resize(std::max(GetPartCount(), DefaultStreamCount()));
  // Keeps a later GetTekst from replacing the copied parts with this letter's own row. Unlike
  // SetStreams, nothing here marks the letter as changed.
  tekstenGeladen_ = true;
}

void TBrief::WisTeksten() {
  teksten_.assign(static_cast<size_t>(std::max(GetPartCount(), DefaultStreamCount())),
                  std::string());
  tekstenGeladen_ = false;
}

void TBrief::Assign(const TIDObject* other) {
  TNamedIdObject::Assign(other);
  const auto* brief = dynamic_cast<const TBrief*>(other);
  if (brief == nullptr) return;
  // The other's parts are read first; its own count decides how many.
  auto* bron = const_cast<TBrief*>(brief);
  // Reading the source's parts may load them into the source, which is why its const is cast away.
  AssignStreams(*bron);
  SetOpened(true);
  SetOrigId(brief->GetProgId());
  voorIeder_ = brief->voorIeder_;
  nieuwePagina_ = brief->nieuwePagina_;
  viewerForm_ = brief->viewerForm_;
  viewerClassId_ = brief->viewerClassId_;
  bewerkbaar_ = brief->bewerkbaar_;
  tabFlags_ = brief->tabFlags_;
  editorForm_ = brief->editorForm_;
  defaultBestandnaam_ = brief->defaultBestandnaam_;
  defaultDir_ = brief->defaultDir_;
}

void TBrief::load() {
  // Unsaved changes to the parts are lost here.
  WisTeksten();
  TNamedIdObject::load();
}

void TBrief::update() {
  if (NeedsSaving()) LetterStore().UpdateBrief(*this);
}

int TBrief::Show(TIDObject* object) {
  if (viewerForm_ == nullptr) return 0;
  {
    // The inner block makes the guard clear the object before Show returns. Execute's own answer
    // is not used.
    TBriefRunGuard guard(toonObject_, object);
    Execute();
  }
  return 2;
}

int TProjectBrief::Execute() {
  // The guard in Show tolerates an absent user interface, but a project letter cannot run without
  // one.
  ZYL_ASSERT(gSessionUI != nullptr, "brief uitvoeren zonder gebruikersinterface");
  return gSessionUI->executeBrief(*this, GetID());
}

int TFactuurBrief::Show(TIDObject* factuur) {
  // Checked before the preview test, so an invoice is required even for a letter without a
  // preview.
  ZYL_ASSERT(Is<TFactuur>(factuur), "TFactuurBrief.Show zonder factuur");
  return TBrief::Show(factuur);
}

int TFactuurBrief::Execute() {
  ZYL_ASSERT(gSessionUI != nullptr, "brief uitvoeren zonder gebruikersinterface");
  return gSessionUI->executeFactuurBrief(*this, GetID());
}

void RegisterBriefKlassen() {
  static std::once_flag done;
  // Later calls do nothing, also from other threads. If the registration throws, the next call
  // tries again.
  std::call_once(done, [] {
    const TClass kinds[] = {
        TKlantBrief::StaticClass(),
        TPersoneelBrief::StaticClass(),
        TWeekStaatBriefNone::StaticClass(),
        TWeekStaatBriefWeek::StaticClass(),
        TWeekStaatBriefMonth::StaticClass(),
        TProducentBrief::StaticClass(),
        TOverzichtUrenTeGaanBrief::StaticClass(),
        TProjectenResultaatBrief::StaticClass(),
        TProjectenResultaatGroupByKlantBrief::StaticClass(),
        TFacturenOverzichtBrief::StaticClass(),
        TWerkbonBrief::StaticClass(),
        TMeerMinderWerkBon::StaticClass(),
        TOpleveringBon::StaticClass(),
        TOpleveringBonRegiewerk::StaticClass(),
        TCalcBrief::StaticClass(),
        TOfferteBrief::StaticClass(),
        TOpmerkingenProjectBrief::StaticClass(),
        TMeetstaatBrief::StaticClass(),
        TVerbruikProjectBrief::StaticClass(),
        TverbruikProjectExternBrief::StaticClass(),
        TMeerwerkFactuurBrief::StaticClass(),
        TRegieFactuurBrief::StaticClass(),
        TRegieFactuurUitgebreidBrief::StaticClass(),
        TOfferteFactuurBriefOld::StaticClass(),
        TDeelFactuurBriefOLD::StaticClass(),
        THoofdFactuurBriefNew::StaticClass(),
        TDeelFactuurBriefNew::StaticClass(),
        TOngedeeldeFactuurBriefNew::StaticClass(),
        TAanmaningBrief::StaticClass(),
    };
    for (TClass cls : kinds) {
      // ClassID is virtual, so a temporary object is needed to ask for it. The cast relies on each
      // listed class descending from TBrief.
      std::unique_ptr<TBrief> sample(static_cast<TBrief*>(NewIdObject(cls, -1, true)));
      RegisterIdClass(sample->ClassID(), cls);
    }
    // Older templates name the time-and-material invoice letter by this id.
    RegisterIdClass(3034, TRegieFactuurBrief::StaticClass());
  });
}

void SortBrievenOpMenuNaam(TBriefList& list) {
  // Comparing by GetMenuNaam makes a stored template whose name was not read yet fetch it before
  // it is placed.
  list.Sort(
      [](TBrief* a, TBrief* b) { return CompareTextCallback(a->GetMenuNaam(), b->GetMenuNaam()); });
}

// ---- TBriefHandler ----

void TBriefHandler::load() {
  RegisterBriefKlassen();
  auto* factuur = new TFactuurBrief(kIngebouwdeFactuurBriefId, true);
  factuur->SetName("Factuur");
  factuur->SetBewerkbaar(false);
  // The setters above may have marked the letter changed, but it is built in and has nothing to
  // write.
  factuur->SetNeedsSaving(false);
  // Added ahead of the stored templates, so in a new handler the finders, which take the first
  // match, meet it first.
  AddBrief(factuur);
  LetterStore().LoadGebruikersBrieven(*this);
  TIDObject::load();
}

void TBriefHandler::update() {
  // Letters are visited when the handler itself needs saving, and each then checks its own flag.
  // Invoice letters count as project letters; staff letters are skipped.
  if (NeedsSaving())
    for (TBrief* brief : brieven_)
      if (Is<TKlantBrief>(brief) || Is<TProjectBrief>(brief)) brief->update();
  TIDObject::update();
}

TBrief* TBriefHandler::AddBrief(TBrief* brief) {
  SetNeedsSaving(true);
  return brieven_.Add(brief);
}

void TBriefHandler::AddBrieven(TBriefList& brieven) {
  // The handler's list owns what it receives, so a source list that also owned the letters would
  // delete them a second time.
  ZYL_ASSERT(!brieven.OwnsItem(),
             "briefhandler.addBrieven mag alleen aangeroepen worden met een list die geen "
             "eigenaar is van de brieven");
  for (TBrief* brief : brieven)
    AddBrief(brief);
}

TBrief* TBriefHandler::FindBriefById(int id) const {
  return static_cast<TBrief*>(brieven_.FindByID(id));
}

TBrief* TBriefHandler::FindBriefByClass(TClass cls) const {
  // Asking for a base class returns whichever descendant comes first: TCalcBrief can yield a
  // TOfferteBrief.
  for (TBrief* brief : brieven_)
    if (brief->InheritsFrom(cls)) return brief;
  return nullptr;
}

TBrief* TBriefHandler::FindBriefByViewer(const TFormClassInfo* viewer) const {
  // A null viewer matches the first letter without a preview.
  for (TBrief* brief : brieven_)
    if (brief->GetViewerForm() == viewer) return brief;
  return nullptr;
}

TBrief* TBriefHandler::FindBriefByClassId(int classId) const {
  // Several ids can lead to one class: 3034 and 3045 both find a TRegieFactuurBrief.
  TClass cls = FindIdClass(classId);
  if (cls == nullptr) return nullptr;
  return FindBriefByClass(cls);
}

void TBriefHandler::GetAlleBrieven(TBriefList& list) const {
  // The handler keeps ownership, so the caller's list must not own its items.
  for (TBrief* brief : brieven_)
    list.Add(brief);
}

void TBriefHandler::GetBrievenOfClass(TClass cls, TBriefList& list) const {
  GetBrievenOfClasses({cls}, list);
}

void TBriefHandler::GetBrievenOfClasses(const std::vector<TClass>& classes,
                                        TBriefList& list) const {
  // Letters form the outer loop, which keeps the handler's order. Given TCalcBrief and
  // TOfferteBrief, a quotation letter is added twice in a row.
  for (TBrief* brief : brieven_)
    for (TClass cls : classes)
      if (brief->InheritsFrom(cls)) list.Add(brief);
}

void TBriefHandler::GetRegieFactuurBrieven(TBriefList& list) const {
  // Matches template ids, not classes, so a letter of the same class with another id is left out.
  for (TBrief* brief : brieven_)
    if (brief->GetID() == 302 || brief->GetID() == 331) list.Add(brief);
}
