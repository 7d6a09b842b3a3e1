#include "UI/factuur/verdeelVerbruikOverFacturenFormU.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <algorithm>

#include "All/widgets/zylComponents.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "DataAccess/baseSessionUIu.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/orders.h"
#include "classes/projectU.h"
#include "classes/verbruikU.h"
#include "compon/SortGrid.h"
#include "compon/setup.h"
#include "compon/zylButtons.h"
#include "compon/zylGraphics.h"

namespace {

// The word of a booking's kind in the grids.
std::string VerdeelSoortWoord(const TBaseVerbruik* v) {
  if (Is<TVerbruikArtikel>(v)) return "materiaal";
  if (Is<TVerbruikPersoneel>(v)) return "loon";
  return "algemeen";
}

// Selected rows in the program's blue with white text.
constexpr TZylColor kVerdeelSelectieKleur = ZylRGB(49, 106, 197);
// A sent invoice's "Verstuurd" label.
constexpr TZylColor kVerdeelVerstuurdKleur = ZylRGB(255, 255, 128);

TSortGrid* VerdeelGrid(QWidget* parent, const char* naam, int tag) {
  auto* grid = new TSortGrid(parent);
  grid->setObjectName(QString::fromLatin1(naam));
  SetTag(grid, tag);
  grid->SetFixedCols(0);
  grid->SetColCount(5);
  grid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing |
                   goRowSelect);
  grid->SetSelColor(kVerdeelSelectieKleur);
  grid->SetSelFontColor(clWhiteColor);
  const char* koppen[] = {"Omschrijving", "Datum", "Bedrag", "Factuur", "Soort verbruik"};
  for (int c = 0; c < 5; ++c)
    grid->SetCells(c, 0, koppen[c]);
  grid->OnGetCellFormat = [](QObject*, int col, int, TGridDrawState, TFormatOptions& f,
                             TEditorKind&) {
    if (col == 2) f.AlignmentHorz = taRightJustify;
  };
  return grid;
}

}  // namespace

TverdeelVerbruikOverFacturenForm::TverdeelVerbruikOverFacturenForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      grOrderVerbruik(VerdeelGrid(this, "grOrderVerbruik", 71)),
      grFactuurVerbruik(VerdeelGrid(this, "grFactuurVerbruik", 72)),
      cbFacturen(new QComboBox(this)),
      lblPrjCode(new QLabel(this)),
      lblPrjOmschrijving(new QLabel(this)),
      lblFactuurBedrag(new QLabel(this)),
      lblKlantNaam(new QLabel(this)),
      lblFctBedrag(new QLabel(this)),
      lblFctVerstuurd(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Verdeel verbruik over facturen"));
  cbFacturen->setObjectName(QStringLiteral("cbFacturen"));
  cbFacturen->setToolTip(QStringLiteral("Kies hier een factuur door er op te klikken"));
  lblFctVerstuurd->setAutoFillBackground(true);

  auto actie = [this](const char* naam, const char* hint, auto slot) {
    auto* a = new QAction(QString::fromLatin1(naam), this);
    a->setObjectName(QString::fromLatin1(naam));
    a->setToolTip(QString::fromUtf8(hint));
    QObject::connect(a, &QAction::triggered, this, slot);
    return a;
  };
  actToFct = actie("actToFct", "Voeg boven geselecteerd verbruik toe aan de onderstaande factuur",
                   [this] { NaarFactuur(); });
  actToVerbruik = actie("actToVerbruik", "Verwijder onder geselecteerd verbruik van deze factuur",
                        [this] { UitFactuur(); });
  ActAllToOrder = actie("ActAllToOrder", "Verwijder al het verbruik in deze factuur",
                        [this] { AllesUitFactuur(); });
  actAllToFct = actie("actAllToFct",
                      "Verplaats al het verbruik dat nog niet in een factuur zit, naar de "
                      "gesecteerde factuur",
                      [this] { AllesNaarFactuur(); });

  auto* project = new QGroupBox(QStringLiteral("Project"), this);
  auto* pl = new QGridLayout(project);
  pl->addWidget(new QLabel(QStringLiteral("Code"), project), 0, 0);
  pl->addWidget(lblPrjCode, 0, 1);
  pl->addWidget(new QLabel(QStringLiteral("Projectomschrijving"), project), 1, 0);
  pl->addWidget(lblPrjOmschrijving, 1, 1);
  pl->addWidget(new QLabel(QStringLiteral("Factuurbedrag"), project), 2, 0);
  pl->addWidget(lblFactuurBedrag, 2, 1);
  auto* klant = new QGroupBox(QStringLiteral("Klant"), this);
  auto* kl = new QGridLayout(klant);
  kl->addWidget(new QLabel(QStringLiteral("Klant"), klant), 0, 0);
  kl->addWidget(lblKlantNaam, 0, 1);
  auto* kop = new QHBoxLayout;
  kop->addWidget(project);
  kop->addWidget(klant);

  auto* boven = new QWidget(this);
  auto* bl = new QVBoxLayout(boven);
  auto* lblNog = new QLabel(QStringLiteral("Nog te factureren verbruik"), boven);
  lblNog->setToolTip(QStringLiteral(
      "Verbruik dat hier staat is nog niet toegekend aan een factuur.\n"
      "Ga bij 'nog te factureren verbruik' staan of het verbruik dat u toe wilt kennen aan een "
      "factuur.\nKies dan linksonder bij 'Factuur' de factuur waar het verbruik naar toe moet.\n"
      "Klik op de dikke enkele rode pijl naar beneden en het verbruik wordt verplaatst.\n\n"
      "Je haalt verbruik uit een factuur door eerst de factuur te kiezen,\n"
      "daarna klik je beneden op de factuur op het verbruik dat je eruit wilt halen.\n"
      "Klik dan op de enkele, dikke, groene pijl naar boven.\n"
      "Het verbruik staat nu boven en is niet meer toegekend aan een factuur."));
  bl->addWidget(lblNog);
  bl->addWidget(grOrderVerbruik, 1);
  auto* onder = new QWidget(this);
  auto* ol = new QVBoxLayout(onder);
  auto* balk = new QHBoxLayout;
  balk->addWidget(new QLabel(QStringLiteral("Factuur"), onder));
  balk->addWidget(cbFacturen, 1);
  balk->addWidget(new QLabel(QStringLiteral("Factuurbedrag"), onder));
  balk->addWidget(lblFctBedrag);
  balk->addWidget(new QLabel(QStringLiteral("Verstuurd"), onder));
  balk->addWidget(lblFctVerstuurd);
  for (QAction* a : {actToFct, actToVerbruik, ActAllToOrder, actAllToFct}) {
    auto* knop = new QPushButton(a->text(), onder);
    knop->setToolTip(a->toolTip());
    QObject::connect(knop, &QPushButton::clicked, a, &QAction::trigger);
    QObject::connect(a, &QAction::changed, knop, [knop, a] { knop->setEnabled(a->isEnabled()); });
    balk->addWidget(knop);
  }
  ol->addLayout(balk);
  ol->addWidget(new QLabel(QStringLiteral("Verbruik in de geselecteerde factuur"), onder));
  ol->addWidget(grFactuurVerbruik, 1);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(boven);
  splitter->addWidget(onder);

  auto* inhoud = new QVBoxLayout;
  inhoud->addLayout(kop);
  inhoud->addWidget(splitter, 1);
  if (auto* hoofd = qobject_cast<QBoxLayout*>(layout()))
    hoofd->insertLayout(0, inhoud, 1);
  else
    setLayout(inhoud);

  QObject::connect(cbFacturen, qOverload<int>(&QComboBox::currentIndexChanged), this,
                   [this](int) { Vul(); });
  grOrderVerbruik->OnRowSelected = [this](QObject*) { UpdateActies(); };
  grFactuurVerbruik->OnRowSelected = [this](QObject*) { UpdateActies(); };
  resize(760, 560);
}

int TverdeelVerbruikOverFacturenForm::Execute(TRegiewerkFactuur& factuur, bool readOnly) {
  handler_ = factuur.GetHandler();
  ZYL_ASSERT(handler_ != nullptr, "verdelen zonder factuurhandler");
  TProject* project = handler_->GetProject();
  ZYL_ASSERT(project != nullptr, "verdelen zonder project");
  order_ = project->GetOrder();
  gevraagdAlleenLezen_ = readOnly;
  oorspronkelijk_.Clear();
  {
    std::unique_ptr<TBaseVerbruikList> alle = order_->MaakVerbruikLijst();
    for (TBaseVerbruik* v : *alle)
      oorspronkelijk_.AddPair(v, v->GetFactuur());
  }
  LoadSettings();
  lblPrjCode->setText(QString::fromStdString(project->GetCode()));
  lblPrjOmschrijving->setText(QString::fromStdString(project->GetName()));
  lblFactuurBedrag->setText(QString::fromStdString(project->ProjectPrijsAsString(true)));
  if (TKlant* klant = project->GetKlant())
    lblKlantNaam->setText(QString::fromStdString(klant->GetVolledigeNaam()));
  {
    const QSignalBlocker blok(cbFacturen);
    cbFacturen->clear();
    for (int i = 0; i < handler_->AantalFacturen(0); ++i) {
      TFactuur* f = handler_->GetFactuur(i);
      cbFacturen->addItem(QString::fromStdString(f->GetCode() + " " + f->GetName()));
      if (f == &factuur) cbFacturen->setCurrentIndex(i);
    }
  }
  for (TSortGrid* grid : {grOrderVerbruik, grFactuurVerbruik}) {
    const TFloatList widths{40, 15, 15, 15, 15};
    if (!LoadGridColumnsList(grid, &widths, false)) LoadGridColumnsList(grid, &widths, true);
  }
  Vul();
  const int result = ShowModal();
  if (!IsOkOrYes(result))
    for (TTuple* paar : oorspronkelijk_)
      static_cast<TBaseVerbruik*>(paar->First)->SetFactuur(static_cast<TFactuur*>(paar->Second));
  SaveGridColumns(grOrderVerbruik);
  SaveGridColumns(grFactuurVerbruik);
  SaveSettings();
  return result;
}

TFactuur* TverdeelVerbruikOverFacturenForm::GekozenFactuur() const {
  const int i = cbFacturen->currentIndex();
  if (handler_ == nullptr || i < 0 || i >= handler_->AantalFacturen(0)) return nullptr;
  return handler_->GetFactuur(i);
}

void TverdeelVerbruikOverFacturenForm::KiesFactuur(TFactuur* factuur) {
  for (int i = 0; i < handler_->AantalFacturen(0); ++i)
    if (handler_->GetFactuur(i) == factuur) cbFacturen->setCurrentIndex(i);
}

bool TverdeelVerbruikOverFacturenForm::IsAlleenLezen() const {
  TFactuur* f = GekozenFactuur();
  return gevraagdAlleenLezen_ || f == nullptr || f->IsVerstuurd();
}

void TverdeelVerbruikOverFacturenForm::VulGridMet(TSortGrid* grid,
                                                  const std::vector<TBaseVerbruik*>& boekingen) {
  TObject* huidig = grid->GetCurrentRowObject();
  grid->BeginUpdate();
  grid->ClearRows();
  grid->SetRowCount(std::max<int>(2, static_cast<int>(boekingen.size()) + 1));
  for (size_t i = 0; i < boekingen.size(); ++i) {
    TBaseVerbruik* v = boekingen[i];
    const int r = static_cast<int>(i) + 1;
    grid->SetRowObject(r, v);
    grid->SetCells(0, r, v->GetOmschrijving());
    grid->SetCells(1, r, v->GetDatumTekst());
    grid->SetCells(2, r, MoneyToStr(v->GetTotaleKosten(1)));
    grid->SetCells(3, r, v->GetFactuurCode());
    grid->SetCells(4, r, VerdeelSoortWoord(v));
  }
  grid->EndUpdate();
  grid->Resort();
  if (huidig != nullptr) grid->SelectRowObject(huidig);
}

void TverdeelVerbruikOverFacturenForm::Vul() {
  if (order_ == nullptr) return;
  std::vector<TBaseVerbruik*> vrij, op;
  TBaseVerbruikList alle;
  order_->GetAlleVerbruik(alle);
  for (TBaseVerbruik* v : alle)
    if (v->GetFactuur() == nullptr) vrij.push_back(v);
  if (auto* f = dynamic_cast<TRegiewerkFactuur*>(GekozenFactuur())) {
    std::unique_ptr<TBaseVerbruikList> lijst = f->GetBoekingen(true);
    for (TBaseVerbruik* v : *lijst)
      op.push_back(v);
  }
  VulGridMet(grOrderVerbruik, vrij);
  VulGridMet(grFactuurVerbruik, op);
  ToonLabels();
  UpdateActies();
  const bool alleenLezen = IsAlleenLezen();
  CancelButton()->setVisible(!alleenLezen);
}

void TverdeelVerbruikOverFacturenForm::ToonLabels() {
  TFactuur* f = GekozenFactuur();
  lblFctBedrag->setText(QString::fromStdString(MoneyToStr(f ? f->GetBedrag(0, 1) : 0)));
  lblFctVerstuurd->setText(f ? QString::fromLatin1(f->IsVerstuurd() ? "Ja" : "Nee") : QString());
  QPalette pal = lblFctVerstuurd->palette();
  pal.setColor(QPalette::Window,
               ToQColor(f && f->IsVerstuurd() ? kVerdeelVerstuurdKleur : clWhiteColor));
  lblFctVerstuurd->setPalette(pal);
}

TBaseVerbruik* TverdeelVerbruikOverFacturenForm::Geselecteerd(TSortGrid* grid) const {
  if (grid->Row() < 1 || grid->Row() >= grid->RowCount()) return nullptr;
  return dynamic_cast<TBaseVerbruik*>(grid->GetCurrentRowObject());
}

void TverdeelVerbruikOverFacturenForm::UpdateActies() {
  const bool mag = !gevraagdAlleenLezen_;
  const bool factuur = GekozenFactuur() != nullptr;
  actToFct->setEnabled(mag && Geselecteerd(grOrderVerbruik) != nullptr);
  actAllToFct->setEnabled(mag && factuur && Geselecteerd(grOrderVerbruik) != nullptr);
  actToVerbruik->setEnabled(mag && factuur && Geselecteerd(grFactuurVerbruik) != nullptr);
  ActAllToOrder->setEnabled(mag && factuur && Geselecteerd(grFactuurVerbruik) != nullptr);
}

bool TverdeelVerbruikOverFacturenForm::MagVerplaatsen() {
  TFactuur* f = GekozenFactuur();
  if (f == nullptr || gevraagdAlleenLezen_) return false;
  if (!f->IsVerstuurd()) return true;
  WarningDlg("Factuur is al verzonden",
             Format("De gekozen factuur %s is al verzonden en kan dus niet meer bewerkt worden.",
                    "(" + f->GetCode() + ")"));
  return false;
}

void TverdeelVerbruikOverFacturenForm::NaarFactuur() {
  TBaseVerbruik* v = Geselecteerd(grOrderVerbruik);
  if (v == nullptr || !MagVerplaatsen()) return;
  static_cast<TRegiewerkFactuur*>(GekozenFactuur())->KoppelBoeking(v, true);
  Vul();
  grFactuurVerbruik->SelectRowObject(v);
  UpdateActies();
}

void TverdeelVerbruikOverFacturenForm::UitFactuur() {
  TBaseVerbruik* v = Geselecteerd(grFactuurVerbruik);
  if (v == nullptr || !MagVerplaatsen()) return;
  static_cast<TRegiewerkFactuur*>(GekozenFactuur())->OntkoppelBoeking(v, true);
  Vul();
  grOrderVerbruik->SelectRowObject(v);
  UpdateActies();
}

void TverdeelVerbruikOverFacturenForm::AllesUitFactuur() {
  if (!MagVerplaatsen()) return;
  auto* f = static_cast<TRegiewerkFactuur*>(GekozenFactuur());
  std::unique_ptr<TBaseVerbruikList> lijst = f->GetBoekingen(false);
  for (TBaseVerbruik* v : *lijst)
    f->OntkoppelBoeking(v, true);
  Vul();
}

void TverdeelVerbruikOverFacturenForm::AllesNaarFactuur() {
  if (!MagVerplaatsen()) return;
  static_cast<TRegiewerkFactuur*>(GekozenFactuur())->KoppelOngefactureerd(true);
  Vul();
}
