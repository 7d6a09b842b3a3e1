/*
 * Shows the time-sheet letter as a wizard step and paints the hours tables at its marker. Execute
 * stores the period and the group, prepares the macros, fills the letter and then runs the form
 * modally. During filling, PaintAtMarkers asks BouwWeekstaat for the tables of the kind that Soort
 * answers, which is where the three descendants differ. The step flags tell the wizard how the
 * form was closed.
 */
#include "UI/weekstaat/printPrevWeekstaatFormU.h"

#include "All/dateRangeU.h"
#include "UI/printpreview/printPrevVerbruikFormU.h"
#include "classes/gewerktU.h"
#include "compon/zylButtons.h"
#include "documents/macroHandlerU.h"

TprintPrevBaseWeekstaatForm::TprintPrevBaseWeekstaatForm(QWidget* owner)
    : TPrintPrevLosBriefForm(owner), btnVorige_(new TZylBitButton(BottomPanel())) {
  btnVorige_->setObjectName(QStringLiteral("btnVorige"));
  btnVorige_->SetAction(AddActie("actVorige", "Vorige", [this] { VorigeExecute(); }));
  btnVorige_->resize(100, 26);
  LayoutBottomPanel();
}

TprintPrevBaseWeekstaatForm::~TprintPrevBaseWeekstaatForm() = default;

int TprintPrevBaseWeekstaatForm::Execute(TBrief* brief, TGewerktList* groep, TDateRange* periode) {
  ZYL_ASSERT(brief != nullptr && groep != nullptr && periode != nullptr,
             "een weekstaat zonder brief, uren of periode");
  // The form keeps these pointers without owning them, so the caller's period and group must live
  // as long as the form may paint or answer its week numbers.
  periode_ = periode;
  // Wipes the answer of an earlier showing, which would otherwise be read as this one's.
  ClearStepState(state_);
  OntwerpButton()->show();
  groep_ = groep;
  SetBrief(brief);
  SetCaptionAndLayout(windowTitle().toStdString());
  PrepareMacros();
  Fill();
  return ShowModal();
}

void TprintPrevBaseWeekstaatForm::PrepareMacros() {
  TMacrohandler& handler = Handler();
  // Emptied first because the list may still hold the previous weekNummers_, which is replaced
  // further on.
  Macros().Clear();
  handler.GetAlgemeneMacros(Macros());
  if (TBaseMacro* tabel = handler.FindMacroByClass(TweekstaatMacro::StaticClass()))
    Macros().Add(tabel);
  // The form's own copy: the handler's serves other documents meanwhile.
  weekNummers_ = std::make_unique<TWeekNummersWeekstaatMacro>();
  if (TBaseMacro* eigen = handler.FindMacroByClass(TWeekNummersWeekstaatMacro::StaticClass())) {
    weekNummers_->SetMacroCode(eigen->GetMacroCode());
    weekNummers_->SetCaption(eigen->GetCaption());
    weekNummers_->SetDescription(eigen->GetDescription());
  } else {
    weekNummers_->SetMacroCode("Weeknummers");
  }
  // The source reads periode_ when it is asked, not now, so the macro follows the period of the
  // latest Execute.
  weekNummers_->SetBron([this]() -> TObject* { return periode_; });
  Macros().Add(weekNummers_.get());
}

void TprintPrevBaseWeekstaatForm::Fill() {
  VulBrief([this] { LoadTemplate(); }, true);
}

void TprintPrevBaseWeekstaatForm::PaintAtMarkers() {
  ReplaceMacroMarker(TweekstaatMacro::StaticClass(), [this] { PaintHoursTable(MarkerAttr()); });
}

void TprintPrevBaseWeekstaatForm::PaintHoursTable(const TCharAttr& marker) {
  if (groep_ == nullptr || periode_ == nullptr) return;
  TWeekstaatOpmaak opmaak;
  opmaak.lettertype = marker.fontName.toStdString();
  // A marker without a positive size leaves the default of 10.
  if (marker.fontSize > 0) opmaak.grootte = static_cast<int>(marker.fontSize);
  QTextCursor at = Editor()->textCursor();
  SchilderVerbruikTabellen(at, marker, BouwWeekstaat(*groep_, Soort(), *periode_, opmaak));
  // In Qt textCursor answers a copy, so the editor's own cursor moves just by setting this one
  // back.
  Editor()->setTextCursor(at);
}

void TprintPrevBaseWeekstaatForm::VorigeExecute() {
  // Set before the modal result, so that done finds it and does not report the step as finished.
  state_.BackPressed = true;
  SetModalResult(mrOk);
  // A form still visible has not closed, so the flag is withdrawn and a later close is judged
  // afresh.
  if (isVisible()) state_.BackPressed = false;
}

void TprintPrevBaseWeekstaatForm::done(int result) {
  // "Sluit" (or the window's own close) finishes the wizard unless "Vorige"
  // closed the form: else the wizard would show the same report again.
  const bool volgende = result != mrCancel && !state_.BackPressed;
  // Set before the inherited done closes the form, and taken back below if the form stays open.
  if (volgende) state_.NextPressed = true;
  TPrintPrevLosBriefForm::done(result);
  if (volgende && isVisible()) state_.NextPressed = false;
}

TprintPrevWeekstaatNoneForm::TprintPrevWeekstaatNoneForm(QWidget* owner)
    : TprintPrevBaseWeekstaatForm(owner) {
  setWindowTitle(QStringLiteral("Gewerkt (niet gegroepeerd)"));
}

TprintPrevWeekstaatWeekForm::TprintPrevWeekstaatWeekForm(QWidget* owner)
    : TprintPrevBaseWeekstaatForm(owner) {
  setWindowTitle(QStringLiteral("Weekstaat"));
}

TprintPrevWeekstaatMonthForm::TprintPrevWeekstaatMonthForm(QWidget* owner)
    : TprintPrevBaseWeekstaatForm(owner) {
  setWindowTitle(QStringLiteral("Maandstaat"));
}
