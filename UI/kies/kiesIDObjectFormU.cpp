/*
 * Lets the user choose from a list box and remembers size, selection and scroll position between
 * runs. A run goes through ExecuteWithList, which has ClearItems build the list, RestoreSelection
 * bring back the stored state and done() store it again on closing. The article chooser builds on
 * this: it gathers the articles of the given groups in aanbod_ once per run and refills the list
 * box from there whenever the producer filter changes. A small separate dialog shows an article's
 * description. List items and combo entries carry plain pointers to catalogue objects, so those
 * must outlive the items.
 */
#include "UI/kies/kiesIDObjectFormU.h"

#include <QKeyEvent>
#include <QResizeEvent>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "All/widgets/zylLists.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "UI/baseForms/mementoBoundsU.h"
#include "UI/kies/core/kiesKeuzeU.h"
#include "classes/producentU.h"
#include "classes/profielU.h"
#include "compon/guardedU.h"

namespace {

// Name, caption and handler go to the action, and the button gets them through it. Enabling or
// disabling the action therefore governs the button.
TZylBitButton* KiesMaakKnop(QWidget* parent, TActionList* actions, const char* name,
                            const char* caption, std::function<void()> handler) {
  auto* button = new TZylBitButton(parent);
  button->setObjectName(QString::fromUtf8(name));
  button->SetAction(actions->AddAction(name, caption, -1, std::move(handler)));
  button->resize(105, 32);
  return button;
}

// Walks the rows from top to bottom, so the indexes are ascending and the first one is the topmost
// selected row.
std::vector<int> KiesGekozenIndexen(const QListWidget* box) {
  std::vector<int> indexen;
  for (int i = 0; i < box->count(); ++i)
    if (box->item(i)->isSelected()) indexen.push_back(i);
  return indexen;
}

// Reverses KiesProducentData. The void pointer must be cast back to TNamedIdObject, the type it
// was stored from, before the dynamic_cast. An index outside the box, such as -1 for no choice,
// gives null.
Tproducent* KiesComboProducent(const QComboBox* box, int index) {
  if (index < 0 || index >= box->count()) return nullptr;
  return dynamic_cast<Tproducent*>(
      static_cast<TNamedIdObject*>(box->itemData(index).value<void*>()));
}

QVariant KiesProducentData(Tproducent* producent) {
  return QVariant::fromValue(static_cast<void*>(static_cast<TNamedIdObject*>(producent)));
}

// Takes the row under a point just inside the top left corner; an empty list counts as row 0.
int KiesTopIndex(const QListWidget* box) {
  const QModelIndex top = box->indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : 0;
}

}  // namespace

// ---- TKiesIDObjectForm ----

TKiesIDObjectForm::TKiesIDObjectForm(QWidget* owner)
    : TZylBaseForm(owner),
      lbIDObjecten(new QListWidget(this)),
      pnlBottom(new QWidget(this)),
      btnKies(KiesMaakKnop(pnlBottom, BaseActions(), "Ok", "Ok", [this] { OkExecute(); })),
      btnAfbreken(KiesMaakKnop(pnlBottom, BaseActions(), "Afbreken", "Afbreken",
                               [this] { AfbrekenExecute(); })) {
  lbIDObjecten->setObjectName(QStringLiteral("lbIDObjecten"));
  lbIDObjecten->setSelectionMode(QAbstractItemView::SingleSelection);
  // A double click takes the same route as the Ok button, so a check in a descendant's OkExecute
  // applies to both.
  Guarded::connect(lbIDObjecten, &QListWidget::itemDoubleClicked, this, [this] { OkExecute(); });
  resize(400, 450);
  pnlBottom->setGeometry(0, height() - 45, width(), 45);
  CenterButtonsVertically(pnlBottom);
  CenterButtons();
}

// The order matters: RestoreSelection looks at the selection mode and selects by row number, so
// the mode must be set and the list filled before it runs. presetGiven_ keeps "no preset" (null)
// apart from an empty preset list, which preset_ alone cannot show.
int TKiesIDObjectForm::ExecuteWithList(const TIdList* objects, bool multiSelect) {
  preset_.Clear();
  presetGiven_ = objects != nullptr;
  if (objects != nullptr)
    for (TIDObject* obj : *objects)
      preset_.Add(obj);
  lbIDObjecten->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
  ClearItems();
  RestoreSelection();
  const int result = ShowModal();
  SaveSettings();
  return result;
}

int TKiesIDObjectForm::ExecuteWithObject(TIDObject* object, bool multiSelect) {
  // A null object means no preset at all, not a list with a null in it.
  if (object == nullptr) return ExecuteWithList(nullptr, multiSelect);
  TIdList eenObject;
  eenObject.Add(object);
  return ExecuteWithList(&eenObject, multiSelect);
}

// The base only empties the list; a descendant's override also fills it, as the article chooser
// does.
void TKiesIDObjectForm::ClearItems() {
  lbIDObjecten->clear();
}

void TKiesIDObjectForm::RestoreSelection() {
  LoadSettings();
  TMemento& memento = *Memento();
  const bool multi = IsMultiSelect(lbIDObjecten);
  const TKiesLijstStand stand = KiesLijstHerstel(memento, *BoundsToScaledList(*this),
                                                 lbIDObjecten->count(), multi, Preset() != nullptr);
  // Without usable stored bounds the selection and the scroll position are left alone as well.
  if (!stand.applyBounds) return;
  ApplyScaledBounds(memento.FloatList(0), this);
  for (int index : stand.selected) {
    lbIDObjecten->item(index)->setSelected(true);
    // In single mode the current row moves along, so the arrow keys start from it. In extended
    // mode setCurrentRow would undo the rows selected earlier in this loop.
    if (!multi) lbIDObjecten->setCurrentRow(index);
  }
  if (stand.topIndex >= 0)
    lbIDObjecten->scrollToItem(lbIDObjecten->item(stand.topIndex),
                               QAbstractItemView::PositionAtTop);
}

// Stores row numbers, not objects, so what is remembered is a position in the list.
void TKiesIDObjectForm::StoreSelection() {
  ZYL_ASSERT(Memento() != nullptr, "StoreSelection zonder memento");
  KiesLijstBewaar(*Memento(), *BoundsToScaledList(*this), *BoundsToScaledList(*pnlBottom),
                  KiesGekozenIndexen(lbIDObjecten), KiesTopIndex(lbIDObjecten));
}

// Returns null when nothing is selected. A list with multiple choice has to be read with
// GetSelectedObjects.
TObject* TKiesIDObjectForm::SelectedObject() const {
  ZYL_ASSERT(!IsMultiSelect(lbIDObjecten), "SelectedObject op een lijst met meervoudige keuze");
  const std::vector<int> gekozen = KiesGekozenIndexen(lbIDObjecten);
  return gekozen.empty() ? nullptr : ItemObject(lbIDObjecten->item(gekozen.front()));
}

// Adds to the list in row order without clearing it first.
void TKiesIDObjectForm::GetSelectedObjects(TIdList& list) const {
  for (int index : KiesGekozenIndexen(lbIDObjecten))
    list.Add(dynamic_cast<TIDObject*>(ItemObject(lbIDObjecten->item(index))));
}

void TKiesIDObjectForm::CenterButtons() {
  std::vector<QWidget*> zichtbaar;
  // Tests isHidden() because isVisible() is false for each child until the form itself is shown,
  // and the constructor already centres the buttons.
  for (QWidget* w : pnlBottom->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isHidden()) zichtbaar.push_back(w);
  CenterRowHorizontally(zichtbaar, 20);
}

void TKiesIDObjectForm::done(int result) {
  // Stores before the base closes the form, and for each result, so a cancelled run is remembered
  // too.
  StoreSelection();
  TZylBaseForm::done(result);
}

void TKiesIDObjectForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  pnlBottom->setGeometry(0, height() - pnlBottom->height(), width(), pnlBottom->height());
  // A list that a descendant moved down keeps its top; otherwise it starts at 8. With a form 450
  // high and a panel of 45, the panel starts at 405, and a list starting at 68 becomes 333 high.
  lbIDObjecten->setGeometry(8, lbIDObjecten->y() > 0 ? lbIDObjecten->y() : 8, width() - 16,
                            pnlBottom->y() - (lbIDObjecten->y() > 0 ? lbIDObjecten->y() : 8) - 4);
  CenterButtons();
}

bool TKiesIDObjectForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) lbIDObjecten->setFocus();
  return TZylBaseForm::event(event);
}

// ---- TartOmsForm ----

TartOmsForm::TartOmsForm(QWidget* owner)
    : TZylBaseForm(owner),
      lblArtName(new QLabel(this)),
      memoArtOms(new QPlainTextEdit(this)),
      btnSluit(KiesMaakKnop(this, BaseActions(), "actSluit", "Sluit",
                            [this] { SetModalResult(mrOk); })) {
  lblArtName->setAutoFillBackground(true);
  memoArtOms->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  resize(450, 320);
}

int TartOmsForm::Execute(TArtikel& artikel, bool readOnly) {
  LoadSettings();
  if (MementoFloatShapeIs(*Memento(), {4})) ApplyScaledBounds(Memento()->FloatList(0), this);
  lblArtName->setText(ToQString("Naam artikel: " + artikel.GetName()));
  memoArtOms->setPlainText(ToQString(artikel.GetOmschrijving()));
  memoArtOms->setReadOnly(readOnly);
  const int result = ShowModal();
  SetMementoFloatList(*Memento(), 0, *BoundsToScaledList(*this));
  return result;
}

void TartOmsForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  lblArtName->setGeometry(0, 0, width(), 28);
  // Leaves room for the name above and the button below: at a height of 320 the text is 238 high
  // and ends at 272, and the button starts at 280.
  memoArtOms->setGeometry(8, 34, width() - 16, height() - 34 - 48);
  btnSluit->move((width() - btnSluit->width()) / 2, height() - 40);
}

// ---- TKiesArtikelForm2 ----

TKiesArtikelForm2::TKiesArtikelForm2(QWidget* owner)
    : TKiesIDObjectForm(owner),
      pnlTop(new QWidget(this)),
      cbSave(new QCheckBox(QStringLiteral("Opslaan in profiel"), pnlTop)),
      cbFilterProducent(new QCheckBox(QStringLiteral("filter op fabrikant"), pnlTop)),
      cmbProducent(new QComboBox(pnlTop)),
      btnOmschrijving(new TZylBitButton(pnlBottom)),
      actToonArtikelOmschrijving(
          BaseActions()->AddAction("actToonArtikelOmschrijving", "Artikelomschrijving", -1, [this] {
            TArtikel* artikel = SelectedArtikel();
            if (artikel == nullptr) return;
            TartOmsForm oms(this);
            oms.Execute(*artikel, true);
          })) {
  cbSave->setObjectName(QStringLiteral("cbSave"));
  cbFilterProducent->setObjectName(QStringLiteral("cbFilterProducent"));
  cmbProducent->setObjectName(QStringLiteral("cmbProducent"));
  btnOmschrijving->setObjectName(QStringLiteral("btnOmschrijving"));
  btnOmschrijving->SetAction(actToonArtikelOmschrijving);
  btnOmschrijving->resize(150, 32);
  pnlTop->setGeometry(0, 0, width(), 64);
  cbSave->setGeometry(8, 6, 200, 24);
  cbFilterProducent->setGeometry(8, 34, 150, 24);
  cmbProducent->setGeometry(162, 34, 200, 24);
  // TKiesIDObjectForm::resizeEvent keeps this top, which puts the list below the 64 pixel top
  // panel.
  lbIDObjecten->move(8, 68);
  // clicked and activated fire on user action only. Restoring the check box or the combo in code
  // therefore does not start a filter run or overwrite producent_.
  Guarded::connect(cbFilterProducent, &QCheckBox::clicked, this, [this] { ApplyFilter(); });
  Guarded::connect(cmbProducent, qOverload<int>(&QComboBox::activated), this,
                   [this] { ProducentChosen(); });
  Guarded::connect(lbIDObjecten, &QListWidget::itemSelectionChanged, this,
                   [this] { UpdateOmschrijvingAction(); });
  // The base constructor centred the buttons before btnOmschrijving existed, so this is done
  // again.
  CenterButtonsVertically(pnlBottom);
  CenterButtons();
  UpdateOmschrijvingAction();
}

// kind only selects the caption of the save box; for another kind, or null, the caption stays as
// it was. The groups must be copied before ExecuteWithObject, since ClearItems reads them from
// there. cancelled_ is reset because a leftover true would make OkExecute skip its check.
int TKiesArtikelForm2::Execute(TObject* kind, const std::string& bewerking, bool saveAllowed,
                               const TIdList& groepen, const std::string& ondergrond) {
  if (Is<Tprofiel>(kind))
    cbSave->setText(QStringLiteral("Opslaan in profiel"));
  else if (kind != nullptr && kind->ClassName() == "TnormBoek")
    cbSave->setText(QStringLiteral("Opslaan in normboek"));
  setWindowTitle(ToQString(Format("Kies een artikel voor %s op %s", bewerking, ondergrond)));
  groepen_.Clear();
  for (TIDObject* groep : groepen)
    groepen_.Add(groep);
  cbSave->setEnabled(saveAllowed);
  cancelled_ = false;
  return ExecuteWithObject(nullptr, false);
}

TArtikel* TKiesArtikelForm2::SelectedArtikel() {
  return dynamic_cast<TArtikel*>(SelectedObject());
}

bool TKiesArtikelForm2::SaveChoice() {
  // LoadSettings can restore the tick while saving is not allowed, so a disabled box counts as no.
  return cbSave->isEnabled() && cbSave->isChecked();
}

// Gathers the unfiltered offer from groepen_ and reports each invalid group class. The combo then
// gets the producers found in that offer, sorted by name, and ApplyFilter fills the list.
void TKiesArtikelForm2::ClearItems() {
  lbIDObjecten->clear();
  aanbod_.Clear();
  auto* session = gSessionRoles.records;
  ZYL_ASSERT(session != nullptr, "geen catalogus voor de artikelkeuze");
  std::vector<std::string> ongeldig;
  KiesArtikelAanbod(groepen_, *session, aanbod_, ongeldig);
  for (const std::string& klasse : ongeldig)
    ShowMessageFmtBeep("Ongeldige artikelgroep %s", klasse);
  TNamedIDlist producenten;
  aanbod_.GetProducenten(false, producenten);
  producenten.SortByName();
  cmbProducent->clear();
  for (TNamedIdObject* p : producenten)
    cmbProducent->addItem(ToQString(p->GetName()), KiesProducentData(dynamic_cast<Tproducent*>(p)));
  ApplyFilter();
}

void TKiesArtikelForm2::ApplyFilter() {
  cmbProducent->setEnabled(cbFilterProducent->isChecked());
  lbIDObjecten->setUpdatesEnabled(false);
  lbIDObjecten->clear();
  Tproducent* gekozen = nullptr;
  if (cbFilterProducent->isChecked() && cmbProducent->currentIndex() >= 0)
    gekozen = KiesComboProducent(cmbProducent, cmbProducent->currentIndex());
  for (TArtikel* artikel : aanbod_) {
    // With the filter on and no producer chosen, the list stays empty.
    if (cbFilterProducent->isChecked() &&
        (gekozen == nullptr || artikel->GetProducent() != gekozen))
      continue;
    auto* item = new QListWidgetItem(ToQString(artikel->GetName()), lbIDObjecten);
    SetItemObject(item, artikel);
  }
  lbIDObjecten->setUpdatesEnabled(true);
  // Refilling drops the selection, and clearing the list need not emit itemSelectionChanged, so
  // the action is updated explicitly.
  UpdateOmschrijvingAction();
}

// Only a choice by the user gets here. It becomes the remembered producent_, and selecting the
// first row lets Ok work at once.
void TKiesArtikelForm2::ProducentChosen() {
  ApplyFilter();
  if (cmbProducent->currentIndex() >= 0)
    producent_ = KiesComboProducent(cmbProducent, cmbProducent->currentIndex());
  SelectFirstIfAny(lbIDObjecten);
}

// Needs the combo already filled by ClearItems, because the remembered producer is looked up among
// its entries. A negative id means that none was stored.
void TKiesArtikelForm2::LoadSettings() {
  TZylBaseForm::LoadSettings();
  const TKiesArtikelStand stand = KiesArtikelHerstel(*Memento(), *BoundsToScaledList(*this));
  if (stand.applyBounds) ApplyScaledBounds(Memento()->FloatList(0), this);
  cbSave->setChecked(stand.save);
  cbFilterProducent->setChecked(stand.filter);
  producent_ = nullptr;
  if (stand.producentId >= 0) {
    auto* session = gSessionRoles.records;
    producent_ = session != nullptr ? session->GetProducentById(stand.producentId) : nullptr;
  }
  int index = -1;
  if (producent_ != nullptr) {
    for (int i = 0; i < cmbProducent->count(); ++i)
      if (KiesComboProducent(cmbProducent, i) == producent_) index = i;
    // A remembered producer missing from this offer is put on top if the filter is on, so the
    // filter keeps its value. With the filter off the combo shows no choice, but producent_ still
    // holds the producer for SaveSettings.
    if (index < 0 && cbFilterProducent->isChecked()) {
      cmbProducent->insertItem(0, ToQString(producent_->GetName()), KiesProducentData(producent_));
      index = 0;
    }
  }
  cmbProducent->setCurrentIndex(index);
  ApplyFilter();
}

void TKiesArtikelForm2::SaveSettings() {
  if (Memento() == nullptr) return;
  // Stores -1 for no producer, which LoadSettings reads back as none.
  KiesArtikelBewaar(*Memento(), *BoundsToScaledList(*this), cbSave->isChecked(),
                    cbFilterProducent->isChecked(),
                    producent_ != nullptr ? producent_->GetID() : -1);
}

void TKiesArtikelForm2::Initialise() {
  // Keeps the producer combo within the form: with the constructor's geometry its right edge is
  // 361, so the minimum width is 381.
  SetMinTrackSize(cmbProducent->geometry().right() + 20, 300);
}

void TKiesArtikelForm2::OkExecute() {
  // Ok without a selected article keeps the dialog open, unless cancelled_ is set.
  if (!cancelled_ && SelectedArtikel() == nullptr) {
    ShowMessageBeep("Kies eerst een artikel");
    return;
  }
  SetModalResult(mrOk);
}

void TKiesArtikelForm2::AfbrekenExecute() {
  cancelled_ = true;
  SetModalResult(mrCancel);
}

void TKiesArtikelForm2::CenterButtons() {
  // Names the buttons explicitly to put the description button between Ok and cancel, although it
  // was created last.
  CenterRowHorizontally({btnKies, btnOmschrijving, btnAfbreken}, 20);
}

void TKiesArtikelForm2::resizeEvent(QResizeEvent* event) {
  pnlTop->setGeometry(0, 0, width(), pnlTop->height());
  TKiesIDObjectForm::resizeEvent(event);
}

void TKiesArtikelForm2::UpdateOmschrijvingAction() {
  actToonArtikelOmschrijving->setEnabled(!lbIDObjecten->selectedItems().isEmpty());
}
