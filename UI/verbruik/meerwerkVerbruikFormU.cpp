/*
 * Extends the time-and-material window with a foldable panel that says whether the extra work is
 * done for a fixed amount, with that amount and its invoice text. Initialise sets the panel from
 * the project; after that, choices and valid input go to the project while the user works.
 * Redrawing the panel runs through PostToonAangenomen, which defers it to the event loop and
 * merges repeated requests. Closing goes through done, which checks the fields of a fixed-amount
 * agreement, can refuse to close, and updates the project last.
 */
#include "UI/verbruik/meerwerkVerbruikFormU.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QStyle>

#include "All/widgets/zylControls.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/projectU.h"
#include "classes/verbruikPaginasU.h"
#include "compon/guardedU.h"
#include "compon/kolomLengteU.h"

namespace {

// The layout that holds the window's pages, to put the top panel above them.
QBoxLayout* MeerwerkPaginaLayout(QWidget& form, QWidget*& pages) {
  // The caller gets the pages through the reference and their layout as the result; a null result
  // means the panel cannot be placed. indexOf is -1 for a layout that does not directly contain
  // the pages.
  pages = form.findChild<QWidget*>(QStringLiteral("gridPanel"));
  if (pages == nullptr) return nullptr;
  for (QBoxLayout* layout : form.findChildren<QBoxLayout*>())
    if (layout->indexOf(pages) >= 0) return layout;
  return nullptr;
}

}  // namespace

TmeerwerkVerbruikForm::TmeerwerkVerbruikForm(QWidget* owner)
    : TregieWerkVerbruikForm(owner),
      pnlMwAangenomen(new QWidget(this)),
      cbMwAangenomen(new QComboBox(pnlMwAangenomen)),
      imgAangenomenUpDown(new QLabel(pnlMwAangenomen)),
      edMwAangenomenRegel(new QLineEdit(pnlMwAangenomen)),
      edMwAangenomenBedrag(new QLineEdit(pnlMwAangenomen)) {
  setWindowTitle(QStringLiteral("Meerwerk"));
  // The frame then works on the extra work and keeps to its project.
  setProperty("meerwerk", true);
  WinstPercGroup()->hide();

  pnlMwAangenomen->setObjectName(QStringLiteral("pnlMwAangenomen"));
  cbMwAangenomen->setObjectName(QStringLiteral("cbMwAangenomen"));
  imgAangenomenUpDown->setObjectName(QStringLiteral("imgAangenomenUpDown"));
  edMwAangenomenRegel->setObjectName(QStringLiteral("edMwAangenomenRegel"));
  GeefKolomLengte(edMwAangenomenRegel, {"Project.mwAangenomenRgl"});
  edMwAangenomenBedrag->setObjectName(QStringLiteral("edMwAangenomenBedrag"));
  cbMwAangenomen->addItems({QStringLiteral("Meerwerk is regiewerk"),
                            QStringLiteral("Meerwerk is aangenomen tegen vast bedrag")});
  imgAangenomenUpDown->setCursor(Qt::PointingHandCursor);
  imgAangenomenUpDown->installEventFilter(this);

  // Fixed places, so that folding the panel is a matter of its height.
  pnlMwAangenomen->setMinimumWidth(560);
  cbMwAangenomen->setGeometry(4, 4, 300, 24);
  imgAangenomenUpDown->setGeometry(310, 8, 16, 16);
  auto* lblRegel = new QLabel(QStringLiteral("Factuurtekst"), pnlMwAangenomen);
  lblRegel->setGeometry(4, 34, 90, 20);
  edMwAangenomenRegel->setGeometry(96, 34, 300, 20);
  auto* lblBedrag = new QLabel(QStringLiteral("Bedrag"), pnlMwAangenomen);
  lblBedrag->setGeometry(404, 34, 50, 20);
  edMwAangenomenBedrag->setGeometry(456, 34, 100, 20);
  edMwAangenomenBedrag->setAlignment(Qt::AlignRight);
  // Folded, the panel shows the combo alone: top 4 and height 24 give a bottom of 27, so the
  // height is 27 + 1 + 3 = 31. The 1 is there because QRect's bottom is the last row inside the
  // rectangle.
  pnlMwAangenomen->setFixedHeight(cbMwAangenomen->geometry().bottom() + 1 + 3);
  QWidget* pages = nullptr;
  if (QBoxLayout* layout = MeerwerkPaginaLayout(*this, pages))
    layout->insertWidget(layout->indexOf(pages), pnlMwAangenomen);

  // Uses activated, which a user's choice emits and setCurrentIndex does not, so Initialise cannot
  // write to the project through it.
  Guarded::connect(cbMwAangenomen, qOverload<int>(&QComboBox::activated), this,
                   [this](int index) { AangenomenGekozen(index); });
  Guarded::connect(edMwAangenomenBedrag, &QLineEdit::textChanged, this,
                   [this] { BedragGewijzigd(); });
  // The typed line goes to the project at once, as the amount does: showing
  // the fields again (folding the panel) would otherwise put back the old
  // line over what was typed.
  Guarded::connect(edMwAangenomenRegel, &QLineEdit::textEdited, this, [this](const QString& tekst) {
    if (TProject* project = Project()) project->SetMwAangenomenRgl(FromQString(tekst));
  });
  // Enter replaces the typed text with the project's amount in its own notation. Text that
  // BedragGewijzigd did not accept thereby gives way to the last accepted amount.
  Guarded::connect(edMwAangenomenBedrag, &QLineEdit::returnPressed, this, [this] {
    if (TProject* project = Project()) {
      edMwAangenomenBedrag->setText(QString::fromStdString(project->MwAangenomenBedragAsString()));
      edMwAangenomenBedrag->selectAll();
    }
  });
}

void TmeerwerkVerbruikForm::Initialise() {
  TregieWerkVerbruikForm::Initialise();
  TProject* project = Project();
  const bool aangenomen = project != nullptr && project->GetMwAangenomen();
  // Starts open for a fixed amount and folded otherwise, also when there is no project.
  collapsed_ = !aangenomen;
  {
    const QSignalBlocker blok(cbMwAangenomen);
    cbMwAangenomen->setCurrentIndex(aangenomen ? 1 : 0);
  }
  // Opened read-only (a sent extra-work invoice): nothing here may change
  // the project, which the main window saves afterwards.
  cbMwAangenomen->setEnabled(!GetReadOnly());
  edMwAangenomenRegel->setReadOnly(GetReadOnly());
  edMwAangenomenBedrag->setReadOnly(GetReadOnly());
  // The open height of the panel is computed from the geometry of the invoice text field, so its
  // height has to be fixed.
  edMwAangenomenRegel->setFixedHeight(20);
  edMwAangenomenBedrag->setFixedHeight(20);
  PostToonAangenomen();
}

// Several requests within one event lead to a single redraw after that event has been handled.
void TmeerwerkVerbruikForm::PostToonAangenomen() {
  if (toonGepost_) return;
  toonGepost_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the redraw, so that a request made during it is posted again and not
        // lost.
        toonGepost_ = false;
        ToonAangenomen();
      },
      Qt::QueuedConnection);
}

// Brings height, arrow and fields in line with collapsed_ and the project. Call it through
// PostToonAangenomen.
void TmeerwerkVerbruikForm::ToonAangenomen() {
  const QStyle::StandardPixmap omlaag = QStyle::SP_ArrowDown, omhoog = QStyle::SP_ArrowUp;
  auto toon = [this](QStyle::StandardPixmap pm) {
    imgAangenomenUpDown->setPixmap(style()->standardIcon(pm).pixmap(16, 16));
  };
  if (collapsed_) {
    pnlMwAangenomen->setFixedHeight(cbMwAangenomen->geometry().bottom() + 1 + 3);
    toon(omlaag);
  } else {
    // Open, the height follows from the invoice text field: top 34 and height 20 give a bottom of
    // 53, so 53 + 1 + 5 = 59.
    pnlMwAangenomen->setFixedHeight(edMwAangenomenRegel->geometry().bottom() + 1 + 5);
    toon(omhoog);
  }
  TProject* project = Project();
  const bool aangenomen = project != nullptr && project->GetMwAangenomen();
  // The fields are filled from the project, so input that has not reached it is overwritten here.
  // Without a fixed amount they are emptied and disabled.
  if (aangenomen) {
    edMwAangenomenBedrag->setText(QString::fromStdString(project->MwAangenomenBedragAsString()));
    edMwAangenomenRegel->setText(QString::fromStdString(project->GetMwAangenomenRgl()));
  } else {
    edMwAangenomenBedrag->clear();
    edMwAangenomenRegel->clear();
    toon(omlaag);
  }
  edMwAangenomenBedrag->setEnabled(aangenomen);
  edMwAangenomenRegel->setEnabled(aangenomen);
  // Folding has a use for a fixed amount alone, so the arrow is hidden for the other choice.
  imgAangenomenUpDown->setVisible(cbMwAangenomen->currentIndex() == 1);
}

void TmeerwerkVerbruikForm::AangenomenGekozen(int index) {
  TProject* project = Project();
  if (project == nullptr) return;
  project->SetMwAangenomen(index == 1);
  // Reads the state back from the project, so the panel opens or folds by what the project holds,
  // not by the index.
  collapsed_ = !project->GetMwAangenomen();
  PostToonAangenomen();
  RefreshResultaten();
}

// Runs on each change of the text, so half-typed amounts pass through here. Text that fails either
// check leaves the project on its last valid amount; CheckFloatText answers an empty string when
// it has no objection.
void TmeerwerkVerbruikForm::BedragGewijzigd() {
  TProject* project = Project();
  const std::string tekst = FromQString(edMwAangenomenBedrag->text());
  if (project == nullptr || GetReadOnly() || !CheckFloatText(tekst).empty() || !IsMoneyText(tekst))
    return;
  project->SetMwAangenomenBedrag(StrToMoney(TrimText(tekst)));
  RefreshResultaten();
}

bool TmeerwerkVerbruikForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == imgAangenomenUpDown && event->type() == QEvent::MouseButtonRelease) {
    // A click on the arrow changes the fold state alone and leaves the project untouched.
    // Returning true ends the handling of the release here.
    collapsed_ = !collapsed_;
    PostToonAangenomen();
    return true;
  }
  return TregieWerkVerbruikForm::eventFilter(watched, event);
}

// Holds for every result code: the checks and the store do not look at which button closed the
// window.
void TmeerwerkVerbruikForm::done(int result) {
  const bool aangenomen = cbMwAangenomen->currentIndex() == 1;
  // The texts are taken before the base closes the window, and these same copies are both checked
  // and stored.
  const std::string bedrag = FromQString(edMwAangenomenBedrag->text());
  const std::string regel = FromQString(edMwAangenomenRegel->text());
  if (aangenomen && !GetReadOnly()) {
    const TMeerwerkFout fout = ControleerAangenomenMeerwerk(bedrag, regel);
    // Field 0 means no error, 1 points to the amount and any other value to the invoice text.
    // Returning before the base's done keeps the window open with the cursor in that field.
    if (fout.veld != 0) {
      ShowMessageBeep(fout.melding);
      (fout.veld == 1 ? edMwAangenomenBedrag : edMwAangenomenRegel)->setFocus();
      return;
    }
  }
  TregieWerkVerbruikForm::done(result);
  TProject* project = Project();
  // A read-only window closes without touching the project.
  if (project == nullptr || GetReadOnly()) return;
  if (aangenomen) {
    project->SetMwAangenomenBedrag(StrToMoney(TrimText(bedrag)));
    project->SetMwAangenomenRgl(regel);
  }
  // Comes after both setters, so the update includes the final amount and text.
  project->update();
}
