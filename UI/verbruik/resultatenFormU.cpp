/*
 * Shows a project's results as a table of captions and named labels, with one layout for each
 * panel kind. The constructor builds the widgets once from that layout and records the labels by
 * name; Execute then ties a project to the window, and ShowResults computes the values and writes
 * each to the label of the same name. The same window runs modally or embedded in a host, where it
 * hides its button and menu. While the mouse is over it, the window puts its own hint pauses in
 * force and later swaps the earlier ones back.
 */
#include "UI/verbruik/resultatenFormU.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "All/widgets/zylDialogs.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/baseForms/zylDialogUtilsU.h"
#include "classes/projectU.h"
#include "compon/guardedU.h"

namespace {

// A panel's table: column captions, then rows of a caption and its cells.
// A cell names a label or stays empty (""). The discount's row shows its
// amount with a minus sign before it.
struct TResultatenRij {
  // Also steers the layout: Build compares it with "Korting" to add the minus sign, so rewording
  // that caption drops the sign. Leading spaces indent a sub-row.
  const char* caption;
  // Cell k belongs under column k. The list may be shorter than the columns; the rest of the row
  // then stays blank.
  std::vector<const char*> cellen;
};
struct TResultatenOpmaak {
  // Headings of the value columns only: the row captions stand in grid column 0, which has no
  // heading.
  std::vector<const char*> kolommen;
  std::vector<TResultatenRij> rijen;
};

// The label names are the link with BerekenResultaten: ShowResults looks each computed value up by
// name and skips one without a label. A misspelt name therefore shows as an empty cell, not as an
// error.
TResultatenOpmaak ResultatenOpmaakVan(TResultatenPaneel paneel) {
  using P = TResultatenPaneel;
  switch (paneel) {
    case P::OffOrd:
      return {{"Calculatie", "Kosten", "Winst", "Winst (%)"},
              {{"Loon", {"lblLoonPlan", "lblLoonReal", "lblLoonDiff", "percLoon"}},
               {"Materiaal",
                {"lblMateriaalPlan", "lblMateriaalReal", "lblMateriaalDiff", "percMateriaal"}},
               {"Toeslagen/ algemene kosten",
                {"lblToeslagen", "lblAlgemeenReal", "lblAlgemeenDiff", "percAlgemeen"}},
               {"Korting", {"lblKorting"}},
               {"Totaal", {"lblTotPlan", "lblTotReal", "lblTotDiff", "percTotaal"}}}};
    // The fourth heading is empty because just the last row fills that column. The indented rows
    // start with "" to leave the calculation column free, so {"", "lblMwLoon"} puts its label in
    // grid column 2.
    case P::OffOrdAangenomenMw:
      return {{"Calculatie", "Verbruik (inkoopprijzen)", "Winst calculatie", ""},
              {{"Loon", {"lblLoonPlan", "lblLoonReal", "lblLoonDiff"}},
               {"Materiaal", {"lblMateriaalPlan", "lblMateriaalReal", "lblMateriaalDiff"}},
               {"Toeslagen", {"lblToeslagen", "lblAlgemeenReal", "lblAlgemeenDiff"}},
               {"Korting", {"lblKorting"}},
               {"Totaal", {"lblTotPlan", "lblTotReal", "lblTotDiff"}},
               {"Meerwerk (aangenomen)", {"lblAangenomenMw"}},
               {"Meerwerk (inkoop)", {}},
               {"    Loon", {"", "lblMwLoon"}},
               {"    Materiaal", {"", "lblMwMateriaal"}},
               {"    Algemeen", {"", "lblMwAlgemeen"}},
               {"    Totaal", {"", "lblMwTotaal"}},
               {"Winst meerwerk", {"", "", "lblMwWinst"}},
               {"Winst calulatie en meerwerk", {"", "", "lblTotWinst", "lblPercTotWinst"}}}};
    case P::OffOrdMeerwerk:
      return {
          {"Calculatie", "Meerwerk", "Kosten inkoop", "Winst", "Winst (%)"},
          {{"Loon", {"lblLoonPlan", "lblLoonMeerwerk", "lblLoonReal", "lblLoonDiff", "percLoon"}},
           {"Materiaal",
            {"lblMateriaalPlan", "lblMateriaalMeerwerk", "lblMateriaalReal", "lblMateriaalDiff",
             "percMateriaal"}},
           {"Toeslagen/ algemene kosten",
            {"lblToeslagen", "lblAlgemeenMeerwerk", "lblAlgemeenReal", "lblAlgemeenDiff",
             "percAlgemeen"}},
           {"Korting", {"lblKorting"}},
           {"Totaal", {"lblTotPlan", "lblTotMeerwerk", "lblTotReal", "lblTotDiff", "percTotaal"}}}};
    // Names are per panel: the total's profit is lblTotaalDiff here and lblTotDiff in the OffOrd
    // layouts, so code that asks Label for it has to know the kind.
    case P::OrdOrd:
      return {
          {"Verkoop", "Inkoop", "Winst", "Winst (%)"},
          {{"Loon", {"lblLoonPlan", "lblLoonReal", "lblLoonDiff", "percLoon"}},
           {"Materiaal",
            {"lblMateriaalPlan", "lblMateriaalReal", "lblMateriaalDiff", "percMateriaal"}},
           {"Algemeen", {"lblAlgemeenPlan", "lblAlgemeenReal", "lblAlgemeenDiff", "percAlgemeen"}},
           {"Totaal", {"lblTotPlan", "lblTotReal", "lblTotaalDiff", "percTotaal"}}}};
    // The calculation is not split by hours and material here: the first three rows leave its
    // column blank and "Uren + materiaal" holds one combined figure.
    case P::PPEenheid:
      return {{"Calculatie (verkoopprijzen)", "Verbruik (inkoopprijzen)", "Winst (percentage)"},
              {{"uren", {"", "lblLoonReal"}},
               {"materiaal", {"", "lblMateriaalReal"}},
               {"algemeen", {"", "lblAlgemeenReal"}},
               {"Uren + materiaal", {"lblLoonMatPlan"}},
               {"Toeslagen", {"lblToeslagenPlan"}},
               {"Korting", {"lblKortingPlan"}},
               {"Totaal", {"lblTotPlan", "lblTotReal", "lblPercTotalen"}}}};
    case P::PPEenheidMeerwerk:
      return {{"Calculatie (verkoopprijzen)", "Meerwerk (verkoopprijzen)",
               "Verbruik (inkoopprijzen)", "Winst", "Winst (percentage)"},
              {{"uren", {"", "lblLoonMeerwerk", "lblLoonReal"}},
               {"materiaal", {"", "lblMateriaalMeerwerk", "lblMateriaalReal"}},
               {"algemeen", {"", "lblAlgemeenMeerwerk", "lblAlgemeenReal"}},
               {"Uren + materiaal", {"lblLoonMatPlan"}},
               {"Toeslagen", {"lblToeslagenPlan"}},
               {"Korting", {"lblKortingPlan"}},
               {"Totaal",
                {"lblTotPlan", "lblTotMeerwerk", "lblTotReal", "lblTotDiff", "lblPercTotalen"}}}};
    // The accepted extra work has one amount, so its column stays blank for hours, material and
    // general and is filled at the total. The last row uses that same column.
    case P::PPEenheidAangenomenMeerwerk:
      return {
          {"Calculatie (verkoopprijzen)", "Aangenomen meerwerk (verkoopprijzen)",
           "Verbruik (inkoopprijzen)", "Winst (calculatie+meerwerk)", "Winst (percentage)"},
          {{"uren", {"", "", "lblLoonReal"}},
           {"materiaal", {"", "", "lblMateriaalReal"}},
           {"algemeen", {"", "", "lblAlgemeenReal"}},
           {"Uren + materiaal", {"lblLoonMatPlan"}},
           {"Toeslagen", {"lblToeslagenPlan"}},
           {"Korting", {"lblKortingPlan"}},
           {"Totaal",
            {"lblTotPlan", "lblAangenomenMeerwerk", "lblTotReal", "lblTotDiff", "lblPercTotalen"}},
           {"Calculatie + meerwerk", {"", "lblTotMeerwerk"}}}};
    case P::Geen:
      break;
  }
  // Geen gives no columns and no rows, from which Build makes an empty table.
  return {};
}

// The pair in force while the mouse is over a results window; HerstelHintPauzes swaps the earlier
// pair back.
constexpr std::pair<int, int> kResultatenHintPauzes{10, 10000};

}  // namespace

// Lets a caller create the window by kind without naming its class. A new kind needs a case here,
// one in ResultatenOpmaakVan and a class in the header.
TFormClass ResultatenPaneelFormClass(TResultatenPaneel paneel) {
  using P = TResultatenPaneel;
  switch (paneel) {
    case P::OffOrd:
      return TResultatenOffOrdForm::StaticFormClass();
    case P::OrdOrd:
      return TResultatenOrdOrdForm::StaticFormClass();
    case P::OffOrdAangenomenMw:
      return TresultatenOffOrdAangenomenMwForm::StaticFormClass();
    case P::OffOrdMeerwerk:
      return TResultatenOffOrdMeerwerkForm::StaticFormClass();
    case P::PPEenheid:
      return TresultatenPPEenheidForm::StaticFormClass();
    case P::PPEenheidMeerwerk:
      return TResultatenPPEenheidMeerwerkForm::StaticFormClass();
    case P::PPEenheidAangenomenMeerwerk:
      return TResultatenPPEenheidAangenomenMeerwerkForm::StaticFormClass();
    case P::Geen:
      break;
  }
  return nullptr;
}

// The kind is fixed for the life of the window, so a host that needs another kind has to make
// another window. The title is set before Build because Build copies it into topPanel_.
TResultatenForm::TResultatenForm(QWidget* owner, TResultatenPaneel paneel)
    : TZylBaseForm(owner), paneel_(paneel) {
  setWindowTitle(QString::fromStdString(ResultatenPaneelCaption(paneel)));
  HelpNetPanel()->hide();
  Build();
}

// The window may go while the mouse is still over it, so the pauses are restored here too.
TResultatenForm::~TResultatenForm() {
  HerstelHintPauzes();
}

// Lays out, from top to bottom, the menu (quick kinds only), the title, the table and the button.
// Headings take grid row 0 and captions column 0, so value k of a row stands in column k + 1. The
// value labels stay blank until ShowResults.
void TResultatenForm::Build() {
  auto* layout = new QVBoxLayout(this);
  if (IsSnelResultatenPaneel(paneel_)) {
    auto* menu = new QMenuBar(this);
    QMenu* bestand = menu->addMenu("Bestand");
    QAction* sluit = bestand->addAction("Sluit");
    sluit->setShortcut(QKeySequence("Ctrl+W"));
    Guarded::connect(sluit, &QAction::triggered, this, [this] { SetModalResult(mrOk); });
    layout->setMenuBar(menu);
  }
  topPanel_ = new QLabel(windowTitle(), this);
  layout->addWidget(topPanel_);
  mainPanel_ = new QWidget(this);
  auto* grid = new QGridLayout(mainPanel_);
  grid->setHorizontalSpacing(16);
  const TResultatenOpmaak opmaak = ResultatenOpmaakVan(paneel_);
  for (size_t k = 0; k < opmaak.kolommen.size(); ++k) {
    auto* kop = new QLabel(QString::fromUtf8(opmaak.kolommen[k]), mainPanel_);
    kop->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = kop->font();
    f.setBold(true);
    kop->setFont(f);
    grid->addWidget(kop, 0, static_cast<int>(k) + 1);
  }
  int rij = 1;
  for (const TResultatenRij& r : opmaak.rijen) {
    // The discount's "-" shares the caption's cell, at its right.
    const bool korting = std::string(r.caption) == "Korting";
    grid->addWidget(new QLabel(QString::fromUtf8(r.caption), mainPanel_), rij, 0,
                    korting ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment());
    if (korting)
      grid->addWidget(new QLabel("-", mainPanel_), rij, 0, Qt::AlignRight | Qt::AlignVCenter);
    for (size_t k = 0; k < r.cellen.size(); ++k) {
      const std::string cel = r.cellen[k];
      // No widget is made for an empty cell, but k still advances and later cells keep their
      // column: in {"", "", "lblMwWinst"} the label goes to grid column 3.
      if (cel.empty()) continue;
      auto* label = new QLabel(mainPanel_);
      label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      label->setObjectName(QString::fromStdString(cel));
      // A label gets its own Leave event, which the window sees only through this filter.
      label->installEventFilter(this);
      // Names have to be unique within a layout: a second label of the same name would take over
      // the entry and the first would stay blank.
      labels_[cel] = label;
      grid->addWidget(label, rij, static_cast<int>(k) + 1);
    }
    ++rij;
  }
  layout->addWidget(mainPanel_);
  layout->addStretch();
  buttonPanel_ = new QWidget(this);
  auto* bl = new QHBoxLayout(buttonPanel_);
  auto* sluit = new QPushButton("Sluit", buttonPanel_);
  sluit->setObjectName("btnSluit");
  Guarded::connect(sluit, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  bl->addStretch();
  bl->addWidget(sluit);
  bl->addStretch();
  layout->addWidget(buttonPanel_);
  resize(640, 300);
}

// Fills the labels before showing, so the window opens with its values. The project is kept as a
// pointer and read again at each ShowResults, so it has to outlive the window's use of it.
int TResultatenForm::Execute(TProject& project, bool embedded) {
  ZYL_ASSERT(project.GetOrder() != nullptr, "resultaten van een project zonder verbruik");
  if (IsSnelResultatenPaneel(paneel_))
    ZYL_ASSERT(project.GetCalcSoort() == 1 || project.GetCalcSoort() == 2,
               "snelle resultaten van een project zonder snelle calculatie");
  project_ = &project;
  ShowResults();
  SetEmbedded(embedded);
  if (embedded) {
    show();
    return 1;
  }
  return ShowModal();
}

// Works one way: false changes nothing, so it does not undo an earlier embedding. In Qt,
// setWindowFlags hides the widget, which is why Execute calls show() after this and not before.
void TResultatenForm::SetEmbedded(bool embedded) {
  if (!embedded) return;
  setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
  buttonPanel_->hide();
  if (layout()->menuBar() != nullptr) layout()->menuBar()->hide();
  // The quick kinds keep their title when embedded.
  if (!IsSnelResultatenPaneel(paneel_)) topPanel_->hide();
}

// Reads the model and computes everything anew, so a host can call it after each change to the
// bookings. Without a project it does nothing.
void TResultatenForm::ShowResults() {
  if (project_ == nullptr) return;
  waarden_ = BerekenResultaten(paneel_, LeesResultatenInvoer(*project_));
  for (const TResultaatBedrag& b : waarden_.bedragen)
    if (QLabel* label = Label(b.naam)) {
      setBaseContrCaptGeld(label, b.bedrag);
      label->setToolTip(QString::fromStdString(b.hint));
    }
  for (const TResultaatPercentage& p : waarden_.percentages)
    if (QLabel* label = Label(p.naam)) {
      const TPercentageTekst t = PercentDiffTekst(p.waarde, p.basis);
      setBaseContrCapt(label, t.tekst, t.negatief ? clRed : clBlack);
      label->setToolTip(QString::fromStdString(p.hint));
    }
}

QLabel* TResultatenForm::Label(const std::string& name) const {
  auto it = labels_.find(name);
  return it == labels_.end() ? nullptr : it->second;
}

int TResultatenForm::ContentHeight() const {
  // The labels' lowest edge with the table at its natural size, so that the
  // answer does not shrink with a panel that is still sliding open.
  auto* vl = static_cast<QVBoxLayout*>(layout());
  int hoogte = vl->contentsMargins().top();
  // isVisibleTo asks whether the part would show if the window did, so the sum also holds before
  // the window is on screen.
  if (vl->menuBar() != nullptr && vl->menuBar()->isVisibleTo(this))
    hoogte += vl->menuBar()->sizeHint().height();
  if (topPanel_->isVisibleTo(this)) hoogte += topPanel_->sizeHint().height() + vl->spacing();
  auto* grid = static_cast<QGridLayout*>(mainPanel_->layout());
  // The margin under the last row is left out. With a top margin of 9, no menu, a title of 16 plus
  // spacing 6, and a table of 200 with a bottom margin of 9, the answer is 9 + 22 + 200 - 9 = 222.
  return hoogte + mainPanel_->sizeHint().height() - grid->contentsMargins().bottom();
}

// Swaps on the first Enter only: a second swap before the pauses were restored would save the
// window's own pair as the old one and lose the real one.
bool TResultatenForm::event(QEvent* event) {
  if (event->type() == QEvent::Enter && !pauzesGewisseld_) {
    oudePauzes_ = SwapHintPauses(kResultatenHintPauzes);
    pauzesGewisseld_ = true;
  } else if (event->type() == QEvent::Leave) {
    HerstelHintPauzes();
  }
  return TZylBaseForm::event(event);
}

bool TResultatenForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Leave) HerstelHintPauzes();
  return TZylBaseForm::eventFilter(watched, event);
}

// Clearing the flag lets a label's Leave, the window's Leave and the destructor come in any order
// while the old pair is put back once.
void TResultatenForm::HerstelHintPauzes() {
  if (!pauzesGewisseld_) return;
  SwapHintPauses(oudePauzes_);
  pauzesGewisseld_ = false;
}
