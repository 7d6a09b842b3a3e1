/*
 * Fills the info panel beside a quick calculation's calculation row and edits the material
 * percentage behind it. The panels build on one another: a Refresh first lets its base class fill
 * everything, then hides what a quick calculation does not use and writes its own amounts, so the
 * base call has to come first. The hours panel makes room for a material row in the grid that its
 * base class laid out. Its button opens the percentage dialog, which works on a copy; the panel
 * stores the result in the project and refreshes itself.
 */
#include "UI/quick/sdInfoPanelsU.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <vector>

#include "All/widgets/zylControls.h"
#include "All/zylMoney.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/calc/calcLabelU.h"
#include "UI/quick/core/sigarendoosCellen.h"
#include "classes/calcEditor/calcCellen.h"
#include "classes/projectU.h"
#include "classes/sdCalcU.h"
#include "compon/guardedU.h"

// ---- TsdWerkmatPrjCompInfoForm ----

TsdWerkmatPrjCompInfoForm::TsdWerkmatPrjCompInfoForm(QWidget* owner) : TcalcCompInfoForm(owner) {}

// Without a calculation the virtual Clear runs, so in the hours panel the material amount is
// emptied as well.
void TsdWerkmatPrjCompInfoForm::Refresh() {
  TcalcCompInfoForm::Refresh();
  TBaseCalc* calc = Calc();
  if (calc == nullptr) {
    Clear();
    return;
  }
  // Hidden again on every refresh, after the base class has had its turn with the same widgets.
  for (QWidget* w :
       {static_cast<QWidget*>(BouwplaatsKop()), static_cast<QWidget*>(BouwplaatsLabel()),
        static_cast<QWidget*>(BouwplaatsKnop())})
    w->setVisible(false);
  // Surcharges, site-factor surcharge and discount (the hours calculation's
  // own extra amount would add its material, shown on a line of its own). A
  // calculation by price per unit charges no site-factor surcharge, so its
  // total leaves it out.
  const TMoney bouwplaats =
      Is<TsdPrijsPerEenhCalc>(calc) ? 0 : calc->BouwplaatsToeslag(VerkoopPrijs);
  // With surcharges of 100, a site-factor surcharge of 20 and a discount of 15 this shows 105; for
  // a calculation by price per unit the 20 counts as 0 and it shows 85.
  TotaalLabel()->setText(
      ToQString(MoneyToStr(calc->ToeslagBedrag(VerkoopPrijs) + bouwplaats - calc->GetKorting())));
}

// ---- TsdUrenWerkmatPrjCompInfoForm ----

TsdUrenWerkmatPrjCompInfoForm::TsdUrenWerkmatPrjCompInfoForm(QWidget* owner)
    : TsdWerkmatPrjCompInfoForm(owner),
      lblMateriaalHeader_(CalcLabel("Materiaal", this)),
      lblMatKosten_(CalcLabel("", this, Qt::AlignRight)),
      sbMateriaal_(new QPushButton(QStringLiteral("..."), this)) {
  sbMateriaal_->setFixedWidth(28);
  sbMateriaal_->setToolTip(QStringLiteral("Percentage voor de materiaalkosten"));
  // Right below "Basistoeslagen" (row 2 of the calculation panel's grid):
  // the line and "Totaal" move down a row.
  auto* grid = qobject_cast<QGridLayout*>(inhoud_->itemAt(0)->layout());
  // The row shift below relies on the base class having put a grid layout as the first item of
  // inhoud_; with anything else there the cast gives null.
  ZYL_ASSERT(grid != nullptr, "TsdUrenWerkmatPrjCompInfoForm: geen rooster in het paneel");
  struct TCel {
    QLayoutItem* item;
    int rij, kolom, rijen, kolommen;
  };
  // Items are taken out together with their position and span, because a layout item does not know
  // its own cell once it has left the grid.
  std::vector<TCel> omlaag;
  // Runs from the last item to the first: takeAt renumbers the items after the one taken, so the
  // indexes still to be visited stay valid.
  for (int i = grid->count() - 1; i >= 0; --i) {
    TCel cel{nullptr, 0, 0, 0, 0};
    grid->getItemPosition(i, &cel.rij, &cel.kolom, &cel.rijen, &cel.kolommen);
    if (cel.rij < 3) continue;
    cel.item = grid->takeAt(i);
    omlaag.push_back(cel);
  }
  // An item from row 3 returns in row 4 with its column and span unchanged, which leaves row 3
  // free for the material.
  for (const TCel& cel : omlaag)
    grid->addItem(cel.item, cel.rij + 1, cel.kolom, cel.rijen, cel.kolommen);
  grid->addWidget(lblMateriaalHeader_, 3, 0);
  grid->addWidget(lblMatKosten_, 3, 1);
  grid->addWidget(sbMateriaal_, 3, 3);
  Guarded::connect(sbMateriaal_, &QAbstractButton::clicked, this, [this] { EditMatKosten(); });
}

// The base Refresh has already cleared the panel when there is no calculation, so returning here
// is enough.
void TsdUrenWerkmatPrjCompInfoForm::Refresh() {
  TsdWerkmatPrjCompInfoForm::Refresh();
  TBaseCalc* calc = Calc();
  if (calc == nullptr) return;
  for (QWidget* w : {static_cast<QWidget*>(KortingKop()), static_cast<QWidget*>(KortingLabel()),
                     static_cast<QWidget*>(KortingTeken()), static_cast<QWidget*>(KortingKnop())})
    w->setVisible(false);
  for (QWidget* w : {static_cast<QWidget*>(lblMateriaalHeader_),
                     static_cast<QWidget*>(lblMatKosten_), static_cast<QWidget*>(sbMateriaal_)})
    w->setVisible(true);
  lblMatKosten_->setText(ToQString(MoneyToStr(calc->GetMatKosten(VerkoopPrijs))));
}

void TsdUrenWerkmatPrjCompInfoForm::Clear() {
  TsdWerkmatPrjCompInfoForm::Clear();
  lblMatKosten_->clear();
}

// Works on a local copy of the percentage. The project is changed and Gewijzigd called only after
// OK with a different value, so confirming the same percentage does not count as a change. The
// refresh follows in either case.
void TsdUrenWerkmatPrjCompInfoForm::EditMatKosten() {
  TBaseCalc* calc = Calc();
  TProject* project = calc != nullptr ? calc->GetProject() : nullptr;
  if (project == nullptr) return;
  TMoney percentage = project->GetPercMatKosten();
  TpercMatKostenForm form(this);
  if (IsOkOrYes(form.Execute(percentage)) && percentage != project->GetPercMatKosten()) {
    project->SetPercMatKosten(percentage);
    Gewijzigd();
  }
  Refresh();
}

// ---- TpercMatKostenForm ----

TpercMatKostenForm::TpercMatKostenForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner), edPercMatKosten_(new QLineEdit(TopPanel())) {
  setWindowTitle(QStringLiteral("Percentage voor de materiaalkosten"));
  edPercMatKosten_->setObjectName(QStringLiteral("edPercMatKosten"));
  edPercMatKosten_->setAlignment(Qt::AlignRight);
  auto* uitleg = new QLabel(TopPanel());
  uitleg->setTextFormat(Qt::RichText);
  uitleg->setWordWrap(true);
  uitleg->setText(QStringLiteral(
      "<p>De materiaalkosten worden berekend als een percentage van de al ingevulde "
      "loonkosten.</p><p>Wijzigingen hebben alleen invloed bij de 'sigarendoosmethode met uren "
      "invullen'.</p>"));
  uitleg->setAutoFillBackground(true);
  QPalette pal = uitleg->palette();
  pal.setColor(QPalette::Window, ToQColor(0xE1FFFF));  // light yellow ($BBGGRR)
  uitleg->setPalette(pal);
  uitleg->setMargin(6);
  auto* regel = new QHBoxLayout;
  regel->addWidget(CalcLabel("Materiaalkosten", TopPanel()));
  regel->addWidget(edPercMatKosten_);
  regel->addWidget(CalcLabel("%", TopPanel()));
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(uitleg);
  layout->addLayout(regel);
  SetDesign(380, 150, 41);
}

// The field shows two decimals of a value with four implied ones: 125000 stands for 12.5 percent.
// The caller's variable is written only when the dialog ends with OK or Yes, so after a cancel it
// still holds what was passed in.
int TpercMatKostenForm::Execute(TMoney& percentage) {
  edPercMatKosten_->setText(ToQString(MoneyToStrDec(false, 2, percentage)));
  edPercMatKosten_->setFocus();
  const int result = ShowModal();
  if (IsOkOrYes(result)) percentage = StrToMoney(TrimText(FromQString(edPercMatKosten_->text())));
  return result;
}

// Returning without calling the base class keeps the dialog open, with the focus back in the
// field. A cancelled or hidden dialog skips the check, so wrong text never stops the user from
// cancelling.
void TpercMatKostenForm::done(int result) {
  if (!Cancelled() && isVisible()) {
    const std::string melding = PercMatKostenMelding(FromQString(edPercMatKosten_->text()));
    if (!melding.empty()) {
      ShowMessageBeep(melding);
      edPercMatKosten_->setFocus();
      return;
    }
  }
  TZylbaseDialogCancelOkForm::done(result);
}

// The two quick calculation kinds are tested first; whatever is neither falls through to the
// choice of the full calculation.
TFormClass SdInfoPanelClassVoor(TObject* element) {
  if (Is<TSdUrenCalc>(element)) return TsdUrenWerkmatPrjCompInfoForm::StaticFormClass();
  if (Is<TsdPrijsPerEenhCalc>(element)) return TsdWerkmatPrjCompInfoForm::StaticFormClass();
  return InfoPanelClassVoor(element);
}
