/*
 * Lets the user edit the operations and articles of one project line in a modal window with three
 * linked grids. Execute binds the line and project and runs the window, and Initialise then fills
 * the grids from the line. The row objects tie each grid row to its model object, and bijSelectie_
 * keeps a selection made by code from echoing between the grids. Edits and removals go straight
 * into the line, after which the grids and totals are read back from it. Work that would disturb a
 * running grid event is queued with Post, as are the messages of the adder that brings in
 * operations, systems and articles.
 */
#include "UI/regel/bewerkingenFormU.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "All/invoerU.h"
#include "All/widgets/zylComponents.h"
#include "All/widgets/zylControls.h"
#include "All/widgets/zylLists.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "DataAccess/programSessionU.h"
#include "DataAccess/zylObserversU.h"
#include "UI/baseForms/trashFormU.h"
#include "UI/brieven/prjMenuInitU.h"
#include "UI/formRegistryU.h"
#include "UI/regel/regelVormU.h"
#include "UI/zylSessionUIu.h"
#include "classes/artikelU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcEditor/bewerkingenRegel.h"
#include "classes/calcU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/concrArtikelU.h"
#include "classes/eenheidU.h"
#include "classes/formuleU.h"
#include "classes/normU.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/prijsU.h"
#include "classes/prjDeelWrapper.h"
#include "classes/profielU.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/systeemU.h"
#include "classes/totAfmeting.h"
#include "classes/verpakkingObjWrapper.h"
#include "classes/verpakkingU.h"
#include "compon/SortGrid.h"
#include "compon/gridHintFormU.h"
#include "compon/guardedU.h"
#include "compon/setup.h"
#include "platform/scopeGuard.h"

namespace {

// Background of cells that cannot be typed in at the moment. It is also handed to NormKleur as the
// base colour, so a norm cell without a colour of its own can match the rest of its row.
constexpr TZylColor BewerkingenAlleenLezen = 0xB0FFFF;
// Column numbers of the three grids. They must keep the order of the header lists in the
// constructor, since those lists also set the column counts. The columns after the norm have
// partly no name here: VulBewerkingRij reaches them as an offset from the norm column.
enum : int { kolNaam = 0, kolTotAfm = 1, kolNorm = 2, kolTijd = 3, kolLoon = 4, kolMat = 5 };
enum : int { losAantal = 1, losLengte = 2, losEenheid = 3, losNorm = 4 };
enum : int {
  artNaam = 0,
  artAfm = 1,
  artNormVerbruik = 2,
  artEenheden = 3,
  artVerbruik = 4,
  artPrijs = 5,
  artEenheid = 6,
  artKosten = 7
};

// Lowers the first byte only and leaves the rest as it is, so "Rol" becomes "rol". The cast to
// unsigned char is needed because tolower is undefined for negative char values, and an empty text
// must not be indexed.
std::string KleineBeginletter(std::string tekst) {
  if (!tekst.empty())
    tekst[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(tekst[0])));
  return tekst;
}

// Lowers byte by byte, with the same unsigned char cast as above for bytes over 127.
std::string Kleine(std::string tekst) {
  for (char& c : tekst)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tekst;
}

// A missing unit gives an empty text, so callers can paste the result into a cell without a test
// of their own.
std::string EenheidNaam(TUnit* eenheid) {
  return eenheid != nullptr ? TrimText(eenheid->GetName()) : std::string();
}

// The operation's dimension total with 2 decimals and its unit; "0" without one.
std::string BewerkingAfmetingTekst(TconcrBewerking& o) {
  TTotAfmeting* totaal = o.GetTotAfmeting();
  if (totaal == nullptr) return "0";
  return MoneyToText(2, false, static_cast<TMoney>(totaal->GetWaarde())) + " " +
         EenheidNaam(o.GetDefaultEenheid());
}

// Labour is rounded to cents before the material is added, the same order ToonAfmetingen uses for
// the line's total. With labour 12.3456 and material 3.20 the row shows 12.35 + 3.20 = 15.55.
// Rounding the sum instead could make the column disagree with the labour shown beside it.
TMoney TotaalKosten(TconcrBewerking& o) {
  const TMoney loon = o.GetArbeidsKosten(PrijsVerkoop, GeenToeslagen);
  return RoundMoneyToCents(loon) + o.GetMatKosten(PrijsVerkoop);
}

// The chooser of the registered name, run with the offered operations; what
// it leaves ticked goes back into gekozen. A chooser that is not there (a
// placeholder) changes nothing.
template <class I, class F>
int KiesMetVenster(const char* naam, QWidget* owner, TconcrBewerkingList& aangeboden,
                   TconcrBewerkingList& gekozen, F run) {
  // The result list starts empty, so a window that cannot be made leaves no earlier choice behind
  // for the caller to apply.
  gekozen.Clear();
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(FindFormClassByName(naam), owner);
  auto* venster = dynamic_cast<I*>(form.get());
  if (venster == nullptr) return mrCancel;
  TPrjCompList a, g;
  for (TconcrBewerking* b : aangeboden)
    a.Add(b);
  // The chooser works on the general component lists a and g, not on the caller's typed lists.
  // What is left in g is copied back whatever the answer was, so the caller has to look at the
  // returned result before using gekozen.
  const int result = run(*venster, a, g);
  for (int i = 0; i < g.Count(); ++i)
    if (auto* b = dynamic_cast<TconcrBewerking*>(g.Get(i))) gekozen.Add(b);
  return result;
}

}  // namespace

namespace {

// An observer session that knows no projects and no customers: the project list stays as it was
// passed in and a customer lookup gives null. ValideerBewerking uses it to offer a changed norm
// time to other operations without customer data.
class TGeenKlantenSessie : public TObserverSessie {
 public:
  void GetProjecten(TProjectList&) override {}
  TKlant* GetKlantById(int) override { return nullptr; }
};

}  // namespace

// ---- The choosers of the like operations ----

int TAndereBewerkingenVensters::KiesNormVerbruik(TconcrBewerkingList& aangeboden,
                                                 TconcrBewerkingList& gekozen, double nieuw,
                                                 double oud) {
  // The chooser takes the consumption as a whole number of ten-thousandths, so 0.25 goes in as
  // 2500. Rounding rather than cutting matters, because a double can lie just under the intended
  // value and would otherwise lose one unit.
  return KiesMetVenster<IKiesConcrKeuze>(
      "TKiesConcrBewerkingArtikelForm", owner_, aangeboden, gekozen,
      [&](IKiesConcrKeuze& v, TPrjCompList& a, TPrjCompList& g) {
        return v.ExecuteKeuze(a, g, std::llround(nieuw * 10000), std::llround(oud * 10000));
      });
}

int TAndereBewerkingenVensters::KiesPrijs(TconcrBewerkingList& aangeboden,
                                          TconcrBewerkingList& gekozen, TMoney nieuw, TMoney oud) {
  // Prices are already TMoney, so unlike the consumption above they go to the same interface
  // without scaling.
  return KiesMetVenster<IKiesConcrKeuze>("TKiesConcrBewerkingArtikelPrijsForm", owner_, aangeboden,
                                         gekozen,
                                         [&](IKiesConcrKeuze& v, TPrjCompList& a, TPrjCompList& g) {
                                           return v.ExecuteKeuze(a, g, nieuw, oud);
                                         });
}

int TAndereBewerkingenVensters::KiesArtikel(TconcrBewerking& bewerking,
                                            TconcrBewerkingList& aangeboden,
                                            TconcrBewerkingList& gekozen, TArtikel* nieuw,
                                            TArtikel* oud) {
  return KiesMetVenster<TNieuwArtikelKeuzeVenster>(
      "TKiesConcrBewerkingenNewArtForm", owner_, aangeboden, gekozen,
      [&](TNieuwArtikelKeuzeVenster& v, TPrjCompList& a, TPrjCompList& g) {
        return v.ExecuteNieuwArtikel(bewerking, a, g, nieuw, oud);
      });
}

// ---- The window ----

TBewerkingenSystemenForm::TBewerkingenSystemenForm(QWidget* owner)
    : TZylBaseForm(owner),
      grBewerkingen(new TSortGrid(this)),
      grLosseBewerkingen(new TSortGrid(this)),
      grArtikelen(new TSortGrid(this)),
      lblAantal(new QLabel(this)),
      lblOmtrek(new QLabel(this)),
      lblOpp(new QLabel(this)),
      lblProjectdeel(new QLabel(this)),
      lblBouwdeelSoort(new QLabel(this)),
      lblOndergrond(new QLabel(this)),
      cbProfiel(new QComboBox(this)),
      lblSysteem(new QLabel(this)),
      lbSystemen(new QListWidget(this)),
      gbTotalen(new QGroupBox(this)),
      lblTotLoon(new QLabel(this)),
      lblTotMat(new QLabel(this)),
      lblNettoTotKosten(new QLabel(this)),
      pnlBewerkingen(new QWidget(this)),
      pnlLosseBewerkingen(new QWidget(this)) {
  setWindowTitle(QStringLiteral("Bewerkingen/Systemen"));
  // Makes an action and files it in acties_ under its name. Menus, tool bar, side buttons and
  // UpdateActions find it again by exactly that text, so a name must be changed in all those
  // places together; "verwijderAlleBewerkingen" starts with a small letter.
  auto actie = [this](const char* naam, const char* caption, const char* hint,
                      std::function<void()> handler) {
    return NamedAction(*this, acties_, naam, caption, hint, std::move(handler));
  };
  actie("VoegBewerkingenToe", "Kies bewerking(en)", "", [this] { VoegBewerkingenToe(); });
  actie("VoegSysteemToe", "Kies systeem", "Kies een syteem en pas het daarna toe",
        [this] { VoegSysteemToe(); });
  actie("VerwijderBewerking", "Verwijder bewerking", "", [this] { VerwijderBewerking(); });
  actie("verwijderAlleBewerkingen", "Verwijder alle bewerkingen", "",
        [this] { VerwijderAlleBewerkingen(); });
  actie("VerwijderLosseBewerking", "Verwijder losse bewerking", "",
        [this] { VerwijderLosseBewerking(); });
  actie("VerwijderArtikel", "Verwijder", "", [this] { VerwijderArtikel(); });
  QAction* sluit = actie("Sluit", "Sluit", "", [this] { SetModalResult(mrOk); });
  // The window keeps no copy of the line to go back to. This only ends the modal run with
  // mrCancel, and Execute hands that to its caller.
  QAction* afbreken = actie("Afbreken", "Afbreken", "", [this] { SetModalResult(mrCancel); });
  // The profile windows of the choosers' folder, by their registered names;
  // a window without the interface (a placeholder) is not opened.
  actie("ToonProfiel", "Toon", "", [this] {
    TprofielHandler* handler =
        gSessionRoles.catalogue != nullptr ? gSessionRoles.catalogue->GetProfielHandler() : nullptr;
    if (project_ == nullptr || project_->GetProfiel() == nullptr || handler == nullptr) return;
    std::unique_ptr<TZylBaseForm> form =
        CreateFormOfClass(FindFormClassByName("TprofielenForm"), this);
    if (auto* venster = dynamic_cast<TProfielenVenster*>(form.get()))
      venster->ToonProfielen(*handler, project_->GetProfiel());
  });
  actie("SelecteerProfiel", "Selecteer", "", [this] {
    TprofielHandler* handler =
        gSessionRoles.catalogue != nullptr ? gSessionRoles.catalogue->GetProfielHandler() : nullptr;
    if (project_ == nullptr || handler == nullptr) return;
    std::unique_ptr<TZylBaseForm> form =
        CreateFormOfClass(FindFormClassByName("TKiesProfielForm"), this);
    auto* kiezer = dynamic_cast<TProfielKiezer*>(form.get());
    Tprofiel* gekozen = nullptr;
    // Leaves the project's profile alone unless the chooser exists and was closed with OK or Yes.
    if (kiezer == nullptr ||
        !IsOkOrYes(kiezer->KiesProfiel("Selecteer profiel voor dit project", *handler,
                                       project_->GetProfiel(), gekozen)))
      return;
    if (gekozen != nullptr) project_->SetProfiel(gekozen);
    // The combo box is set from the project and not from gekozen, so it shows the profile in force
    // even when the chooser returned none.
    SelectComboBoxObject(cbProfiel, project_->GetProfiel());
  });

  // Menus and tool bar.
  auto* menu = new QMenuBar(this);
  menuBalk_ = menu;
  bewerkMenu_ = menu->addMenu(QStringLiteral("Bewerk"));
  bewerkMenu_->addAction(sluit);
  QMenu* bewerking = menu->addMenu(QStringLiteral("Bewerking"));
  for (const char* naam :
       {"VoegBewerkingenToe", "VoegSysteemToe", "VerwijderBewerking", "verwijderAlleBewerkingen"})
    bewerking->addAction(Actie(naam));
  menu->addMenu(QStringLiteral("Artikelen"))->addAction(Actie("VerwijderArtikel"));
  QMenu* profielen = menu->addMenu(QStringLiteral("Profielen"));
  profielen->addAction(Actie("ToonProfiel"));
  profielen->addAction(Actie("SelecteerProfiel"));
  QMenu* beeld = menu->addMenu(QStringLiteral("Beeld"));
  auto* toolbar = new QToolBar(this);
  for (const char* naam :
       {"VoegBewerkingenToe", "VoegSysteemToe", "VerwijderBewerking", "VerwijderArtikel"})
    toolbar->addAction(Actie(naam));

  // The top panel.
  auto* boven = new QWidget(this);
  boven->setObjectName(QStringLiteral("bovenPanel"));
  auto* bovenLayout = new QHBoxLayout(boven);
  auto groep = [&](const char* titel) {
    auto* box = new QGroupBox(QString::fromUtf8(titel), boven);
    box->setObjectName(QString::fromUtf8(titel));
    bovenLayout->addWidget(box);
    return box;
  };
  auto rijen = [](QGroupBox* box, std::vector<std::pair<const char*, QWidget*>> paren) {
    RegelRijen(box, paren);
  };
  auto* gbPrullenbak = groep("Prullenbak");
  trash_ = new TTrashForm(gbPrullenbak);
  trash_->setWindowFlags(Qt::Widget);
  (new QVBoxLayout(gbPrullenbak))->addWidget(trash_);
  QGroupBox* gbAfmetingen = groep("Afmetingen");
  rijen(gbAfmetingen, {{"Aantal", lblAantal}, {"M", lblOmtrek}, {"M2", lblOpp}});
  QGroupBox* gbProjectdeel = groep("Projectdeel");
  rijen(gbProjectdeel, {{"Projectdeel", lblProjectdeel},
                        {"Bouwdeelsoort", lblBouwdeelSoort},
                        {"Ondergrond", lblOndergrond}});
  for (QLabel* l : {lblProjectdeel, lblBouwdeelSoort, lblOndergrond})
    l->setWordWrap(false);
  QGroupBox* gbProfiel = groep("Profiel");
  (new QVBoxLayout(gbProfiel))->addWidget(cbProfiel);
  QGroupBox* gbSysteem = groep("Systeem");
  rijen(gbSysteem, {{"Geselecteerd", lblSysteem}, {"Alle", lbSystemen}});
  lbSystemen->setMaximumHeight(60);
  // Three groups get a checkable item in the Beeld menu. Prullenbak and Systeem have none: they
  // disappear only together with the whole top panel.
  for (QGroupBox* box : {gbAfmetingen, gbProfiel, gbProjectdeel}) {
    QAction* zicht = beeld->addAction(box->title());
    zicht->setCheckable(true);
    zicht->setChecked(true);
    Guarded::connect(zicht, &QAction::toggled, this, [box, boven, beeld](bool aan) {
      box->setVisible(aan);
      // The panel stays as long as one item in the menu is checked. With Profiel and Projectdeel
      // off and Afmetingen on it remains, and when Afmetingen goes off too the panel is hidden
      // instead of leaving an empty strip. An action added to this menu later would count in the
      // test as well.
      bool iets = false;
      for (QAction* a : beeld->actions())
        iets = iets || a->isChecked();
      boven->setVisible(iets);
    });
  }

  // The three grids.
  auto* bewLayout = new QVBoxLayout(pnlBewerkingen);
  bewLayout->setContentsMargins(0, 0, 0, 0);
  bewLayout->addWidget(new QLabel(QStringLiteral("Bewerkingen"), pnlBewerkingen));
  bewLayout->addWidget(grBewerkingen, 1);
  auto* losLayout = new QVBoxLayout(pnlLosseBewerkingen);
  losLayout->setContentsMargins(0, 0, 0, 0);
  auto* losKop = new QHBoxLayout;
  losKop->addWidget(new QLabel(
      QStringLiteral("Bewerkingen die andere afmetingen gebruiken dan de afmetingen van het "
                     "bouwdeel"),
      pnlLosseBewerkingen));
  auto* help = new QPushButton(QStringLiteral("?"), pnlLosseBewerkingen);
  help->setMaximumWidth(24);
  Guarded::connect(help, &QPushButton::clicked, this, [] {
    if (auto* sessie = gSessionRoles.programSession) sessie->ShowHelp(170);
  });
  losKop->addWidget(help);
  losKop->addStretch(1);
  losLayout->addLayout(losKop);
  losLayout->addWidget(grLosseBewerkingen, 1);
  auto* artikelPanel = new QWidget(this);
  auto* artLayout = new QVBoxLayout(artikelPanel);
  artLayout->setContentsMargins(0, 0, 0, 0);
  artLayout->addWidget(new QLabel(QStringLiteral("Artikelen"), artikelPanel));
  artLayout->addWidget(grArtikelen, 1);
  pnlLosseBewerkingen->setFixedHeight(100);

  // The right panel.
  auto* rechts = new QVBoxLayout;
  auto knoppen = [&](const char* titel, std::vector<const char*> namen) {
    RegelKnoppen(this, rechts, titel, namen, acties_, QSize(150, 26));
  };
  knoppen("Bewerkingen", {"VoegBewerkingenToe", "VerwijderBewerking", "verwijderAlleBewerkingen",
                          "VerwijderLosseBewerking", "VoegSysteemToe"});
  knoppen("Artikel", {"VerwijderArtikel"});
  gbTotalen->setObjectName(QStringLiteral("gbTotalen"));
  auto* totLayout = new QGridLayout(gbTotalen);
  totLayout->addWidget(new QLabel(QStringLiteral("Totaal loon"), gbTotalen), 0, 0);
  totLayout->addWidget(lblTotLoon, 0, 1);
  totLayout->addWidget(new QLabel(QStringLiteral("Totaal mat."), gbTotalen), 1, 0);
  totLayout->addWidget(lblTotMat, 1, 1);
  totLayout->addWidget(new QLabel(QStringLiteral("Totaal"), gbTotalen), 2, 0);
  totLayout->addWidget(lblNettoTotKosten, 2, 1);
  // The rows are per piece, per metre and per square metre, the columns labour, material and
  // total. ToonAfmetingen fills lblPer with the same two indexes, so the order here and there must
  // stay equal.
  const char* per[3][3] = {{"Loon/stuk", "Mat./stuk", "Totaal/stuk"},
                           {"Loon/m", "Mat./m", "Totaal/m"},
                           {"Loon/M2", "Mat./m2", "Totaal/m2"}};
  for (int p = 0; p < 3; ++p) {
    lblPerKop[p] = new QLabel(gbTotalen);
    for (int k = 0; k < 3; ++k) {
      auto* kop = new QLabel(QString::fromUtf8(per[p][k]), gbTotalen);
      // The tag repeats the row's digit once for labour, twice for material and three times for
      // the total. Per piece gives 1, 11 and 111; the total per metre (p = 1, k = 2) gives 2 × 111
      // = 222.
      SetTag(kop, (p + 1) * (k == 0 ? 1 : k == 1 ? 11 : 111));
      lblPer[p][k] = new QLabel(gbTotalen);
      lblPer[p][k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The value label carries a pointer to its heading, so ToonAfmetingen can hide or show the
      // two together without a second array.
      lblPer[p][k]->setProperty("kop", QVariant::fromValue(static_cast<QObject*>(kop)));
      // Grid rows 0 to 2 hold the overall totals, so these blocks start at row 3. The last one, p
      // = 2 and k = 2, lands on 3 + 6 + 2 = 11.
      totLayout->addWidget(kop, 3 + p * 3 + k, 0);
      totLayout->addWidget(lblPer[p][k], 3 + p * 3 + k, 1);
    }
  }
  for (QLabel* l : {lblTotLoon, lblTotMat, lblNettoTotKosten})
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  rechts->addWidget(gbTotalen);
  rechts->addStretch(1);
  btnSluit_ = new TZylBitButton(this);
  btnSluit_->SetAction(sluit);
  btnSluit_->setMinimumSize(100, 28);
  btnAfbreken_ = new TZylBitButton(this);
  btnAfbreken_->SetAction(afbreken);
  btnAfbreken_->setMinimumSize(100, 28);
  auto* onder = new QHBoxLayout;
  onder->addStretch(1);
  onder->addWidget(btnSluit_);
  onder->addWidget(btnAfbreken_);
  onder->addStretch(1);
  rechts->addLayout(onder);

  auto* midden = new QVBoxLayout;
  midden->addWidget(pnlBewerkingen, 1);
  midden->addWidget(pnlLosseBewerkingen);
  midden->addWidget(artikelPanel, 1);
  auto* romp = new QHBoxLayout;
  romp->addLayout(midden, 1);
  romp->addLayout(rechts);
  auto* alles = new QVBoxLayout(this);
  alles->setMenuBar(menu);
  alles->addWidget(toolbar);
  alles->addWidget(boven);
  alles->addLayout(romp, 1);

  // Grid behaviour.
  struct TKop {
    TSortGrid* grid;
    const char* naam;
    int tag;
    std::vector<const char*> koppen;
  };
  // For each grid its object name, tag and headings. The heading lists decide how many columns a
  // grid has, seven, nine and eight here, so a new column needs a heading as well as a column
  // number.
  for (const TKop& k : {TKop{grBewerkingen,
                             "grBewerkingen",
                             14,
                             {"naam", "totale afmetingen", "norm (min)", "tijd (min)", "loonKosten",
                              "mat. kosten", "totale kosten"}},
                        TKop{grLosseBewerkingen,
                             "grLosseBewerkingen",
                             27,
                             {"naam", "aantal", "lengte", "eenheid", "norm (min)", "tijd (min)",
                              "loonKosten", "mat. kosten", "totale kosten"}},
                        TKop{grArtikelen,
                             "grArtikelen",
                             13,
                             {"naam", "afmetingen", "normverbruik", "eenheden", "verbruik", "prijs",
                              "eenheid", "kosten"}}}) {
    k.grid->setObjectName(QString::fromUtf8(k.naam));
    SetTag(k.grid, k.tag);
    k.grid->SetColCount(static_cast<int>(k.koppen.size()));
    // One header row and one blank row. The fill methods keep this minimum of two rows, so an
    // empty grid still has a row 1, without an object.
    k.grid->SetRowCount(2);
    k.grid->SetOptions(k.grid->Options() | goEditing | goColSizing);
    for (size_t c = 0; c < k.koppen.size(); ++c)
      k.grid->SetCells(static_cast<int>(c), 0, k.koppen[c]);
  }
  // Returning false shows no hint. ArtikelHint gives an empty text for cells without one.
  grArtikelen->SetOnGetHint(
      [this](QObject*, int, int, int col, int row, int& dx, int& dy, TGridHintform* hint) {
        const std::string tekst = ArtikelHint(col, row);
        if (tekst.empty()) return false;
        hint->SetCaption(tekst);
        dx = 0;
        dy = -2;
        return true;
      });
  // Only the norm time can be typed here, and only on a row that holds an operation; the blank row
  // of an empty grid has no object and so stays closed.
  grBewerkingen->OnIsEditable = [this](QObject*, int col, int row, bool& canEdit) {
    canEdit = !GetReadOnly() && !Vergrendeld() && row > 0 && col == kolNorm &&
              grBewerkingen->GetRowObject(row) != nullptr;
  };
  // Asking about a row with an operation also refreshes the line info, even when the answer is no.
  // The norm can be typed on such a row, but the count only when its own dimension is a count and
  // the length only when it is a perimeter, so at most one of those two cells is open.
  grLosseBewerkingen->OnIsEditable = [this](QObject*, int col, int row, bool& canEdit) {
    canEdit = false;
    auto* e = dynamic_cast<TConcrBewEigenAfmeting*>(grLosseBewerkingen->GetRowObject(row));
    if (e != nullptr) ToonRegelInfo();
    if (GetReadOnly() || Vergrendeld() || e == nullptr) return;
    TAfmeting* eigen = e->GetEigenAfmeting();
    canEdit = col == losNorm || (col == losAantal && Is<TAantalAfmeting>(eigen)) ||
              (col == losLengte && Is<TOmtrekAfmeting>(eigen));
  };
  grArtikelen->OnIsEditable = [this](QObject*, int col, int row, bool& canEdit) {
    canEdit = !GetReadOnly() && !Vergrendeld() && row > 0 &&
              grArtikelen->GetRowObject(row) != nullptr &&
              (col == artNaam || col == artNormVerbruik || col == artPrijs);
  };
  // Installs the drawing rules of a grid. The second argument is the column that gets the norm
  // colour; -1, used for the articles, matches no column.
  auto formaat = [this](TSortGrid* grid, int normKolom) {
    grid->OnGetCellFormat = [this, grid, normKolom](QObject*, int col, int row, TGridDrawState,
                                                    TFormatOptions& format, TEditorKind& kind) {
      if (row < 1) return;
      format.Font.Font.setPointSize(10);
      if (col > 0) format.AlignmentHorz = taRightJustify;
      if (grid == grArtikelen) {
        // The article name gets an ellipsis button, which leads to WijzigArtikel through
        // OnSetEllipsis. The name can also be typed over as plain text, and that goes through
        // ValideerArtikel instead.
        if (col == artNaam) kind = ekEllipsis;
        if (col == artNaam || col == artEenheden || col == artEenheid)
          format.AlignmentHorz = taLeftJustify;
      }
      bool bewerkbaar = false;
      // Asks the grid's own OnIsEditable, so the colour follows the same rule as the editor. That
      // handler therefore has to be set before the grid is drawn.
      grid->OnIsEditable(grid, col, row, bewerkbaar);
      // White marks a cell that can be typed in now, so it appears only on the current row. An
      // editable cell on another row keeps the read-only colour until its row is chosen.
      format.Brush.Color = bewerkbaar && row == grid->Row() ? clWhite : BewerkingenAlleenLezen;
      // Comes last on purpose: the colour of the norm cell wins over the white of an editable
      // cell.
      if (col == normKolom) format.Brush.Color = NormCelKleur(grid, row);
    };
  };
  formaat(grBewerkingen, kolNorm);
  formaat(grLosseBewerkingen, losNorm);
  formaat(grArtikelen, -1);
  grBewerkingen->OnCellValidate = [this](QObject*, int col, int row, const std::string& oud,
                                         std::string& nieuw, bool& geldig) {
    ValideerBewerking(col, row, oud, nieuw, geldig);
  };
  grLosseBewerkingen->OnCellValidate = [this](QObject*, int col, int row, const std::string& oud,
                                              std::string& nieuw, bool& geldig) {
    ValideerLosseBewerking(col, row, oud, nieuw, geldig);
  };
  grArtikelen->OnCellValidate = [this](QObject*, int col, int row, const std::string& oud,
                                       std::string& nieuw, bool& geldig) {
    ValideerArtikel(col, row, oud, nieuw, geldig);
  };
  grArtikelen->OnSetEllipsis = [this](QObject*, int, int row) { WijzigArtikel(row); };
  // A row chosen by the user pulls the article grid along. While bijSelectie_ is set the move came
  // from code, and reacting would send the selection back and forth between the grids.
  grBewerkingen->OnRowSelected = [this](QObject*) {
    if (bijSelectie_) return;
    SelecteerArtikelVan(HuidigeBewerking());
    ToonRegelInfo();
    UpdateActions();
  };
  grLosseBewerkingen->OnRowSelected = [this](QObject*) {
    if (bijSelectie_) return;
    SelecteerArtikelVan(HuidigeLosseBewerking());
    ToonRegelInfo();
    UpdateActions();
  };
  // The reverse direction: choosing an article selects its operation. The flag is up during the
  // jump, so the operation grid does not answer by selecting the article again.
  grArtikelen->OnRowSelected = [this](QObject*) {
    if (bijSelectie_) return;
    TConcrArtikel* a = HuidigArtikel();
    TconcrBewerking* o = a != nullptr ? a->GetConcrBewerking() : nullptr;
    if (o == nullptr) return;
    bijSelectie_ = true;
    // Operations with their own dimension stand in the lower grid, the others in the upper one.
    // The grid that does not hold the operation loses its selection, so one operation at most
    // stays marked.
    const bool eigen = Is<TConcrBewEigenAfmeting>(o);
    TSortGrid* grid = eigen ? grLosseBewerkingen : grBewerkingen;
    TSortGrid* ander = eigen ? grBewerkingen : grLosseBewerkingen;
    for (int r = 1; r < grid->RowCount(); ++r)
      if (grid->GetRowObject(r) == o) grid->GotoCell(grid->Col(), r, true);
    ander->ClearSelection();
    bijSelectie_ = false;
    UpdateActions();
  };
  for (TSortGrid* grid : {grBewerkingen, grLosseBewerkingen}) {
    grid->SetDragMode(dmAutomatic);
    // The dragged operation is remembered as an object, not as a row number. The drop looks its
    // row up again, and the trash needs the object to see which kind is being dragged.
    grid->OnStartDrag = [this, grid](QObject*) {
      gesleept_ = dynamic_cast<TconcrBewerking*>(grid->GetRowObject(grid->Row()));
    };
    grid->OnEndDrag = [this](QObject*, QObject*, int, int) {
      gesleept_ = nullptr;
      trash_->ShowClosed();
    };
    // Rows move only within their own grid. A drop from the other one is refused, because the line
    // keeps the two kinds in separate lists.
    grid->OnDragOver = [this, grid](QObject*, QObject* bron, int, int, TDragState, bool& accept) {
      accept = bron == grid && gesleept_ != nullptr;
    };
    grid->OnDragDrop = [this, grid](QObject*, QObject* bron, int, int y) {
      if (bron != grid || gesleept_ == nullptr) return;
      int van = -1;
      for (int r = 1; r < grid->RowCount(); ++r)
        if (grid->GetRowObject(r) == gesleept_) van = r;
      VerplaatsBewerking(grid, van, grid->MouseCoord(0, y).Y);
    };
  }
  // The first handler opens the trash while an operation is being dragged and accepts the drag
  // only then.
  trash_->SetDropHandlers(
      [this](QDragMoveEvent*) {
        const bool open = gesleept_ != nullptr;
        if (open) trash_->ShowOpen();
        return open;
      },
      [this](QDropEvent*) {
        trash_->ShowClosed();
        // Drops only operations without their own dimension. VerwijderBewerking takes the current
        // row of the upper grid, which is the row the drag started from, and it still asks its
        // question about systems.
        if (gesleept_ != nullptr && !Is<TConcrBewEigenAfmeting>(gesleept_)) VerwijderBewerking();
      });
  resize(1000, 680);
}

TBewerkingenSystemenForm::~TBewerkingenSystemenForm() = default;

QAction* TBewerkingenSystemenForm::Actie(const std::string& naam) const {
  return FindNamedAction(acties_, naam);
}

// Without a line everything counts as locked, so handlers that run before Execute has set one
// refuse to edit.
bool TBewerkingenSystemenForm::Vergrendeld() const {
  return regel_ == nullptr || regel_->IsCalcLocked();
}

// Runs the call from the event loop, after the current handler has returned. Calls keep their
// order, and one still waiting when the window is destroyed is dropped by Qt because the window is
// its context object. Pointers captured in a call must still be valid when it runs.
void TBewerkingenSystemenForm::Post(std::function<void()> call) {
  QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

int TBewerkingenSystemenForm::Execute(bool readOnly, bool alsDialoog, TProjectDeelRegel& regel,
                                      TObject* focusObject, TObject* focusAfmeting) {
  // The line is kept by address and must outlive the modal run. Everything up to ShowModal
  // prepares what Initialise needs, above all regel_ and project_.
  SetReadOnly(readOnly);
  AddReadOnlySuffix();
  focusObject_ = focusObject;
  focusAfmeting_ = focusAfmeting;
  alsDialoog_ = alsDialoog;
  regel_ = &regel;
  // Loaded before the project is asked for and before anything is shown from the line.
  regel.load();
  project_ = regel.GetProject();
  ZYL_ASSERT(project_ != nullptr, "UI\\BewerkingenSystemenFormU: een regel zonder project");
  cbProfiel->clear();
  if (TprofielHandler* profielen = gSessionRoles.catalogue != nullptr
                                       ? gSessionRoles.catalogue->GetProfielHandler()
                                       : nullptr)
    for (int i = 0; i < profielen->AantalProfielen(); ++i)
      AddComboItem(cbProfiel, profielen->GetProfiel(i)->GetName(), profielen->GetProfiel(i));
  SelectComboBoxObject(cbProfiel, project_->GetProfiel());
  ToonRegelInfo();
  // As a dialog the window hides the totals, offers Afbreken and calls the closing button Ok;
  // otherwise it shows the totals and has only Sluit. Either way the button gives mrOk.
  gbTotalen->setVisible(!alsDialoog);
  btnAfbreken_->setVisible(alsDialoog);
  Actie("Sluit")->setText(alsDialoog ? QStringLiteral("Ok") : QStringLiteral("Sluit"));
  LoadSettings();
  LoadBounds();
  const int result = ShowModal();
  SaveBounds();
  // Saved after the modal run, so widths the user dragged while the window was open are included.
  for (TSortGrid* grid : {grArtikelen, grBewerkingen, grLosseBewerkingen})
    SaveGridColumns(grid);
  return result;
}

void TBewerkingenSystemenForm::Initialise() {
  TZylBaseForm::Initialise();
  // Built on the first run only, so a second Initialise does not add the items again. It needs
  // project_, which Execute sets beforehand.
  if (!prjMenu_) {
    prjMenu_ = MaakProjectDocumentMenu(bewerkMenu_, project_, IsInvoerModus());
    KopieerArchiefMenu(this, menuBalk_);
  }
  VulBewerkingen();
  VulLosseBewerkingen();
  VulArtikelen();
  ToonAfmetingen();
  SelecteerArtikelVan(HuidigeBewerking());
  // An operation with its own dimension is also a TconcrBewerking, so this narrower type has to be
  // tested first; the other way round it would be looked for in the upper grid. The cursor lands
  // on the count column when the caller pointed at a count, else on the name.
  if (auto* eigen = dynamic_cast<TConcrBewEigenAfmeting*>(focusObject_)) {
    for (int r = 1; r < grLosseBewerkingen->RowCount(); ++r)
      if (grLosseBewerkingen->GetRowObject(r) == eigen)
        grLosseBewerkingen->GotoCell(Is<TAantalAfmeting>(focusAfmeting_) ? losAantal : 0, r, true);
    grLosseBewerkingen->setFocus();
  } else if (auto* o = dynamic_cast<TconcrBewerking*>(focusObject_)) {
    for (int r = 1; r < grBewerkingen->RowCount(); ++r)
      if (grBewerkingen->GetRowObject(r) == o) grBewerkingen->GotoCell(0, r, true);
    grBewerkingen->setFocus();
  } else if (regel_->LosseBewerkingCount() > 0 && regel_->BewerkingCount() == 0) {
    grLosseBewerkingen->setFocus();
  } else {
    grBewerkingen->setFocus();
  }
  cbProfiel->setEnabled(!Vergrendeld());
  UpdateActions();
  // The remembered widths are shares of each grid's width: applied once the
  // window has its size.
  Post([this] {
    for (TSortGrid* grid : {grArtikelen, grBewerkingen, grLosseBewerkingen})
      LoadGridColumnsList(grid, nullptr, false);
    HerverdeelHoogte();
  });
  // Its caption and text from the warning table, and only while it is on.
  if (gSessionRoles.programSession != nullptr)
    gSessionRoles.programSession->CondWarnings().ShowCondWarning(13, this);
}

void TBewerkingenSystemenForm::ToevoegerMelding(TToevoegerMelding melding,
                                                TconcrBewerking* bewerking) {
  // Queued in the order sent: the adder's last word (the totals) comes last.
  switch (melding) {
    case MeldBewerkingenGewijzigd:
      Post([this] { VernieuwAlles(); });
      break;
    case MeldRegelInfo:
      Post([this] { ToonRegelInfo(); });
      break;
    case MeldSelecteer:
      // The cursor goes to the operation first. The refill after it remembers the current object
      // and returns to it, wherever its row ends up. The operation has to exist until this queued
      // call runs.
      Post([this, bewerking] {
        for (int r = 1; r < grLosseBewerkingen->RowCount(); ++r)
          if (grLosseBewerkingen->GetRowObject(r) == bewerking)
            grLosseBewerkingen->GotoCell(grLosseBewerkingen->Col(), r, true);
        VulLosseBewerkingen();
      });
      break;
    case MeldHertekenRijen:
      // Rewrites the cells of the rows already there without rebuilding the grid, so selection and
      // row count stay. The blank row has no object and is skipped in VulBewerkingRij.
      Post([this] {
        for (int r = 1; r < grBewerkingen->RowCount(); ++r)
          VulBewerkingRij(grBewerkingen, r,
                          dynamic_cast<TconcrBewerking*>(grBewerkingen->GetRowObject(r)));
      });
      break;
    case MeldEinde:
      Post([this] { ToonAfmetingen(); });
      break;
  }
}

// ---- Filling ----

TconcrBewerking* TBewerkingenSystemenForm::HuidigeBewerking() const {
  // Null on the blank row of an empty grid, so callers test the result before using it.
  return dynamic_cast<TconcrBewerking*>(grBewerkingen->GetRowObject(grBewerkingen->Row()));
}

TconcrBewerking* TBewerkingenSystemenForm::HuidigeLosseBewerking() const {
  return dynamic_cast<TconcrBewerking*>(
      grLosseBewerkingen->GetRowObject(grLosseBewerkingen->Row()));
}

TConcrArtikel* TBewerkingenSystemenForm::HuidigArtikel() const {
  return dynamic_cast<TConcrArtikel*>(grArtikelen->GetRowObject(grArtikelen->Row()));
}

// The colour of a norm cell comes from its operation; a row without one looks like any read-only
// cell.
TZylColor TBewerkingenSystemenForm::NormCelKleur(TSortGrid* grid, int row) const {
  auto* o = dynamic_cast<TconcrBewerking*>(grid->GetRowObject(row));
  if (o == nullptr) return BewerkingenAlleenLezen;
  return static_cast<TZylColor>(NormKleur(*o, BewerkingenAlleenLezen));
}

void TBewerkingenSystemenForm::VulBewerkingRij(TSortGrid* grid, int row, TconcrBewerking* o) {
  if (o == nullptr) return;
  const bool eigen = grid == grLosseBewerkingen;
  // Time, labour, material and total follow the norm column in both grids, so one offset serves
  // both. The upper grid writes them to columns 3 to 6 (norm 2), the lower one to 5 to 8 (norm 4).
  // Columns added between them would break this.
  const int norm = eigen ? int{losNorm} : int{kolNorm};
  grid->SetCells(0, row, o->GetName());
  // A negative norm time is shown as zero; the operation keeps its own value.
  grid->SetCells(norm, row, MoneyToText(2, false, std::max<int64_t>(0, o->GetNormTijd())));
  grid->SetCells(norm + 1, row, std::to_string(std::lround(o->BerekenTijd())));
  grid->SetCells(norm + 2, row, MoneyToStr(o->GetArbeidsKosten(PrijsVerkoop, GeenToeslagen)));
  grid->SetCells(norm + 3, row, MoneyToStr(o->GetMatKosten(PrijsVerkoop)));
  grid->SetCells(norm + 4, row, MoneyToStr(TotaalKosten(*o)));
  if (!eigen) {
    grid->SetCells(kolTotAfm, row, BewerkingAfmetingTekst(*o));
    return;
  }
  // This cast is unchecked and rests on the lower grid holding only operations with their own
  // dimension.
  auto* e = static_cast<TConcrBewEigenAfmeting*>(o);
  TAfmeting* afmeting = e->GetEigenAfmeting();
  const bool aantal = Is<TAantalAfmeting>(afmeting);
  const bool lengte = Is<TOmtrekAfmeting>(afmeting);
  const auto waarde = static_cast<TMoney>(afmeting != nullptr ? afmeting->GetWaarde() : 0);
  // A count fills the count cell with "st.", a perimeter fills the length cell with "m". With
  // neither the three cells are emptied, so no value of an earlier row stays behind.
  grid->SetCells(losAantal, row, aantal ? RegelZonderNullen(waarde) : "");
  grid->SetCells(losLengte, row, lengte ? MoneyToText(2, false, waarde) : "");
  grid->SetCells(losEenheid, row, aantal ? "st." : lengte ? "m" : "");
}

namespace {

// Shared refill of both operation grids: get delivers the operation at an index, vul writes its
// row. Callers set bijSelectie_ around it, because it moves the cursor.
void VulBewerkingGrid(TSortGrid* grid, int n, const std::function<TconcrBewerking*(int)>& get,
                      const std::function<void(int, TconcrBewerking*)>& vul) {
  // Remembered as an object because its row may change through adding, removing or moving. It is
  // only compared, never followed, so it may belong to an operation that has just been removed.
  TObject* huidig = grid->GetRowObject(grid->Row());
  const int col = grid->Col();
  grid->BeginUpdate();
  // Three operations give four rows, none gives two. Row 1 is then blanked and loses its object,
  // otherwise the last removed operation would still seem to be there.
  grid->SetRowCount(std::max(2, n + 1));
  for (int c = 0; c < grid->ColCount(); ++c)
    grid->SetCells(c, 1, "");
  grid->SetRowObject(1, nullptr);
  // When the earlier current object is no longer in the list the cursor falls back to row 1.
  int terug = 1;
  for (int i = 0; i < n; ++i) {
    TconcrBewerking* o = get(i);
    grid->SetRowObject(i + 1, o);
    vul(i + 1, o);
    if (o == huidig) terug = i + 1;
  }
  grid->EndUpdate();
  grid->GotoCell(col, terug, false);
}

}  // namespace

void TBewerkingenSystemenForm::VulBewerkingen() {
  bijSelectie_ = true;
  VulBewerkingGrid(
      grBewerkingen, regel_->BewerkingCount(), [this](int i) { return regel_->GetBewerking(i); },
      [this](int r, TconcrBewerking* o) { VulBewerkingRij(grBewerkingen, r, o); });
  bijSelectie_ = false;
}

void TBewerkingenSystemenForm::VulLosseBewerkingen() {
  bijSelectie_ = true;
  VulBewerkingGrid(
      grLosseBewerkingen, regel_->LosseBewerkingCount(),
      [this](int i) { return regel_->GetLosseBewerking(i); },
      [this](int r, TconcrBewerking* o) { VulBewerkingRij(grLosseBewerkingen, r, o); });
  bijSelectie_ = false;
}

std::string TBewerkingenSystemenForm::ArtikelHint(int col, int row) const {
  auto* a = dynamic_cast<TConcrArtikel*>(grArtikelen->GetRowObject(row));
  // Only the unit column of an article with packaging has a hint, the description of that
  // packaging.
  if (col != artEenheid || row < 1 || a == nullptr || !a->HeeftVerpakking()) return "";
  return a->GetVerpakking()->GetOmschrijving(false);
}

void TBewerkingenSystemenForm::VulArtikelRij(int row, TConcrArtikel* a) {
  // The operation is used without a test, so an article listed here must belong to one.
  // VulArtikelen ensures that by taking the articles from the operations.
  TconcrBewerking* o = a->GetConcrBewerking();
  grArtikelen->SetCells(artNaam, row, a->GetName());
  grArtikelen->SetCells(artAfm, row, BewerkingAfmetingTekst(*o));
  grArtikelen->SetCells(artNormVerbruik, row, a->GetVerpakkingNormVerbruikTekst());
  TUnit* toon = a->GetNormToonEenheid();
  // Reads as article unit per operation unit: "Rol" and "M2" give "rol/M2". A missing unit leaves
  // its side of the slash empty.
  grArtikelen->SetCells(artEenheden, row,
                        KleineBeginletter(toon != nullptr ? toon->GetName() : "") + "/" +
                            EenheidNaam(o->GetDefaultEenheid()));
  // In the unit the column names: packages when the article has one (the
  // quantity the cost and the quotation use), else the consumption unit.
  const TMoney verbruik = a->IsVerbruikGeldig() ? GetToonVerbruik(a) : 0;
  TUnit* verbruikEenheid = a->HeeftVerpakking() ? toon : o->GetVerbruikEenheid();
  grArtikelen->SetCells(artVerbruik, row,
                        MoneyToText(4, false, std::max<TMoney>(0, verbruik)) + " " +
                            Kleine(verbruikEenheid != nullptr ? verbruikEenheid->GetName() : ""));
  grArtikelen->SetCells(artPrijs, row, a->VerpakkingPrijsTekst(PrijsVerkoop));
  grArtikelen->SetCells(artEenheid, row, "/" + Kleine(GetToonEenheidNaam(a, false)));
  // The cost is asked for only when there is a norm of zero or more, a consumption unit and a
  // valid consumption above zero. In other cases the cell shows a zero amount.
  const bool kosten = a->GetNormVerbruik() >= 0 && a->GetVerbruikEenheid() != nullptr &&
                      a->IsVerbruikGeldig() && a->GetVerbruik() > 0;
  grArtikelen->SetCells(artKosten, row, MoneyToStr(kosten ? a->GetMatKosten(PrijsVerkoop) : 0));
}

void TBewerkingenSystemenForm::VulArtikelen() {
  // Collects the articles of the upper grid's operations first, then those of the lower one, in
  // the order of the line. Operations without an article add no row, so row numbers here do not
  // match those of the operation grids.
  TObject* huidig = HuidigArtikel();
  std::vector<TConcrArtikel*> artikelen;
  for (int i = 0; i < regel_->BewerkingCount(); ++i)
    if (TConcrArtikel* a = regel_->GetBewerking(i)->GetConcrArtikel()) artikelen.push_back(a);
  for (int i = 0; i < regel_->LosseBewerkingCount(); ++i)
    if (TConcrArtikel* a = regel_->GetLosseBewerking(i)->GetConcrArtikel()) artikelen.push_back(a);
  bijSelectie_ = true;
  grArtikelen->BeginUpdate();
  grArtikelen->SetRowCount(std::max<int>(2, static_cast<int>(artikelen.size()) + 1));
  for (int c = 0; c < grArtikelen->ColCount(); ++c)
    grArtikelen->SetCells(c, 1, "");
  grArtikelen->SetRowObject(1, nullptr);
  // Zero means not found, which is possible as a mark because row 0 is the header.
  int terug = 0;
  for (size_t i = 0; i < artikelen.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    grArtikelen->SetRowObject(row, artikelen[i]);
    VulArtikelRij(row, artikelen[i]);
    if (artikelen[i] == huidig) terug = row;
  }
  grArtikelen->EndUpdate();
  // Lowered before the cursor moves, so that a selection event from GotoCell can bring the
  // operation grid along. When the article is gone, the article of the current upper operation is
  // chosen instead.
  bijSelectie_ = false;
  if (terug > 0)
    grArtikelen->GotoCell(grArtikelen->Col(), terug, false);
  else
    SelecteerArtikelVan(HuidigeBewerking());
}

void TBewerkingenSystemenForm::SelecteerArtikelVan(TconcrBewerking* o) {
  // Without an operation or article the search is skipped and the article grid ends up with no
  // selection. Leaving the old one would suggest that the article belongs to the chosen operation.
  TConcrArtikel* a = o != nullptr ? o->GetConcrArtikel() : nullptr;
  bijSelectie_ = true;
  bool gevonden = false;
  for (int r = 1; a != nullptr && r < grArtikelen->RowCount(); ++r)
    if (grArtikelen->GetRowObject(r) == a) {
      grArtikelen->GotoCell(grArtikelen->Col(), r, false);
      gevonden = true;
    }
  if (!gevonden) grArtikelen->ClearSelection();
  bijSelectie_ = false;
}

void TBewerkingenSystemenForm::VernieuwAlles() {
  // Refilling can move the focus, so it is put back afterwards, but only on a widget within this
  // window. Taking it for one elsewhere would pull the user out of another window.
  QWidget* focus = QApplication::focusWidget();
  VulBewerkingen();
  VulLosseBewerkingen();
  VulArtikelen();
  ToonAfmetingen();
  UpdateActions();
  if (focus != nullptr && isAncestorOf(focus)) focus->setFocus();
}

void TBewerkingenSystemenForm::ToonRegelInfo() {
  // Grid handlers can call this before a line is set.
  if (regel_ == nullptr) return;
  auto wrapper = createPrjDeelWrapper(regel_);
  TCalcElt* deel = wrapper->GetProjectdeel();
  lblProjectdeel->setText(ToQString(deel != nullptr ? createPrjDeelWrapper(deel)->GetNaam() : ""));
  TBouwdeel* bouwdeel = regel_->GetBouwdeel();
  lblBouwdeelSoort->setText(ToQString(bouwdeel != nullptr ? bouwdeel->GetName() : ""));
  lblOndergrond->setText(ToQString(bouwdeel != nullptr && bouwdeel->GetOndergrond() != nullptr
                                       ? bouwdeel->GetOndergrond()->GetName()
                                       : ""));
  // The focused grid decides whose system is shown. Without the focus on the lower grid the
  // current operation of the upper one counts.
  TconcrBewerking* o =
      grLosseBewerkingen->hasFocus() ? HuidigeLosseBewerking() : HuidigeBewerking();
  lblSysteem->setText(ToQString(
      o != nullptr && o->GetSysteem() != nullptr ? o->GetSysteem()->GetCode() : "Geen systeem"));
  lbSystemen->clear();
  // Below the system of the chosen operation, the list shows the codes of the systems the line
  // collects. It is rebuilt on each call.
  TSysteemList systemen;
  regel_->CollectSystemen(systemen);
  for (TSysteem* s : systemen)
    lbSystemen->addItem(ToQString(s->GetCode()));
}

void TBewerkingenSystemenForm::ToonAfmetingen() {
  float aantal = 0;
  int64_t omtrek = 0, oppervlak = 0;
  bool heeftOpp = false, heeftOmtrek = false;
  regel_->GetAfmetingen(aantal, omtrek, oppervlak, heeftOpp, heeftOmtrek);
  // The count arrives as a float and is brought to ten-thousandths for the text function: 3
  // becomes 30000.
  lblAantal->setText(
      ToQString(RegelZonderNullen(std::llround(static_cast<double>(aantal) * 10000))));
  // A dimension the line does not have is shown as zero, whatever value came back with the flag.
  lblOmtrek->setText(ToQString(MoneyToText(2, false, heeftOmtrek ? omtrek : 0)));
  lblOpp->setText(ToQString(MoneyToText(2, false, heeftOpp ? oppervlak : 0)));
  const TMoney loon = regel_->GetArbeidsKosten(PrijsVerkoop, GeenToeslagen);
  const TMoney mat = regel_->GetMatKosten(PrijsVerkoop);
  lblTotLoon->setText(ToQString(MoneyToStr(loon)));
  lblTotMat->setText(ToQString(MoneyToStr(mat)));
  // Labour to cents first, then material, as TotaalKosten does for a single row.
  lblNettoTotKosten->setText(ToQString(MoneyToStr(RoundMoneyToCents(loon) + mat)));
  // Which rows: per piece always; per metre or square metre when a
  // formula of group 1 gives one.
  bool perM = false, perM2 = false;
  for (int i = 0; i < regel_->BewerkingCount(); ++i) {
    TFormule* f = regel_->GetBewerking(i)->GetFormule();
    ZYL_ASSERT(f != nullptr, "UI\\BewerkingenSystemenFormU: een bewerking zonder formule");
    const TClass soort = f->GetResultClass();
    // Only the upper operations are looked at; those with their own dimension do not switch the
    // rows on. Count formulas are passed over because the per-piece row is shown anyway.
    if (soort == TAantalAfmeting::StaticClass()) continue;
    perM = perM || soort == TOmtrekAfmeting::StaticClass();
    perM2 = perM2 || soort == TOppervlakteAfmeting::StaticClass();
  }
  const TMoney loonStuk = regel_->GetArbeidsKostenPerStuk(PrijsVerkoop, GeenToeslagen);
  const TMoney matStuk = regel_->GetMatKostenPerStuk(PrijsVerkoop);
  // A line with zero pieces is treated as one, which prevents a division by zero.
  const int n = std::max(1, regel_->GetAantal());
  const TMoney totaalStuk = (RoundMoneyToCents(loon) + mat) / n;
  const TMoney waarden[3] = {loonStuk, matStuk, totaalStuk};
  // Divisors in ten-thousandths, so 10000 stands for one and leaves the per-piece values as they
  // are. For a labour cost of 30.00 per piece (300000) and a perimeter of 2.50 (25000), 300000 ×
  // 10000 / 25000 = 120000, shown as 12.00 per metre. A divisor of 0 leaves the text empty.
  const int64_t delers[3] = {10000, heeftOmtrek ? omtrek : 0, heeftOpp ? oppervlak : 0};
  const bool zichtbaar[3] = {true, perM, perM2};
  for (int p = 0; p < 3; ++p)
    for (int k = 0; k < 3; ++k) {
      QLabel* l = lblPer[p][k];
      l->setVisible(zichtbaar[p]);
      if (auto* kop = qobject_cast<QLabel*>(l->property("kop").value<QObject*>()))
        kop->setVisible(zichtbaar[p]);
      l->setText(delers[p] == 0
                     ? QString()
                     : ToQString(MoneyToText(2, false,
                                             static_cast<TMoney>(std::llround(
                                                 static_cast<double>(waarden[k]) * 10000.0 /
                                                 static_cast<double>(delers[p]))))));
    }
}

// Fits the lower panel to its number of rows, since its height is fixed and does not follow the
// layout. It is called after the line's operations may have changed.
void TBewerkingenSystemenForm::HerverdeelHoogte() {
  if (regel_ == nullptr) return;
  pnlLosseBewerkingen->setFixedHeight(EigenAfmetingPanelHoogte(
      regel_->LosseBewerkingCount(), grLosseBewerkingen->DefaultRowHeight(), DesignScale().y));
}

// ---- Actions ----

std::unique_ptr<TBewerkingenToevoeger> TBewerkingenSystemenForm::NieuweToevoeger() {
  // The window passes itself to the adder, whose progress comes back through ToevoegerMelding.
  // Each action makes a new adder.
  auto toevoeger = std::make_unique<TBewerkingenToevoeger>();
  toevoeger->Init(this, regel_, alsDialoog_);
  return toevoeger;
}

void TBewerkingenSystemenForm::VoegBewerkingenToe() {
  if (Vergrendeld() || GetReadOnly()) return;
  // Finishes a cell still being typed in, so its value reaches the line before the adder changes
  // it and the grids are refilled.
  CommitGridEdit();
  // The old adder is destroyed before the new one is made; a plain assignment would let the two
  // exist side by side for a moment.
  toevoeger_.reset();
  toevoeger_ = NieuweToevoeger();
  toevoeger_->KiesBewerkingen();
  toevoeger_.reset();
  // The remembered widths are shares of each grid's width: applied once the
  // window has its size.
  Post([this] {
    for (TSortGrid* grid : {grArtikelen, grBewerkingen, grLosseBewerkingen})
      LoadGridColumnsList(grid, nullptr, false);
    HerverdeelHoogte();
  });
}

void TBewerkingenSystemenForm::VoegSysteemToe() {
  if (Vergrendeld() || GetReadOnly()) return;
  CommitGridEdit();
  toevoeger_.reset();
  toevoeger_ = NieuweToevoeger();
  toevoeger_->PasSysteemToe(nullptr);
  toevoeger_.reset();
  // The remembered widths are shares of each grid's width: applied once the
  // window has its size.
  Post([this] {
    for (TSortGrid* grid : {grArtikelen, grBewerkingen, grLosseBewerkingen})
      LoadGridColumnsList(grid, nullptr, false);
    HerverdeelHoogte();
  });
}

namespace {

// Asks before an operation of a system goes; an operation without a system
// goes without a question.
bool MagUitSysteem(TconcrBewerking& o, const char* titel) {
  if (o.GetSysteem() == nullptr) return true;
  // Only mrOk removes the operation; any other answer keeps it and the system complete.
  return AskYesNoArray(
             titel,
             {"U wilt een bewerking uit een systeem verwijderen.",
              "Het systeem " + o.GetSysteem()->GetCode() + " is  hierdoor niet meer compleet.",
              "Toch doorgaan ?"},
             mrNo) == mrOk;
}

}  // namespace

void TBewerkingenSystemenForm::VerwijderBewerking() {
  TconcrBewerking* o = HuidigeBewerking();
  // Operations with their own dimension are turned away here, as the line removes them through
  // RemoveLosseBewerking.
  if (o == nullptr || Vergrendeld() || GetReadOnly() || Is<TConcrBewEigenAfmeting>(o)) return;
  if (!MagUitSysteem(*o, "Bewerking uit systeem verwijderen")) return;
  // Kept by number, because the object is about to go and the refill would fall back to row 1.
  // After removing the last of five, row 5 is limited to RowCount 5 - 1 = 4, the new last row.
  const int row = grBewerkingen->Row();
  const int col = grBewerkingen->Col();
  regel_->RemoveBewerking(o, true);
  VulBewerkingen();
  grBewerkingen->GotoCell(col, std::min(row, grBewerkingen->RowCount() - 1), false);
  // The article of the operation leaves the line with it, so the article grid and the totals must
  // be read again.
  VulArtikelen();
  ToonAfmetingen();
  ToonRegelInfo();
  UpdateActions();
  // The remembered widths are shares of each grid's width: applied once the
  // window has its size.
  Post([this] {
    for (TSortGrid* grid : {grArtikelen, grBewerkingen, grLosseBewerkingen})
      LoadGridColumnsList(grid, nullptr, false);
    HerverdeelHoogte();
  });
}

void TBewerkingenSystemenForm::VerwijderLosseBewerking() {
  TconcrBewerking* o = HuidigeLosseBewerking();
  if (o == nullptr || Vergrendeld() || GetReadOnly()) return;
  if (!MagUitSysteem(*o, "Losse bewerking uit systeem verwijderen")) return;
  // From here on o must not be used any more; the grid is refilled at once so no row keeps
  // pointing at it.
  regel_->RemoveLosseBewerking(o, true);
  VulLosseBewerkingen();
  VulArtikelen();
  ToonAfmetingen();
  UpdateActions();
  // The remembered widths are shares of each grid's width: applied once the
  // window has its size.
  Post([this] {
    for (TSortGrid* grid : {grArtikelen, grBewerkingen, grLosseBewerkingen})
      LoadGridColumnsList(grid, nullptr, false);
    HerverdeelHoogte();
  });
}

void TBewerkingenSystemenForm::VerwijderAlleBewerkingen() {
  if (Vergrendeld() || GetReadOnly()) return;
  if (AskYesNo("Bewerkingen verwijderen?", "Wil u alle bewerkingen wissen?", mrNo) != mrOk) return;
  // From the back, because a removal shifts the later indexes down; counting up would skip every
  // second operation. The question about systems is not asked per operation here, the one above
  // covers the whole line.
  for (int i = regel_->BewerkingCount() - 1; i >= 0; --i)
    regel_->RemoveBewerking(regel_->GetBewerking(i), true);
  for (int i = regel_->LosseBewerkingCount() - 1; i >= 0; --i)
    regel_->RemoveLosseBewerking(regel_->GetLosseBewerking(i), true);
  VernieuwAlles();
  ToonRegelInfo();
  // The remembered widths are shares of each grid's width: applied once the
  // window has its size.
  Post([this] {
    for (TSortGrid* grid : {grArtikelen, grBewerkingen, grLosseBewerkingen})
      LoadGridColumnsList(grid, nullptr, false);
    HerverdeelHoogte();
  });
}

void TBewerkingenSystemenForm::VerwijderArtikel() {
  TConcrArtikel* a = HuidigArtikel();
  if (a == nullptr || Vergrendeld() || GetReadOnly()) return;
  // Takes the article off its operation. The operation itself stays with its norm time, so the
  // operation grids need no refill of their rows' order.
  a->GetConcrBewerking()->RemoveConcrArtikel(true);
  VulArtikelen();
  ToonAfmetingen();
  UpdateActions();
}

void TBewerkingenSystemenForm::UpdateActions() {
  if (regel_ == nullptr) return;
  // Adding and removing both need an unlocked line and a window that is not read-only. The
  // removals also need something to remove, which is why this runs after selections and refills.
  const bool vrij = !Vergrendeld() && !GetReadOnly();
  Actie("VoegBewerkingenToe")->setEnabled(vrij);
  Actie("VoegSysteemToe")->setEnabled(vrij);
  Actie("VerwijderBewerking")->setEnabled(vrij && HuidigeBewerking() != nullptr);
  Actie("VerwijderLosseBewerking")->setEnabled(vrij && HuidigeLosseBewerking() != nullptr);
  Actie("verwijderAlleBewerkingen")
      ->setEnabled(vrij && regel_->BewerkingCount() + regel_->LosseBewerkingCount() > 0);
  Actie("VerwijderArtikel")->setEnabled(vrij && HuidigArtikel() != nullptr);
}

void TBewerkingenSystemenForm::VerplaatsBewerking(TSortGrid* grid, int van, int naar) {
  auto* o = dynamic_cast<TconcrBewerking*>(grid->GetRowObject(van));
  const int aantal =
      grid == grLosseBewerkingen ? regel_->LosseBewerkingCount() : regel_->BewerkingCount();
  // The target is a grid row counted from 1. A drop on the header, under the last operation, on
  // its own row or beyond row 255 changes nothing.
  if (o == nullptr || naar < 1 || naar > 255 || naar > aantal || van == naar) return;
  if (GetReadOnly() || Vergrendeld()) return;
  // The line counts from 0, so a drop on grid row 3 becomes index 2.
  regel_->MoveBewerking(o, naar - 1);
  if (grid == grLosseBewerkingen)
    VulLosseBewerkingen();
  else
    VulBewerkingen();
  // The articles follow the order of the operations, so they have to be listed again after a move.
  VulArtikelen();
}

// ---- Editing ----

void TBewerkingenSystemenForm::ValideerBewerking(int col, int row, const std::string& oud,
                                                 std::string& nieuw, bool& geldig) {
  auto* o = dynamic_cast<TconcrBewerking*>(grBewerkingen->GetRowObject(row));
  if (o == nullptr || col != kolNorm) return;
  // Text that StrToMoney cannot read ends in the catch below, which rejects the edit and puts the
  // old text back.
  try {
    const int64_t tijd = StrToMoney(nieuw);
    const int64_t vorige = o->GetNormTijd();
    // Confirming the same time does nothing, so the source of the norm time is kept and the other
    // operations are not offered a change.
    if (tijd != vorige) {
      o->SetNormTijd(tijd);
      o->SetNormTijdBron(0);
      if (gSessionUI != nullptr) {
        // Offering a norm time needs no customers: an observer of its own.
        TGeenKlantenSessie geenKlanten;
        TObserver observer(geenKlanten, *gSessionUI);
        bool anderen = false;
        observer.PropagateConcrBewerking(*o, tijd, vorige, anderen);
      }
      // The offer may have changed the norm of other operations too, so the whole grid is refilled
      // and not just this row.
      VulBewerkingen();
      // The cell text is taken back from the refilled grid, so it has the same formatting as the
      // other rows instead of what was typed.
      nieuw = grBewerkingen->Cells(col, row);
      // Queued, so the totals and line info are refreshed after the grid has finished its own
      // handling of the edit.
      Post([this] { ToonAfmetingen(); });
      Post([this] { ToonRegelInfo(); });
    }
  } catch (const std::exception&) {
    geldig = false;
    nieuw = oud;
  }
}

void TBewerkingenSystemenForm::ValideerLosseBewerking(int col, int row, const std::string& oud,
                                                      std::string& nieuw, bool& geldig) {
  auto* e = dynamic_cast<TConcrBewEigenAfmeting*>(grLosseBewerkingen->GetRowObject(row));
  if (e == nullptr) return;
  try {
    if (col == losAantal || col == losLengte) {
      // An empty answer means the number can be read. A bad count or length is reported with a
      // message, while the norm column below leaves a bad text to the exception.
      const std::string melding = CheckFloatText(nieuw);
      if (!melding.empty()) {
        ShowMessageBeep(melding);
        geldig = false;
        nieuw = oud;
        return;
      }
      e->SetEigenAfmeting(StrToMoney(nieuw));
      // A different dimension changes consumption and cost as well, so the operation row, the
      // articles and the totals are all read again.
      VulLosseBewerkingen();
      nieuw = grLosseBewerkingen->Cells(col, row);
      VulArtikelen();
      ToonAfmetingen();
    } else if (col == losNorm) {
      // Set directly on this operation; unlike the upper grid, nothing is offered to others from
      // here.
      e->SetNormTijd(StrToMoney(nieuw));
      e->SetNormTijdBron(0);
      VernieuwAlles();
      nieuw = grLosseBewerkingen->Cells(col, row);
    }
  } catch (const std::exception&) {
    geldig = false;
    nieuw = oud;
  }
}

void TBewerkingenSystemenForm::ValideerArtikel(int col, int row, const std::string& oud,
                                               std::string& nieuw, bool& geldig) {
  auto* a = dynamic_cast<TConcrArtikel*>(grArtikelen->GetRowObject(row));
  if (a == nullptr) return;
  TAndereBewerkingenVensters keuze(this);
  try {
    if (col == artNaam) {
      a->SetName(nieuw);
    } else if (col == artNormVerbruik) {
      // Unreadable or negative input is refused without a message and the old text returns.
      if (!CheckFloatText(nieuw).empty() || StrToMoney(nieuw) < 0) {
        geldig = false;
        nieuw = oud;
        return;
      }
      double vorige = 0, volgende = 0;
      // The typed number is per shown unit, so a package when the article has one. It goes in as a
      // plain number: 0.25 is read as 2500 and divided back to 0.25. The old and new values come
      // back in vorige and volgende for the offer below.
      ZetNormVerbruikPerToonEenheid(*a, static_cast<double>(StrToMoney(nieuw)) / 10000.0, vorige,
                                    volgende);
      nieuw = a->GetVerpakkingNormVerbruikTekst();
      // Offered after this article has its new value, and only then can the user choose which like
      // operations follow. The price column works the same way.
      PasNormVerbruikToeOpAndere(*a, volgende, vorige, keuze);
    } else if (col == artPrijs) {
      TMoney vorige = 0, volgende = 0;
      ZetPrijsPerToonEenheid(*a, StrToMoney(nieuw), vorige, volgende);
      nieuw = a->VerpakkingPrijsTekst(PrijsVerkoop);
      PasPrijsToeOpAndere(*a, volgende, vorige, keuze);
    } else {
      // Other columns change nothing, so the refresh at the end is skipped.
      return;
    }
  } catch (const std::exception&) {
    geldig = false;
    nieuw = oud;
    return;
  }
  TconcrBewerking* o = a->GetConcrBewerking();
  // Queued because VulArtikelen rebuilds the very grid whose cell is still being validated. The
  // operation is captured by address and must still exist when the call runs.
  Post([this, o] {
    VulArtikelen();
    if (Is<TConcrBewEigenAfmeting>(o)) {
      VulLosseBewerkingen();
    } else {
      // The row is searched at the moment of running, as it may have shifted since the edit. Not
      // finding it means grid and line no longer agree, which the assert reports.
      int row = -1;
      for (int r = 1; r < grBewerkingen->RowCount(); ++r)
        if (grBewerkingen->GetRowObject(r) == o) row = r;
      ZYL_ASSERT(row > 0, "UI\\BewerkingenSystemenFormU: de bewerking van het artikel ontbreekt");
      VulBewerkingRij(grBewerkingen, row, o);
    }
    ToonAfmetingen();
  });
}

void TBewerkingenSystemenForm::WijzigArtikel(int row) {
  auto* a = dynamic_cast<TConcrArtikel*>(grArtikelen->GetRowObject(row));
  if (a == nullptr || GetReadOnly() || Vergrendeld()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor on every way out, an exception included; override cursors stack, so a
  // missed one would leave the wait cursor standing.
  auto restoreCursor = platform::OnExit([] { QApplication::restoreOverrideCursor(); });
  // Acts only when an exception leaves the method. On the normal path the adder is dropped
  // explicitly below, before the other operations are offered the change.
  auto dropToevoeger = platform::OnFailure([this] { toevoeger_.reset(); });
  // Read before the adder runs, since afterwards the row's article may already be the new one and
  // the comparison for the other operations would have no old value.
  TArtikel* vorige = a->GetArtikel();
  toevoeger_ = NieuweToevoeger();
  const int antwoord = toevoeger_->WijzigArtikel(a);
  toevoeger_.reset();
  // An answer of 1 counts as accepted, next to OK and Yes. With another answer the article is not
  // written and nothing is offered.
  if (antwoord == 1 || IsOkOrYes(antwoord)) {
    a->update();
    TAndereBewerkingenVensters keuze(this);
    PasArtikelToeOpAndere(vorige, *a, keuze);
  }
}

void TBewerkingenSystemenForm::closeEvent(QCloseEvent* event) {
  // A cell still open is validated and stored first, so a value typed just before closing is not
  // lost. The base class closes the window last.
  CommitGridEdit();
  // The profiles are written only when the project has one and a catalogue is present.
  if (project_ != nullptr && project_->GetProfiel() != nullptr &&
      gSessionRoles.catalogue != nullptr)
    if (TprofielHandler* profielen = gSessionRoles.catalogue->GetProfielHandler())
      profielen->update();
  TZylBaseForm::closeEvent(event);
}
