/*
 * Runs the article window: three linked lists (main group, group, article), an editor for the
 * selected article and a search box that can jump to any of them. A selection change first checks
 * the article being left, then refills the lists below it, and ends in UpdateEditor, which stores
 * the shown article, picks the editor and remembers the selection through Onthoud. The cur fields
 * therefore hold the previous selection while a change is handled, and CurrentArtikelValid uses
 * them to go back. The flag vullen_ keeps list changes made by the code from being taken for
 * clicks. List items point to objects of the session, so an article's item and editor must be let
 * go before the article disappears.
 */
#include "UI/master/artikelenFormU.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "All/invoerU.h"
#include "All/widgets/zylControls.h"
#include "DataAccess/catalogusLoaderU.h"
#include "DataAccess/programSessionU.h"
#include "UI/master/artikelHideOrWipeFormU.h"
#include "UI/master/geenGlasFormU.h"
#include "UI/master/wijzigPrijzenWizardU.h"
#include "UI/master/zoekNamedObjectFormU.h"
#include "UI/project/projectEditsU.h"
#include "classes/Glas/ruitU.h"
#include "classes/artikelPrijsRegelsU.h"
#include "classes/artikelU.h"
#include "classes/eldersGewijzigdU.h"
#include "classes/memento/memento.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/prijsU.h"
#include "compon/guardedU.h"

namespace {

constexpr TZylColor kArtikelGewijzigdKleur = 0xE0E0E0;
constexpr int kWaarschuwingArtikelGewijzigd = 2;

// Takes the red part from the lowest byte: 0x0000FF becomes pure red. LegendaVlak reads its
// colours the other way round, so a value can't be moved between the two unless, like 0xE0E0E0, it
// has equal bytes.
QColor ArtikelRijKleur(TColor kleur) {
  return QColor(static_cast<int>(kleur & 0xFF), static_cast<int>((kleur >> 8) & 0xFF),
                static_cast<int>((kleur >> 16) & 0xFF));
}

// No group counts as not being a glass group, so callers may pass an empty selection.
bool IsGlasGroep(const TArtikelGroep* groep) {
  return groep != nullptr && (groep->IsEnkelGlasGroep() || groep->IsDubbelGlasGroep());
}

// In data-entry mode the ID follows the name: a group "Verf" with ID 12 is listed as "Verf 12".
std::string NaamInLijst(const TNamedIdObject& object) {
  return IsInvoerModus() ? object.GetName() + " " + std::to_string(object.GetID())
                         : object.GetName();
}

// Reads red from the highest byte, so 0xFFFF00 gives red 255, green 255, blue 0: yellow.
QLabel* LegendaVlak(QWidget* parent, TZylColor kleur) {
  auto* vlak = new QLabel(parent);
  vlak->setFixedSize(24, 14);
  vlak->setAutoFillBackground(true);
  QPalette p = vlak->palette();
  p.setColor(QPalette::Window,
             QColor(static_cast<int>((kleur >> 16) & 0xFF), static_cast<int>((kleur >> 8) & 0xFF),
                    static_cast<int>(kleur & 0xFF)));
  vlak->setPalette(p);
  vlak->setFrameShape(QFrame::Box);
  return vlak;
}

// May be nullptr when no store is set; each caller tests for that and then skips the update of
// descriptions.
TCatalogueUseStore* ArtikelenGebruik() {
  return gDataStores.catalogueUse;
}

}  // namespace

TArtikelenForm::TArtikelenForm(QWidget* owner)
    : TZylBaseForm(owner),
      lbHoofdArtikelgroepen(new QListWidget(this)),
      lbArtikelGroepen(new QListWidget(this)),
      lbArtikelen(new QListWidget(this)),
      splitter(new QSplitter(Qt::Horizontal, this)),
      Panel7(new QWidget(this)),
      Panel4(new QWidget(this)),
      pnlArtInfo(new QWidget(this)),
      ZoekPanel(new QWidget(this)),
      gbArtikel(new QGroupBox(QStringLiteral("Artikel"), this)),
      cbAllArtikelen(new QCheckBox(QStringLiteral("Alle artikelen"), gbArtikel)),
      gbColors(new QGroupBox(QStringLiteral("Kleuren"), this)),
      menu(new QMenuBar(this)),
      toolbar(new QToolBar(this)) {
  setWindowTitle(QStringLiteral("Artikelen"));
  lbHoofdArtikelgroepen->setObjectName(QStringLiteral("lbHoofdArtikelgroepen"));
  lbArtikelGroepen->setObjectName(QStringLiteral("lbArtikelGroepen"));
  lbArtikelen->setObjectName(QStringLiteral("lbArtikelen"));
  lbArtikelen->setStyleSheet(
      QStringLiteral("QListWidget#lbArtikelen::item:selected { background: palette(highlight);"
                     " color: white; }"));
  auto paneel = [](QWidget* panel, const char* kop, QListWidget* lijst) {
    auto* kolom = new QVBoxLayout(panel);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->addWidget(new QLabel(QString::fromUtf8(kop), panel));
    kolom->addWidget(lijst, 1);
  };
  // Local because nothing else needs this panel: the two saved shares are those of Panel7 and
  // Panel4, and the article list gets the rest.
  auto* Panel3 = new QWidget(this);
  paneel(Panel7, "Hoofdartikelen", lbHoofdArtikelgroepen);
  paneel(Panel4, "Artikelgroep", lbArtikelGroepen);
  paneel(Panel3, "Artikel", lbArtikelen);
  splitter->addWidget(Panel7);
  splitter->addWidget(Panel4);
  splitter->addWidget(Panel3);
  splitter->setChildrenCollapsible(false);

  zoek = new TzoekNamedObjectForm(this, ZoekPanel, TartikelSearcher::StaticClass());
  auto* zoekRij = new QHBoxLayout(ZoekPanel);
  zoekRij->setContentsMargins(10, 0, 10, 0);
  zoekRij->addWidget(zoek);
  ZoekPanel->setFixedHeight(51);

  TActionList* a = BaseActions();
  actNieuwArtikel =
      a->AddAction("actNieuwArtikel", "Nieuw", -1, [this] { actNieuwArtikelExecute(); });
  actNieuwArtikel->setToolTip(QStringLiteral("Nieuw artikel"));
  actVerwijderArtikel = a->AddAction("actVerwijderArtikel", "Verwijder", -1,
                                     [this] { actVerwijderArtikelExecute(); });
  actVerwijderArtikel->setToolTip(QStringLiteral("Verwijder artikelGroep (soms niet mogelijk)"));
  actKopieerArtikel =
      a->AddAction("actKopieerArtikel", "Kopiëer", -1, [this] { actKopieerArtikelExecute(); });
  actKopieerArtikel->setToolTip(QStringLiteral("Kopiëer artikel"));
  WijzigPrijzen =
      a->AddAction("WijzigPrijzen", "Wijzig prijzen", -1, [this] { WijzigPrijzenExecute(); });
  actReset = a->AddAction("actReset", "Herstel", -1, [this] { actResetExecute(); });
  actReset->setToolTip(QStringLiteral(
      "Zet de waarden van het artikel naar de situatie toen  u het programma in gebruik nam"));
  // Stores each article of the selected group except panes, whether or not it is marked as
  // changed. Opslaan below does look at NeedsSaving, but goes through the articles of the whole
  // session.
  SlaOpArtikelGroep = a->AddAction("SlaOpArtikelGroep", "Sla artikelgroep op", -1, [this] {
    if (TArtikelGroep* groep = SelectedGroep())
      for (int i = 0; i < groep->AantalArtikelen(); ++i)
        if (!Is<TRuit>(groep->GetArtikel(i))) groep->GetArtikel(i)->update();
  });
  SlaOpArtikelGroep->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  Afsluiten = a->AddAction("Afsluiten", "Sluiten", -1, [this] { SetModalResult(mrOk); });
  Afsluiten->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  Opslaan = a->AddAction("Opslaan", "Opslaan", -1, [this] {
    for (TArtikel* artikel : Session().Artikelen())
      if (artikel->NeedsSaving() && !Is<TRuit>(artikel)) artikel->update();
  });
  // A hidden action still gets its place in the "Bestand" menu further down, but is not shown
  // there.
  Opslaan->setVisible(false);
  Afbreken = a->AddAction("Afbreken", "Afbreken", -1, [this] { SetModalResult(mrCancel); });
  Afbreken->setVisible(false);
  Sluiten = a->AddAction("Sluiten", "Sluiten", -1, [this] { SetModalResult(mrOk); });
  Sluiten->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));

  cbAllArtikelen->setToolTip(
      QStringLiteral("Aangevinkt worden ook de gewiste artikelen getoond.\n(behalve de zelf "
                     "gemaakte gewiste artikelen)."));
  auto* knoppen = new QGridLayout(gbArtikel);
  int k = 0;
  for (QAction* x :
       {actNieuwArtikel, actVerwijderArtikel, actKopieerArtikel, WijzigPrijzen, actReset}) {
    auto* knop = new TZylBitButton(gbArtikel);
    knop->SetAction(x);
    knop->setMinimumSize(100, 28);
    // Three buttons to a row: the fifth, k = 4, comes in row 1, column 1. That leaves row 2 free
    // for the checkbox across all three columns; a seventh button would collide with it.
    knoppen->addWidget(knop, k / 3, k % 3);
    ++k;
  }
  knoppen->addWidget(cbAllArtikelen, 2, 0, 1, 3);

  auto* legenda = new QGridLayout(gbColors);
  lblOnzichtbaar = new QLabel(QStringLiteral("Onzichtbaar"), gbColors);
  shpOnzichtbaar = LegendaVlak(gbColors, 0xFFFF00);
  lblGewijzigd = new QLabel(QStringLiteral("Gewijzigd"), gbColors);
  shpGewijzigd = LegendaVlak(gbColors, kArtikelGewijzigdKleur);
  lblOngewijzigd = new QLabel(QStringLiteral("Ongewijzigd"), gbColors);
  shpOngewijzigd = LegendaVlak(gbColors, 0xFFFFFF);
  const QString onzichtbaarHint = QStringLiteral(
      "Een artikel dat in een project gebruikt wordt of door Palentor geïnstalleerd is en dat u "
      "daarna verwijderd heeft");
  const QString gewijzigdHint = QStringLiteral(
      "Een artikel dat in een project gebruikt wordt of door Palentor geïnstalleerd is en dat u "
      "daarna gewijzigd heeft");
  const QString ongewijzigdHint = QStringLiteral(
      "Een artikel dat Palentor geïnstalleerd heeft en dat door u nooit is gewijzigd.");
  lblOnzichtbaar->setToolTip(onzichtbaarHint);
  shpOnzichtbaar->setToolTip(onzichtbaarHint);
  lblGewijzigd->setToolTip(gewijzigdHint);
  shpGewijzigd->setToolTip(gewijzigdHint);
  lblOngewijzigd->setToolTip(ongewijzigdHint);
  shpOngewijzigd->setToolTip(ongewijzigdHint);
  legenda->addWidget(shpOnzichtbaar, 0, 0);
  legenda->addWidget(lblOnzichtbaar, 0, 1);
  legenda->addWidget(shpGewijzigd, 1, 0);
  legenda->addWidget(lblGewijzigd, 1, 1);
  legenda->addWidget(shpOngewijzigd, 2, 0);
  legenda->addWidget(lblOngewijzigd, 2, 1);

  auto* infoKolom = new QVBoxLayout(pnlArtInfo);
  infoKolom->setContentsMargins(0, 0, 0, 0);

  auto* links = new QVBoxLayout;
  links->addWidget(ZoekPanel);
  links->addWidget(splitter, 1);
  auto* onder = new QHBoxLayout;
  onder->addWidget(gbArtikel, 1);
  onder->addWidget(gbColors);
  links->addLayout(onder);
  auto* hoofd = new QHBoxLayout;
  hoofd->addLayout(links, 3);
  hoofd->addWidget(pnlArtInfo, 2);
  auto* geheel = new QVBoxLayout(this);
  geheel->setMenuBar(menu);
  geheel->addWidget(toolbar);
  geheel->addLayout(hoofd, 1);

  for (QAction* x : {actNieuwArtikel, actVerwijderArtikel, actKopieerArtikel})
    toolbar->addAction(x);
  QMenu* bestand = menu->addMenu(QStringLiteral("Bestand"));
  for (QAction* x : {Opslaan, Afbreken, Sluiten})
    bestand->addAction(x);
  QMenu* artikel = menu->addMenu(QStringLiteral("Artikel"));
  for (QAction* x : {actNieuwArtikel, actKopieerArtikel, actVerwijderArtikel, actReset})
    artikel->addAction(x);
  // These two are in no menu, toolbar or button. A QAction's shortcut works only once the action
  // is added to a widget, so they are attached to the window itself.
  addAction(SlaOpArtikelGroep);
  addAction(Afsluiten);

  // The lists also signal when code clears or fills them. Without the vullen_ test a refill would
  // run the selection handlers halfway, on lists that are only partly built.
  Guarded::connect(lbHoofdArtikelgroepen, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!vullen_) HoofdgroepGekozen(row);
  });
  Guarded::connect(lbArtikelGroepen, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!vullen_) GroepGekozen(row);
  });
  Guarded::connect(lbArtikelen, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!vullen_) ArtikelGekozen(row);
  });
  Guarded::connect(cbAllArtikelen, &QCheckBox::toggled, this, [this] { cbAllArtikelenClick(); });
  ToonLegenda();
  resize(1000, 640);
}

// done has normally unregistered already; repeating it does no harm, as Afmelden tests its flag.
// The editor goes before the form's members, since its callbacks use this form.
TArtikelenForm::~TArtikelenForm() {
  Afmelden();
  FreeEditor();
}

// The lists can't work without session records, so their absence is an assertion and not an empty
// window.
TSessionRecords& TArtikelenForm::Session() const {
  auto* s = gSessionRoles.records;
  ZYL_ASSERT(s != nullptr, "het artikelvenster heeft de sessie nodig");
  return *s;
}

// ---- Running ----

int TArtikelenForm::Execute() {
  return ShowModal();
}

void TArtikelenForm::Initialise() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (ArtikelenGebruik() != nullptr) Session().LoadArtikelOmschrijvingen(nullptr);
  if (auto* sessie = gSessionRoles.programSession) {
    // While the window is registered, a change notified for an article is carried through to its
    // descriptions in use. ID -1 marks an article not stored yet, which has none to update.
    sessie->ArtikelObserver().Register(this, {}, [](TArtikel& artikel) {
      if (artikel.GetID() == -1) return;
      if (TCatalogueUseStore* gebruik = ArtikelenGebruik())
        gebruik->UpdateConcrArtikelOmschrijvingen(artikel);
    });
    aangemeld_ = true;
  }
  // What another workstation stored since the articles were read first.
  if (auto* sessie = gSessionRoles.programSession;
      sessie != nullptr && sessie->Lijsten() != nullptr)
    sessie->Lijsten()->Ververs(TSessieLijst::artikelen);
  Prepare();
  QApplication::restoreOverrideCursor();
  LoadSettings();
}

// Clears the flag first, so a second call, from done and then the destructor, does nothing.
void TArtikelenForm::Afmelden() {
  if (!aangemeld_) return;
  aangemeld_ = false;
  if (auto* sessie = gSessionRoles.programSession) sessie->ArtikelObserver().Unregister(this);
}

// Selects the first main group with the handlers switched off and then calls the next steps
// itself, so that each runs once and in order. With no main groups the other lists and the editor
// are skipped.
void TArtikelenForm::Prepare() {
  FillHoofdgroepen();
  if (lbHoofdArtikelgroepen->count() > 0) {
    vullen_ = true;
    lbHoofdArtikelgroepen->setCurrentRow(0);
    vullen_ = false;
    FillGroepen(SelectedHoofdgroep());
    UpdateEditor();
  }
  KoppelZoeker();
  UpdateActions();
}

void TArtikelenForm::LoadSettings() {
  TZylBaseForm::LoadSettings();
  TMemento* m = Memento();
  if (m == nullptr) return;
  // The default shares of the group panes: 40% and 30%, leaving 30% for the articles.
  std::array<float, 2> delen{0.4f, 0.3f};
  // Saved values are used only if the lists have the expected lengths; otherwise the current
  // bounds and default shares are written, giving the memento that shape for next time.
  if (MementoFloatShapeIs(*m, {4, 2})) {
    LoadBounds();
    delen = {m->FloatList(1)->Get(0), m->FloatList(1)->Get(1)};
  } else {
    SaveBounds();
    SetMementoFloatList(*m, 1, TFloatList{0.4f, 0.3f});
  }
  // The floor of 300 keeps the sums usable when the splitter is still very narrow.
  const int breedte = std::max(splitter->width(), 300);
  auto deel = [breedte](float f) {
    const int w = static_cast<int>(std::lround(static_cast<double>(f) * breedte));
    // Each group pane is held between a tenth and half of the width. At 1000 pixels, 0.4 gives 400
    // and a saved 0.9 is cut to 500.
    return std::clamp(w, breedte / 10, breedte / 2);
  };
  const int a = deel(delen[0]), b = deel(delen[1]);
  // The articles get what is left, at least 10: two panes of 500 in a width of 1000 would
  // otherwise leave nothing.
  splitter->setSizes({a, b, std::max(breedte - a - b, 10)});
}

// Saves the pane widths as shares of the splitter, so they fit another window size: 400 of 1000
// becomes 0.4. The minimum of 1 prevents dividing by zero.
void TArtikelenForm::SaveSettings() {
  TMemento* m = Memento();
  if (m == nullptr) return;
  SaveBounds();
  const float breedte = static_cast<float>(std::max(splitter->width(), 1));
  SetMementoFloatList(*m, 1,
                      TFloatList{static_cast<float>(Panel7->width()) / breedte,
                                 static_cast<float>(Panel4->width()) / breedte});
}

// Closing with any result stores the selected article, also with mrCancel. Each early return
// leaves the window open with its observer still registered.
void TArtikelenForm::done(int result) {
  // A price the editor's rule refuses keeps the window open on it.
  if (!InvoerAfgerond(this)) return;
  try {
    // The editor's values must be in the article before Controleer judges it and update stores it.
    if (editor_ != nullptr && editor_->GetArtikel() != nullptr) editor_->SaveArtikel();
    if (TArtikel* artikel = SelectedArtikel()) {
      std::string msg;
      if (!artikel->Controleer(msg)) {
        ShowMessageBeep(msg + "\n" + "Herstel de fout of verwijder het artikel");
        return;
      }
      if (!Is<TRuit>(artikel)) artikel->update();
    }
  } catch (const std::exception& e) {
    // Stored elsewhere meanwhile: the article shows the other's values under
    // what was typed here, for storing again.
    if (dynamic_cast<const EEldersGewijzigd*>(&e) != nullptr) UpdateEditor();
    ShowMessageBeep(ErrorMessageText(e));
    return;
  }
  // A window that was never initialised has no pane widths worth saving and would overwrite the
  // good ones.
  if (Initialised()) SaveSettings();
  Afmelden();
  TZylBaseForm::done(result);
}

// ---- Lists ----

TArtikel* TArtikelenForm::SelectedArtikel() const {
  // Gives nullptr without a current item and also when the item's object was cleared, as happens
  // during deletion.
  QListWidgetItem* item = lbArtikelen->currentItem();
  return item != nullptr ? dynamic_cast<TArtikel*>(ItemObject(item)) : nullptr;
}

TArtikelGroep* TArtikelenForm::SelectedGroep() const {
  QListWidgetItem* item = lbArtikelGroepen->currentItem();
  return item != nullptr ? dynamic_cast<TArtikelGroep*>(ItemObject(item)) : nullptr;
}

THoofdArtikelGroep* TArtikelenForm::SelectedHoofdgroep() const {
  QListWidgetItem* item = lbHoofdArtikelgroepen->currentItem();
  return item != nullptr ? dynamic_cast<THoofdArtikelGroep*>(ItemObject(item)) : nullptr;
}

std::string TArtikelenForm::ArtikelTekst(const TArtikel& artikel) {
  return ArtikelLijstTekst(artikel);
}

// Compares by identity, not by name. If the object is not in the list the selection stays as it
// was. Selecting fires currentRowChanged, so callers set vullen_ around this.
void TArtikelenForm::SelectObject(QListWidget* list, const void* object) {
  for (int i = 0; i < list->count(); ++i)
    if (ItemObject(list->item(i)) == object) {
      list->setCurrentRow(i);
      return;
    }
}

// Leaves choosing a row to the caller. The items only refer to the groups, which stay with the
// session.
void TArtikelenForm::FillHoofdgroepen() {
  vullen_ = true;
  lbHoofdArtikelgroepen->clear();
  for (THoofdArtikelGroep* groep : Session().HoofdArtikelGroepen()) {
    auto* item = new QListWidgetItem(ToQString(NaamInLijst(*groep)), lbHoofdArtikelgroepen);
    SetItemObject(item, groep);
  }
  vullen_ = false;
}

// Fills the groups in sorted order, selects the first and goes on to its articles. nullptr empties
// both lists. It ends with vullen_ off whatever it was before, so a caller needing the flag
// afterwards must set it again.
void TArtikelenForm::FillGroepen(THoofdArtikelGroep* hoofdgroep) {
  vullen_ = true;
  lbArtikelGroepen->clear();
  if (hoofdgroep != nullptr) {
    TArtikelGroepList groepen;
    GesorteerdeGroepen(hoofdgroep, groepen);
    for (TArtikelGroep* groep : groepen) {
      auto* item = new QListWidgetItem(ToQString(NaamInLijst(*groep)), lbArtikelGroepen);
      SetItemObject(item, groep);
    }
  }
  if (lbArtikelGroepen->count() > 0) lbArtikelGroepen->setCurrentRow(0);
  vullen_ = false;
  FillArtikelen(SelectedGroep(), nullptr);
}

// Rebuilds the article list and tries to keep the selection: select if given, otherwise the
// article selected now. It does not touch the editor; callers follow up with UpdateEditor where
// that is needed.
void TArtikelenForm::FillArtikelen(TArtikelGroep* groep, TArtikel* select) {
  // Restores the earlier value at the end, so a call from within another fill doesn't switch the
  // handlers back on too soon.
  const bool was = vullen_;
  vullen_ = true;
  // Must be read before clear, which removes the item it comes from.
  TArtikel* vorige = select != nullptr ? select : SelectedArtikel();
  lbArtikelen->clear();
  TArtikelList artikelen;
  if (groep != nullptr) GroepArtikelen(*groep, cbAllArtikelen->isChecked(), artikelen);
  for (TArtikel* artikel : artikelen) {
    auto* item = new QListWidgetItem(ToQString(ArtikelTekst(*artikel)), lbArtikelen);
    SetItemObject(item, artikel);
    item->setBackground(ArtikelRijKleur(artikel->GetRowColour()));
  }
  // Pane names are long: the two glass groups scroll sideways.
  lbArtikelen->setHorizontalScrollBarPolicy(IsGlasGroep(groep) ? Qt::ScrollBarAsNeeded
                                                               : Qt::ScrollBarAlwaysOff);
  if (vorige != nullptr) SelectObject(lbArtikelen, vorige);
  // An article that is gone, filtered out or from another group isn't found; the first row then
  // takes its place.
  if (lbArtikelen->currentRow() < 0 && lbArtikelen->count() > 0) lbArtikelen->setCurrentRow(0);
  vullen_ = was;
}

// Checks the remembered article, not the one just clicked. If it fails, the three lists are put
// back on it and false tells the caller to drop the new selection. No remembered article counts as
// valid.
bool TArtikelenForm::CurrentArtikelValid() {
  if (curArtikel_ == nullptr) return true;
  std::string msg;
  if (curArtikel_->Controleer(msg)) return true;
  vullen_ = true;
  SelectObject(lbHoofdArtikelgroepen, curHoofdgroep_);
  ZYL_ASSERT(SelectedHoofdgroep() == curHoofdgroep_, "de hoofdartikelgroep is niet gevonden");
  vullen_ = false;
  // This selects the first group and lists its articles. Hence the right group is selected
  // afterwards and the articles are filled once more, now with the refused one selected.
  FillGroepen(curHoofdgroep_);
  vullen_ = true;
  SelectObject(lbArtikelGroepen, curGroep_);
  vullen_ = false;
  FillArtikelen(curGroep_, curArtikel_);
  ShowMessageBeep(msg);
  UpdateActions();
  return false;
}

// Belongs at the end of a completed change: setting these fields earlier would lose the place
// CurrentArtikelValid returns to.
void TArtikelenForm::Onthoud() {
  curHoofdgroep_ = SelectedHoofdgroep();
  curGroep_ = SelectedGroep();
  curArtikel_ = SelectedArtikel();
}

// The selection is read from the list rather than from the row passed in, because the check may
// just have moved it.
void TArtikelenForm::HoofdgroepGekozen(int) {
  if (!CurrentArtikelValid()) return;
  FillGroepen(SelectedHoofdgroep());
  UpdateEditor();
}

void TArtikelenForm::GroepGekozen(int) {
  if (!CurrentArtikelValid()) return;
  FillArtikelen(SelectedGroep(), nullptr);
  UpdateEditor();
}

// The editor still shows the article being left, so its values are saved first and then checked. A
// failed save is reported, after which the check still decides whether the move goes on.
void TArtikelenForm::ArtikelGekozen(int) {
  if (editor_ != nullptr && editor_->GetArtikel() != nullptr) {
    try {
      editor_->SaveArtikel();
    } catch (const std::exception& e) {
      ShowMessageBeep(ErrorMessageText(e));
    }
  }
  if (!CurrentArtikelValid()) return;
  UpdateEditor();
}

// ---- Editor ----

void TArtikelenForm::FreeEditor() {
  // Setting the pointer back to nullptr makes UpdateEditor build a new editor when it next needs
  // one.
  if (editor_ == nullptr) return;
  editor_->SetDestroying();
  delete editor_;
  editor_ = nullptr;
}

// Works in three steps: store the article shown until now, give the selected article a fitting
// editor, then remember the selection. The first step is skipped if the editor's article is no
// longer the remembered one, as after a deletion.
void TArtikelenForm::UpdateEditor() {
  if (editor_ != nullptr && editor_->GetArtikel() != nullptr &&
      editor_->GetArtikel() == curArtikel_ && CurrentArtikelValid()) {
    TArtikel* getoond = editor_->GetArtikel();
    if (!Is<TRuit>(getoond)) {
      try {
        editor_->SaveArtikel();
        getoond->update();
        // A changed price or margin changes the row's colour.
        for (int i = 0; i < lbArtikelen->count(); ++i)
          if (ItemObject(lbArtikelen->item(i)) == getoond)
            lbArtikelen->item(i)->setBackground(ArtikelRijKleur(getoond->GetRowColour()));
      } catch (const std::exception& e) {
        ShowMessageBeep(ErrorMessageText(e));
      }
    }
  }
  // Read only here, since a failed check above may have moved the selection back.
  TArtikel* artikel = SelectedArtikel();
  if (artikel == nullptr) {
    FreeEditor();
  } else {
    const bool glas = Is<TRuit>(artikel);
    // The test is true when the present editor is of the wrong kind: a pane in a TGeenGlasForm, or
    // another article in anything else. An editor of the right kind is reused.
    if (editor_ != nullptr && glas == (dynamic_cast<TGeenGlasForm*>(editor_) != nullptr))
      FreeEditor();
    if (editor_ == nullptr) {
      editor_ = glas ? CreateGlasArtikelEditor(pnlArtInfo) : new TGeenGlasForm(pnlArtInfo);
      // The glass editor may not be available; the base form then shows the pane.
      if (editor_ == nullptr) editor_ = new TBaseArtikelForm(pnlArtInfo);
      pnlArtInfo->layout()->addWidget(editor_);
    }
    // Both callbacks hold this form, so the editor must not outlive it; the destructor sees to
    // that with FreeEditor.
    editor_->ShowArtikel(
        artikel, [this] { return cbAllArtikelen->isChecked(); },
        [this](TArtikel* gewijzigd) { NaamGewijzigd(gewijzigd); });
  }
  // Comes last, so that the steps above could still compare with the previous selection.
  Onthoud();
  UpdateActions();
}

// Called by the editor after a change and by actResetExecute. It renews the article's row, then
// carries the new description through to the places where the article is used.
void TArtikelenForm::NaamGewijzigd(TArtikel* artikel) {
  if (artikel == nullptr) return;
  if (artikel == SelectedArtikel()) {
    lbArtikelen->currentItem()->setText(ToQString(ArtikelTekst(*artikel)));
    // A full refill, because a new name can change the article's place in the list; passing the
    // article keeps it selected.
    FillArtikelen(SelectedGroep(), artikel);
  }
  if (artikel->GetID() == -1) return;
  TCatalogueUseStore* kluis = ArtikelenGebruik();
  // An article not used anywhere needs no warning and no update.
  if (kluis == nullptr || !kluis->HasConcrArtikelen(*artikel)) return;
  if (auto* sessie = gSessionRoles.programSession) {
    TXStringList regels;
    regels.Add("Dit wijzigt de gegevens van dit artikel in alle aktieve projecten");
    sessie->CondWarnings().ShowCondWarningText("Wijzigen artikel dat al eerder gebruikt is", regels,
                                               this, kWaarschuwingArtikelGewijzigd);
  }
  // Runs whether or not a warning could be shown: the warning informs, it does not ask for
  // permission.
  kluis->UpdateConcrArtikelOmschrijvingen(*artikel);
}

// ---- Actions ----

void TArtikelenForm::UpdateActions() {
  // New articles can't be made in glass groups, and panes can't be copied or deleted here.
  // "Herstel" is closed in data-entry mode.
  const TArtikelGroep* groep = SelectedGroep();
  TArtikel* artikel = SelectedArtikel();
  const bool gewoon = artikel != nullptr && !Is<TRuit>(artikel);
  actNieuwArtikel->setEnabled(groep != nullptr && !IsGlasGroep(groep));
  actKopieerArtikel->setEnabled(gewoon);
  actVerwijderArtikel->setEnabled(gewoon);
  actReset->setEnabled(!IsInvoerModus() && artikel != nullptr && artikel->CanReset());
}

// Builds an article of the class its group prescribes, gives it a price, stores it and only then
// adds it to the session, the list and the search.
void TArtikelenForm::actNieuwArtikelExecute() {
  if (!CurrentArtikelValid()) return;
  TArtikelGroep* groep = SelectedGroep();
  ZYL_ASSERT(groep != nullptr, "Nieuw artikel zonder artikelgroep");
  TObject* gemaakt = groep->GetArtikelClass()->CreateInstance();
  auto* artikel = dynamic_cast<TArtikel*>(gemaakt);
  ZYL_ASSERT(artikel != nullptr, "de artikelgroep maakt geen artikel");
  artikel->SetArtikelGroep(groep);
  artikel->SetName("(Nieuw)");
  artikel->SetOrigin(IsInvoerModus() ? OriginProgramma : OriginGebruiker);
  std::unique_ptr<TArtikelPrijs> prijs = artikel->NieuwePrijs();
  // The first listed article serves as example for these two properties; in an empty group they
  // keep their initial values.
  if (TArtikel* eerste = lbArtikelen->count() > 0
                             ? dynamic_cast<TArtikel*>(ItemObject(lbArtikelen->item(0)))
                             : nullptr) {
    artikel->SetWatergedragen(eerste->GetWatergedragen());
    artikel->SetOplosmiddelvrij(eerste->GetOplosmiddelvrij());
  }
  artikel->savenew();
  // release ends the ownership here: from this point the price is in the session's hands.
  Session().AddArtikelPrijs(prijs.release());
  Session().AddArtikel(artikel, groep, false);
  ZYL_ASSERT(IsInvoerModus() || artikel->IsUserItem(), "een nieuw artikel is geen eigen artikel");
  FillArtikelen(groep, artikel);
  UpdateEditor();
  if (TNamedListSearcher* s = zoek->NamedSearcher()) s->Refresh(artikel);
}

// Clones article and price separately, so that the copy has its own price and a change to it
// leaves the original alone.
void TArtikelenForm::actKopieerArtikelExecute() {
  if (IsInvoerModus()) {
    ShowMessageBeep(
        "Je kunt geen artikelen kopieren in de invoerversie. Artikelen gaat met xls-en");
    return;
  }
  if (!CurrentArtikelValid()) return;
  TArtikel* origineel = SelectedArtikel();
  if (origineel == nullptr) return;
  std::unique_ptr<TArtikelPrijs> prijs;
  if (origineel->GetPrijs() != nullptr) {
    std::unique_ptr<TIDObject> kloon = origineel->GetPrijs()->Clone();
    prijs.reset(static_cast<TArtikelPrijs*>(kloon.release()));
    // ID and OrigId -1 cut the tie with the original; with the old ID the copy would pass for the
    // same record.
    prijs->SetID(-1);
    prijs->SetOrigin(OriginGebruiker);
    prijs->SetOrigId(-1);
  }
  std::unique_ptr<TIDObject> kloon = origineel->Clone();
  auto* kopie = static_cast<TArtikel*>(kloon.release());
  kopie->SetID(-1);
  kopie->SetOrigin(OriginGebruiker);
  kopie->SetOrigId(-1);
  // Links the copy to the cloned price before it is stored; without a price this sets nullptr.
  kopie->SetPrijs(prijs.get());
  kopie->SetName("kopie van " + origineel->GetName());
  kopie->savenew();
  if (prijs != nullptr) Session().AddArtikelPrijs(prijs.release());
  TArtikelGroep* groep = origineel->GetArtikelGroep();
  Session().AddArtikel(kopie, groep, false);
  FillArtikelen(groep, kopie);
  UpdateEditor();
  if (TNamedListSearcher* s = zoek->NamedSearcher()) s->Refresh(kopie);
}

// Data-entry mode asks whether to hide or wipe; otherwise CanDelete must agree and the user must
// confirm. Both ways then rebuild the list and select a neighbouring row.
void TArtikelenForm::actVerwijderArtikelExecute() {
  TArtikel* artikel = SelectedArtikel();
  if (artikel == nullptr) return;
  const int oud = lbArtikelen->currentRow();
  if (IsInvoerModus()) {
    TArtikelHideOrWipeForm vraag(this);
    bool verbergen = true;
    const int antwoord = vraag.Execute(verbergen);
    if (antwoord == mrOk || antwoord == mrYes) {
      // Search, editor and curArtikel_ let go of the article before it is hidden or wiped, because
      // UpdateEditor and CurrentArtikelValid would otherwise still work with it.
      if (TNamedListSearcher* s = zoek->NamedSearcher()) s->RemoveItem(artikel);
      FreeEditor();
      curArtikel_ = nullptr;
      if (verbergen) {
        artikel->Hide();
        artikel->update();
      } else {
        Session().DeleteArtikel(artikel, true);
      }
    }
  } else {
    std::string msg;
    if (!artikel->CanDelete(msg)) {
      ShowMessageBeep(msg);
      return;
    }
    const int antwoord = AskYesNo("Verwijderen van een artikel",
                                  "Weet u zeker dat u dit artikel wilt verwijderen J/N?", mrNo);
    if (antwoord != mrOk && antwoord != mrYes) return;
    // From here SelectedArtikel gives nullptr for this row, so nothing reaches the article through
    // the list while it is being removed.
    SetItemObject(lbArtikelen->currentItem(), nullptr);
    if (TNamedListSearcher* s = zoek->NamedSearcher()) s->RemoveItem(artikel);
    FreeEditor();
    curArtikel_ = nullptr;
    // Drops the price from the undo groups, so a later undo doesn't write to the price of a
    // removed article.
    if (auto* sessie = gSessionRoles.programSession; sessie && artikel->GetPrijs())
      sessie->UndoFactory().Forget(artikel->GetPrijs());
    artikel->Remove();
  }
  vullen_ = true;
  // Emptied first, since FillArtikelen starts by reading the selected article, and after wiping
  // that item would point to an object that is gone.
  lbArtikelen->clear();
  vullen_ = false;
  FillArtikelen(SelectedGroep(), nullptr);
  vullen_ = true;
  // Keeps the position where possible: after removing row 4 of 0 to 4, row 3 is chosen. An empty
  // list gives -1, no selection.
  lbArtikelen->setCurrentRow(std::min(oud, lbArtikelen->count() - 1));
  vullen_ = false;
  UpdateEditor();
}

// A user's own article has no program version to return to, so it is only made visible again and
// stored; others get their program values back.
void TArtikelenForm::actResetExecute() {
  TArtikel* artikel = SelectedArtikel();
  if (artikel == nullptr || IsInvoerModus() || !artikel->CanReset()) return;
  if (artikel->IsUserItem()) {
    artikel->Show();
    artikel->SetNeedsSaving(true);
    artikel->update();
  } else {
    artikel->ResetToProgramVersion();
  }
  if (editor_ != nullptr) {
    // The editor must read the article again before the rest follows, as it still shows the values
    // from before the reset.
    editor_->LoadArtikel();
    NaamGewijzigd(artikel);
  }
  if (auto* sessie = gSessionRoles.programSession) sessie->ArtikelObserver().NotifyChange(*artikel);
  FillArtikelen(artikel->GetArtikelGroep(), artikel);
  UpdateActions();
}

void TArtikelenForm::WijzigPrijzenExecute() {
  {
    // The block destroys the wizard before the editor and list are refreshed.
    TWijzigPrijzenwizard wizard(this);
    wizard.Execute();
  }
  // The editor still holds the old prices; without reloading, the next SaveArtikel would work from
  // those.
  if (editor_ != nullptr && editor_->GetArtikel() != nullptr) editor_->LoadArtikel();
  // The prices changed are the user's now: the list's colours and "Herstel"
  // follow at once.
  FillArtikelen(SelectedGroep(), SelectedArtikel());
  UpdateActions();
}

// The entry for hidden articles makes sense only while such articles can be listed, so it follows
// the checkbox.
void TArtikelenForm::ToonLegenda() {
  const bool alle = cbAllArtikelen->isChecked();
  lblOnzichtbaar->setVisible(alle);
  shpOnzichtbaar->setVisible(alle);
  gbColors->adjustSize();
}

// The checkbox changes what the producers, the article list, the legend and the search show, so
// all four are renewed. The selected article stays selected if it is still listed.
void TArtikelenForm::cbAllArtikelenClick() {
  if (editor_ != nullptr && editor_->GetArtikel() != nullptr) editor_->FillProducenten();
  FillArtikelen(SelectedGroep(), SelectedArtikel());
  ToonLegenda();
  KoppelZoeker();
  // A text of spaces only counts as empty and is wiped.
  if (TrimText(FromQString(zoek->edSearch->text())).empty()) {
    zoek->edSearch->clear();
    zoek->SetState(2);
  } else {
    zoek->SetState(0);
  }
}

// ---- Search ----

void TArtikelenForm::KoppelZoeker() {
  // Hands the search form its source of articles and the handler for a hit. It is called again
  // when the checkbox changes, so the search works with the new filter.
  zoek->Setup([this](TNamedIDlist& lijst) { ZoekLijst(lijst); },
              [this](TNamedIdObject* object) { ArtikelGevonden(object); });
}

// Searches through all main groups, not just the selected one, with the same filter as the article
// list.
void TArtikelenForm::ZoekLijst(TNamedIDlist& lijst) {
  ArtikelZoekLijst(Session().HoofdArtikelGroepen(), cbAllArtikelen->isChecked(), lijst);
}

// Moves the three lists to the article found, refilling just the levels that differ. If the
// article being left is invalid, the hit is dropped and the selection stays there.
void TArtikelenForm::ArtikelGevonden(TNamedIdObject* object) {
  auto* artikel = dynamic_cast<TArtikel*>(object);
  if (artikel == nullptr || !CurrentArtikelValid()) return;
  THoofdArtikelGroep* hoofd = artikel->GetHoofdArtikelGroep();
  TArtikelGroep* groep = artikel->GetArtikelGroep();
  if (hoofd != SelectedHoofdgroep()) {
    vullen_ = true;
    SelectObject(lbHoofdArtikelgroepen, hoofd);
    vullen_ = false;
    FillGroepen(hoofd);
  }
  if (groep != SelectedGroep()) {
    vullen_ = true;
    SelectObject(lbArtikelGroepen, groep);
    vullen_ = false;
  }
  // curGroep_ is still the group from before the search. A change of group needs a new fill,
  // because the list may hold the articles of the group FillGroepen picked; within the same group
  // it is enough to check the selected article.
  if (groep != curGroep_ || SelectedArtikel() != artikel) FillArtikelen(groep, artikel);
  UpdateEditor();
  if (editor_ != nullptr && zoek->NamedSearcher() != nullptr)
    editor_->SelecteerInOmschrijving(zoek->NamedSearcher()->SearchText());
}
