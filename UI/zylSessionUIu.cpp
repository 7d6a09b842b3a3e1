// The session's user interface with the framework's forms.
#include "UI/zylSessionUIu.h"

#include <optional>

#include <QApplication>
#include <QMessageBox>

#include "All/Intlist.h"
#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "DataAccess/projectSlotU.h"
#include "UI/baseForms/formProgressInfoU.h"
#include "UI/baseForms/hintFormU.h"
#include "UI/baseForms/messageFormU.h"
#include "UI/baseForms/modalRunner.h"
#include "UI/baseForms/progressFormU.h"
#include "UI/baseForms/warnFormU.h"
#include "UI/firstUseFormU.h"
#include "UI/formRegistryU.h"
#include "UI/projectFormsU.h"
#include "UI/sessionFormInterfacesU.h"
#include "classes/bewerkingenToevoeger.h"
#include "classes/bouwdeelU.h"
#include "classes/briefU.h"
#include "classes/calcEditor/regelVensters.h"
#include "classes/calcU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/classIdU.h"
#include "classes/factuurHandlerU.h"
#include "classes/klantU.h"
#include "classes/orders.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/resultatenU.h"
#include "classes/systeemU.h"
#include "classes/verbruikU.h"

namespace {

// Runs the registered form of that name (this version: its placeholder)
// under the caption, when one is given; its modal result.
int RunRegisteredForm(const char* name, const std::string& caption = std::string(),
                      QWidget* owner = nullptr) {
  // The form belongs to this call and is destroyed on return, also when it has a parent widget; Qt
  // then takes it off the parent's list, so it is not freed twice. Whatever the caller needs must
  // be in the modal result.
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(FindFormClassByName(name), owner);
  ZYL_ASSERT(form != nullptr, std::string("geen formulier geregistreerd als ") + name);
  if (!caption.empty()) form->setWindowTitle(ToQString(caption));
  return form->ShowModal();
}

// Runs a chooser of a later version: nothing is chosen whatever the user
// answers, so the caller takes it as cancelled.
int RunChooser(const char* name, const std::string& caption = std::string()) {
  RunRegisteredForm(name, caption);
  return mrCancel;
}

// The project's edit lock while a window opened on a found line edits a part
// of the project: shared with a window of this process that edits it already,
// read-only with its message while another workstation edits it. What the
// window that found the line shows is never put away.
class TGevondenSlot {
 public:
  // Without a session, open data or a project no lock is taken: bewerking_ stays empty and
  // AlleenLezen answers false, so the window then opens for editing.
  explicit TGevondenSlot(TProject* project) {
    auto* sessie = gSessionRoles.programSession;
    if (sessie == nullptr || !sessie->DataOpen() || project == nullptr) return;
    // Built in place, so the lock object lives as long as this slot. herlees is off because the
    // window that found the line still shows the project's objects.
    bewerking_.emplace(DatabaseAdminStore().ProjectSloten(), *project,
                       TBewerkOpties{.herlees = false});
    // The slot is made before the window runs, so the user learns why editing is off before seeing
    // it.
    if (bewerking_->AlleenLezen()) ShowMessageBeep(bewerking_->Melding());
  }
  bool AlleenLezen() const { return bewerking_.has_value() && bewerking_->AlleenLezen(); }

 private:
  // Empty when there was nothing to lock; otherwise held until the slot goes out of scope.
  std::optional<TProjectBewerking> bewerking_;
};

}  // namespace

TZylSessionUI::TZylSessionUI() = default;

TZylSessionUI::~TZylSessionUI() = default;

int TZylSessionUI::AskEmail() {
  // Made on first use and kept after the answer, so GetAskEmailAdres can still read the address;
  // FreeAskEmailForm ends that.
  if (!askEmailForm_) askEmailForm_ = std::make_unique<TaskEmailForm>();
  return askEmailForm_->Execute();
}

std::string TZylSessionUI::GetAskEmailAdres() {
  // Before AskEmail, or after the form was freed, the answer is an empty text.
  return askEmailForm_ ? askEmailForm_->GetEmailAdres() : std::string();
}

void TZylSessionUI::FreeAskEmailForm() {
  askEmailForm_.reset();
}

void TZylSessionUI::ShowCondWarning(QWidget* owner, const std::string& caption,
                                    const std::vector<std::string>& lines, int n) {
  // The owner frees the form; without one it goes when it has been answered.
  auto* form = new TcondWarnForm(owner);
  std::unique_ptr<TcondWarnForm> unowned(owner == nullptr ? form : nullptr);
  form->Execute(caption, lines, n);
}

const TFormClassInfo* TZylSessionUI::GetFormClass(int classId) {
  return ClassIdToFormClass(classId);
}

// Picks the information form by the kind of calculation: 1 and 2 get TsdProjectInfoForm, other
// kinds TprojectInfoForm. changed is filled by a form that implements TProjectInfoFormIntf;
// otherwise it stays false, which is why it is cleared first.
int TZylSessionUI::ShowProjectInfo(TProject& project, bool readOnly, bool flag, QWidget* owner,
                                   bool& changed) {
  changed = false;
  const int kind = project.GetCalcSoort();
  const char* name = kind == 1 || kind == 2 ? "TsdProjectInfoForm" : "TprojectInfoForm";
  // Regiewerk takes the place of the kind: such a project reads "(regiewerk)" and its kind of
  // calculation is not named.
  const std::string caption =
      "Informatie over project " + (project.IsRegiewerk()
                                        ? std::string("(regiewerk)")
                                        : "(Soort calculatie: " + CalcSoortToString(kind) + ")");
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(FindFormClassByName(name), owner);
  // The cast gives null for a null form too, so a name without a form also ends in
  // RunRegisteredForm below, whose assert reports it.
  if (auto* info = dynamic_cast<TProjectInfoFormIntf*>(form.get())) {
    const int result = info->ExecuteInfo(caption, project, readOnly, flag, 0);
    changed = info->IsChanged();
    return result;
  }
  // This makes a second form of the same class; the one made above has not been shown and is
  // destroyed on return.
  return RunRegisteredForm(name, caption, owner);
}

int TZylSessionUI::ShowKlantGegevens(TKlant& klant, bool readOnly, bool mode, QWidget* owner) {
  // The hourglass covers only the making of the form. It must be off before the form runs, or the
  // override cursor would stay over the dialog.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(FindFormClassByName("TklantForm"), owner);
  QApplication::restoreOverrideCursor();
  const std::string caption = Format("Klantgegevens van %s", klant.GetName());
  // The dialog works on the project that owns the customer. A customer whose owner is no project
  // gets the plain form with just its caption.
  auto* project = dynamic_cast<TProject*>(klant.GetOwner());
  if (auto* dialoog = dynamic_cast<TKlantFormIntf*>(form.get()); dialoog && project)
    return dialoog->ExecuteKlant(caption, project, readOnly ? 1 : 0, mode);
  form->setWindowTitle(ToQString(caption));
  return form->ShowModal();
}

int TZylSessionUI::KiesProjectenVoorKlant(TKlant& klant, TProjectList& projecten,
                                          TProjectList& gekozen) {
  // Emptied before the form is made, so a cancel through the placeholder leaves no choice of an
  // earlier run behind.
  gekozen.Clear();
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TkiesPrjsForKlantForm"), nullptr);
  if (auto* kies = dynamic_cast<TKiesPrjsForKlantFormIntf*>(form.get()))
    return kies->ExecuteKies(klant, projecten, gekozen);
  return RunChooser("TkiesPrjsForKlantForm");
}

int TZylSessionUI::KiesConcrBewerkingen(TPrjCompList& kandidaten, TPrjCompList& gekozen,
                                        int64_t oudeWaarde, int64_t nieuweWaarde) {
  // An empty list is an error of the caller and not a case to show: the caller has to test for
  // candidates first.
  ZYL_ASSERT(kandidaten.Count() > 0, "geen bewerkingen om uit te kiezen");
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TKiesConcrBewerkingenForm"), nullptr);
  ZYL_ASSERT(form != nullptr, "geen formulier geregistreerd als TKiesConcrBewerkingenForm");
  auto* keuze = dynamic_cast<IKiesConcrKeuze*>(form.get());
  if (keuze == nullptr) {
    // The placeholder cannot choose, so the list is emptied to match the cancel that follows.
    gekozen.Clear();
    return RunChooser("TKiesConcrBewerkingenForm");
  }
  return keuze->ExecuteKeuze(kandidaten, gekozen, nieuweWaarde, oudeWaarde);
}

// Runs the chooser and keeps it in kiesBewerkingForm_, because the outcome is read afterwards:
// first this call, then GetKiesBewerkingResult and GetGekozenBewerkingen, and
// FreeKiesBewerkingForm when the choice has been taken over.
int TZylSessionUI::KiesBewerking(TIdList& bewerkingen,
                                 const std::function<void(TObject*)>& callback) {
  // Frees the chooser of an earlier call before the new one is made; with the assignment alone
  // both would exist for a moment.
  kiesBewerkingForm_.reset();
  kiesBewerkingForm_ = CreateFormOfClass(FindFormClassByName("TKiesBewerkingForm"), nullptr);
  ZYL_ASSERT(kiesBewerkingForm_ != nullptr, "geen formulier geregistreerd als TKiesBewerkingForm");
  auto* keuze = dynamic_cast<IKiesBewerkingKeuze*>(kiesBewerkingForm_.get());
  if (keuze == nullptr) return RunChooser("TKiesBewerkingForm");
  // The caller reads the choice through GetGekozenBewerkingen.
  return keuze->ExecuteKeuze(bewerkingen, [callback] {
    // Calling an empty std::function throws, hence the test. The form's signal carries no object,
    // so the callback gets nullptr and must not rely on its argument.
    if (callback) callback(nullptr);
  });
}

int TZylSessionUI::GetKiesBewerkingResult() {
  // The form's own result: 1 chosen, 2 cancelled.
  auto* keuze = dynamic_cast<IKiesBewerkingKeuze*>(kiesBewerkingForm_.get());
  // Without a chooser, or with the placeholder, keuze is null and the answer is mrCancel. A form
  // result other than 1 counts as cancelled as well.
  return keuze != nullptr && keuze->GetResult() == 1 ? mrOk : mrCancel;
}

void TZylSessionUI::GetGekozenBewerkingen(TIdList& list) {
  // The list stays as the caller passed it when there is no chooser to read from.
  if (auto* keuze = dynamic_cast<IKiesBewerkingKeuze*>(kiesBewerkingForm_.get()))
    keuze->GetGekozen(list);
}

void TZylSessionUI::FreeKiesBewerkingForm() {
  kiesBewerkingForm_.reset();
}

int TZylSessionUI::ShowGlasInfo(TCalc& calc) {
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TGlasInfoForm"), nullptr);
  ZYL_ASSERT(form != nullptr, "geen formulier geregistreerd als TGlasInfoForm");
  if (auto* venster = dynamic_cast<TGlasInfoVenster*>(form.get())) return venster->Execute(calc, 0);
  // The placeholder edits nothing, so the calculation is not marked changed.
  form->ShowModal();
  return mrCancel;
}

const char* TZylSessionUI::ResultatenFormName(TProject& project) {
  return ResultatenPaneelNaam(KiesResultatenPaneel(project, false));
}

void TZylSessionUI::ShowResultaten(TProject& project) {
  const char* name = ResultatenFormName(project);
  // An empty name means that there is no results panel for this project: nothing is shown and no
  // form is looked up.
  if (*name == 0) return;
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(FindFormClassByName(name), nullptr);
  ZYL_ASSERT(form != nullptr, std::string("geen formulier geregistreerd als ") + name);
  // A placeholder knows no project and only shows itself.
  if (auto* venster = dynamic_cast<TResultatenVenster*>(form.get()))
    venster->Execute(project, false);
  else
    form->ShowModal();
}

void TZylSessionUI::ShowProjectErrors(TErrorVisitor& visitor, TProject& project, int mode,
                                      int scope) {
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TprojectPartErrorForm"), nullptr);
  ZYL_ASSERT(form != nullptr, "geen formulier geregistreerd als TprojectPartErrorForm");
  if (auto* fouten = dynamic_cast<TProjectFoutenVenster*>(form.get()))
    fouten->ExecuteFouten(visitor, project, mode, scope);
  else
    form->ShowModal();
}

namespace {

// Opens a calculation editor on the element's calculation with the element's
// row current (and the column, when 0 or more): the editor registered under
// the name, or the one of the calculation's kind; read-only while another
// workstation edits the project. Answers whether it closed with OK or Yes
// after editing; without a calculation nothing opens.
class TCalcEditorUISearcher : public TBaseUISearcher {
 public:
  // Keeps plain pointers, so the element and the editor name must still exist when goToSpot runs,
  // which can be long after the searcher was made. A null editor stands for the editor of the
  // calculation's kind.
  TCalcEditorUISearcher(const char* editor, TPrjComp* element, int kolom)
      : editor_(editor), element_(element), kolom_(kolom) {}
  bool goToSpot() override {
    TBaseCalc* calc = element_ != nullptr ? element_->GetCalc() : nullptr;
    if (calc == nullptr) return false;
    // A kind without an editor gives a null name; goToSpot then answers false before a lock has
    // been taken.
    const char* naam = editor_ != nullptr ? editor_ : CalcEditorNaam(calc->GetCalcSoort());
    if (naam == nullptr) return false;
    // Declared before the form and so destroyed after it: the lock is still held while the window
    // is taken down.
    const TGevondenSlot slot(calc->GetProject());
    std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(FindFormClassByName(naam), nullptr);
    ZYL_ASSERT(form != nullptr, std::string("geen formulier geregistreerd als ") + naam);
    int result = mrCancel;
    if (auto* editor = dynamic_cast<TCalcEditorVenster*>(form.get()))
      result = editor->ExecuteOpPlek(*calc, slot.AlleenLezen(), element_, kolom_);
    else
      result = form->ShowModal();
    // Read-only wins over the result: closing with OK while another workstation edits the project
    // still answers false.
    return !slot.AlleenLezen() && IsOkOrYes(result);
  }

 private:
  const char* editor_;
  TPrjComp* element_;
  int kolom_;
};

class TOverzichtCalcUISearcher : public TCalcEditorUISearcher {
 public:
  // No fixed editor and no column (-1): the editor follows the kind of the element's own
  // calculation.
  explicit TOverzichtCalcUISearcher(TPrjComp* element)
      : TCalcEditorUISearcher(nullptr, element, -1) {}
};

class TSdUrenRegelUISearcher : public TCalcEditorUISearcher {
 public:
  // Asks for the editor of kind 1, whatever kind the line's own calculation has. The base class
  // falls back on the line's own kind only if kind 1 has no editor name.
  TSdUrenRegelUISearcher(TPrjComp* regel, int kolom)
      : TCalcEditorUISearcher(CalcEditorNaam(1), regel, kolom) {}
};

class TSdPrijsPerEenheidRegelUISearcher : public TCalcEditorUISearcher {
 public:
  // The same with the editor of kind 2.
  TSdPrijsPerEenheidRegelUISearcher(TPrjComp* regel, int kolom)
      : TCalcEditorUISearcher(CalcEditorNaam(2), regel, kolom) {}
};

class TProjectUISearcher : public TBaseUISearcher {
 public:
  explicit TProjectUISearcher(TProject* project) : project_(project) {}
  bool goToSpot() override {
    if (project_ == nullptr) return true;
    const std::string caption = Format("Project %s", project_->GetCode());
    std::unique_ptr<TZylBaseForm> form =
        CreateFormOfClass(FindFormClassByName("TprojectInfoForm"), nullptr);
    if (auto* info = dynamic_cast<TProjectInfoFormIntf*>(form.get()))
      return IsOkOrYes(info->ExecuteInfo(caption, *project_, false, true, 0));
    form->setWindowTitle(ToQString(caption));
    return IsOkOrYes(form->ShowModal());
  }

 private:
  TProject* project_;
};

class TFactuurUISearcher : public TBaseUISearcher {
 public:
  bool goToSpot() override { return false; }
};

}  // namespace

std::unique_ptr<TObject> TZylSessionUI::CreateOverzichtCalcSearcher(TPrjComp* element, int kolom) {
  (void)kolom;  // the overview keeps its column
  return std::make_unique<TOverzichtCalcUISearcher>(element);
}

std::unique_ptr<TObject> TZylSessionUI::CreateSdUrenRegelSearcher(TPrjComp* regel, int kolom) {
  return std::make_unique<TSdUrenRegelUISearcher>(regel, kolom);
}

std::unique_ptr<TObject> TZylSessionUI::CreateSdPrijsPerEenheidRegelSearcher(TPrjComp* regel,
                                                                             int kolom) {
  return std::make_unique<TSdPrijsPerEenheidRegelUISearcher>(regel, kolom);
}

std::unique_ptr<TObject> TZylSessionUI::CreateProjectSearcher(TProject& project) {
  return std::make_unique<TProjectUISearcher>(&project);
}

std::unique_ptr<TObject> TZylSessionUI::CreateFactuurSearcher() {
  return std::make_unique<TFactuurUISearcher>();
}

namespace {

// A booking without invoice: refused while the project has at most one
// invoice (an extra-work invoice counts), else the distribution dialog on it.
class TFactuurVerbruikSearcher : public TBaseUISearcher {
 public:
  // May be null: CreateFactuurVerbruikSearcher passes the result of a dynamic_cast, so a component
  // that is no booking ends as a false answer in goToSpot.
  explicit TFactuurVerbruikSearcher(TBaseVerbruik* verbruik) : verbruik_(verbruik) {}
  bool goToSpot() override {
    if (verbruik_ == nullptr) return false;
    TProject* project = verbruik_->GetProject();
    // The project is tested before its invoice handler is used. This refusal comes before the
    // slot, so a refused booking does not take the project's lock.
    if (project == nullptr || project->GetFactuurHandler()->AantalFacturen(0) <= 1) {
      ShowMessageBeep("Er zijn nog geen facturen aangemaakt. Maak eerst facturen aan");
      return false;
    }
    const TGevondenSlot slot(project);
    std::unique_ptr<TZylBaseForm> form =
        CreateFormOfClass(FindFormClassByName("TverdeelVerbruikOverFacturenForm"), nullptr);
    ZYL_ASSERT(form != nullptr,
               "geen formulier geregistreerd als TverdeelVerbruikOverFacturenForm");
    int result = mrCancel;
    if (auto* verdeel = dynamic_cast<TVerbruikVerdeelVenster*>(form.get()))
      result = verdeel->ExecuteForBoeking(*verbruik_, slot.AlleenLezen());
    else
      result = form->ShowModal();
    return !slot.AlleenLezen() && IsOkOrYes(result);
  }

 private:
  TBaseVerbruik* verbruik_;
};

}  // namespace

std::unique_ptr<TObject> TZylSessionUI::CreateFactuurVerbruikSearcher(TPrjComp* verbruik) {
  return std::make_unique<TFactuurVerbruikSearcher>(dynamic_cast<TBaseVerbruik*>(verbruik));
}

namespace {
// The first-number dialog registered under the name; its placeholder answers
// that nothing was chosen.
int AskStartNummer(const char* name, int oudNummer, int& nummer) {
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(FindFormClassByName(name), nullptr);
  ZYL_ASSERT(form != nullptr, std::string("geen formulier geregistreerd als ") + name);
  if (auto* venster = dynamic_cast<TStartFactuurNummerVenster*>(form.get()))
    return venster->ExecuteStart(oudNummer, nummer);
  // nummer keeps the caller's value on this path, so after mrCancel it must not be read as a
  // choice.
  form->ShowModal();
  return mrCancel;
}
}  // namespace

int TZylSessionUI::AskStartFactuurNummer(int& nummer) {
  // There is no old number from the caller here, so 0 goes in its place; the old-style variant
  // below passes a real one.
  return AskStartNummer("TStartFactuurNumbering", 0, nummer);
}

int TZylSessionUI::AskStartFactuurNummerOudeStijl(int oudNummer, int& nummer) {
  return AskStartNummer("TStartFactuurNumberingWithOldStyleForm", oudNummer, nummer);
}

namespace {
// Gives the letter's own viewer or editor class, or null for an object that is not a TBrief. The
// class id methods below turn that null into -1.
TFormClass LetterForm(TIDObject& brief, bool viewer) {
  auto* letter = dynamic_cast<TBrief*>(&brief);
  if (letter == nullptr) return nullptr;
  return viewer ? letter->GetViewerForm() : letter->GetEditorForm();
}
}  // namespace

int TZylSessionUI::GetViewerClassId(TIDObject& brief, int n) {
  (void)n;
  TFormClass cls = LetterForm(brief, true);
  return cls == nullptr ? -1 : FormClassID(cls);
}

int TZylSessionUI::GetEditorClassId(TIDObject& brief, int n) {
  (void)n;
  TFormClass cls = LetterForm(brief, false);
  return cls == nullptr ? -1 : FormClassID(cls);
}

namespace {
// A local static is built at the first call, so start-up code can set the factory without
// depending on the order in which global objects are initialised. All session interfaces share the
// one factory.
TUpdateDialogFactory& UpdateDialogFactory() {
  static TUpdateDialogFactory factory;
  return factory;
}
}  // namespace

// Takes effect for the next dialog that is made; one already in updateDialog_ stays in use until
// FreeUpdateForm.
void TZylSessionUI::SetUpdateDialogFactory(TUpdateDialogFactory factory) {
  UpdateDialogFactory() = std::move(factory);
}

int TZylSessionUI::ShowUpdateForm(const std::string& updateAdres, const std::string& infoAdres,
                                  const std::string& sha256) {
  // The dialog is made once, reused, and outlives this call so that GetUpdateSetupFile can read
  // its outcome. The factory may be unset or may give nothing; either way the caller gets
  // mrCancel.
  if (!updateDialog_ && UpdateDialogFactory()) updateDialog_ = UpdateDialogFactory()();
  if (!updateDialog_) return mrCancel;
  return updateDialog_->Execute(updateAdres, infoAdres, sha256);
}

std::string TZylSessionUI::GetUpdateSetupFile() {
  return updateDialog_ ? updateDialog_->GetSetupFile() : std::string();
}

void TZylSessionUI::FreeUpdateForm() {
  // Read the setup file name before this: without a dialog GetUpdateSetupFile answers an empty
  // text.
  updateDialog_.reset();
}

namespace {
// The letter's preview, filled for the object (nullptr: the session's
// current project) and shown.
int RunLetterPreview(TIDObject& brief, TIDObject* object) {
  // The form class comes from the letter itself and not from a name in the registry.
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(LetterForm(brief, true), nullptr);
  ZYL_ASSERT(form != nullptr, "Onbekende brief in executeBrief");
  auto* venster = dynamic_cast<TBriefVenster*>(form.get());
  auto* letter = dynamic_cast<TBrief*>(&brief);
  // Both casts must succeed before the preview can be filled; a form that is no TBriefVenster is
  // shown as it is.
  if (venster != nullptr && letter != nullptr) return venster->ExecuteBrief(*letter, object);
  return form->ShowModal();
}
}  // namespace

int TZylSessionUI::executeBrief(TIDObject& brief, int n) {
  (void)n;
  return RunLetterPreview(brief, nullptr);
}

int TZylSessionUI::executeFactuurBrief(TIDObject& brief, int n) {
  (void)n;
  // The invoice preview fills the letter for the invoice the letter shows.
  auto* letter = dynamic_cast<TBrief*>(&brief);
  return RunLetterPreview(brief, letter != nullptr ? letter->GetToonObject() : nullptr);
}

void TZylSessionUI::ToonBrief(TIDObject& brief, TPrjComp& component) {
  // An object that is not a TBrief is passed over without a message.
  if (auto* letter = dynamic_cast<TBrief*>(&brief)) letter->Show(&component);
}

int TZylSessionUI::KiesOudeProjecten(TProjectList& kandidaten, int n) {
  if (!gekozenOudeProjecten_) gekozenOudeProjecten_ = std::make_unique<TProjectList>();
  // Emptied at each run, because GetGekozenOudeProjecten falls back on this list when the form
  // cannot choose; the placeholder must not bring back an older choice.
  gekozenOudeProjecten_->Clear();
  // Replaces the form of an earlier run and stays after this call, since the chosen projects are
  // read from it.
  oudeProjectenForm_ = CreateFormOfClass(FindFormClassByName("TchoseOldPrjsForm"), nullptr);
  ZYL_ASSERT(oudeProjectenForm_ != nullptr, "geen formulier geregistreerd als TchoseOldPrjsForm");
  oudeProjectenForm_->setWindowTitle(QStringLiteral("Verplaatsen oude projecten naar archief"));
  if (auto* kiezer = dynamic_cast<TOudeProjectenKiezer*>(oudeProjectenForm_.get()))
    return kiezer->Execute(kandidaten, n);
  oudeProjectenForm_->ShowModal();
  return mrCancel;
}

TProjectList* TZylSessionUI::GetGekozenOudeProjecten() {
  // The choice is reached through the form, so it has to be taken over before
  // FreeOudeProjectenForm; after that the fallback list is returned. The pointer is never null, as
  // that list is made when needed.
  if (auto* kiezer = dynamic_cast<TOudeProjectenKiezer*>(oudeProjectenForm_.get()))
    return &kiezer->GetChosen();
  if (!gekozenOudeProjecten_) gekozenOudeProjecten_ = std::make_unique<TProjectList>();
  return gekozenOudeProjecten_.get();
}

void TZylSessionUI::FreeOudeProjectenForm() {
  oudeProjectenForm_.reset();
}

// The array is passed by reference with its size in the type, so the editor works on the caller's
// own 32 bytes and a buffer of another size does not compile. With the placeholder they stay
// unchanged.
int TZylSessionUI::EditOudeProjectenSettings(uint8_t (&settings)[32]) {
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TEditSettingsRemoveOldPrjsForm"), nullptr);
  ZYL_ASSERT(form != nullptr, "geen formulier geregistreerd als TEditSettingsRemoveOldPrjsForm");
  form->setWindowTitle(QStringLiteral("Instellingen 'oude projecten verplaatsen naar archief'"));
  if (auto* editor = dynamic_cast<TOudeProjectenInstellingenEditor*>(form.get()))
    return editor->Execute(settings);
  form->ShowModal();
  return mrCancel;
}

int TZylSessionUI::WaarschuwZonderKeuze(const std::string& text,
                                        const std::vector<std::string>& lines) {
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TwarnNoChoiceForm"), nullptr);
  // A form that is missing or still the placeholder gives null here and leads to the fallback
  // below.
  if (auto* warning = dynamic_cast<TWaarschuwingZonderKeuze*>(form.get()))
    return warning->Execute(text, lines);
  // The warning itself must reach the user, also without its own form.
  TwarnForm fallback;
  // Both extra buttons are off and the answer is ignored, so this path gives mrOk however the
  // warning is closed.
  fallback.AskLines(text, lines, false, false, mrOk);
  return mrOk;
}

// caption holds up to two texts, used as in "Kies een artikel voor A op B". The form stays in
// kiesArtikelForm_ after the call, because GetGekozenArtikel and GetSaveArtikelChoice read from
// it; both have to come before FreeKiesArtikelForm.
int TZylSessionUI::KiesArtikel(const std::vector<std::string>& caption, TObject* object, bool flag,
                               TIdList& artikelen, TObject* bouwdeel) {
  (void)bouwdeel;
  kiesArtikelForm_ = CreateFormOfClass(FindFormClassByName("TKiesArtikelForm2"), nullptr);
  ZYL_ASSERT(kiesArtikelForm_ != nullptr, "geen formulier geregistreerd als TKiesArtikelForm2");
  auto* keuze = dynamic_cast<IKiesArtikelKeuze*>(kiesArtikelForm_.get());
  if (keuze == nullptr) {
    // Still the placeholder: nothing can be chosen.
    if (caption.size() >= 2)
      kiesArtikelForm_->setWindowTitle(
          ToQString(Format("Kies een artikel voor %s op %s", caption[0], caption[1])));
    kiesArtikelForm_->ShowModal();
    return mrCancel;
  }
  // Parts that are not there become empty texts: with one text "A" the form gets "A" and an empty
  // one, with an empty vector two empty ones. The size tests keep the indexing inside the vector.
  return keuze->ExecuteKeuze(object, caption.empty() ? std::string() : caption[0], flag, artikelen,
                             caption.size() >= 2 ? caption[1] : std::string());
}

TArtikel* TZylSessionUI::GetGekozenArtikel() {
  auto* keuze = dynamic_cast<IKiesArtikelKeuze*>(kiesArtikelForm_.get());
  // Null when there is no chooser or only the placeholder, so callers must test the pointer.
  return keuze != nullptr ? keuze->SelectedArtikel() : nullptr;
}

bool TZylSessionUI::GetSaveArtikelChoice() {
  auto* keuze = dynamic_cast<IKiesArtikelKeuze*>(kiesArtikelForm_.get());
  return keuze != nullptr && keuze->SaveChoice();
}

void TZylSessionUI::FreeKiesArtikelForm() {
  kiesArtikelForm_.reset();
}

int TZylSessionUI::ShowOngeldigeBewerkingen(TIdList& bewerkingen, TObject* bouwdeel,
                                            TObject* object, bool flag) {
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TOngeldigeBewerkingenForm"), nullptr);
  auto* vraag = dynamic_cast<TOngeldigeBewerkingenVraag*>(form.get());
  auto* lijst = dynamic_cast<TBewerkingList*>(&bewerkingen);
  auto* ongeldig = dynamic_cast<TIntList*>(object);
  // The question needs the operations as a TBewerkingList and object as a TIntList; if either cast
  // fails the form is shown without data. A bouwdeel that does not cast is no obstacle and is
  // passed on as null.
  if (vraag == nullptr || lijst == nullptr || ongeldig == nullptr)
    return RunRegisteredForm("TOngeldigeBewerkingenForm", "Ongeldige bewerkingen");
  return vraag->ExecuteOngeldig(*lijst, *ongeldig, dynamic_cast<TBouwdeel*>(bouwdeel), flag);
}

TKiesSysteemResult TZylSessionUI::KiesSysteem(TObject* object, int n) {
  ZYL_ASSERT(object != nullptr, "geen element om een systeem voor te kiezen");
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TKiesSysteemForm"), nullptr);
  ZYL_ASSERT(form != nullptr, "geen formulier geregistreerd als TKiesSysteemForm");
  auto* keuze = dynamic_cast<IKiesSysteemKeuze*>(form.get());
  auto* ondergrond = dynamic_cast<Tondergrond*>(object);
  // Choosing works only for a Tondergrond. For another element, as for the placeholder, the form
  // is shown and the result is mrCancel without a system.
  if (keuze == nullptr || ondergrond == nullptr)
    return {RunChooser("TKiesSysteemForm", "Kies systeem"), nullptr};
  const int result = keuze->ExecuteKeuze(ondergrond, n != 0);
  TKiesSysteemResult antwoord;
  antwoord.modalResult = result;
  // A system counts only with mrYes; with another result the pointer is null even if the form
  // still has one selected.
  antwoord.systeem = result == mrYes ? keuze->GetGekozen() : nullptr;
  return antwoord;
}

int TZylSessionUI::VraagBewerkingenKopie(int n, TObject* object, int m) {
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TAskBewerkingenCopyForm"), nullptr);
  // An object that is no TSysteem is passed on as null, and m is read as a flag: every value but 0
  // is true.
  if (auto* vraag = dynamic_cast<TBewerkingenKopieVraag*>(form.get()))
    return vraag->ExecuteKopie(n, dynamic_cast<TSysteem*>(object), m != 0);
  // The form's own answer is dropped: the caller gets 2 whichever way it was closed.
  RunRegisteredForm("TAskBewerkingenCopyForm");
  return 2;
}

void TZylSessionUI::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), ToQString(text),
                  QMessageBox::Ok);
  // The text may hold angle brackets or ampersands; as plain text Qt does not read them as markup.
  box.setTextFormat(Qt::PlainText);
  // Qt keeps override cursors on a stack: the arrow lies on top of a running hourglass while the
  // box is open, and taking it off afterwards brings the hourglass back.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  RunModal(box);
  QApplication::restoreOverrideCursor();
}

void TZylSessionUI::SystemBeep() {
  QApplication::beep();
}

void TZylSessionUI::BeginBusy() {
  // Adds an entry to Qt's cursor stack, so each BeginBusy needs its own EndBusy: after two calls a
  // single EndBusy still leaves the hourglass.
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TZylSessionUI::EndBusy() {
  QApplication::restoreOverrideCursor();
}

int TZylSessionUI::Waarschuw(const std::string& caption, const std::vector<std::string>& lines,
                             bool showNee, bool showAfbreken, int defaultResult) {
  TwarnForm form;
  return form.AskLines(caption, lines, showNee, showAfbreken, defaultResult);
}

int TZylSessionUI::WaarschuwMetKeuze(const std::string& caption,
                                     const std::vector<std::string>& lines, bool showNee,
                                     bool showAfbreken, int defaultResult) {
  TwarnForm form;
  // The lines go in as one joined text, where Waarschuw hands them over separately.
  return form.AskRich(caption, JoinLines(lines), showNee, showAfbreken, defaultResult);
}

void TZylSessionUI::WaarschuwZonderAntwoord(const std::string& caption,
                                            const std::vector<std::string>& lines, bool showNee,
                                            bool showAfbreken) {
  // The form stays until the program ends, as the application object kept it.
  shownWarnings_.push_back(std::make_unique<TwarnForm>());
  // ShowLines gives no answer to wait for, so the form has to survive this call; a local form, as
  // in Waarschuw, would be gone at once.
  shownWarnings_.back()->ShowLines(caption, lines, showNee, showAfbreken);
}

// Made on first use and kept. The hint methods below all go through here, so they need no set-up
// call, and even HideHintForm makes the form when there is none.
THintform* TZylSessionUI::HintForm() {
  if (!hintForm_) hintForm_ = std::make_unique<THintform>();
  return hintForm_.get();
}

void TZylSessionUI::ShowHintForm() {
  HintForm()->ShowNoActivate();
}

void TZylSessionUI::HideHintForm() {
  HintForm()->HideWindow();
}

void TZylSessionUI::SetHintFormColor(uint32_t colour) {
  HintForm()->SetTextColor(colour);
}

void TZylSessionUI::PlaceHintForm(const std::string& text, int left, int top, int width,
                                  int height) {
  THintform* hint = HintForm();
  hint->SetCaption(ToQString(text));
  // Only text and place are set here; whether the hint is visible is left to ShowHintForm and
  // HideHintForm.
  hint->setGeometry(left, top, width, height);
}

TshowStringForm* TZylSessionUI::StringForm() {
  // After FreeStringForm the next use makes a new form, so a text, delay or position set on the
  // old one has to be set again.
  if (!stringForm_) stringForm_ = std::make_unique<TshowStringForm>();
  return stringForm_.get();
}

void TZylSessionUI::FreeStringForm() {
  stringForm_.reset();
}

void TZylSessionUI::ShowStringForm() {
  StringForm()->show();
}

void TZylSessionUI::BringStringFormToFront() {
  StringForm()->raise();
}

void TZylSessionUI::HideStringForm() {
  // Tests the member and does not call StringForm(), so hiding does not make a form first.
  if (stringForm_) stringForm_->hide();
}

void TZylSessionUI::SetStringFormDelay(int milliseconds) {
  StringForm()->SetStepDelay(milliseconds);
}

int TZylSessionUI::GetStringFormDelay() {
  // Makes the form when there is none and then answers the delay a new form starts with.
  return StringForm()->StepDelay();
}

void TZylSessionUI::SetStringFormText(const std::string& text) {
  StringForm()->SetText(text);
}

bool TZylSessionUI::ShowStringFormStep(const std::string& text, float percent) {
  return StringForm()->ShowStep(text, percent);
}

bool TZylSessionUI::SetStringFormPosition(float percent) {
  return StringForm()->SetPosition(percent);
}

void TZylSessionUI::CreateMessageForm() {
  // This form is not made on demand, unlike the hint and the string form: before this call, and
  // again after FreeMessageForm, the other message-form methods do nothing. A second call replaces
  // the form and frees the first.
  messageForm_ = std::make_unique<Tmessageform>();
}

void TZylSessionUI::FreeMessageForm() {
  messageForm_.reset();
}

void TZylSessionUI::ShowMessageForm() {
  if (messageForm_) messageForm_->show();
}

void TZylSessionUI::SetMessageFormAutoSize(bool on) {
  if (messageForm_) messageForm_->SetAutoSize(on);
}

void TZylSessionUI::ShowMessageFor(const std::string& text, int milliseconds) {
  if (messageForm_) messageForm_->ShowFor(ToQString(text), milliseconds);
}

void TZylSessionUI::CloseMessageForm() {
  if (messageForm_) messageForm_->Collapse();
}

std::unique_ptr<TBaseProgressInfo> TZylSessionUI::CreateEmbeddedProgressInfo(QWidget* owner) {
  // The caller owns the result; the session interface keeps no pointer to it.
  return std::make_unique<TEmbeddedFormProgressInfo>(owner);
}

std::unique_ptr<TBaseProgressInfo> TZylSessionUI::CreateProgressInfo() {
  return std::make_unique<TProgressInfo>();
}

// ---- Locators of measurement lines, operations, surcharges and bookings ----

namespace {

// The hourglass while a locator's window is made; off before the window
// shows, also when making it fails.
class TLocatorZandloper {
 public:
  TLocatorZandloper() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TLocatorZandloper() { Uit(); }
  // A copy would take the cursor off a second time and so remove an entry from Qt's stack that
  // belongs to someone else.
  TLocatorZandloper(const TLocatorZandloper&) = delete;
  TLocatorZandloper& operator=(const TLocatorZandloper&) = delete;
  void Uit() {
    // Takes the cursor off at most once: after an early Uit the destructor finds aan_ false and
    // does nothing.
    if (aan_) QApplication::restoreOverrideCursor();
    aan_ = false;
  }

 private:
  bool aan_ = true;
};

// A locator's window: the form registered under the name, with the
// application as owner; the caller frees it before the locator answers.
std::unique_ptr<TZylBaseForm> LocatorVenster(const char* name) {
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(FindFormClassByName(name), nullptr);
  ZYL_ASSERT(form != nullptr, std::string("geen formulier geregistreerd als ") + name);
  return form;
}

// The measurement lines of the line with the cursor on the measurement line
// and the column of the dimension.
class TOfferteRegelUISearcher : public TBaseUISearcher {
 public:
  TOfferteRegelUISearcher(TPrjComp* regel, TPrjComp* bouwdeel, TObject* afmeting)
      : regel_(regel), bouwdeel_(bouwdeel), afmeting_(afmeting) {}
  bool goToSpot() override {
    auto* regel = dynamic_cast<TProjectDeelRegel*>(regel_);
    // regel_ is kept as a TPrjComp and its type is checked only here, so a wrong component stops
    // at the jump and not when the locator is made.
    ZYL_ASSERT(regel != nullptr, "Fout in TOfferteRegelUISearcher.goToSpot");
    TLocatorZandloper zandloper;
    std::unique_ptr<TZylBaseForm> form = LocatorVenster("TOfferteRegelForm");
    // Off before the slot is made, because the slot may show its read-only message, which would
    // otherwise stand under an hourglass.
    zandloper.Uit();
    const TGevondenSlot slot(regel->GetProject());
    TIdList bezocht;
    // The window gets the class of the dimension and not the object, or null without a dimension.
    // A bouwdeel that is no TconcrBouwdeel also arrives as null.
    if (auto* venster = dynamic_cast<TMeetstaatVenster*>(form.get()))
      venster->ExecuteMeetstaat(*regel, slot.AlleenLezen(),
                                dynamic_cast<TconcrBouwdeel*>(bouwdeel_),
                                afmeting_ != nullptr ? afmeting_->ClassType() : nullptr, bezocht);
    else
      form->ShowModal();
    // The window goes first, so it no longer holds the line when the dimensions are reset.
    form.reset();
    regel->ResetAfmetingen();
    // How the window was closed plays no part: when editing was allowed the answer is true, even
    // with the placeholder.
    return !slot.AlleenLezen();
  }

 private:
  TPrjComp* regel_;
  TPrjComp* bouwdeel_;
  TObject* afmeting_;
};

// The operations of the line with the operation (and its dimension) to
// focus; nothing without one. It answers false, so the line is stored here:
// the window itself leaves edited values to whoever saves the project.
class TBewerkingenSystemenUISearcher : public TBaseUISearcher {
 public:
  TBewerkingenSystemenUISearcher(TPrjComp* regel, TPrjComp* bewerking, TObject* afmeting)
      : regel_(regel), bewerking_(bewerking), afmeting_(afmeting) {}
  bool goToSpot() override {
    // Tested before the hourglass, the window and the slot, so without an operation no lock is
    // taken.
    if (bewerking_ == nullptr) return false;
    TLocatorZandloper zandloper;
    auto* regel = dynamic_cast<TProjectDeelRegel*>(regel_);
    ZYL_ASSERT(regel != nullptr, "Fout in TConcrBewerkingUISearcher.goToSpot");
    std::unique_ptr<TZylBaseForm> form = LocatorVenster("TBewerkingenSystemenForm");
    zandloper.Uit();
    const TGevondenSlot slot(regel->GetProject());
    if (auto* venster = dynamic_cast<TBewerkingenVenster*>(form.get())) {
      venster->ExecuteBewerkingen(slot.AlleenLezen(), false, *regel, bewerking_, afmeting_);
      form.reset();
      // Runs once the window is gone, whatever it answered, and is skipped when read-only so that
      // nothing is written while another workstation edits the project.
      if (!slot.AlleenLezen()) regel->update();
    } else {
      form->ShowModal();
    }
    return false;
  }

 private:
  TPrjComp* regel_;
  TPrjComp* bewerking_;
  TObject* afmeting_;
};

// The project's surcharges, editable unless another workstation edits the
// project.
class TToeslagUISearcher : public TBaseUISearcher {
 public:
  // Holds references, so the calculation and the surcharge must outlive the searcher.
  TToeslagUISearcher(TCalc& calc, TObject& toeslag) : calc_(calc), toeslag_(toeslag) {}
  bool goToSpot() override {
    TProject* project = calc_.GetProject();
    // A calculation without a project gets a caption that ends after "project", and the slot below
    // accepts the null.
    const std::string caption =
        Format("Toeslagen voor project %s", project != nullptr ? project->GetOmschrijving() : "");
    const TGevondenSlot slot(project);
    std::unique_ptr<TZylBaseForm> form = LocatorVenster("TprjToeslagenForm");
    TToeslagenHandler* handler = calc_.GetToeslagenHandler();
    auto* venster = dynamic_cast<TToeslagenVenster*>(form.get());
    // The handler can be missing; the form is then shown with its caption alone, as the
    // placeholder is.
    if (venster != nullptr && handler != nullptr) {
      std::vector<TClass> klassen, soorten;
      // Both lists start empty and are filled by the calculation, so what the window is given
      // follows the calculation at hand.
      calc_.DoelClasses(klassen);
      calc_.ToeslagKinds(soorten);
      venster->ExecuteToeslagen(caption, calc_, *handler, klassen, soorten, slot.AlleenLezen());
    } else {
      form->setWindowTitle(ToQString(caption));
      form->ShowModal();
    }
    // True when editing was allowed, however the window was closed; TverbruikUiSearcher below also
    // wants OK or Yes.
    return !slot.AlleenLezen();
  }

 private:
  TCalc& calc_;
  TObject& toeslag_;  // not used to place the cursor
};

// The consumption form of the booking's order on that booking, column 1.
class TverbruikUiSearcher : public TBaseUISearcher {
 public:
  explicit TverbruikUiSearcher(TBaseVerbruik* verbruik) : verbruik_(verbruik) {
    // Checked at once, so a wrong object is reported where the locator is made;
    // TFactuurVerbruikSearcher accepts null and answers false later.
    ZYL_ASSERT(verbruik_ != nullptr, "TverbruikUiSearcher zonder verbruik");
  }
  bool goToSpot() override {
    TBaseVerbruikHandler* handler = verbruik_->GetHandler();
    // The window is opened on the order, with the booking as the place to go to, so a booking
    // without a handler cannot be shown.
    ZYL_ASSERT(handler != nullptr, "TverbruikUiSearcher: verbruik zonder order");
    const TGevondenSlot slot(verbruik_->GetProject());
    std::unique_ptr<TZylBaseForm> form = LocatorVenster("TverbruikForm");
    int result = mrCancel;
    if (auto* venster = dynamic_cast<TVerbruikVenster*>(form.get()))
      result = venster->ExecuteVerbruik(*handler, slot.AlleenLezen(), false, verbruik_, 1);
    else
      result = form->ShowModal();
    return !slot.AlleenLezen() && IsOkOrYes(result);
  }

 private:
  TBaseVerbruik* verbruik_;
};

}  // namespace

std::unique_ptr<TObject> TZylSessionUI::CreateOfferteRegelSearcher(TPrjComp* regel,
                                                                   TPrjComp* bouwdeel,
                                                                   TObject* afmeting) {
  // The searcher only stores the pointers; casts, window and lock wait until goToSpot, so the
  // objects have to stay alive until then.
  return std::make_unique<TOfferteRegelUISearcher>(regel, bouwdeel, afmeting);
}

std::unique_ptr<TObject> TZylSessionUI::CreateBewerkingenSystemenSearcher(TPrjComp* regel,
                                                                          TPrjComp* bewerking,
                                                                          TObject* afmeting) {
  // A null bewerking is accepted here and makes goToSpot answer false.
  return std::make_unique<TBewerkingenSystemenUISearcher>(regel, bewerking, afmeting);
}

std::unique_ptr<TObject> TZylSessionUI::CreateToeslagSearcher(TCalc& calc, TObject& toeslag) {
  return std::make_unique<TToeslagUISearcher>(calc, toeslag);
}

std::unique_ptr<TObject> TZylSessionUI::CreateVerbruikSearcher(TPrjComp* verbruik) {
  // A component that is no TBaseVerbruik becomes null in the cast and stops on the constructor's
  // assert.
  return std::make_unique<TverbruikUiSearcher>(dynamic_cast<TBaseVerbruik*>(verbruik));
}

std::unique_ptr<TObject> TZylSessionUI::CreateVerbruikRegelSearcher(TObject* regel) {
  // Takes a line known only as a TObject to the same searcher; the cast and the assert treat a
  // wrong type as above.
  return std::make_unique<TverbruikUiSearcher>(dynamic_cast<TBaseVerbruik*>(regel));
}
