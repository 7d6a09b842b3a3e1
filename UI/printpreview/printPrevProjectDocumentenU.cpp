/*
 * Fills in the variable parts of several project letters and of two list prints. The project
 * letters run through their base form's Execute; each form adjusts the macros in PrepareMacros or
 * replaces a marker in PaintAtMarkers with tables that a Bouw function makes and SchrijfBijMarker
 * paints. The project list works through a merge field instead and runs its line template once per
 * project. Forms that give the macro handler a source reading their own fields take it back when
 * they are done, because the handler can outlive them.
 */
#include "UI/printpreview/printPrevProjectDocumentenU.h"

#include <QTextDocumentFragment>

#include "DataAccess/programSessionU.h"
#include "DataAccess/zylCodesU.h"
#include "DataAccess/zylSchema.h"
#include "UI/printpreview/printPrevBaseFactuurFormNewU.h"
#include "UI/printpreview/printPrevBaseFactuurFormU.h"
#include "UI/printpreview/printPrevVerbruikFormU.h"
#include "classes/briefU.h"
#include "classes/factuurU.h"
#include "classes/projectU.h"
#include "documents/ZylhufuRich.h"
#include "documents/macroHandlerU.h"
#include "documents/mailMerge.h"
#include "documents/rtfWriter.h"
#include "documents/sessieMacrosU.h"

namespace {

// The tables at the cursor of the form's editor, where the marker was.
void SchrijfBijMarker(TPrintPreviewForm& form, const TVerbruikTabellen& tabellen) {
  // textCursor() returns a copy, so painting with it does not move the editor's own cursor.
  // Setting it back leaves the editor after the last table, where later text belongs.
  QTextCursor at = form.Editor()->textCursor();
  SchilderVerbruikTabellen(at, form.MarkerAttr(), tabellen);
  form.Editor()->setTextCursor(at);
}

}  // namespace

// ---- The reminder ----

TprintPrevAanmaningForm::TprintPrevAanmaningForm(QWidget* owner) : TprintPrevBasePrjForm(owner) {}

// Defined here because the header only forward declares TfactuurNummerCreater, and unique_ptr
// needs the complete type to delete it.
TprintPrevAanmaningForm::~TprintPrevAanmaningForm() = default;

// An object that is not an invoice becomes null in the cast and meets the first assertion of
// Execute.
int TprintPrevAanmaningForm::ExecuteBrief(TBrief& brief, TIDObject* object) {
  return Execute(dynamic_cast<TFactuur*>(object), &brief);
}

int TprintPrevAanmaningForm::Execute(TFactuur* factuur, TBrief* brief) {
  ZYL_ASSERT(factuur != nullptr, "een aanmaning zonder factuur");
  TProject* project = factuur->GetProject();
  ZYL_ASSERT(project != nullptr, "een aanmaning zonder project");
  // Both fields are set before the base runs, since PrepareMacros builds its sources from them. It
  // hands out the raw pointer of nummer_, so the macros must be prepared again once a new creator
  // replaces the old one.
  factuur_ = factuur;
  nummer_ = NieuweFactuurNummerCreater();
  // Takes the invoice source back on every way out of Execute, an exception included. The source
  // captures this form and would otherwise stay in the handler after the form is gone. The base's
  // result is computed before the destructor runs, so the source holds for the whole preview.
  struct TBron {
    ~TBron() {
      if (SessionMacroHandler() != nullptr) TPrintPreviewBaseForm::Handler().ResetFactuurSource();
    }
  } bron;
  return TprintPrevBasePrjForm::Execute(project, brief);
}

void TprintPrevAanmaningForm::PrepareMacros() {
  // The base goes first: the steps below search and trim the list of macros.
  TprintPrevBasePrjForm::PrepareMacros();
  TMacrohandler& handler = Handler();
  // Reads factuur_ when a macro asks for it, not when the source is set.
  handler.SetFactuurSource([this]() -> TObject* { return factuur_; });
  TfactuurNummerCreater* nummer = nummer_.get();
  for (TBaseMacro* m : Macros())
    if (m->InheritsFrom(TFactuurNummerMacro::StaticClass()))
      m->SetBron([nummer]() -> TObject* { return nummer; });
  // The invoice address stays: a reminder goes where its invoice went.
  RemoveMacrosOfKinds(
      {TFactuurNummerMacro::StaticClass(), TWerkbonOfferteRegelsMacro::StaticClass()});
  RemoveMacrosOfClasses(
      {TWerkbonPersoneelRegelsMacro::StaticClass(), TPrjVerbruikRegels::StaticClass(),
       TWerkbonArtikelRegelsMacro::StaticClass(), TFacturenOverzichtMacro::StaticClass(),
       TRegiewerkFactuurMacro::StaticClass(), TFactuurAantalFacturenMacro::StaticClass(),
       TMainFactuurBedragMacro::StaticClass(), TFactuurAlGefactureerdMacro::StaticClass(),
       TFactuurResterendBedragMacro::StaticClass(), TFactuurIndexMacro::StaticClass(),
       TFactuurOverzichtMacro::StaticClass(), TFactuurTotaalBedragMacro::StaticClass()});
}

// Only notes that the template uses the invoice number; the value still comes from the base. Case
// and outer spaces do not matter, so " fctnr " counts too.
TMergeValue TprintPrevAanmaningForm::MailMergeGetText(const QString& code) {
  if (code.trimmed().compare(QStringLiteral("FctNr"), Qt::CaseInsensitive) == 0) heeftFctNr_ = true;
  return TprintPrevBasePrjForm::MailMergeGetText(code);
}

void TprintPrevAanmaningForm::Fill() {
  // Cleared before each fill, or a template without the field would profit from an earlier one
  // that had it. The test has to follow the base's Fill, during which the fields are asked for.
  heeftFctNr_ = false;
  TprintPrevBasePrjForm::Fill();
  // Templates of before the invoice macros print no invoice number.
  if (!heeftFctNr_ && gSessionRoles.programSession != nullptr)
    gSessionRoles.programSession->CondWarnings().ShowCondWarning(23, this);
}

// ---- Hours per staff member ----

int TprintPrevBaseProjUrenExternForm::Execute(TPrjComp* project, TBrief* brief) {
  // The extra work is made when missing, so its hours count too.
  if (TProject* p = project != nullptr ? project->GetProject() : nullptr) p->GetMeerWerk();
  return TprintPrevBasePrjForm::Execute(project, brief);
}

void TprintPrevBaseProjUrenExternForm::PaintAtMarkers() {
  ReplaceMacroMarker(TPrjVerbruikRegels::StaticClass(), [this] {
    // The table is built from the project that the letter's component belongs to, grouped by the
    // Periode of the subclass. Without a project nothing is painted.
    TProject* project = Project() != nullptr ? Project()->GetProject() : nullptr;
    if (project != nullptr) SchrijfBijMarker(*this, {BouwUrenExtern(*project, Periode())});
  });
}

// ---- Internal remarks ----

void TprintPrevProjectOpmerkingenForm::PaintAtMarkers() {
  ReplaceMacroMarker(TPrjOpmerkingenMacro::StaticClass(), [this] {
    TProject* project = Project() != nullptr ? Project()->GetProject() : nullptr;
    TBaseCalc* calc = project != nullptr ? project->GetCalc() : nullptr;
    // A project without a calculation and a calculation without remarks both end as an empty set
    // of tables, and so in the same message.
    const TVerbruikTabellen opmerkingen =
        calc != nullptr ? BouwOpmerkingen(*calc) : TVerbruikTabellen{};
    if (opmerkingen.empty()) {
      if (gSessionUI != nullptr)
        gSessionUI->ShowMessage("Er zijn geen interne opmerkingen voor dit project");
      return;
    }
    SchrijfBijMarker(*this, opmerkingen);
  });
}

// ---- A list of invoices ----

int TprintPrevFacturenOverzichtForm::ExecuteFacturen(TFactuurList& facturen) {
  ZYL_ASSERT(gSessionRoles.programSession != nullptr, "facturenoverzicht zonder sessie");
  TBrief* brief = gSessionRoles.programSession->Brieven().FindBriefByClass(
      TFacturenOverzichtBrief::StaticClass());
  ZYL_ASSERT(brief != nullptr, "geen brief voor het facturenoverzicht");
  // Set before Fill, because PaintAtMarkers reads it. The list is not copied, so it must live
  // until the modal preview closes.
  facturen_ = &facturen;
  SetBrief(brief);
  SetCaptionAndLayout(brief->GetMenuNaam());
  Fill();
  return ShowModal();
}

void TprintPrevFacturenOverzichtForm::PrepareMacros() {
  TPrintPreviewForm::PrepareMacros();
  // Adds the macro whose marker PaintAtMarkers replaces. When the handler does not know it, the
  // list stays as the base left it.
  if (TBaseMacro* m = Handler().FindMacroByClass(TFacturenOverzichtMacro::StaticClass()))
    Macros().Add(m);
}

std::string TprintPrevFacturenOverzichtForm::DocumentFolder() {
  return Brief() != nullptr ? Brief()->GetDefaultDir() : std::string();
}

void TprintPrevFacturenOverzichtForm::PaintAtMarkers() {
  ReplaceMacroMarker(TFacturenOverzichtMacro::StaticClass(), [this] {
    if (facturen_ != nullptr) SchrijfBijMarker(*this, {BouwFacturenLijst(*facturen_)});
  });
}

// ---- A list of projects ----

std::string TPrintPrevProjForm::RtfTekst(int id) {
  // One part is made up front, because delen[0] is read at the end whether or not the second load
  // succeeds.
  std::vector<std::string> delen(1);
  TLetterTextStore* data = gDataStores.letterTexts;
  if (data == nullptr) return "";
  if (!data->LoadRtfTekst(id, kZyl2, delen)) data->LoadRtfTekst(id, kZyl1, delen);
  return delen[0];
}

// The hidden editor holds the template of one project line. It is a child of the form, so Qt
// deletes it along with the form.
TPrintPrevProjForm::TPrintPrevProjForm(QWidget* owner)
    : TPrintPreviewForm(owner), projectRegelRT_(new QTextEdit(this)) {
  projectRegelRT_->setObjectName(QStringLiteral("projectRegelRT"));
  projectRegelRT_->hide();
}

// The project source captures this form and reads its list and index, so it may not stay behind in
// the handler.
TPrintPrevProjForm::~TPrintPrevProjForm() {
  if (SessionMacroHandler() != nullptr) Handler().ResetProjectSource();
}

int TPrintPrevProjForm::ExecuteProjecten(TProjectList& projecten) {
  projecten_ = &projecten;
  SetCaptionAndLayout("Printen van de projecten");
  Fill();
  return ShowModal();
}

void TPrintPrevProjForm::PrepareMacros() {
  TPrintPreviewForm::PrepareMacros();
  TMacrohandler& handler = Handler();
  // Gives the project at index_, which MailMergeGetText moves along the list. For an empty list
  // index_ 0 is not below Count() 0, so the source gives null.
  handler.SetProjectSource([this]() -> TObject* {
    if (projecten_ == nullptr || index_ < 0 || index_ >= projecten_->Count()) return nullptr;
    return projecten_->Get(index_);
  });
  handler.GetProjectMacros(Macros());
}

void TPrintPrevProjForm::Fill() {
  // Fields outside the repeated line read the first project.
  index_ = 0;
  projectRegelRT_->clear();
  // Each fill makes a new letter and frees the former one, so SetBrief must get the new one before
  // the base fills. The line template must be loaded by then too, since the merge reads it.
  lijst_ = std::make_unique<TFacturenOverzichtBrief>();
  lijst_->SetTeksten({RtfTekst(kProjectLijstTekst), ""});
  SetRtfTextQuiet(*projectRegelRT_->document(), RtfTekst(kProjectRegelTekst));
  SetBrief(lijst_.get());
  TPrintPreviewForm::Fill();
}

TMergeValue TPrintPrevProjForm::MailMergeGetText(const QString& code) {
  // Without a list even "prjRegels" is left to the base, as other codes are.
  if (code.trimmed().compare(QStringLiteral("prjRegels"), Qt::CaseInsensitive) != 0 ||
      projecten_ == nullptr)
    return TPrintPreviewForm::MailMergeGetText(code);
  // The template is turned into RTF once and read into a fresh document per project, because
  // merging replaces its fields.
  const std::string regel = WriteRtf(*projectRegelRT_->document());
  QTextDocument regels;
  QTextCursor eind(&regels);
  TMacrohandler& handler = Handler();
  // The member itself is the loop counter: the project source reads it while the macros of a line
  // are resolved. With a local counter every line would show the same project.
  for (index_ = 0; index_ < projecten_->Count(); ++index_) {
    QTextDocument een;
    SetRtfTextQuiet(een, regel);
    MergeFields(een, [&handler](const QString& veld) {
      return TMergeValue::Text(handler.GetMacroText(veld.toStdString()));
    });
    ReleaseMergeMarks(een, nullptr);
    // A new paragraph comes before each line except the first: three projects give two breaks and
    // no blank line at either end.
    if (index_ > 0) eind.insertBlock();
    eind.insertFragment(QTextDocumentFragment(&een));
  }
  // The loop ends with index_ at Count(), where the source gives null. Back at 0, fields merged
  // later find the first project again.
  index_ = 0;
  return TMergeValue::RichText(WriteRtf(regels));
}
