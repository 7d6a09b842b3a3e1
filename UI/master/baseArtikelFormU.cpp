/*
 * Shows one article in a grid of controls and writes the user's edits back into it. ShowArtikel
 * takes the article and its callbacks and lets LoadArtikel fill the controls. After that, focus,
 * selection and text events lead through SaveVoor to SaveArtikel, which writes the whole panel,
 * not just the control that changed. A changed price or percentage also stores the article and
 * loads it again. Two flags hold this together: laden_ keeps filling from counting as editing, and
 * opslaan_ keeps one save from starting inside another. The end of the code holds the registered
 * function that makes the glass editor.
 */
#include "UI/master/baseArtikelFormU.h"

#include <QEvent>
#include <QKeyEvent>
#include <QSignalBlocker>

#include "All/widgets/zylControls.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "UI/baseForms/contextPopUp.h"
#include "UI/project/projectEditsU.h"
#include "UI/relaties/producentenFormU.h"
#include "classes/artikelPrijsRegelsU.h"
#include "classes/artikelU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/prijsU.h"
#include "classes/producentU.h"
#include "classes/veldRegels.h"
#include "compon/AlignEdit.h"
#include "compon/guardedU.h"
#include "compon/kolomLengteU.h"

namespace {

// Asked anew on each use, so the editor keeps no session pointer of its own. The result can be
// null, and FillProducenten then leaves the supplier list empty.
TSessionRecords* ArtikelEditorSessie() {
  return gSessionRoles.records;
}

}  // namespace

TBaseArtikelForm::TBaseArtikelForm(QWidget* owner)
    : QWidget(owner),
      edNaam(new QLineEdit(this)),
      cbProducenten(new QComboBox(this)),
      EditProducent(new QAction(QStringLiteral("..."), this)),
      pbProducent(new QPushButton(QStringLiteral("..."), this)),
      edInkoop(new QLineEdit(this)),
      lblPrijsEenheid(new QLabel(this)),
      edPercVerkoop(new QLineEdit(this)),
      lblVerkoop(new QLabel(this)),
      lblPrijsdatum(new QLabel(this)),
      lblKleur(nullptr),
      edKleur(new QLineEdit(this)),
      lblHistory(new QLabel(this)),
      memoOmschrijving(new QTextEdit(this)),
      grid_(new QGridLayout(this)) {
  edNaam->setObjectName(QStringLiteral("edNaam"));
  EenRegelInvoer(edNaam);
  cbProducenten->setObjectName(QStringLiteral("cbProducenten"));
  edInkoop->setObjectName(QStringLiteral("edInkoop"));
  edPercVerkoop->setObjectName(QStringLiteral("edPercVerkoop"));
  edKleur->setObjectName(QStringLiteral("edKleur"));
  memoOmschrijving->setObjectName(QStringLiteral("memoOmschrijving"));
  (new TContextPopUp(this))->Attach(memoOmschrijving, nullptr);
  edInkoop->setAlignment(Qt::AlignRight);
  edPercVerkoop->setAlignment(Qt::AlignRight);
  pbProducent->setFixedWidth(28);
  AddRij("Naam", edNaam);
  AddRij("Fabrikant", cbProducenten, pbProducent);
  AddRij("Brutoprijs leverancier", edInkoop, lblPrijsEenheid);
  AddRij("%", edPercVerkoop);
  AddRij("Verkoop", lblVerkoop);
  AddRij("Prijsdatum", lblPrijsdatum);
  // The label is kept because LoadArtikel greys it together with the field when the article has no
  // colour property.
  lblKleur = AddRij("Kleur", edKleur);
  AddRij("Historie", lblHistory);
  AddRij("Omschrijving", memoOmschrijving);
  grid_->setColumnStretch(1, 1);
  // The order of the rows on screen. The supplier button is left out, so Enter passes over it.
  invoer_ = {edNaam, cbProducenten, edInkoop, edPercVerkoop, edKleur, memoOmschrijving};

  Guarded::connect(EditProducent, &QAction::triggered, this, [this] { EditProducentExecute(); });
  Guarded::connect(pbProducent, &QPushButton::clicked, EditProducent, &QAction::trigger);
  Guarded::connect(cbProducenten, &QComboBox::currentIndexChanged, this, [this](int index) {
    EditProducent->setEnabled(index >= 0);
    pbProducent->setEnabled(index >= 0);
    // Selecting a supplier is stored at once, without waiting for the focus to leave. The check on
    // laden_ stops a selection made while loading from being written back.
    if (!laden_) SaveVoor(cbProducenten);
  });
  Guarded::connect(memoOmschrijving, &QTextEdit::textChanged, this, [this] {
    if (!laden_) SaveVoor(memoOmschrijving);
  });
  for (QWidget* w : {static_cast<QWidget*>(edNaam), static_cast<QWidget*>(cbProducenten),
                     static_cast<QWidget*>(edInkoop), static_cast<QWidget*>(edPercVerkoop),
                     static_cast<QWidget*>(edKleur), static_cast<QWidget*>(memoOmschrijving)})
    w->installEventFilter(this);
  // The price and the percentage by their rules where they are typed: a
  // refused text stays in the field to be mended, with its message, and
  // nothing of it is stored; a taken one stores the article.
  ControleerBijVerlaten(
      edInkoop, CheckPrijs, [this] { return geladenInkoop_; },
      [this] { PrijsVerlaten(edInkoop, geladenInkoop_); });
  // The loaded text is fetched through a lambda at the moment of the check, because LoadArtikel
  // and SaveArtikel both replace it during the life of the editor.
  ControleerBijVerlaten(
      edPercVerkoop, CheckPercentage, [this] { return geladenPerc_; },
      [this] { PrijsVerlaten(edPercVerkoop, geladenPerc_); });
  GeefKolomLengte(edNaam, {"Artikel.NAAM"});
  GeefKolomLengte(edKleur, {"Artikel.kleur"});
}

TBaseArtikelForm::~TBaseArtikelForm() = default;

QLabel* TBaseArtikelForm::AddRij(const char* tekst, QWidget* control, QWidget* naast) {
  auto* label = new QLabel(QString::fromUtf8(tekst), this);
  grid_->addWidget(label, rij_, 0);
  grid_->addWidget(control, rij_, 1);
  if (naast != nullptr) grid_->addWidget(naast, rij_, 2);
  // The description's row takes the spare height, so the single-line rows above keep theirs.
  if (control == memoOmschrijving) grid_->setRowStretch(rij_, 1);
  ++rij_;
  return label;
}

void TBaseArtikelForm::ShowArtikel(TArtikel* artikel, TLeveranciersLijst leveranciers,
                                   TWijziging gewijzigd) {
  ZYL_ASSERT(artikel != nullptr, "ShowArtikel zonder artikel");
  leveranciers_ = std::move(leveranciers);
  gewijzigd_ = std::move(gewijzigd);
  // The callbacks above are replaced even when the article is the same, but its controls are not
  // filled again. To refresh the article already shown, call LoadArtikel directly.
  if (artikel == artikel_) return;
  artikel_ = artikel;
  LoadArtikel();
  show();
}

void TBaseArtikelForm::FillProducenten() {
  // Clearing and refilling moves the current index. EditProducentExecute calls this with laden_
  // off, so without the blocker these moves would be saved as choices of the user.
  const QSignalBlocker blok(cbProducenten);
  cbProducenten->clear();
  TSessionRecords* sessie = ArtikelEditorSessie();
  if (sessie != nullptr && artikel_ != nullptr) {
    TProducentList producenten;
    // Without a callback hidden suppliers are not asked for.
    sessie->GetProducenten(producenten, leveranciers_ && leveranciers_());
    producenten.SortByName();
    // A hidden article keeps away from the standard supplier unless it is
    // its own.
    const Tproducent* eigen = artikel_->GetProducent();
    // Example: a hidden article with no supplier, or with another one, does not get the standard
    // supplier offered. A hidden article that already has the standard supplier does, so its own
    // choice can still be selected.
    const bool zonderStandaard =
        !artikel_->IsVisible() && (eigen == nullptr || eigen->GetID() != StandaardProducentId);
    for (Tproducent* p : producenten) {
      if (zonderStandaard && p->GetID() == StandaardProducentId) continue;
      AddComboItem(cbProducenten, p->GetName(), p);
    }
  }
  // Qt selects the first item added to an empty combo, so the selection is cleared before looking
  // for the article's own supplier. If that one is not in the list, nothing stays selected.
  cbProducenten->setCurrentIndex(-1);
  for (int i = 0; i < cbProducenten->count(); ++i)
    if (artikel_ != nullptr && ComboItemObject(cbProducenten, i) == artikel_->GetProducent())
      cbProducenten->setCurrentIndex(i);
  // The signal that normally sets these two is blocked here, so they are brought in line by hand.
  EditProducent->setEnabled(cbProducenten->currentIndex() >= 0);
  pbProducent->setEnabled(cbProducenten->currentIndex() >= 0);
}

void TBaseArtikelForm::LoadArtikel() {
  if (artikel_ == nullptr) {
    SessionBeep();
    return;
  }
  // Setting the description emits textChanged, whose handler would otherwise save controls that
  // are only half filled.
  laden_ = true;
  FillProducenten();
  const TArtikelPrijs* prijs = artikel_->GetPrijs();
  lblPrijsdatum->setText(prijs ? ToQString(DateToDMYText(prijs->GetPrijsDatum())) : QString());
  const TUnit* toon = artikel_->GetToonEenheid();
  lblPrijsEenheid->setText(toon ? ToQString("per " + LowerFirst(toon->GetWeergaveNaam(false)))
                                : QString());
  const bool kleur = artikel_->HeeftKenmerk(kmKleur);
  edKleur->setEnabled(kleur);
  lblKleur->setEnabled(kleur);
  // What is used, with the decimals it has.
  geladenInkoop_ = prijs ? BedragTekst(prijs->GetVerpakkingPrijs(PrijsInkoop)) : std::string();
  geladenPerc_ = prijs ? NumberText(prijs->GetPercVerkoop(), 0, 4) : std::string();
  SetEditTextSilently(edInkoop, geladenInkoop_);
  SetEditTextSilently(edPercVerkoop, geladenPerc_);
  SetEditTextSilently(edKleur, artikel_->GetKleur());
  SetEditTextSilently(edNaam, artikel_->GetName());
  for (QLineEdit* e : {edInkoop, edPercVerkoop, edKleur, edNaam})
    e->setModified(false);
  memoOmschrijving->setPlainText(ToQString(artikel_->GetOmschrijving()));
  // SaveArtikel writes the description only when this flag is set, so it has to start clear for
  // each loaded article.
  memoOmschrijving->document()->setModified(false);
  lblVerkoop->setText(prijs ? ToQString(BedragTekst(prijs->GetVerpakkingPrijs(PrijsVerkoop)))
                            : QString());
  const int historie = ArtikelHistorie(*artikel_);
  lblHistory->setText(ToQString(ArtikelHistorieTekst(historie)));
  lblHistory->setToolTip(ToQString(ArtikelHistorieHint(historie)));
  laden_ = false;
  // Runs with laden_ already off, so a hook that changes the supplier or the description sets off
  // a save like a user's edit.
  AfterLoadArtikel();
}

void TBaseArtikelForm::SaveArtikel() {
  if (artikel_ == nullptr) return;
  auto* producent =
      dynamic_cast<Tproducent*>(ComboItemObject(cbProducenten, cbProducenten->currentIndex()));
  // With no supplier selected the article keeps the one it has; the combo cannot clear it.
  if (producent != nullptr) artikel_->SetProducent(producent);
  if (memoOmschrijving->document()->isModified()) {
    artikel_->SetOmschrijving(FromQString(memoOmschrijving->toPlainText()));
    memoOmschrijving->document()->setModified(false);
  }
  artikel_->SetName(FromQString(edNaam->text()));
  // A price or percentage text counts once the user left it with a text its
  // rule takes; one being typed or refused keeps the stored value.
  TArtikelPrijs* prijs = artikel_->GetPrijs();
  // Example: loaded as "25" and left as "30", the text differs, 30 is stored and "30" becomes the
  // loaded text. The next save finds them equal and leaves the price alone.
  if (const std::string perc = GecontroleerdeTekst(edPercVerkoop, geladenPerc_);
      prijs != nullptr && perc != geladenPerc_) {
    prijs->SetPercVerkoop(StrToMoney(TrimText(perc)));
    geladenPerc_ = perc;
  }
  if (const std::string inkoop = GecontroleerdeTekst(edInkoop, geladenInkoop_);
      prijs != nullptr && inkoop != geladenInkoop_) {
    prijs->SetVerpakkingPrijs(PrijsInkoop, StrToMoney(TrimText(inkoop)));
    geladenInkoop_ = inkoop;
  }
  if (artikel_->HeeftKenmerk(kmKleur)) artikel_->SetKleur(FromQString(edKleur->text()));
}

bool TBaseArtikelForm::SaveVoor(QWidget* control) {
  // A nested call reports success without saving, since the outer call is still at work. An editor
  // being destroyed gets the same answer.
  if (opslaan_ || destroying_) return true;
  opslaan_ = true;
  try {
    SaveArtikel();
  } catch (const std::exception& e) {
    // The refused text goes before the message is shown: the message box
    // takes the activation, and the focus the window loses would save (and
    // refuse) it once more.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->undo();
    ShowMessageBeep(e.what());
    // Cleared only after the message has closed, so focus events raised while it is open do not
    // start another save.
    opslaan_ = false;
    control->setFocus();
    return false;
  }
  opslaan_ = false;
  return true;
}

void TBaseArtikelForm::NaamVerlaten() {
  if (artikel_ == nullptr || destroying_) return;
  if (!SaveVoor(edNaam)) return;
  if (edNaam->isModified()) {
    // Cleared before the callback, so a focus change during it does not report the same name
    // twice.
    edNaam->setModified(false);
    if (gewijzigd_) gewijzigd_(artikel_);
  }
}

void TBaseArtikelForm::PrijsVerlaten(QLineEdit* edit, const std::string& geladen) {
  // The parameter refers to the member that SaveArtikel overwrites, so this comparison has to come
  // before the save; afterwards the two texts would be equal.
  if (artikel_ == nullptr || destroying_ || FromQString(edit->text()) == geladen) return;
  if (!SaveVoor(edit)) return;
  // A price edit is stored at once and dated now; the field then shows the
  // amount used.
  if (TArtikelPrijs* prijs = artikel_->GetPrijs()) prijs->SetPrijsDatum(Now());
  artikel_->update();
  // Reloading also refreshes the sales price and the price date, which follow from the edit.
  LoadArtikel();
}

// Handles the name, colour and supplier focus events. The price and percentage fields are absent
// because ControleerBijVerlaten watches them.
bool TBaseArtikelForm::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (event->type() == QEvent::FocusOut) {
    if (watched == edNaam)
      NaamVerlaten();
    else if (watched == edKleur)
      SaveVoor(edKleur);
  } else if (event->type() == QEvent::FocusIn && watched == cbProducenten) {
    SaveVoor(cbProducenten);
  } else if (event->type() == QEvent::KeyPress && w != nullptr) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        watched != memoOmschrijving) {
      // Shift with Enter walks backwards. The key is consumed here, while in the description Enter
      // stays an ordinary key.
      FocusNext(w, (key->modifiers() & Qt::ShiftModifier) != 0);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TBaseArtikelForm::FocusNext(QWidget* from, bool backwards) {
  const auto it = std::find(invoer_.begin(), invoer_.end(), from);
  if (it == invoer_.end() || invoer_.empty()) return;
  const int n = static_cast<int>(invoer_.size());
  int i = static_cast<int>(it - invoer_.begin());
  for (int stap = 0; stap < n; ++stap) {
    // Adding n - 1 steps back without going negative: with six inputs, back from 0 gives 5. Going
    // forward from the percentage (3) with colour (4) disabled, the loop moves on to the
    // description (5).
    i = (i + (backwards ? n - 1 : 1)) % n;
    if (invoer_[static_cast<size_t>(i)]->isEnabled()) {
      invoer_[static_cast<size_t>(i)]->setFocus();
      return;
    }
  }
}

void TBaseArtikelForm::EditProducentExecute() {
  if (artikel_ == nullptr) return;
  TProducentenForm form(this);
  const int result = form.Execute(nullptr, true);
  if (result != mrOk && result != mrYes) return;
  // Set on the article first, because FillProducenten selects whatever supplier the article has.
  // The refill also picks up suppliers changed in the dialog.
  if (Tproducent* gekozen = form.SelectedSessionProducent()) artikel_->SetProducent(gekozen);
  FillProducenten();
}

bool TBaseArtikelForm::SelecteerInOmschrijving(const std::string& tekst) {
  if (tekst.empty()) return false;
  const QString inhoud = memoOmschrijving->toPlainText();
  const QString gezocht = ToQString(tekst);
  const qsizetype positie = inhoud.indexOf(gezocht, 0, Qt::CaseInsensitive);
  if (positie < 0) return false;
  QTextCursor cursor = memoOmschrijving->textCursor();
  // The first call places both ends of the selection and the second moves only the far end. In
  // "Glas helder" a search for "HELDER" selects 5 to 11. The cursor is a copy, so it must be
  // handed back to the memo.
  cursor.setPosition(static_cast<int>(positie));
  cursor.setPosition(static_cast<int>(positie + gezocht.size()), QTextCursor::KeepAnchor);
  memoOmschrijving->setTextCursor(cursor);
  return true;
}

namespace {

TArtikelEditorFactory& GlasEditorFabriek() {
  // A local static exists from the first call on, so registration works however early it happens
  // in start-up.
  static TArtikelEditorFactory fabriek = nullptr;
  return fabriek;
}

}  // namespace

void RegisterGlasArtikelEditor(TArtikelEditorFactory factory) {
  // A later registration replaces the earlier one, and nullptr withdraws it.
  GlasEditorFabriek() = factory;
}

TBaseArtikelForm* CreateGlasArtikelEditor(QWidget* owner) {
  return GlasEditorFabriek() != nullptr ? GlasEditorFabriek()(owner) : nullptr;
}
