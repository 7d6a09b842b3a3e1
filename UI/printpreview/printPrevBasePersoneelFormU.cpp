/*
 * Fills staff letters and the list of staff in service. Execute binds the letter, collects the
 * macros, fills the document and then shows it with the staff macros pointed at the current
 * member. That member is an index into personeel_, and an index outside the list answers null. The
 * staff list form rebuilds personeel_ from the session at each fill and paints it at its marker.
 */
#include "UI/printpreview/printPrevBasePersoneelFormU.h"

#include "DataAccess/programSessionU.h"
#include "UI/baseForms/ZylhufuRichEdit.h"
#include "UI/printpreview/alineaSchrijverU.h"
#include "UI/printpreview/core/personeelLijstU.h"
#include "classes/briefU.h"
#include "documents/mailMerge.h"

// ---- TprintPrevBasePersoneelForm ----

TprintPrevBasePersoneelForm::TprintPrevBasePersoneelForm(QWidget* owner)
    : TPrintPrevLosBriefForm(owner), personeelRegelRT_(new QTextEdit(this)) {
  personeelRegelRT_->setObjectName(QStringLiteral("PersoneelRegelRT"));
  personeelRegelRT_->hide();
}

Tpersoneel* TprintPrevBasePersoneelForm::HuidigPersoneelslid() const {
  return huidig_ >= 0 && huidig_ < personeel_.Count() ? personeel_.Get(huidig_) : nullptr;
}

int TprintPrevBasePersoneelForm::Execute(TBrief* brief) {
  ZYL_ASSERT(brief != nullptr, "een personeelsdocument zonder brief");
  SetBrief(brief);
  SetCaptionAndLayout(brief->GetMenuNaam());
  PrepareMacros();
  Fill();
  // The guard is a local and so lives until ShowModal has returned. Its source is a lambda that
  // looks up the member when called, so a later SetHuidigIndex takes effect.
  TMacroBronGuard bronnen(Handler());
  bronnen.SetPersSource([this]() -> TObject* { return HuidigPersoneelslid(); });
  return ShowModal();
}

int TprintPrevBasePersoneelForm::ExecuteBrief(TBrief& brief, TIDObject* object) {
  (void)object;
  return Execute(&brief);
}

void TprintPrevBasePersoneelForm::PrepareMacros() {
  TPrintPrevLosBriefForm::PrepareMacros();
  Handler().GetPersMacros(Macros());
}

void TprintPrevBasePersoneelForm::Fill() {
  ZYL_ASSERT(Brief() != nullptr, "een personeelsdocument zonder brief");
  VulBrief(
      [this] {
        Editor()->clear();
        personeelRegelRT_->clear();
        const std::vector<std::string> delen = Brief()->CopyTeksten();
        // A letter without parts empties the document, and one with a single part leaves the
        // second editor empty.
        SetRtfTextQuiet(Editor(), delen.empty() ? std::string() : delen[0]);
        if (delen.size() < 2) return;
        SetRtfTextQuiet(personeelRegelRT_, delen[1]);
        const TMacroList& macros = Macros();
        // VulBrief merges the main document only, so the fields of the second editor are merged
        // here.
        MergeFields(*personeelRegelRT_->document(), [&macros](const QString& code) {
          return TMergeValue::Text(TMacrohandler::GetMacroTextIn(macros, code.toStdString()));
        });
      },
      true);
}

// ---- TprintPrevPersoneelForm ----

void TprintPrevPersoneelForm::PrepareMacros() {
  TprintPrevBasePersoneelForm::PrepareMacros();
  // The IndexOf test keeps the macro from being listed twice.
  if (TBaseMacro* rijen = Handler().FindMacroByClass(TPersRegelsMacro::StaticClass());
      rijen != nullptr && Macros().IndexOf(rijen) < 0)
    Macros().Add(rijen);
}

void TprintPrevPersoneelForm::Fill() {
  // The list must be complete before the base fill, which reaches PaintAtMarkers. Clearing it
  // first keeps a refill from doubling the staff; without a session it stays empty.
  Personeel().Clear();
  if (auto* sessie = gSessionRoles.programSession)
    for (Tpersoneel* p : sessie->Personeel())
      if (p->IsInDienst()) Personeel().Add(p);
  TprintPrevBasePersoneelForm::Fill();
}

void TprintPrevPersoneelForm::PaintAtMarkers() {
  ReplaceMacroMarker(TPersRegelsMacro::StaticClass(), [this] {
    TAlineaModel model;
    std::vector<Tpersoneel*> lijst(Personeel().begin(), Personeel().end());
    BouwPersoneelLijst(lijst, PasInLettertype(MarkerAttr()), model);
    QTextCursor at = Editor()->textCursor();
    SchrijfAlineas(at, MarkerAttr(), model);
    Editor()->setTextCursor(at);
  });
}
