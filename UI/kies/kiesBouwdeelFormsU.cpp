/*
 * Holds the windows for choosing a substrate, building parts or a profile, and for editing a
 * profile's name or description. The substrate radios sit inside the building-part window: a
 * choice there runs a callback that copies the chosen substrates and refills the list. The CB
 * variant stays non-modal and reports through its callback instead of a result. The catalogue
 * comes from the global session, which must exist before the substrate and building-part windows
 * are used.
 */
#include "UI/kies/kiesBouwdeelFormsU.h"

#include <QKeyEvent>
#include <QTimer>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLists.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "UI/kies/core/profielKeuzeU.h"
#include "compon/guardedU.h"
#include "compon/kolomLengteU.h"

namespace {

TSessionRecords& KiesBouwdeelSessie() {
  auto* session = gSessionRoles.records;
  ZYL_ASSERT(session != nullptr, "geen catalogus voor de keuze");
  return *session;
}

// Shares the tag range with the substrate IDs, so it must never equal a real ID.
constexpr int AlleOndergrondenTag = -10;
constexpr int UitgeschakeldeOndergrondId = 8;

}  // namespace

// ---- TKiesOndergrondForm ----

TKiesOndergrondForm::TKiesOndergrondForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("KiesOndergrondForm"));
}

void TKiesOndergrondForm::Execute(bool metAlle, std::function<void()> callback) {
  callback_ = std::move(callback);
  // Radios of an earlier call are removed first, so that calling again does not stack a second set
  // on top.
  for (QRadioButton* radio : radios_)
    delete radio;
  radios_.clear();
  TSessionRecords& session = KiesBouwdeelSessie();
  session.SortOndergronden();
  auto voeg = [this](const std::string& tekst, int tag) {
    auto* radio = new QRadioButton(ToQString(tekst), this);
    radio->setProperty("tag", tag);
    Guarded::connect(radio, &QRadioButton::clicked, this, [this, tag] { Choose(tag); });
    radios_.push_back(radio);
    return radio;
  };
  // setChecked does not emit clicked, so the button shows as chosen while chosen_ stays unfilled
  // and the callback does not run until Choose is called.
  if (metAlle) voeg("Alle ondergronden", AlleOndergrondenTag)->setChecked(true);
  for (int i = 0; i < session.OndergrondCount(); ++i) {
    Tondergrond* o = session.GetOndergrond(i);
    voeg(o->GetName(), o->GetID())->setEnabled(o->GetID() != UitgeschakeldeOndergrondId);
  }
  // Rows are one and a half button heights apart. With a height of 20 the first button is at 15
  // and the next at 45.
  const int h = radios_.empty() ? 20 : radios_.front()->sizeHint().height();
  int y = h * 3 / 4;
  for (QRadioButton* radio : radios_) {
    radio->move(6, y);
    radio->resize(std::max(radio->sizeHint().width(), width() - 12), h);
    y += h * 3 / 2;
  }
  show();
}

// Calls Choose itself because setChecked emits no clicked signal. An ID without a radio changes
// nothing and does not run the callback.
void TKiesOndergrondForm::SelectByTag(int id) {
  for (QRadioButton* radio : radios_)
    if (radio->property("tag").toInt() == id) {
      radio->setChecked(true);
      Choose(id);
      return;
    }
}

void TKiesOndergrondForm::Choose(int tag) {
  TSessionRecords& session = KiesBouwdeelSessie();
  chosen_.clear();
  if (tag == AlleOndergrondenTag) {
    for (int i = 0; i < session.OndergrondCount(); ++i)
      chosen_.push_back(session.GetOndergrond(i));
  } else {
    Tondergrond* o = session.GetOndergrondById(tag);
    ZYL_ASSERT(o != nullptr, "onbekende ondergrond");
    chosen_.push_back(o);
  }
  // Comes last, so that the callback already sees the new choice through GetChosen.
  if (callback_) callback_();
}

// ---- TkiesBouwdeelSoortForm ----

TkiesBouwdeelSoortForm::TkiesBouwdeelSoortForm(QWidget* owner)
    : TKiesIDObjectForm(owner), pnlOndergrond(new QWidget(this)) {
  setWindowTitle(QStringLiteral("Kies bouwdeelsoort"));
  btnKies->setText(QStringLiteral("Kies"));
  lbIDObjecten->installEventFilter(this);
  // Removes the double-click connections to this form made earlier, so that a double click runs
  // KiesExecute alone and not a second handler as well.
  QObject::disconnect(lbIDObjecten, &QListWidget::itemDoubleClicked, this, nullptr);
  Guarded::connect(lbIDObjecten, &QListWidget::itemDoubleClicked, this, [this] { KiesExecute(); });
  resize(560, 480);
}

// The building parts are sorted on each call, because BouwdelenVoorOndergronden keeps the order it
// receives. The radio form is made once and reused by later calls.
void TkiesBouwdeelSoortForm::PrepareOndergronden() {
  KiesBouwdeelSessie().SortBouwdelen();
  if (ondergrondForm_ == nullptr) {
    ondergrondForm_ = new TKiesOndergrondForm(pnlOndergrond);
    ondergrondForm_->setGeometry(0, 0, pnlOndergrond->width(), pnlOndergrond->height());
    // Without the "all" radio nothing is chosen yet; the first choice comes from RestoreSelection
    // or a click.
    ondergrondForm_->Execute(false, [this] {
      ondergrondForm_->GetChosen(ondergronden_);
      ClearItems();
      // Once the radio's click is done, the list takes over.
      QTimer::singleShot(0, this, [this] {
        lbIDObjecten->setFocus();
        SelectFirstIfAny(lbIDObjecten);
      });
    });
  }
}

int TkiesBouwdeelSoortForm::Execute(int waarde, std::function<void()> callback) {
  waarde_ = waarde;
  callback_ = std::move(callback);
  PrepareOndergronden();
  return ExecuteWithList(nullptr, false);
}

// Empties the list and also fills it again for the current substrates. While ondergronden_ is
// empty, all building parts are listed with their substrate's name.
void TkiesBouwdeelSoortForm::ClearItems() {
  lbIDObjecten->clear();
  TSessionRecords& session = KiesBouwdeelSessie();
  std::vector<TBouwdeel*> alle;
  for (int i = 0; i < session.BouwdeelCount(); ++i)
    alle.push_back(session.GetBouwdeel(i));
  for (const TBouwdeelKeuzeItem& item : BouwdelenVoorOndergronden(alle, ondergronden_)) {
    auto* li = new QListWidgetItem(ToQString(item.tekst), lbIDObjecten);
    SetItemObject(li, item.bouwdeel);
  }
}

void TkiesBouwdeelSoortForm::RestoreSelection() {
  TKiesIDObjectForm::RestoreSelection();
  TMemento& m = *Memento();
  if (m.IntListCount() < 2) m.SetIntListCount(2);
  // Integer list 1 holds the chosen substrate's ID in its first place, with 1 as the starting
  // value.
  if (m.IntList(1)->Count() == 0) m.IntList(1)->Add(1);
  // Selecting the substrate runs the callback, which refills the list and afterwards gives it the
  // focus.
  if (ondergrondForm_ != nullptr) ondergrondForm_->SelectByTag(m.IntList(1)->Get(0));
}

void TkiesBouwdeelSoortForm::StoreSelection() {
  // The base stores first, so the substrate ID written below is the value that remains in list 1.
  TKiesIDObjectForm::StoreSelection();
  TMemento& m = *Memento();
  // Put replaces an existing entry and relies on RestoreSelection having made sure there is one.
  if (ondergrondForm_ != nullptr && ondergrondForm_->FirstChosen() != nullptr)
    m.IntList(1)->Put(0, ondergrondForm_->FirstChosen()->GetID());
}

void TkiesBouwdeelSoortForm::KiesExecute() {
  cancelled_ = false;
  // Without a selection the choice is ignored and the window stays open.
  if (!lbIDObjecten->selectedItems().isEmpty()) OkExecute();
}

void TkiesBouwdeelSoortForm::resizeEvent(QResizeEvent* event) {
  TKiesIDObjectForm::resizeEvent(event);
  const int breed = 180;
  // At a width of 560 the list runs from 8 to 364 and the substrate panel from 372 to 552, which
  // leaves gaps of 8.
  lbIDObjecten->setGeometry(8, 8, width() - breed - 24, pnlBottom->y() - 12);
  pnlOndergrond->setGeometry(width() - breed - 8, 8, breed, pnlBottom->y() - 12);
  // A resize can arrive before PrepareOndergronden has made the inner form, for example from the
  // constructor.
  if (ondergrondForm_ != nullptr)
    ondergrondForm_->setGeometry(0, 0, pnlOndergrond->width(), pnlOndergrond->height());
}

bool TkiesBouwdeelSoortForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lbIDObjecten && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      KiesExecute();
      // Marks the key as handled, so that it does not also reach the dialog's default button.
      return true;
    }
  }
  return TKiesIDObjectForm::eventFilter(watched, event);
}

// ---- TKiesBouwdeelSoortCBForm ----

TKiesBouwdeelSoortCBForm::TKiesBouwdeelSoortCBForm(QWidget* owner) : TkiesBouwdeelSoortForm(owner) {
  setModal(false);
  btnKies->setText(QStringLiteral("Kies"));
  btnAfbreken->setText(QStringLiteral("Sluit"));
  lbIDObjecten->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// Performs the opening steps itself, since there is no modal loop: the list is filled before the
// remembered choice is restored, and the call returns while the window is still open.
void TKiesBouwdeelSoortCBForm::Execute(TCallback callback) {
  cbCallback_ = std::move(callback);
  PrepareOndergronden();
  lbIDObjecten->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ClearItems();
  RestoreSelection();
  show();
  raise();
  activateWindow();
}

// Appends to lijst without clearing it, in list order and not in the order of clicking.
void TKiesBouwdeelSoortCBForm::GetGekozen(std::vector<TBouwdeel*>& lijst) const {
  for (int i = 0; i < lbIDObjecten->count(); ++i)
    if (lbIDObjecten->item(i)->isSelected())
      lijst.push_back(dynamic_cast<TBouwdeel*>(ItemObject(lbIDObjecten->item(i))));
}

// The form is not closed here; the callback receives it and decides what happens next. cancelled_
// is set first, so that the callback can tell choosing from AfbrekenExecute.
void TKiesBouwdeelSoortCBForm::OkExecute() {
  cancelled_ = false;
  if (cbCallback_) cbCallback_(*this);
}

void TKiesBouwdeelSoortCBForm::AfbrekenExecute() {
  cancelled_ = true;
  if (cbCallback_) cbCallback_(*this);
}

// ---- TKiesProfielForm ----

TKiesProfielForm::TKiesProfielForm(QWidget* owner) : TKiesIDObjectForm(owner) {}

int TKiesProfielForm::Execute(const std::string& caption, TprofielHandler& handler,
                              Tprofiel* profiel) {
  // Stored before the base opens the window, because ClearItems reads the handler and has nothing
  // to list without it.
  handler_ = &handler;
  profiel_ = profiel;
  setWindowTitle(ToQString(caption));
  return ExecuteWithObject(nullptr, false);
}

void TKiesProfielForm::ClearItems() {
  lbIDObjecten->clear();
  if (handler_ == nullptr) return;
  for (int i = 0; i < handler_->AantalProfielen(); ++i) {
    auto* item = new QListWidgetItem(ToQString(handler_->GetProfiel(i)->GetName()), lbIDObjecten);
    SetItemObject(item, handler_->GetProfiel(i));
  }
}

// In single selection the given profile is selected again whenever the window becomes active,
// which replaces another selection made before switching away.
bool TKiesProfielForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && !IsMultiSelect(lbIDObjecten))
    SelectListBoxObject(lbIDObjecten, profiel_);
  return TKiesIDObjectForm::event(event);
}

// ---- TeditProfielForm ----

TeditProfielForm::TeditProfielForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      lblMenu(new QLabel(QStringLiteral("Menunaam"), TopPanel())),
      edMenu(new QLineEdit(TopPanel())),
      lblOmschrijving(new QLabel(QStringLiteral("Beschrijving"), TopPanel())),
      edOmschrijving(new QLineEdit(TopPanel())) {
  edMenu->setObjectName(QStringLiteral("edMenu"));
  edOmschrijving->setObjectName(QStringLiteral("edOmschrijving"));
  GeefKolomLengte(edMenu, {"Profiel.naam"});
  GeefKolomLengte(edOmschrijving, {"Profiel.omschrijving"});
  // Enter in the name reaches the form's OK as every dialog key does: once.
  SetDesign(420, 110, 41);
}

int TeditProfielForm::Execute(bool toonNaam, bool toonOmschrijving, Tprofiel& profiel) {
  profiel_ = &profiel;
  toonNaam_ = toonNaam;
  lblMenu->setVisible(toonNaam);
  edMenu->setVisible(toonNaam);
  lblOmschrijving->setVisible(toonOmschrijving);
  edOmschrijving->setVisible(toonOmschrijving);
  {
    // Keeps the fields from signalling a change while they are filled. The inner block ends the
    // blocking before the user can type.
    const QSignalBlocker b1(edMenu), b2(edOmschrijving);
    edMenu->setText(ToQString(profiel.GetName()));
    edOmschrijving->setText(ToQString(profiel.GetOmschrijving()));
  }
  setWindowTitle(toonNaam ? QStringLiteral("Bewerk de naam in het menu van het profiel.")
                          : QStringLiteral("Bewerk de omschrijving van het profiel."));
  // The visible field and its label, centred in the top panel.
  const int midden = TopPanel()->height() / 2;
  // If both fields are asked for, only the name and its label are positioned here.
  QLabel* label = toonNaam ? lblMenu : lblOmschrijving;
  QLineEdit* edit = toonNaam ? edMenu : edOmschrijving;
  label->setGeometry(10, midden - 12, 100, 24);
  edit->setGeometry(115, midden - 12, TopPanel()->width() - 125, 24);
  // What is typed replaces the name or description shown.
  edit->selectAll();
  const int result = ShowModal();
  if (!Cancelled()) {
    // Both values are written back, also that of the hidden field, which still holds the text
    // loaded above.
    profiel.SetOmschrijving(FromQString(edOmschrijving->text()));
    profiel.SetName(FromQString(edMenu->text()));
  }
  return result;
}

// Qt sends both accepting and rejecting a dialog through done, so the name is checked here, unless
// the form was cancelled or shows no name.
void TeditProfielForm::done(int result) {
  if (!Cancelled() && toonNaam_ && profiel_ != nullptr) {
    TprofielHandler* handler = nullptr;
    if (auto* session = gSessionRoles.records) handler = &session->Profielen();
    // Without a session there are no other profiles to compare with, so then only an empty name is
    // refused.
    const std::string fout = handler != nullptr
                                 ? ProfielNaamFout(*handler, profiel_, FromQString(edMenu->text()))
                                 : (TrimText(FromQString(edMenu->text())).empty()
                                        ? std::string("De profielnaam mag niet leeg zijn")
                                        : std::string());
    if (!fout.empty()) {
      ShowMessageBeep(fout);
      // Returning without the base call keeps the dialog open with the typed text in place.
      return;
    }
  }
  TZylbaseDialogCancelOkForm::done(result);
}
