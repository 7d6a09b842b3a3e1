/*
 * Asks for a percentage and writes an extended work order with the hours of the calculation scaled
 * by it. Execute accepts only a project whose calculation is a TCalc. PaintQuoteLines then asks
 * the question, builds the paragraphs with the resulting factor and writes them at the editor's
 * cursor. Once the question is cancelled, afgebroken_ stops further painting until the next
 * Execute.
 */
#include "UI/printpreview/printPrevWerkbonUitgebreidFormU.h"

#include <QSignalBlocker>

#include "UI/printpreview/alineaSchrijverU.h"
#include "UI/printpreview/core/vraagPercentageU.h"
#include "UI/printpreview/core/werkbonOpbouwU.h"
#include "classes/calcU.h"
#include "classes/memento/memento.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/prjComp.h"

// ---- TaskUrenPercentageForm ----

TaskUrenPercentageForm::TaskUrenPercentageForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      lblVraag_(new QLabel(TopPanel())),
      edPerc_(new QLineEdit(TopPanel())),
      lblProcent_(new QLabel(QStringLiteral("%"), TopPanel())) {
  lblVraag_->setObjectName(QStringLiteral("lblVraag"));
  lblVraag_->setWordWrap(true);
  edPerc_->setObjectName(QStringLiteral("edPerc"));
  edPerc_->setAlignment(Qt::AlignRight);
  edPerc_->resize(80, edPerc_->sizeHint().height());
  // Enter in the field reaches the form's OK as every dialog key does: once.
  SetDesign(360, 110, 46);
}

// The percentage is also filled in after a cancel, so the caller must look at the result first.
// LoadSettings sets the text and therefore comes before the selection.
int TaskUrenPercentageForm::Execute(const std::string& caption, const std::string& vraag,
                                    double& percentage) {
  setWindowTitle(QString::fromStdString(caption));
  lblVraag_->setText(QString::fromStdString(vraag));
  LoadSettings();
  // What is typed replaces the percentage proposed.
  edPerc_->selectAll();
  const int result = ShowModal();
  percentage = VraagPercentageWaarde(edPerc_->text().toStdString());
  SaveSettings();
  return result;
}

void TaskUrenPercentageForm::LoadSettings() {
  TZylbaseDialogCancelOkForm::LoadSettings();
  TMemento* m = Memento();
  // The percentage is kept as the single value of float list 1. With any other shape, or no
  // memento, the start text is made from 0.
  const bool onthouden = m != nullptr && m->FloatListCount() > 1 && m->FloatList(1)->Count() == 1;
  // Filling in the start text is not typing, so the field sends no change signals for it.
  const QSignalBlocker stil(edPerc_);
  edPerc_->setText(
      QString::fromStdString(UrenVraagStartTekst(onthouden ? m->FloatList(1)->Get(0) : 0)));
}

void TaskUrenPercentageForm::SaveSettings() {
  // After a cancel the percentage remembered earlier stays.
  if (Cancelled() || Memento() == nullptr) return;
  SaveBounds();
  SetMementoFloatList(
      *Memento(), 1,
      TFloatList{static_cast<float>(VraagPercentageWaarde(edPerc_->text().toStdString()))});
}

void TaskUrenPercentageForm::actOkExecute() {
  // A text that fails the check is reported and leaves the dialog open, so OK closes it only with
  // a percentage that passed.
  const std::string fout = CheckVraagPercentage(edPerc_->text().toStdString());
  if (!fout.empty()) {
    ShowMessageBeep(fout);
    return;
  }
  SetModalResult(mrOk);
}

// Places the controls by hand on each resize. At scale 1 and a panel width of 360, the question is
// 340 wide and a field of 80 starts at 140, with the percent sign 6 pixels to its right and
// centred on its height.
void TaskUrenPercentageForm::resizeEvent(QResizeEvent* event) {
  TZylbaseDialogCancelOkForm::resizeEvent(event);
  // The design's pixels, in the font the window is shown in.
  const TFontScale& s = DesignScale();
  const int w = TopPanel()->width();
  lblVraag_->setGeometry(s.X(10), s.Y(8), w - s.X(20), s.Y(36));
  edPerc_->move((w - edPerc_->width()) / 2, s.Y(48));
  lblProcent_->adjustSize();
  lblProcent_->move(edPerc_->x() + edPerc_->width() + 6,
                    edPerc_->y() + (edPerc_->height() - lblProcent_->height()) / 2);
}

// ---- TprintPrevWerkbonUitgebreidForm ----

int TprintPrevWerkbonUitgebreidForm::Execute(TPrjComp* project, TBrief* brief) {
  // The cast also gives null when there is no calculation at all, so that case gets the same
  // message.
  if (project == nullptr || dynamic_cast<TCalc*>(project->GetCalcOf()) == nullptr) {
    ShowMessageBeep(kWerkbonUitgebreidSnelCalc);
    return mrCancel;
  }
  // Cleared only here: a fill after a cancel within the same run does not ask again.
  afgebroken_ = false;
  return TprintPrevBaseWerkbonForm::Execute(project, brief);
}

void TprintPrevWerkbonUitgebreidForm::PaintQuoteLines() {
  if (afgebroken_) return;
  double percentage = 100;
  {
    TaskUrenPercentageForm vraag(this);
    if (!IsOkOrYes(vraag.Execute("Uren verhogen/verlagen",
                                 "Percentage van de uren van de calculatie", percentage))) {
      afgebroken_ = true;
      // Filled again while shown: the preview closes as cancelled.
      if (isVisible()) {
        SetModified(false);
        done(mrCancel);
      }
      return;
    }
  }
  // 120 percent becomes a factor of 1.2, and 100 leaves the hours as calculated.
  urenFactor_ = percentage / 100.0;
  auto* calc = Project() != nullptr ? dynamic_cast<TCalc*>(Project()->GetCalcOf()) : nullptr;
  if (calc == nullptr) return;
  TAlineaModel model;
  BouwWerkbonUitgebreid(*calc, urenFactor_, model);
  QTextCursor at = Editor()->textCursor();
  // Default character attributes: the marker's font is not taken over.
  SchrijfAlineas(at, TCharAttr{}, model);
  Editor()->setTextCursor(at);
}
