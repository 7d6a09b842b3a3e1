/*
 * Lets the user pick articles from one of three sources, narrowed by search text, manufacturer and
 * main group. Every change of source, filter or text ends in ClearItems, which collects the
 * source, filters it and rebuilds the list box. Searching and filtering are kept apart: entering
 * the search field drops the filters and switches to all articles, and clicking a filter or source
 * empties the search text. Execute fills the combos, restores the settings, corrects the source
 * for the project, shows the dialog, and then counts the chosen articles and saves.
 */
#include "UI/verbruik/kiesArtikelForm3U.h"

#include <QApplication>
#include <QEvent>
#include <QSignalBlocker>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLists.h"
#include "DataAccess/programSessionU.h"
#include "UI/baseForms/mementoBoundsU.h"
#include "UI/verbruik/editLastChosenArtikelenFormU.h"
#include "classes/calcU.h"
#include "classes/laatstGekozenU.h"
#include "classes/orders.h"
#include "classes/producentU.h"
#include "compon/guardedU.h"

namespace {

// Gives the session's catalogue and asserts that there is one, so callers need no null check.
TSessionRecords& KiesArt3Catalogus() {
  auto* session = gSessionRoles.records;
  ZYL_ASSERT(session != nullptr, "geen catalogus voor de artikelkeuze");
  return *session;
}

}  // namespace

// Lays out the controls at fixed places and connects them. Radio buttons and check boxes use
// clicked and combos use activated, signals that setChecked and setCurrentIndex do not emit, so
// code can restore a state without rebuilding the list each time.
TKiesArtikelForm3::TKiesArtikelForm3(QWidget* owner)
    : TKiesIDObjectForm(owner),
      pnlTop(new QWidget(this)),
      gbArtikelen(new QGroupBox(QStringLiteral("Artikelen"), pnlTop)),
      rbJustInOfferte(new QRadioButton(QStringLiteral("Alleen in offerte"), gbArtikelen)),
      rbAllemaal(new QRadioButton(QStringLiteral("Allemaal"), gbArtikelen)),
      rbLaatstGekozen(new QRadioButton(QStringLiteral("Laatst gekozen"), gbArtikelen)),
      btnEditLastChosen(new TZylBitButton(gbArtikelen)),
      actEditLastChosen(BaseActions()->AddAction("actEditLastChosen", "", -1,
                                                 [this] { EditLastChosenExecute(); })),
      gbFilteren(new QGroupBox(QStringLiteral("Filteren"), pnlTop)),
      lblZoek(new QLabel(QStringLiteral("zoeken (in alle artikelen)"), gbFilteren)),
      edZoek(new QLineEdit(gbFilteren)),
      cbFilterHfdArtGroep(new QCheckBox(QStringLiteral("filter op artikelgroep"), gbFilteren)),
      cmbHfdArtGroepen(new QComboBox(gbFilteren)),
      cbFilterProducent(new QCheckBox(QStringLiteral("filter op fabrikant"), gbFilteren)),
      cmbProducenten(new QComboBox(gbFilteren)) {
  setWindowTitle(QStringLiteral("Kies het artikel"));
  rbJustInOfferte->setObjectName(QStringLiteral("rbJustInOfferte"));
  rbAllemaal->setObjectName(QStringLiteral("rbAllemaal"));
  rbLaatstGekozen->setObjectName(QStringLiteral("rbLaatstGekozen"));
  btnEditLastChosen->setObjectName(QStringLiteral("btnEditLastChosen"));
  edZoek->setObjectName(QStringLiteral("edZoek"));
  cbFilterHfdArtGroep->setObjectName(QStringLiteral("cbFilterHfdArtGroep"));
  cmbHfdArtGroepen->setObjectName(QStringLiteral("cmbHfdArtGroepen"));
  cbFilterProducent->setObjectName(QStringLiteral("cbFilterProducent"));
  cmbProducenten->setObjectName(QStringLiteral("cmbProducenten"));
  actEditLastChosen->setToolTip(QStringLiteral("Bewerk lijst van laatst gekozen artikelen"));
  btnEditLastChosen->SetAction(actEditLastChosen);
  btnEditLastChosen->setText(QStringLiteral("..."));
  rbJustInOfferte->setChecked(true);

  resize(460, 560);
  pnlTop->setGeometry(0, 0, width(), 176);
  gbArtikelen->setGeometry(8, 4, width() - 16, 52);
  rbJustInOfferte->setGeometry(10, 22, 130, 22);
  rbAllemaal->setGeometry(145, 22, 90, 22);
  rbLaatstGekozen->setGeometry(240, 22, 120, 22);
  btnEditLastChosen->setGeometry(365, 20, 28, 26);
  gbFilteren->setGeometry(8, 60, width() - 16, 112);
  lblZoek->setGeometry(10, 22, 160, 22);
  edZoek->setGeometry(175, 22, 250, 22);
  cbFilterHfdArtGroep->setGeometry(10, 50, 160, 22);
  cmbHfdArtGroepen->setGeometry(175, 50, 250, 22);
  cbFilterProducent->setGeometry(10, 78, 160, 22);
  cmbProducenten->setGeometry(175, 78, 250, 22);
  // The list starts 4 below the top panel, which is 176 high.
  lbIDObjecten->move(8, 180);

  for (QRadioButton* rb : {rbJustInOfferte, rbAllemaal, rbLaatstGekozen})
    Guarded::connect(rb, &QRadioButton::clicked, this, [this, rb] { BronClicked(rb); });
  for (QCheckBox* cb : {cbFilterHfdArtGroep, cbFilterProducent})
    Guarded::connect(cb, &QCheckBox::clicked, this, [this] { FilterBoxClicked(); });
  for (QComboBox* cmb : {cmbHfdArtGroepen, cmbProducenten})
    Guarded::connect(cmb, qOverload<int>(&QComboBox::activated), this, [this] { ClearItems(); });
  // Unlike the signals above, textChanged also fires when code changes the text, which is why
  // ClearSearchSilently blocks it.
  Guarded::connect(edZoek, &QLineEdit::textChanged, this, [this] { ClearItems(); });
  Guarded::connect(edZoek, &QLineEdit::returnPressed, this, [this] { ClearItems(); });
  edZoek->installEventFilter(this);
  CenterButtonsVertically(pnlBottom);
  CenterButtons();
}

// The selection is still in the list box after the return, so the caller can read it with
// GetSelectedArtikelen.
int TKiesArtikelForm3::Execute(TBaseVerbruikHandler* handler, bool several) {
  ZYL_ASSERT(handler != nullptr, "geen verbruik voor de artikelkeuze");
  handler_ = handler;
  // Has to run before LoadSettings, which passes the combos' item counts to the restore and sets
  // their current index.
  FillFilterLists();
  lbIDObjecten->setSelectionMode(several ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
  LoadSettings();
  const bool regie = handler_->IsProjectRegiewerk();
  TProject* project = handler_->GetProject();
  // For a project that is not time and material and whose calculation kind is not 0, each opening
  // starts on all articles, whatever source was remembered.
  if (!regie && project != nullptr && project->GetCalcSoort() != 0) rbAllemaal->setChecked(true);
  const bool geenBron =
      !rbJustInOfferte->isChecked() && !rbAllemaal->isChecked() && !rbLaatstGekozen->isChecked();
  // Falls back to all articles when no source is checked, or when the remembered one is the
  // calculation while the project is time and material, where that button is disabled just below.
  if (geenBron || (regie && rbJustInOfferte->isChecked())) rbAllemaal->setChecked(true);
  rbJustInOfferte->setEnabled(!regie);
  UpdateLastChosenAction();
  ClearItems();
  const int result = ShowModal();
  // The counting precedes SaveSettings, so that this choice is stored with the list; after Cancel
  // nothing is counted.
  if (result == mrOk || result == mrYes) {
    TArtikelList gekozen;
    GetSelectedArtikelen(gekozen);
    TelGekozenArtikelen(laatstGekozen_, gekozen);
  }
  // Also runs after Cancel, so source, filters, bounds and a pruned last chosen list are kept.
  SaveSettings();
  return result;
}

// Adds to what the list already holds, in the order shown; pass an empty list to get the selection
// alone.
void TKiesArtikelForm3::GetSelectedArtikelen(TArtikelList& list) const {
  for (int i = 0; i < lbIDObjecten->count(); ++i)
    if (lbIDObjecten->item(i)->isSelected())
      list.Add(static_cast<TArtikel*>(ItemObject(lbIDObjecten->item(i))));
}

// The combo items carry pointers to the groups and manufacturers, which ClearItems reads back as
// filters. Refilling loses the current index; LoadSettings sets it again.
void TKiesArtikelForm3::FillFilterLists() {
  TSessionRecords& session = KiesArt3Catalogus();
  cmbHfdArtGroepen->clear();
  for (THoofdArtikelGroep* groep : session.HoofdArtikelGroepen())
    AddComboItem(cmbHfdArtGroepen, groep->GetName(), groep);
  TProducentList producenten;
  session.GetProducenten(producenten, false);
  // Manufacturers are sorted by name here; the main groups keep the order of the session.
  producenten.SortByName();
  cmbProducenten->clear();
  for (Tproducent* producent : producenten)
    AddComboItem(cmbProducenten, producent->GetName(), producent);
}

void TKiesArtikelForm3::LoadSettings() {
  TZylBaseForm::LoadSettings();
  // The form may be executed more than once, and the restore fills this list again; without the
  // clearing, earlier entries would still be in it.
  laatstGekozen_.Clear();
  TSessionRecords& session = KiesArt3Catalogus();
  const TKiesArtikel3Stand stand = KiesArtikel3Herstel(
      *Memento(), *BoundsToScaledList(*this), cmbProducenten->count(), cmbHfdArtGroepen->count(),
      [&session](int id) { return session.GetArtikelById(id); }, laatstGekozen_);
  if (stand.applyBounds) ApplyScaledBounds(Memento()->FloatList(0), this);
  // Applied without their click handlers.
  rbJustInOfferte->setChecked(stand.keuzes[0]);
  // The five flags must keep the order in which SaveSettings writes them: calculation, all, last
  // chosen, manufacturer, main group.
  rbAllemaal->setChecked(stand.keuzes[1]);
  rbLaatstGekozen->setChecked(stand.keuzes[2]);
  cbFilterProducent->setChecked(stand.keuzes[3]);
  cbFilterHfdArtGroep->setChecked(stand.keuzes[4]);
  // A negative index means there is nothing to restore, and the combo keeps its present item.
  if (stand.producentIndex >= 0) cmbProducenten->setCurrentIndex(stand.producentIndex);
  if (stand.hoofdgroepIndex >= 0) cmbHfdArtGroepen->setCurrentIndex(stand.hoofdgroepIndex);
}

void TKiesArtikelForm3::SaveSettings() {
  if (Memento() == nullptr) return;
  KiesArtikel3Bewaar(
      *Memento(), *BoundsToScaledList(*this),
      {rbJustInOfferte->isChecked(), rbAllemaal->isChecked(), rbLaatstGekozen->isChecked(),
       cbFilterProducent->isChecked(), cbFilterHfdArtGroep->isChecked()},
      cmbProducenten->currentIndex(), cmbHfdArtGroepen->currentIndex(), laatstGekozen_);
}

// Collects the unfiltered articles of the checked source into a list the caller supplies empty.
// With no source checked it adds nothing.
void TKiesArtikelForm3::BronArtikelen(TArtikelList& bron) {
  if (rbJustInOfferte->isChecked()) {
    TProject* project = handler_ != nullptr ? handler_->GetProject() : nullptr;
    TBaseCalc* calc = project != nullptr ? project->GetCalcOf() : nullptr;
    // The calculation source needs a project with a calculation; Execute moves some projects to
    // another source beforehand.
    ZYL_ASSERT(calc != nullptr, "kan calc niet vinden in calcArtikelen in KiesArtikelenForm3");
    calc->CollectArtikelen(bron);
    // The same article can occur several times in a calculation but should be offered once.
    bron.RemoveDoubles();
  } else if (rbAllemaal->isChecked()) {
    TSessionRecords& session = KiesArt3Catalogus();
    for (int i = 0; i < session.ArtikelCount(); ++i)
      if (session.GetArtikel(i)->IsVisible()) bron.Add(session.GetArtikel(i));
  } else if (rbLaatstGekozen->isChecked()) {
    laatstGekozen_.GetArtikelen(bron);
    bron.SortByName();
  }
}

void TKiesArtikelForm3::ClearItems() {
  // Signals can arrive before Execute has set a handler, and then there is no project to collect
  // from.
  if (handler_ == nullptr) return;
  TArtikelList bron;
  BronArtikelen(bron);
  TArtikelAanbodFilter filter;
  filter.zoek = FromQString(edZoek->text());
  // The manufacturer and group are passed on when their box is checked; choosing a combo item with
  // the box off rebuilds the list without narrowing it.
  if (cbFilterProducent->isChecked())
    filter.producent = dynamic_cast<Tproducent*>(SelectedComboObject(cmbProducenten));
  if (cbFilterHfdArtGroep->isChecked())
    filter.hoofdgroep = dynamic_cast<THoofdArtikelGroep*>(SelectedComboObject(cmbHfdArtGroepen));
  aanbod_.Clear();
  FilterArtikelAanbod(bron, filter, aanbod_);

  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Painting is held off while the items are replaced, so a long catalogue is not redrawn per
  // item.
  lbIDObjecten->setUpdatesEnabled(false);
  lbIDObjecten->clear();
  for (TArtikel* artikel : aanbod_) {
    auto* item = new QListWidgetItem(ToQString(artikel->GetName()), lbIDObjecten);
    SetItemObject(item, artikel);
  }
  lbIDObjecten->setUpdatesEnabled(true);
  QApplication::restoreOverrideCursor();
  SelectFirstIfAny(lbIDObjecten);
}

void TKiesArtikelForm3::ClearSearchSilently() {
  // Without the blocker, clear would emit textChanged and build the list once more, before the
  // caller has finished changing the state.
  const QSignalBlocker blocker(edZoek);
  edZoek->clear();
}

// Needs no blocker: the boxes are connected through clicked, which setChecked does not emit. The
// caller rebuilds the list.
void TKiesArtikelForm3::UncheckFiltersSilently() {
  cbFilterProducent->setChecked(false);
  cbFilterHfdArtGroep->setChecked(false);
}

void TKiesArtikelForm3::FilterBoxClicked() {
  ClearSearchSilently();
  ClearItems();
}

void TKiesArtikelForm3::BronClicked(QRadioButton* button) {
  // All articles can be combined with the filters; the other two sources start unfiltered.
  if (button != rbAllemaal) UncheckFiltersSilently();
  ClearSearchSilently();
  ClearItems();
}

// Searching covers the whole catalogue, so the filters go off and the source becomes all articles;
// checking that button unchecks its siblings in the group box.
void TKiesArtikelForm3::ZoekEntered() {
  UncheckFiltersSilently();
  rbAllemaal->setChecked(true);
  ClearItems();
}

bool TKiesArtikelForm3::eventFilter(QObject* watched, QEvent* event) {
  // Reacts to focus, not to typing, so the list is already complete before the first character.
  // The event is passed on, as the field still needs it.
  if (watched == edZoek && event->type() == QEvent::FocusIn) ZoekEntered();
  return TKiesIDObjectForm::eventFilter(watched, event);
}

void TKiesArtikelForm3::EditLastChosenExecute() {
  {
    // The dialog edits the remembered list directly. Its block ends before events are processed,
    // so it is already destroyed when the list is rebuilt.
    TeditLastChosenArtikelenForm form(this);
    form.Execute(laatstGekozen_);
  }
  QCoreApplication::processEvents();
  UpdateLastChosenAction();
  ClearItems();
}

// Both the source button and its edit button need at least one remembered article. Runs after each
// load and each pruning, the moments at which the list may have become empty.
void TKiesArtikelForm3::UpdateLastChosenAction() {
  const bool any = laatstGekozen_.Count() > 0;
  actEditLastChosen->setEnabled(any);
  rbLaatstGekozen->setEnabled(any);
}

void TKiesArtikelForm3::resizeEvent(QResizeEvent* event) {
  pnlTop->setGeometry(0, 0, width(), pnlTop->height());
  gbArtikelen->setGeometry(8, 4, width() - 16, gbArtikelen->height());
  // The filter box sits 4 below the source box, but no higher than 60: with the source box at 4
  // and 52 high that is exactly 60, with a height of 70 it is 78.
  gbFilteren->setGeometry(8, std::max(60, gbArtikelen->y() + gbArtikelen->height() + 4),
                          width() - 16, gbFilteren->height());
  TKiesIDObjectForm::resizeEvent(event);
}
