// The norm book window and its edit dialog.
#include "UI/normboek/normBookFormU.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "All/invoerU.h"
#include "All/widgets/zylControls.h"
#include "DataAccess/programSessionU.h"
#include "UI/kies/kiesBouwdeelFormsU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/formuleU.h"
#include "classes/normBoekU.h"
#include "classes/normU.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/SortGrid.h"

namespace {

constexpr TZylColor kKopKleur = 0xE0FFFF;
constexpr int kNormenHelp = 80;

TProgramSession* Sessie() {
  return gSessionRoles.programSession;
}

// Adds the object's id in invoer mode only: "Wand" with id 12 reads "Wand 12" there and plain
// "Wand" otherwise.
std::string MetId(const TIDObject* o, const std::string& naam) {
  return IsInvoerModus() ? naam + " " + std::to_string(o->GetID()) : naam;
}

// A user norm answers the program norm it refers to. The result can be null, and the edit dialog
// then shows the norm's own value as the original.
const TProgNorm* ProgrammaNorm(const TBaseNorm* norm) {
  if (const auto* user = dynamic_cast<const TUserNorm*>(norm))
    if (user->GetProgNorm() != nullptr) return user->GetProgNorm();
  return dynamic_cast<const TProgNorm*>(norm);
}

}  // namespace

// ---- TbewerkNormForm ----

TbewerkNormForm::TbewerkNormForm(QWidget* owner)
    : TZylBaseForm(owner),
      lblOndergrond(new QLabel(this)),
      lblBewerking(new QLabel(this)),
      lblBouwdeel(new QLabel(this)),
      lblArtikel(new QLabel(this)),
      lblOrigValue(new QLabel(this)),
      lblEenheid(new QLabel(this)),
      edValue(new QLineEdit(this)) {
  auto* g = new QGridLayout();
  int r = 0;
  for (const auto& [tekst, label] : std::initializer_list<std::pair<const char*, QWidget*>>{
           {"Ondergrond", lblOndergrond},
           {"Bewerking", lblBewerking},
           {"Bouwdeel", lblBouwdeel},
           {"Artikel", lblArtikel},
           {"Originele waarde", lblOrigValue}}) {
    g->addWidget(new QLabel(QString::fromUtf8(tekst), this), r, 0);
    // The row counter moves on only after caption and label are both placed, so they share a row.
    // The labels span two columns because the edit row below splits that space between the input
    // and its unit.
    g->addWidget(label, r++, 1, 1, 2);
  }
  g->addWidget(new QLabel(QStringLiteral("Nieuwe normtijd"), this), r, 0);
  g->addWidget(edValue, r, 1);
  g->addWidget(lblEenheid, r, 2);
  // Restoring happens while the dialog is still open. Closing with 2 then makes Execute leave the
  // caller's value alone, so the restored norm is not overwritten by what stands in the edit.
  actHerstel = BaseActions()->AddAction("actHerstel", "Herstel", -1, [this] {
    if (herstel_) herstel_();
    SetModalResult(2);
  });
  actAfbreken =
      BaseActions()->AddAction("actAfbreken", "Afbreken", -1, [this] { SetModalResult(2); });
  actOk = BaseActions()->AddAction("actOk", "Ok", -1, [this] {
    // An empty message means the text was read into waarde_. Otherwise the message is shown and
    // the dialog stays open for another try.
    const std::string melding = LeesNormWaarde(FromQString(edValue->text()), waarde_);
    if (!melding.empty()) {
      ShowMessageBeep(melding);
      return;
    }
    SetModalResult(1);
  });
  auto* knoppen = new QHBoxLayout();
  knoppen->setSpacing(10);
  knoppen->addStretch();
  for (QAction* x : {actHerstel, actAfbreken, actOk}) {
    auto* b = new TZylBitButton(this);
    b->SetAction(x);
    b->setMinimumSize(90, 28);
    knoppen->addWidget(b);
  }
  knoppen->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(g);
  layout->addLayout(knoppen);
  resize(460, 240);
}

// Fills the dialog from the norm and runs it modally. The caller's waarde is written only when the
// result is 1; after any other result it keeps its old value.
int TbewerkNormForm::Execute(const std::string& caption, TBaseNorm* norm, double& waarde,
                             std::function<void()> herstel, int mode) {
  LoadSettings();
  LoadBounds();
  herstel_ = std::move(herstel);
  setWindowTitle(ToQString(caption));
  auto* n = dynamic_cast<TNorm*>(norm);
  // The fields below are read through TNorm, so a null norm or one of another class is a
  // programming error here.
  ZYL_ASSERT(n != nullptr, "bewerk een norm zonder norm");
  const int weergave = mode == 0 ? nwNormtijd : nwVerbruik;
  TBewerking* bewerking = n->GetBewerking();
  lblOndergrond->setText(bewerking != nullptr && bewerking->GetOndergrond() != nullptr
                             ? ToQString(bewerking->GetOndergrond()->GetName())
                             : QString());
  lblBewerking->setText(bewerking != nullptr ? ToQString(bewerking->GetName()) : QString());
  lblBouwdeel->setText(n->GetBouwdeel() != nullptr ? ToQString(n->GetBouwdeel()->GetName())
                                                   : QString());
  lblArtikel->setText(n->GetArtikelSoort() != nullptr ? ToQString(n->GetArtikelSoort()->GetName())
                                                      : QStringLiteral("Geen"));
  const TProgNorm* prog = ProgrammaNorm(n);
  // Without a program norm behind it, the norm's own value stands in as the original.
  lblOrigValue->setText(ToQString(NormWaardeTekst(prog != nullptr ? prog : n, weergave)));
  edValue->setText(ToQString(NormWaardeTekst(n, weergave)));
  // With "m2" as the norm's unit, mode 0 gives "min/m2". Consumption in "kg" gives "kg/m2", and
  // without a consumption unit only "/m2" remains.
  lblEenheid->setText(ToQString(
      mode == 0 ? "min/" + n->EenheidTekst()
                : (n->GetVerbruikEenheid() != nullptr ? n->GetVerbruikEenheid()->GetName() : "") +
                      "/" + n->EenheidTekst()));
  actHerstel->setEnabled(NormHerstelbaar(n, weergave));
  // The value stands selected: what the painter types replaces it.
  QTimer::singleShot(0, edValue, [this] {
    // Runs from the event loop that ShowModal starts, when the dialog is up and can take the
    // focus.
    edValue->setFocus();
    edValue->selectAll();
  });
  const int result = ShowModal();
  SaveBounds();
  if (result == 1) waarde = waarde_;
  return result;
}

// ---- TnormBookForm ----

TnormBookForm::TnormBookForm(QWidget* owner)
    : TZylBaseForm(owner),
      grNormen(new TSortGrid(this)),
      lblGeenNormen(new QLabel(QStringLiteral("Bezig met laden van het normboek...."), this)),
      lblBewerking(new QLabel(this)),
      lblBouwdeelSoort(new QLabel(this)),
      lblSoortNorm(new QLabel(this)),
      lblFormule(new QLabel(this)),
      pnlOndergrond(new QGroupBox(QStringLiteral("Ondergrond"), this)),
      pnlInfo(new QWidget(this)),
      menu(new QMenuBar(this)) {
  setWindowTitle(QStringLiteral("Normenboek"));
  grNormen->setObjectName(QStringLiteral("grNormen"));
  // Rows have to stay in the norm book's order, which is how FillGrid numbers them.
  grNormen->SortOptions().CanSort = false;
  grNormen->OnRowSelected = [this](QObject*) { BeschrijfCel(); };
  // BeschrijfCel reads the grid's own Row and Col, so it waits for the next turn of the event
  // loop, when the selection has settled.
  grNormen->OnSelectCell = [this](QObject*, int, int, bool&) {
    QTimer::singleShot(0, this, [this] { BeschrijfCel(); });
  };
  // Columns 0 and 1 are the fixed heads and get one colour, row 0 included. The other cells below
  // row 0 are coloured from the norm they hold and the current view, so a change of view needs no
  // stored colours, only a repaint.
  grNormen->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState,
                                     TFormatOptions& format, TEditorKind&) {
    format.Font.Color = 0x000000;
    if (col <= 1) {
      format.AlignmentHorz = taLeftJustify;
      format.Brush.Color = kKopKleur;
      return;
    }
    if (row == 0) {
      format.AlignmentHorz = taCenter;
      return;
    }
    const auto* norm = dynamic_cast<TBaseNorm*>(grNormen->Objects(col, row));
    format.Brush.Color = NormCelKleurVoorWeergave(norm, weergave_);
  };
  grNormen->OnDblClick = [this](QObject*) {
    // The double click obeys the action's enabled state, which UpdateActions keeps in line with
    // the selected cell.
    if (actWijzigNorm->isEnabled()) actWijzigNormExecute();
  };
  auto* onderwerp = new QGroupBox(QStringLiteral("Onderwerp"), this);
  auto* rij = new QVBoxLayout(onderwerp);
  rbNormtijd = new QRadioButton(QStringLiteral("Normtijd"), onderwerp);
  rbArtikel = new QRadioButton(QStringLiteral("Artikel"), onderwerp);
  rbVerbruik = new QRadioButton(QStringLiteral("Verbruik"), onderwerp);
  for (QRadioButton* rb : {rbNormtijd, rbArtikel, rbVerbruik}) {
    rij->addWidget(rb);
    SetOnClick(rb, [this](QObject*) {
      // The position is kept first because a load moves the focus to the first norm cell. Once the
      // grid is filled, a change of view only rewrites the texts from the objects in the cells;
      // the norms are not fetched again.
      const int row = grNormen->Row(), col = grNormen->Col();
      LeesWeergave();
      if (!geladen_) LoadNormen();
      SchrijfTeksten();
      if (row > 0 && col > 0) grNormen->FocusCell(col, row, true);
      BeschrijfCel();
      grNormen->setFocus();
    });
  }
  onderwerp->setObjectName(QStringLiteral("Onderwerp"));
  auto* info = new QGridLayout(pnlInfo);
  int r = 0;
  for (const auto& [tekst, label] :
       std::initializer_list<std::pair<const char*, QLabel*>>{{"Bewerking", lblBewerking},
                                                              {"Bouwdeelsoort", lblBouwdeelSoort},
                                                              {"Soort norm", lblSoortNorm},
                                                              {"Formule", lblFormule}}) {
    auto* kop = new QLabel(QString::fromUtf8(tekst), pnlInfo);
    info->addWidget(kop, r, 0);
    info->addWidget(label, r++, 1);
    // The caption comes and goes with its value.
    kopVan_[label] = kop;
  }
  // A QLabel does not fill its background by default, and without this the norm's colour that
  // BeschrijfCel puts in the palette would not show.
  lblSoortNorm->setAutoFillBackground(true);
  TActionList* a = BaseActions();
  actWijzigNorm = a->AddAction("actWijzigNorm", "Bewerk", -1, [this] { actWijzigNormExecute(); });
  actWijzigNorm->setToolTip(
      QStringLiteral("Wijzig de norm definitief (voor alle komende vragen voor normen)"));
  actHerstelNorm =
      a->AddAction("actHerstelNorm", "Herstel", -1, [this] { actHerstelNormExecute(); });
  actHerstelNorm->setToolTip(
      QStringLiteral("Zet tijdnorm terug naar de standaard programmawaarde"));
  Sluiten = a->AddAction("Sluiten", "Sluit", -1, [this] { SetModalResult(1); });
  Sluiten->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  Kleurenhelp = a->AddAction("Kleurenhelp", "Normen en kleuren", -1, [] {
    if (TProgramSession* s = Sessie()) s->ShowHelp(kNormenHelp);
  });
  QMenu* bestand = menu->addMenu(QStringLiteral("Bestand"));
  bestand->addAction(Sluiten);
  QMenu* bewerk = menu->addMenu(QStringLiteral("Bewerk norm"));
  bewerk->addAction(actWijzigNorm);
  bewerk->addAction(actHerstelNorm);
  menu->addMenu(QStringLiteral("Help"))->addAction(Kleurenhelp);
  auto* knoppen = new QWidget(this);
  knoppen->setObjectName(QStringLiteral("knoppen"));
  auto* kr = new QHBoxLayout(knoppen);
  for (QAction* x : {actWijzigNorm, actHerstelNorm, Sluiten}) {
    auto* b = new TZylBitButton(knoppen);
    b->SetAction(x);
    b->setMinimumSize(100, 28);
    kr->addWidget(b);
  }
  resize(1000, 640);
}

int TnormBookForm::Execute() {
  ArrangeControls();
  for (QLabel* l : {lblBewerking, lblBouwdeelSoort, lblSoortNorm, lblFormule})
    l->clear();
  const int result = ShowModal();
  SaveSettings();
  return result;
}

// The order matters: the norms are refreshed before the grid is filled, and the chooser must exist
// before LoadNormen can ask it for a choice. The view is set before the first ondergrond is
// selected.
void TnormBookForm::Initialise() {
  // What another workstation stored since the user norms were read first.
  if (auto* sessie = gSessionRoles.programSession;
      sessie != nullptr && sessie->Lijsten() != nullptr)
    sessie->Lijsten()->Ververs(TSessieLijst::normen);
  // With no radio button checked yet this gives nwGeen, so a LoadNormen that comes in early shows
  // the loading text instead of filling the grid.
  LeesWeergave();
  LoadSettings();
  LoadBounds();
  ArrangeControls();
  ondergrondForm_ = new TKiesOndergrondForm(pnlOndergrond);
  auto* l = new QVBoxLayout(pnlOndergrond);
  l->addWidget(ondergrondForm_);
  ondergrondForm_->Execute(false, [this] { LoadNormen(); });
  ondergrondForm_->show();
  rbNormtijd->setChecked(true);
  // Qt emits no clicked signal for setChecked, so the view is read explicitly here.
  LeesWeergave();
  // Comes last, so that a load set off by this selection finds a valid view and can fill the grid.
  ondergrondForm_->SelectByTag(1);
}

void TnormBookForm::LeesWeergave() {
  weergave_ = rbNormtijd->isChecked()   ? nwNormtijd
              : rbArtikel->isChecked()  ? nwArtikel
              : rbVerbruik->isChecked() ? nwVerbruik
                                        : nwGeen;
  lblSoortNorm->setVisible(weergave_ == nwNormtijd);
  lblFormule->setVisible(IsInvoerModus() && weergave_ == nwNormtijd);
  // isVisibleTo asks whether the label would show if its panel did. That also works before the
  // window is on screen, when isVisible is still false for everything in it.
  for (QLabel* l : {lblSoortNorm, lblFormule})
    kopVan_[l]->setVisible(l->isVisibleTo(pnlInfo));
}

// Takes the chosen ondergrond anew and either fills the grid or puts a message in its place. The
// tests run in order: FillGrid relies on an ondergrond and a norm book being there, and the row
// count needs both as well.
void TnormBookForm::LoadNormen() {
  ondergrond_ = ondergrondForm_ != nullptr ? ondergrondForm_->FirstChosen() : nullptr;
  TProgramSession* sessie = Sessie();
  TnormBoek* boek = sessie != nullptr ? sessie->GetNormBoek() : nullptr;
  const auto verberg = [&](const char* tekst) {
    grNormen->hide();
    lblGeenNormen->setText(QString::fromUtf8(tekst));
    lblGeenNormen->show();
  };
  if (ondergrond_ == nullptr || boek == nullptr)
    verberg("");
  else if (weergave_ == nwGeen)
    verberg("Bezig met het laden van het normboek...");
  else if (boek->BewArtSoortCount(ondergrond_) == 0)
    verberg("Er zijn geen normen voor deze ondergrond");
  else
    FillGrid();
  // The grid takes the focus as soon as it can.
  QTimer::singleShot(0, this, [this] {
    // Visibility is tested when the timer fires, since the grid may have been replaced by a
    // message.
    if (grNormen->isVisible()) grNormen->setFocus();
  });
}

// Stores objects in the cells first and derives texts and colours from them afterwards. Row 0
// holds the bouwdelen and columns 0 and 1 the bewerking and artikelsoort, so norm k of book row i
// sits at column k + 2, row i + 1. The session and its norm book must exist; LoadNormen checks
// this beforehand.
void TnormBookForm::FillGrid() {
  // Qt stacks override cursors, so this one needs the matching restore at the end.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TProgramSession* sessie = Sessie();
  TnormBoek& boek = *sessie->GetNormBoek();
  ZYL_ASSERT(ondergrond_ != nullptr, "het normboek zonder ondergrond");
  grNormen->BeginUpdate();
  grNormen->Clear();
  TBouwdeelList soorten;
  sessie->GetBouwdelenVanOndergrond(ondergrond_, soorten);
  soorten.SortByOrder();
  const int rijen = boek.BewArtSoortCount(ondergrond_);
  // Three bouwdelen and five book rows give five columns and six rows. The minimum of two keeps
  // the head columns and one row under the heading, even when there is nothing to list.
  grNormen->SetColCount(std::max(2, soorten.Count() + 2));
  grNormen->SetRowCount(std::max(2, rijen + 1));
  for (int i = 0; i < rijen; ++i) {
    TBewArtSoort* rij = boek.GetBewArtSoort(i, ondergrond_);
    ZYL_ASSERT(rij->GetBewerking() != nullptr, "een rij van het normboek zonder bewerking");
    grNormen->SetObjects(0, i + 1, rij->GetBewerking());
    // The artikelsoort may be null; the cell then simply gets an empty text.
    grNormen->SetObjects(1, i + 1, rij->GetArtikelSoort());
    for (int k = 0; k < soorten.Count(); ++k) {
      TBaseNorm* norm =
          boek.GetNorm(rij->GetBewerking(), soorten.Get(k), 0, rij->GetArtikelSoort());
      // Guards the link between a cell and its norm: an edit acts on the object in the cell, so a
      // norm in the wrong place would change another combination than the heads show.
      ZYL_ASSERT(
          norm->GetBewerking() == rij->GetBewerking() && norm->GetBouwdeel() == soorten.Get(k),
          "de norm hoort niet bij zijn cel");
      grNormen->SetObjects(k + 2, i + 1, norm);
    }
  }
  for (int k = 0; k < soorten.Count(); ++k)
    grNormen->SetObjects(k + 2, 0, soorten.Get(k));
  // Needs the objects of both the heads and the norms in place, as it reads its texts from them.
  SchrijfTeksten();
  QFont klein = grNormen->font();
  klein.setPointSize(9);
  const QFontMetrics fm(klein);
  // Each column fits its heading in the 9-point font plus 10 pixels, but is never narrower than
  // 30: a name 60 pixels wide gives 70, one of 15 gives 30.
  for (int k = 0; k < soorten.Count(); ++k)
    grNormen->SetColWidths(
        k + 2, std::max(30, fm.horizontalAdvance(ToQString(soorten.Get(k)->GetName())) + 10));
  grNormen->EndUpdate();
  grNormen->show();
  lblGeenNormen->hide();
  // From now on a change of view rewrites the texts without a new load.
  geladen_ = true;
  // Without bouwdelen there are only the two head columns and no norm cell to focus.
  if (grNormen->RowCount() > 1 && grNormen->ColCount() > 2) grNormen->FocusCell(2, 1, true);
  BeschrijfCel();
  QApplication::restoreOverrideCursor();
}

// Rewrites the texts for the current view from the objects in the cells, so it can run after each
// change of view without touching the norm book. It also sizes the two head columns.
void TnormBookForm::SchrijfTeksten() {
  grNormen->SetCells(0, 0, "Bewerking");
  grNormen->SetCells(1, 0, "Artikel");
  const QFontMetrics fm(grNormen->font());
  int breed0 = 20, breed1 = 20;
  for (int r = 0; r < grNormen->RowCount(); ++r)
    for (int c = 0; c < grNormen->ColCount(); ++c) {
      TObject* o = grNormen->Objects(c, r);
      std::string tekst;
      // Norm cells get their text by view and heads get their object's name. A cell in row 0
      // without an object is skipped, which keeps the two headings written above from being
      // blanked.
      if (c >= 2 && r >= 1)
        tekst = NormCelTekst(dynamic_cast<TBaseNorm*>(o), weergave_);
      else if (auto* named = dynamic_cast<TNamedIdObject*>(o))
        tekst = named->GetName();
      else if (r == 0)
        continue;
      grNormen->SetCells(c, r, tekst);
      if (c <= 1) {
        // Refers to the running maximum of its own column, so one line serves both: a text of 52
        // pixels asks for a width of 60.
        int& breed = c == 0 ? breed0 : breed1;
        breed = std::max(breed, fm.horizontalAdvance(ToQString(tekst)) + 8);
      }
    }
  grNormen->SetColWidths(0, breed0);
  if (grNormen->ColCount() > 1) grNormen->SetColWidths(1, breed1);
  grNormen->update();
}

// Answers null on the heading row, on the two head columns and on a cell without a norm, so
// callers must allow for null.
TBaseNorm* TnormBookForm::GekozenNorm() const {
  if (grNormen->Row() < 1 || grNormen->Col() < 2) return nullptr;
  return dynamic_cast<TBaseNorm*>(grNormen->Objects(grNormen->Col(), grNormen->Row()));
}

// Brings the labels and the actions in line with the selected cell. It has to run after each
// change of cell, view or norm, because nothing else refreshes the enabled state of the actions.
void TnormBookForm::BeschrijfCel() {
  const int row = grNormen->Row(), col = grNormen->Col();
  auto* bewerking = dynamic_cast<TNamedIdObject*>(grNormen->Objects(0, row));
  auto* soort = dynamic_cast<TNamedIdObject*>(grNormen->Objects(col, 0));
  // With the selection on a head, the object found may belong to no norm row or column; the row
  // and column tests then keep the label empty.
  lblBewerking->setText(bewerking != nullptr && row >= 1
                            ? ToQString(MetId(bewerking, bewerking->GetName()))
                            : QString());
  lblBouwdeelSoort->setText(soort != nullptr && col >= 2 ? ToQString(MetId(soort, soort->GetName()))
                                                         : QString());
  TBaseNorm* norm = GekozenNorm();
  if (IsInvoerModus() && weergave_ == nwNormtijd)
    lblFormule->setText(norm != nullptr && norm->GetFormule() != nullptr
                            ? ToQString(norm->GetFormule()->GetFormuleTekst())
                            : QString());
  lblSoortNorm->setText(norm != nullptr ? ToQString(NormSoortTekstVan(norm) + " (tijdnorm)")
                                        : QString());
  QPalette p = lblSoortNorm->palette();
  const TColor kleur = NormCelKleurVoorWeergave(norm, weergave_);
  // A TColor holds red in its lowest byte and blue in its third: 0xE0FFFF gives red 255, green 255
  // and blue 224.
  p.setColor(QPalette::Window,
             QColor(int(kleur & 0xFF), int(kleur >> 8 & 0xFF), int(kleur >> 16 & 0xFF)));
  lblSoortNorm->setPalette(p);
  UpdateActions();
}

void TnormBookForm::UpdateActions() {
  TBaseNorm* norm = GekozenNorm();
  actWijzigNorm->setEnabled(NormBewerkbaar(norm, weergave_));
  actHerstelNorm->setEnabled(NormHerstelbaar(norm, weergave_));
}

void TnormBookForm::actWijzigNormExecute() {
  TBaseNorm* norm = GekozenNorm();
  // Tests again what the action's enabled state already shows, since this public method can also
  // be called directly.
  if (!NormBewerkbaar(norm, weergave_)) return;
  const int col = grNormen->Col(), row = grNormen->Row();
  double waarde = 0;
  TbewerkNormForm dialog(this);
  const bool tijd = weergave_ == nwNormtijd;
  // Mode 0 edits the time, mode 2 the consumption. The dialog's "Herstel" works on the selected
  // cell through the callback and ends in a result other than 1, so the return below keeps the
  // restored norm.
  const int r = dialog.Execute(
      tijd ? "Bewerk tijdnorm" : "Bewerk artikelverbruik", norm, waarde,
      [this] { actHerstelNormExecute(); }, tijd ? 0 : 2);
  if (r != 1) return;
  TnormBoek& boek = *Sessie()->GetNormBoek();
  // The book may answer another object than it was given, namely a user norm in place of a program
  // norm.
  TBaseNorm* nieuw = tijd ? boek.SetNormTijd(norm, waarde) : boek.SetNormVerbruik(norm, waarde);
  ZYL_ASSERT(nieuw == norm || dynamic_cast<TUserNorm*>(nieuw) != nullptr,
             "een gewijzigde norm is geen gebruikersnorm");
  // The cell must hold the returned object, because later edits, colours and texts all start from
  // it.
  grNormen->SetObjects(col, row, nieuw);
  grNormen->SetCells(col, row, NormCelTekst(nieuw, weergave_));
  grNormen->update();
  BeschrijfCel();
}

// Only a user norm can go back to its program value. In the time view the time is reset, otherwise
// the consumption, and the norm that the book answers takes over the cell.
void TnormBookForm::actHerstelNormExecute() {
  auto* user = dynamic_cast<TUserNorm*>(GekozenNorm());
  if (user == nullptr || !NormHerstelbaar(user, weergave_)) return;
  const int col = grNormen->Col(), row = grNormen->Row();
  TnormBoek& boek = *Sessie()->GetNormBoek();
  TBaseNorm* norm = weergave_ == nwNormtijd ? boek.ResetTijd(user) : boek.ResetVerbruik(user);
  grNormen->SetObjects(col, row, norm);
  grNormen->SetCells(col, row, NormCelTekst(norm, weergave_));
  grNormen->update();
  BeschrijfCel();
}

void TnormBookForm::done(int result) {
  // Lets go of the norm pointers before the window closes. With geladen_ false, the next click on
  // a view loads the norms again.
  grNormen->Clear();
  geladen_ = false;
  TZylBaseForm::done(result);
  // The norms the user confirmed are on disk when the window closes; the
  // close-down writes what changed since. A failed write is said and tried
  // again then.
  TProgramSession* sessie = Sessie();
  if (sessie != nullptr && sessie->DataOpen() && sessie->GetNormBoek() != nullptr) {
    try {
      // The base class has already closed the form by now, so a failure here leads to a message
      // and does not keep the window open.
      sessie->GetNormBoek()->update();
    } catch (const std::exception& e) {
      ShowMessageFmtBeep("Kan het normenboek niet opslaan. Foutmelding: %s", ErrorMessageText(e));
    }
  }
}

// Places the panels by hand. At a width of 1000 the grid runs from 230 to 996, the info panel from
// 230 to 620 and the buttons from 640 to 996.
void TnormBookForm::ArrangeControls() {
  const int top = menu->sizeHint().height();
  menu->setGeometry(0, 0, width(), top);
  const int links = 220;
  // Both are looked up by the object names given in the constructor. The names must stay equal, as
  // the results are used without a null test.
  auto* onderwerp = findChild<QGroupBox*>(QStringLiteral("Onderwerp"));
  auto* knoppen = findChild<QWidget*>(QStringLiteral("knoppen"));
  pnlOndergrond->setGeometry(4, top + 4, links, height() - top - 130);
  onderwerp->setGeometry(4, height() - 120, links, 112);
  grNormen->setGeometry(links + 10, top + 4, width() - links - 14, height() - top - 130);
  lblGeenNormen->setGeometry(grNormen->geometry());
  // The minimum of 200 takes over once the window is narrower than 810.
  pnlInfo->setGeometry(links + 10, height() - 122, std::max(200, width() - links - 390), 118);
  knoppen->setGeometry(width() - 360, height() - 50, 356, 44);
}

void TnormBookForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  // Resizes before Initialise are left alone; it arranges the controls itself.
  if (Initialised()) ArrangeControls();
}
