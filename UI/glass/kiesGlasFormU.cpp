/*
 * Lets the user pick a glass article for one pane. Execute puts the pane's properties in a filter
 * and restores the remembered settings; Vul then adds the choices made on screen, has the matching
 * articles listed and writes them to the grid. Changing the producer, sort or NEN choice runs Vul
 * again and tries to keep the same article selected. The pane itself isn't changed here: Execute
 * returns the modal result, and GetGekozenRuit gives the choice.
 */
#include "UI/glass/kiesGlasFormU.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "All/Intlist.h"
#include "All/widgets/zylComponents.h"
#include "All/widgets/zylControls.h"
#include "All/widgets/zylLists.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/eenheidU.h"
#include "classes/glasCalculatorU.h"
#include "classes/prijsU.h"
#include "classes/producentU.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"
#include "compon/setup.h"

namespace {

// Grid columns from left to right. The headings in the constructor follow this order, and
// kgKolommen must stay last because it serves as the column count.
enum : int { kgProducent, kgNaam, kgCode, kgGehard, kgGelaagd, kgGefigureerd, kgNEN, kgKolommen };

// A length in metres in the session's default length unit, with its name.
std::string KiesGlasLengte(float meter) {
  // Without a catalogue, unit handler or default unit the length stays in metres, as it does for a
  // factor of zero or less, which can't be divided by. The factor is metres per unit: 1.25 m with
  // a factor of 0.001 becomes 1250.
  TUnitHandler* units =
      gSessionRoles.catalogue ? gSessionRoles.catalogue->GetUnitHandler() : nullptr;
  TUnit* unit = units ? units->GetStandaardLengteEenheid() : nullptr;
  if (unit == nullptr || unit->GetOmrekenFactor() <= 0) return GlasTweeDecimalen(meter) + " m";
  return GlasTweeDecimalen(meter / unit->GetOmrekenFactor()) + " " + unit->GetName();
}

// The layout makes the group box the parent of the items, which is how the widgets created without
// a parent get an owner. Radio buttons exclude each other only among siblings, so each pair needs
// a box of its own: with one shared box the NEN choice would switch off the sort choice.
QGroupBox* KiesGlasGroep(const char* titel, QWidget* parent,
                         std::initializer_list<QWidget*> items) {
  auto* groep = new QGroupBox(QString::fromUtf8(titel), parent);
  auto* layout = new QVBoxLayout(groep);
  for (QWidget* w : items)
    layout->addWidget(w);
  return groep;
}

}  // namespace

TKiesGlasForm::TKiesGlasForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      lblKop_(new QLabel(TopPanel())),
      lblKeuzes_(new QLabel(TopPanel())),
      cbFilterFabrikant_(new QCheckBox(QStringLiteral("filter op fabrikant"))),
      cbFabrikant_(new QComboBox),
      rbDikte_(new QRadioButton(QStringLiteral("Dikte"))),
      rbKolom_(new QRadioButton(QStringLiteral("Geklikte kolom"))),
      cbProfiel_(new QCheckBox(QStringLiteral("Opslaan in profiel"))),
      rbNegeerNEN_(new QRadioButton(QStringLiteral("Negeer NEN"))),
      rbVolgensNEN_(new QRadioButton(QStringLiteral("Volgens NEN"))),
      grid_(new TSortGrid(TopPanel())),
      lblInfo_(new QLabel(TopPanel())) {
  CancelAction()->setText(QStringLiteral("Afbreken"));
  // These starting states are set before the signals are connected further down, so they don't
  // cause a refill.
  rbDikte_->setChecked(true);
  rbVolgensNEN_->setChecked(true);
  cbProfiel_->setChecked(true);
  cbFabrikant_->setObjectName(QStringLiteral("cbFabrikant"));
  grid_->setObjectName(QStringLiteral("grGlas"));
  SetTag(grid_, 29);
  grid_->SetFixedCols(0);
  grid_->SetColCount(kgKolommen);
  grid_->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing |
                    goRowSelect);
  const char* koppen[kgKolommen] = {"Producent", "Naam",        "Code",       "Gehard",
                                    "Gelaagd",   "Gefigureerd", "Volgens NEN"};
  for (int c = 0; c < kgKolommen; ++c)
    grid_->SetCells(c, 0, koppen[c]);
  grid_->OnGetCellFormat = [](QObject*, int col, int, TGridDrawState, TFormatOptions& f,
                              TEditorKind&) {
    // Producer and name keep the grid's own alignment; the code and the columns after it are
    // centred.
    if (col >= kgCode) f.AlignmentHorz = taCenter;
  };
  grid_->OnClick = [this](QObject*) { ToonInfo(); };
  auto* groepInfo =
      new QGroupBox(QStringLiteral("Extra informatie over het geselecteerde glastype"), TopPanel());
  (new QVBoxLayout(groepInfo))->addWidget(lblInfo_);
  lblInfo_->setObjectName(QStringLiteral("lblInfo"));

  auto* keuzes = new QHBoxLayout;
  keuzes->addWidget(KiesGlasGroep("Glaskeuzes", TopPanel(), {lblKeuzes_}));
  keuzes->addWidget(KiesGlasGroep("Producent", TopPanel(), {cbFilterFabrikant_, cbFabrikant_}));
  keuzes->addWidget(KiesGlasGroep("Sorteer op", TopPanel(), {rbDikte_, rbKolom_}));
  keuzes->addWidget(KiesGlasGroep("Profiel", TopPanel(), {cbProfiel_}));
  keuzes->addWidget(KiesGlasGroep("NEN", TopPanel(), {rbNegeerNEN_, rbVolgensNEN_}));
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(lblKop_);
  layout->addLayout(keuzes);
  layout->addWidget(grid_, 1);
  layout->addWidget(groepInfo);

  // The selection is read before Vul replaces the list it is looked up in. If the article no
  // longer passes the filter, SelecteerRuit falls back to the first row.
  auto opnieuw = [this] {
    const TRuit* gekozen = GetGekozenRuit();
    Vul();
    SelecteerRuit(gekozen);
  };
  Guarded::connect(cbFilterFabrikant_, &QCheckBox::toggled, this, opnieuw);
  Guarded::connect(cbFabrikant_, qOverload<int>(&QComboBox::currentIndexChanged), this, opnieuw);
  // One button of each pair is enough: toggled is raised both when it goes on and when it goes
  // off, and connecting the other as well would fill the list twice.
  Guarded::connect(rbVolgensNEN_, &QRadioButton::toggled, this, opnieuw);
  Guarded::connect(rbDikte_, &QRadioButton::toggled, this, opnieuw);
  SetDesign(760, 480, 41);
}

// The last three arguments count only for a pane without an article; otherwise the article's own
// properties replace them. The single-glass flag is taken from the caller in both cases. The form
// keeps pointers to the calculator and the pane, so both must outlive its use of them.
int TKiesGlasForm::Execute(const std::string& caption, bool enkelglas, TGlasCalculator& calculator,
                           TconcrRuit& ruit, uint8_t glassoort, bool gefigureerd, bool gelaagd) {
  setWindowTitle(ToQString(caption));
  calculator_ = &calculator;
  ruit_ = &ruit;
  filter_ = {};
  filter_.enkelglas = enkelglas;
  const TRuit* artikel = ruit.GetRuit();
  filter_.glassoort = artikel ? artikel->GetGlasSoort() : glassoort;
  filter_.gelaagd = artikel ? artikel->IsGelaagd() : gelaagd;
  filter_.gefigureerd = artikel ? artikel->IsFiguratief() : gefigureerd;
  filter_.oppervlakte = ruit.GetOppervlakte();
  lblKop_->setText(ToQString("Breedte: " + KiesGlasLengte(ruit.GetBreedte()) +
                             "    Hoogte: " + KiesGlasLengte(ruit.GetHoogte()) +
                             "    Oppervlakte: " + GlasTweeDecimalen(ruit.GetOppervlakte()) +
                             " m2    Isolatieglas: " + JaNee(!enkelglas) +
                             "    Regio: " + calculator.WindGebiedAsString() +
                             "    Max. hoogte: " + GlasTweeDecimalen(calculator.GetHoogte())));
  lblKeuzes_->setText(ToQString("Gelaagd: " + JaNee(filter_.gelaagd) +
                                "\nGehard: " + GlasSoortCode(filter_.glassoort) +
                                "\nGefigureerd: " + JaNee(filter_.gefigureerd)));
  KiesGlasProducenten(calculator, producenten_);
  LoadSettings();
  LoadBounds();
  LoadGridColumns(grid_, {}, false);
  {
    // Clearing and filling the combo changes its index, and each change would refill the grid.
    // With the signals blocked the list is built once, by the Vul below.
    const QSignalBlocker blok(cbFabrikant_);
    cbFabrikant_->clear();
    for (TNamedIdObject* p : producenten_)
      AddComboItem(cbFabrikant_, p->GetName(), p);
    // The first remembered list holds the id of the producer chosen last time, as written by
    // SaveSettings. An id that is no longer among the producers gives the first one.
    const TIntList* onthouden = Memento()->IntListCount() > 0 ? Memento()->IntList(0) : nullptr;
    TObject* vorige =
        onthouden && onthouden->Count() > 0 ? producenten_.FindByID(onthouden->Get(0)) : nullptr;
    if (!vorige || !SelectComboBoxObject(cbFabrikant_, vorige)) cbFabrikant_->setCurrentIndex(0);
  }
  Vul();
  // Must follow Vul, since the article is looked up in the list Vul has just made.
  SelecteerRuit(artikel);
  const int result = ShowModal();
  // Runs whatever the result, so the columns, bounds and producer are remembered after cancelling
  // too.
  SaveSettings();
  return result;
}

// A pane without an article is treated as single glass, neither laminated nor figured.
int TKiesGlasForm::ExecuteVoorRuit(const std::string& caption, TconcrRuit& ruit,
                                   TGlasCalculator& calculator) {
  const TRuit* artikel = ruit.GetRuit();
  return Execute(caption, artikel == nullptr || artikel->IsEnkelGlas(), calculator, ruit,
                 artikel ? artikel->GetGlasSoort() : uint8_t{2}, artikel && artikel->IsFiguratief(),
                 artikel && artikel->IsGelaagd());
}

void TKiesGlasForm::SaveSettings() {
  SaveGridColumns(grid_);
  SaveBounds();
  if (auto* producent = dynamic_cast<TIDObject*>(SelectedComboObject(cbFabrikant_))) {
    TIntList ids;
    ids.Add(producent->GetID());
    // Emptied first so the new list lands at index 0, the one Execute reads; otherwise it would be
    // added behind the old one. Without a selected producer the earlier memory stays as it was.
    Memento()->SetIntListCount(0);
    Memento()->AddIntList(ids);
  }
}

TRuit* TKiesGlasForm::GetGekozenRuit() const {
  // Row 0 holds the headings, so row 1 is entry 0. The blank row of an empty list also gives 0,
  // which the count check turns into no article.
  const int i = grid_->Row() - 1;
  return i >= 0 && i < lijst_.Count() ? lijst_.Get(i) : nullptr;
}

void TKiesGlasForm::SelecteerRuit(const TRuit* ruit) {
  // No article, or one not listed, selects row 1. The details are refreshed here as well, so they
  // also follow a selection made from code.
  const int i = ruit ? lijst_.IndexOf(ruit) : -1;
  grid_->SetRow(i >= 0 ? i + 1 : 1);
  ToonInfo();
}

void TKiesGlasForm::Vul() {
  // No calculator is known until the first Execute, so a change made before that has nothing to
  // list.
  if (calculator_ == nullptr) return;
  filter_.opFabrikant = cbFilterFabrikant_->isChecked();
  filter_.fabrikant = dynamic_cast<Tproducent*>(SelectedComboObject(cbFabrikant_));
  filter_.volgensNEN = rbVolgensNEN_->isChecked();
  filter_.opDikte = rbDikte_->isChecked();
  grid_->SortOptions().CanSort = !filter_.opDikte;
  KiesGlasLijst(*calculator_, filter_, lijst_);
  grid_->BeginUpdate();
  grid_->ClearRows();
  // Never fewer than the headings and one row: five articles give 6 rows, none gives 2. Row 1 is
  // then blanked so that an empty list shows an empty line.
  grid_->SetRowCount(std::max(2, lijst_.Count() + 1));
  for (int c = 0; c < kgKolommen; ++c)
    grid_->SetCells(c, 1, "");
  for (int i = 0; i < lijst_.Count(); ++i) {
    TRuit* r = lijst_.Get(i);
    const int rij = i + 1;
    grid_->SetRowObject(rij, r);
    grid_->SetCells(kgProducent, rij, r->GetProducent() ? r->GetProducent()->GetName() : "");
    grid_->SetCells(kgNaam, rij, r->GetName());
    grid_->SetCells(kgCode, rij, r->GetCode());
    grid_->SetCells(kgGehard, rij, GlasSoortCode(r->GetGlasSoort()));
    grid_->SetCells(kgGelaagd, rij, JaNee(r->IsGelaagd()));
    grid_->SetCells(kgGefigureerd, rij, JaNee(r->IsFiguratief()));
    // The verdict is worked out per article for this pane's area, so the same article can read
    // differently for another pane.
    grid_->SetCells(kgNEN, rij,
                    NENOordeelTekst(calculator_->NENOordeel(r, filter_.oppervlakte), false));
  }
  grid_->EndUpdate();
}

void TKiesGlasForm::ToonInfo() {
  const TRuit* r = GetGekozenRuit();
  if (r == nullptr) {
    lblInfo_->clear();
    return;
  }
  // An article may lack a price or an insulation class; those parts are then left blank while the
  // rest is still shown.
  const TArtikelPrijs* prijs = r->GetPrijs();
  lblInfo_->setText(ToQString(
      "Code: " + r->GetCode() +
      "    Inkoop: " + (prijs ? MoneyToStr2(prijs->GetPrijs(PrijsInkoop)) : std::string()) +
      "    Verkoop: " + (prijs ? MoneyToStr2(prijs->GetPrijs(PrijsVerkoop)) : std::string()) +
      "\nKleuren: " + r->GetKleur() + "    Dikte: " + std::to_string(r->TotaleDikte()) +
      " mm    Isolatieklasse: " +
      (r->GetIsolatieKlasse() ? r->GetIsolatieKlasse()->GetName() : "") +
      "    U-waarde: " + r->GetUwaardeTekst()));
}
