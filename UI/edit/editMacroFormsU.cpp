/*
 * Gives the general template editor the texts and macro rules of each document kind, looked up by
 * class id. ExecuteSimple fetches the texts and starts Execute; AcceptsMacroInTotal turns the
 * macro's source into a kind and asks the tables. The customer editor also ties the line design's
 * visibility to the selection setting.
 */
#include "UI/edit/editMacroFormsU.h"

#include "All/zylBase.h"
#include "UI/edit/core/editorSoortenU.h"
#include "classes/briefU.h"
#include "classes/klantU.h"
#include "classes/personeelU.h"

namespace {

// A null macro or one without a source counts as Overig; GetBron is asked only after HeeftBron.
TMacroBronSoort BronSoortOf(TBaseMacro* macro) {
  if (macro == nullptr || !macro->HeeftBron()) return TMacroBronSoort::Overig;
  if (Is<TKlant>(macro->GetBron())) return TMacroBronSoort::Klant;
  if (Is<Tpersoneel>(macro->GetBron())) return TMacroBronSoort::Personeel;
  return TMacroBronSoort::Overig;
}

}  // namespace

TEditMacroSoortForm::TEditMacroSoortForm(int classId, QWidget* owner)
    : TEditMacroBase2Form(owner), soortId_(classId) {}

int TEditMacroSoortForm::ExecuteSimple(TBrief& brief, TMacroList& macros) {
  const TEditorTeksten t = EditorTekstenVoor(soortId_, brief.GetMenuNaam(), brief.IsVoorIeder());
  return Execute(t.caption, t.totalLabel, macros, t.singlePart, &brief, t.lineLabel);
}

bool TEditMacroSoortForm::AcceptsMacroInTotal(TBaseMacro* macro) {
  // An empty list accepts; otherwise asking also shows the warning.
  return !ShowMacroRefusal(MacroInTotaalGeweigerd(soortId_, BronSoortOf(macro)));
}

TeditMacroRegiewerkFactuurForm::TeditMacroRegiewerkFactuurForm(QWidget* owner)
    : TEditMacroSoortForm(6005, owner) {}

bool TeditMacroRegiewerkFactuurForm::GetModified() {
  // Skips the direct base, which would add the line document's flag.
  return TPrintPreviewBaseForm::GetModified();
}

TEditMacroKlantenForm::TEditMacroKlantenForm(QWidget* owner) : TEditMacroSoortForm(6009, owner) {}

void TEditMacroKlantenForm::ForAllClicked() {
  // Must run first: it updates the value that VoorIeder() returns.
  TEditMacroSoortForm::ForAllClicked();
  SetLineVisible(VoorIeder());
}

void TEditMacroKlantenForm::MenuChanged() {
  TEditMacroSoortForm::MenuChanged();
  SetVoorIeder(ForAllItem(0)->isChecked());
  SetModified(true);
}

TeditMacroPersoneelForm::TeditMacroPersoneelForm(QWidget* owner)
    : TEditMacroSoortForm(6010, owner) {}

void TeditMacroPersoneelForm::PrepareMacros() {
  TEditMacroSoortForm::PrepareMacros();
  // A handler without this macro adds nothing.
  if (TBaseMacro* regels = Handler().FindMacroByClass(TPersRegelsMacro::StaticClass()))
    Macros().Add(regels);
}

TeditMacroWeekstaatForm::TeditMacroWeekstaatForm(QWidget* owner)
    : TEditMacroSoortForm(6011, owner) {}

int TeditMacroWeekstaatForm::ExecuteSimple(TBrief& brief, TMacroList& macros) {
  ZYL_ASSERT(macros.Count() > 0, "de weekstaat-editor zonder macro's");
  // The selection flag is fixed at false, and GetCaption replaces the table's caption.
  const TEditorTeksten t = EditorTekstenVoor(SoortId(), brief.GetMenuNaam(), false);
  return Execute(GetCaption(), t.totalLabel, macros, t.singlePart, &brief, t.lineLabel);
}
