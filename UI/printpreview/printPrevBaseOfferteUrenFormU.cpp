/*
 * Prints a quote of working hours: the body walks the calculation from main part to part and
 * closes with a grand total. The times written here go through one correction percentage, held in
 * percentage_ and shown in a label on the bottom panel. A run reads the percentage from the form's
 * memento before the quote and stores it after it. Descendants fill in the body through the empty
 * virtual hooks and take their times from CorrectedTime or RoundedTime.
 */
#include "UI/printpreview/printPrevBaseOfferteUrenFormU.h"

#include <QHBoxLayout>

#include "UI/printpreview/core/urenPercentageU.h"
#include "UI/printpreview/urenPercFormU.h"
#include "classes/calcU.h"
#include "classes/memento/memento.h"
#include "classes/projectdeelU.h"
#include "compon/zylButtons.h"

TprintPrevBaseOfferteUrenForm::TprintPrevBaseOfferteUrenForm(QWidget* owner)
    : TprintPrevBaseOfferteForm(owner) {
  QAction* bewerk = AddActie("actEditPerc", "Bewerk percentage", [this] { EditPercentage(); });
  // The percentage row, below the mail button.
  auto* rij = new QWidget(BottomPanel());
  rij->setObjectName(QStringLiteral("pnlPerc"));
  auto* layout = new QHBoxLayout(rij);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label1 = new QLabel(QStringLiteral("Percentage"), rij);
  label1->setObjectName(QStringLiteral("Label1"));
  lblPerc_ = new QLabel(rij);
  lblPerc_->setObjectName(QStringLiteral("lblPerc"));
  lblPerc_->setFrameShape(QFrame::Box);
  lblPerc_->setAlignment(Qt::AlignCenter);
  lblPerc_->setMinimumWidth(50);
  auto* knop = new TZylBitButton(rij);
  knop->setObjectName(QStringLiteral("PropButton1"));
  knop->SetAction(bewerk);
  knop->setText(QStringLiteral("..."));
  knop->resize(26, 22);
  layout->addWidget(label1);
  layout->addWidget(lblPerc_);
  layout->addWidget(knop);
  rij->resize(180, 26);
  // SetPercentage writes to lblPerc_, so the label has to exist by now.
  SetPercentage(kUrenPercentageStandaard);
  LayoutBottomPanel();
}

void TprintPrevBaseOfferteUrenForm::SetPercentage(float percentage) {
  percentage_ = percentage;
  lblPerc_->setText(QString::fromStdString(UrenPercentageText(percentage) + "%"));
}

double TprintPrevBaseOfferteUrenForm::CorrectedTime(double minutes) const {
  return CorrectedMinutes(minutes, percentage_);
}

std::string TprintPrevBaseOfferteUrenForm::RoundedTime(double minutes) const {
  return RoundedCorrectedTime(minutes, percentage_);
}

void TprintPrevBaseOfferteUrenForm::showEvent(QShowEvent* event) {
  SetPercentage(percentage_);
  TprintPrevBaseOfferteForm::showEvent(event);
}

int TprintPrevBaseOfferteUrenForm::Execute(TPrjComp* project, TBrief* brief) {
  // The percentage is loaded before the base makes the quote, so that the times are painted with
  // the remembered value. Saving afterwards does not look at the result, so an edited percentage
  // is also kept after a cancel.
  LoadSettings();
  const int result = TprintPrevBaseOfferteForm::Execute(project, brief);
  SaveSettings();
  return result;
}

void TprintPrevBaseOfferteUrenForm::LoadSettings() {
  TprintPrevBaseOfferteForm::LoadSettings();
  // The shape {4, 1} asks for four floats in list 0 and one in list 1, so the Get(0) on list 1 has
  // a value to read. A stored percentage outside the allowed range is clamped.
  TMemento* m = Memento();
  // The bounds, then the percentage; anything else is no setting of ours.
  if (m != nullptr && MementoFloatShapeIs(*m, {4, 1}))
    SetPercentage(ClampUrenPercentage(m->FloatList(1)->Get(0)));
  else
    SetPercentage(kUrenPercentageStandaard);
}

void TprintPrevBaseOfferteUrenForm::SaveSettings() {
  // The base version is named on purpose: the override would replace percentage_ by the stored or
  // the standard value before it is written below.
  if (Memento() == nullptr) TprintPrevBaseOfferteForm::LoadSettings();
  SaveBounds();
  SetMementoFloatList(*Memento(), 1, TFloatList{percentage_});
  TprintPrevBaseOfferteForm::SaveSettings();
}

void TprintPrevBaseOfferteUrenForm::EditPercentage() {
  TUrenPercForm dialog(this);
  // The dialog works on a copy, so leaving it without Ok or Yes keeps both the percentage and the
  // document as they were.
  float perc = percentage_;
  if (!IsOkOrYes(dialog.Execute("Percentage waarmee de uren gecorrigeerd worden", perc))) return;
  SetPercentage(perc);
  // The times stand in the document as text, so a new percentage shows only after a refill.
  Fill();
}

void TprintPrevBaseOfferteUrenForm::PaintQuoteLines() {
  TBaseCalc* calc = GetCalc();
  if (calc == nullptr) return;
  BeforeBody();
  for (int i = 0; i < calc->HoofdProjectdeelCount(); ++i) {
    PaintHoofdProjectdeel(calc->GetHoofdProjectdeel(i));
    WriteParagraph(QString());
  }
  PaintGrandTotal();
}

void TprintPrevBaseOfferteUrenForm::PaintHoofdProjectdeel(THoofdProjectdeel* deel) {
  WriteParagraph(QString::fromStdString(deel->GetName()), true, false, 14);
  WriteParagraph(QString());
  for (int i = 0; i < deel->ProjectdeelCount(); ++i) {
    PaintProjectdeel(deel->GetProjectdeel(i));
    WriteParagraph(QString());
  }
  WriteParagraph(QString());
  PaintHoofdProjectdeelTotal(deel);
}

void TprintPrevBaseOfferteUrenForm::PaintGrandTotal() {
  // Both lists stay empty unless a descendant sets its tab stops in SetGrandTotalTabs.
  std::vector<int> tabs;
  std::vector<TTabKind> soorten;
  SetGrandTotalTabs(tabs, soorten);
  WriteParagraph(QString::fromStdString("\tTotale gecalculeerde uren " +
                                        RoundedTime(GetCalc()->GetTijd(DoorberekendeToeslagen))),
                 true, false, 0, tabs, soorten);
}
