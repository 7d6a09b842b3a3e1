// The first-use dialog, the e-mail question and the conditional warning.
#include "UI/firstUseFormU.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "DataAccess/programSessionU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/veldRegels.h"
#include "compon/guardedU.h"
#include "platform/scopeGuard.h"

namespace {

// Three modal dialogs build their widgets in their constructors and close through SetModalResult.
// The first works on a session that Execute lends it: decimal sign and length unit are written
// when chosen, while wages and the VAT choice go through Apply, which runs on leaving a wage, on a
// new decimal sign and on both buttons. Nothing is rolled back on "Afbreken". A null session_
// makes the handlers do nothing outside Execute. The e-mail dialog leaves the address in its edit
// for the caller to read, and the warning passes a ticked box to the session's forms role on
// closing.
QLabel* NewExplanation(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

// "Ok" and "Afbreken" side by side, centred as one row 20 pixels apart.
QWidget* NewButtonRow(QWidget* parent, std::initializer_list<QWidget*> buttons) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setSpacing(20);
  layout->addStretch();
  for (QWidget* b : buttons) {
    b->setParent(row);
    layout->addWidget(b);
  }
  layout->addStretch();
  return row;
}

}  // namespace

// ---- First use ----

TFirstUseForm::TFirstUseForm(QWidget* owner)
    : TZylBaseForm(owner),
      edUurloonInkoop_(new QLineEdit(this)),
      cbBTW_(new QComboBox(this)),
      cbDecimaal_(new QComboBox(this)),
      cbLengte_(new QComboBox(this)),
      edUurloonVerkoop_(new QLineEdit(this)),
      btnOk_(new TZylBitButton(this)),
      btnCancel_(new TZylBitButton(this)) {
  setWindowTitle(QStringLiteral("Initialiseren voor eerste keer gebruiken"));
  setWindowState(Qt::WindowNoState);
  edUurloonInkoop_->setObjectName(QStringLiteral("edUurloonInkoop"));
  cbBTW_->setObjectName(QStringLiteral("cbBTW"));
  cbDecimaal_->setObjectName(QStringLiteral("cbDecimaal"));
  cbLengte_->setObjectName(QStringLiteral("cbLengte"));
  edUurloonVerkoop_->setObjectName(QStringLiteral("edUurloonVerkoop"));
  cbDecimaal_->addItems({QStringLiteral("."), QStringLiteral(",")});
  for (QComboBox* box : {cbBTW_, cbDecimaal_, cbLengte_})
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);

  QAction* actSluit = BaseActions()->AddAction("actSluit", "Ok", 64, [this] { Ok(); });
  QAction* actCancel =
      BaseActions()->AddAction("actCancel", "Afbreken", 10, [this] { Afbreken(); });
  btnOk_->setObjectName(QStringLiteral("btnOk"));
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  btnOk_->SetAction(actSluit);
  btnCancel_->SetAction(actCancel);
  btnOk_->resize(97, 32);
  btnCancel_->resize(105, 32);
  btnOk_->setMinimumSize(97, 32);
  btnCancel_->setMinimumSize(105, 32);

  auto* main = new QVBoxLayout(this);
  main->addWidget(
      NewExplanation("Hieronder staan alleen de meest noodzakelijke instellingen.\n"
                     "Gedetailleerde instellingen kunt u zonodig wijzigen door straks "
                     "in het hoofdscherm in het menu te kiezen voor 'extra' en dan "
                     "'instellingen'",
                     this));
  auto* grid = new QGridLayout();
  // The explanation column takes the spare width, so the long texts wrap there and the controls
  // keep their size.
  grid->setColumnStretch(2, 1);
  int row = 0;
  // Captures row by reference: each call fills one grid row and moves on to the next.
  auto addRow = [&](const char* caption, QWidget* control, const char* explanation) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
    grid->addWidget(control, row, 1);
    grid->addWidget(NewExplanation(explanation, this), row, 2);
    ++row;
  };
  addRow("Uurloon (inkoop)", edUurloonInkoop_,
         "Uurloon waarmee u de gecalculeerde winst berekent of waarmee u de gemaakte loonkosten "
         "vergelijkt met de gecalculeerde loonkosten");
  addRow("BTW", cbBTW_,
         "BTW-percentages die er niet bij staan, kunt u toevoegen in het instellingenscherm");
  addRow("Decimaalteken", cbDecimaal_,
         "Dit decimaalteken wordt overal (invoeren meetstaat, overzichten e.d.) gebruikt.");
  addRow("Eenheid voor invoer", cbLengte_,
         "Hier geef u aan of de meetstaat ingevoerd wordt in mm, cm of m.");
  addRow("Uurloon (verkoop) waarmee u wilt calculeren", edUurloonVerkoop_,
         "Uurloon waarmee u gaat calculeren");
  main->addLayout(grid);
  main->addStretch();
  main->addWidget(NewButtonRow(this, {btnOk_, btnCancel_}));
  resize(640, 420);

  // Leaving a wage edit stores it at once (or says why it cannot).
  for (QLineEdit* edit : {edUurloonInkoop_, edUurloonVerkoop_}) {
    // editingFinished does not tell why the focus left, so the filter notes the reason for
    // WageLeft.
    edit->installEventFilter(this);
    Guarded::connect(edit, &QLineEdit::editingFinished, this, [this] { WageLeft(); });
  }
  Guarded::connect(cbDecimaal_, &QComboBox::currentIndexChanged, this,
                   [this] { DecimaalChanged(); });
  Guarded::connect(cbLengte_, &QComboBox::currentIndexChanged, this, [this] { LengteChanged(); });
  btnOk_->setFocus();
}

// session_ must be set before FillBtw and ShowWages, which read it, and is cleared after the modal
// run because the session is only borrowed.
int TFirstUseForm::Execute(TSessionRecords& session) {
  session_ = &session;
  {
    // The constructor left index 0 current, so selecting a stored ',' is a change: unblocked it
    // would run DecimaalChanged, whose Apply writes settings while the dialog is still being
    // filled.
    const QSignalBlocker block(cbDecimaal_);
    cbDecimaal_->setCurrentIndex(session.Settings().GetDecimalSeparator() == '.' ? 0 : 1);
  }
  {
    const QSignalBlocker block(cbLengte_);
    // Adding the first item to an emptied combo makes it current. Without the blocker
    // LengteChanged would then store that first unit as the standard, before the loop has compared
    // the real standard with the list.
    cbLengte_->clear();
    TUnitHandler* units = session.GetUnitHandler();
    for (int i = 0; units != nullptr && i < units->LengthUnitCount(); ++i) {
      TUnit* unit = units->GetLengthUnit(i);
      // The item carries the bare unit pointer as void*; LengteChanged casts it back to TUnit*, so
      // the stored type and that cast must stay the same.
      cbLengte_->addItem(ToQString(unit->GetName()), QVariant::fromValue<void*>(unit));
      if (unit == units->GetStandaardLengteEenheid()) cbLengte_->setCurrentIndex(i);
    }
  }
  FillBtw();
  ShowWages();
  btnOk_->setFocus();
  // The buttons apply what is entered before the dialog closes.
  const int result = ShowModal();
  session_ = nullptr;
  return result;
}

// Values that were accepted are already stored when a refused wage keeps the dialog open.
void TFirstUseForm::Ok() {
  if (QLineEdit* refused = Apply()) {
    FocusRefused(refused);
    return;
  }
  SetModalResult(1);
}

void TFirstUseForm::Afbreken() {
  // The program ends after it: what was entered is taken all the same, a
  // refused wage said while the dialog still shows.
  Apply();
  // Apply's answer is not used here: a refused wage keeps its earlier stored value and does not
  // stop the dialog from closing.
  SetModalResult(2);
}

bool TFirstUseForm::eventFilter(QObject* watched, QEvent* event) {
  // The filter sees FocusOut before the edit itself does, so the reason is up to date when the
  // edit then emits editingFinished. The event is passed on, since the edit still has to handle
  // it.
  if (event->type() == QEvent::FocusOut) wageLeftBy_ = static_cast<QFocusEvent*>(event)->reason();
  return TZylBaseForm::eventFilter(watched, event);
}

// Apply checks both wages, so leaving one edit can send the cursor back to the other.
void TFirstUseForm::WageLeft() {
  if (session_ == nullptr || !isVisible() || applying_) return;
  // A click on "Ok" or "Afbreken" leaves the word to that button, which
  // applies the same; a message now would swallow the click.
  QWidget* next = QApplication::focusWidget();
  // Qt has already moved focusWidget to the new widget when the old one gets its FocusOut. Only a
  // mouse click is left to the button; tabbing onto "Ok" applies here.
  if (wageLeftBy_ == Qt::MouseFocusReason && (next == btnOk_ || next == btnCancel_)) return;
  // The window lost the focus to the message itself or to another window.
  if (wageLeftBy_ == Qt::ActiveWindowFocusReason || wageLeftBy_ == Qt::PopupFocusReason) return;
  if (QLineEdit* refused = Apply()) FocusRefused(refused);
}

void TFirstUseForm::FocusRefused(QLineEdit* edit) {
  // After the focus change under way has ended.
  QMetaObject::invokeMethod(
      this,
      [edit] {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
      },
      Qt::QueuedConnection);
}

void TFirstUseForm::FillBtw() {
  const QSignalBlocker block(cbBTW_);
  cbBTW_->clear();
  TBtwValuesO& values = session_->BtwValues();
  // With no VAT values the standard is not asked for and the combo stays at index -1, which Apply
  // skips.
  TBTW* standaard = values.Count() > 0 ? session_->GetStandaardBtw() : nullptr;
  for (int i = 0; i < values.Count(); ++i) {
    TBTW* btw = values.Get(i);
    cbBTW_->addItem(ToQString(TrimText(btw->GetPercentageTekst())),
                    QVariant::fromValue<void*>(btw));
    if (btw == standaard) cbBTW_->setCurrentIndex(i);
  }
}

// Replaces whatever is typed in both edits by the stored wages.
void TFirstUseForm::ShowWages() {
  TZylSettingsRecord& settings = session_->Settings();
  edUurloonInkoop_->setText(
      ToQString(MoneyToText(2, false, settings.GetInt64(settingsoffset::UurloonInkoop))));
  edUurloonVerkoop_->setText(
      ToQString(MoneyToText(2, false, settings.GetInt64(settingsoffset::UurloonVerkoop))));
}

// An empty problem text means the wage is accepted. On refusal the setting at offset keeps its old
// value.
bool TFirstUseForm::ApplyWage(QLineEdit* edit, size_t offset) {
  const std::string text = TrimText(FromQString(edit->text()));
  if (const std::string problem = CheckStandaardUurloon(text); !problem.empty()) {
    ShowMessageBeep(problem);
    return false;
  }
  session_->Settings().SetInt64(offset, StrToMoney(text));
  return true;
}

// The length unit is not applied here, as LengteChanged stores it at the moment of choice.
QLineEdit* TFirstUseForm::Apply() {
  if (session_ == nullptr || applying_) return nullptr;
  // The message of a refused wage takes the focus from the edit, which must
  // not apply again.
  applying_ = true;
  // Clears the flag on every way out, an exception included; left set, it would turn each later
  // Apply into a no-op.
  const auto klaar = platform::OnExit([this] { applying_ = false; });
  if (cbDecimaal_->currentIndex() >= 0)
    session_->Settings().SetDecimalSeparator(cbDecimaal_->currentIndex() == 0 ? '.' : ',');
  if (cbBTW_->currentIndex() >= 0)
    session_->SetStandaardBtw(static_cast<TBTW*>(cbBTW_->currentData().value<void*>()));
  QLineEdit* refused = nullptr;
  if (!ApplyWage(edUurloonInkoop_, settingsoffset::UurloonInkoop)) refused = edUurloonInkoop_;
  // ApplyWage stands left of the && so that the second wage is tried even after the first was
  // refused. With a refused purchase wage and a valid sales wage, the sales wage is stored and the
  // purchase edit is answered; with both refused, both messages show and the purchase edit is
  // answered.
  if (!ApplyWage(edUurloonVerkoop_, settingsoffset::UurloonVerkoop) && refused == nullptr)
    refused = edUurloonVerkoop_;
  return refused;
}

void TFirstUseForm::DecimaalChanged() {
  if (session_ == nullptr) return;
  session_->Settings().SetDecimalSeparator(cbDecimaal_->currentIndex() == 0 ? '.' : ',');
  // The edits are rewritten first, so that Apply parses text made after the sign changed and not
  // text typed under the old one.
  ShowWages();
  // Must come before FillBtw: the VAT combo has no change handler, so its choice would be lost
  // when the list is rebuilt around the session's standard.
  Apply();
  FillBtw();
}

void TFirstUseForm::LengteChanged() {
  if (session_ == nullptr || cbLengte_->currentIndex() < 0) return;
  TUnitHandler* units = session_->GetUnitHandler();
  if (units != nullptr)
    units->SetStandaardLengteEenheid(static_cast<TUnit*>(cbLengte_->currentData().value<void*>()));
}

// ---- E-mail question ----

TaskEmailForm::TaskEmailForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner), edEmail_(new QLineEdit(topPanel_)) {
  setWindowTitle(QStringLiteral("Emailadres?"));
  // Return in the address confirms it.
  OkButton()->SetDefault(true);
  edEmail_->setObjectName(QStringLiteral("edEmail"));
  auto* layout = new QVBoxLayout(topPanel_);
  layout->addWidget(new QLabel(QStringLiteral("Uw email adres:"), topPanel_));
  layout->addWidget(edEmail_);
  layout->addWidget(NewExplanation(
      "U kunt in offertes en overzichten uw mailadres zetten. Daarom vraagt het programma hier "
      "uw mailadres.\nDit mailadres wordt niet naar Palentor of iemand anders verzonden of voor "
      "commerciële doeleinden gebruikt.",
      topPanel_));
  layout->addStretch();
  SetDesign(460, 220, 46);
}

// Answers the text as typed; actOkExecute trims only its own copy for the check.
std::string TaskEmailForm::GetEmailAdres() const {
  return FromQString(edEmail_->text());
}

void TaskEmailForm::actOkExecute() {
  const std::string address = TrimText(GetEmailAdres());
  // Blank or only spaces counts as giving no address, and "Ok" then closes without a check.
  if (!address.empty()) {
    const std::string problem = CheckEmailAdres(address);
    if (!problem.empty()) {
      ShowPlainMessage(problem);
      return;
    }
  }
  SetModalResult(1);
}

void TaskEmailForm::Initialise() {
  edEmail_->setFocus();
  // An address already in the edit is selected, so typing replaces it.
  edEmail_->selectAll();
}

// ---- Conditional warning ----

TcondWarnForm::TcondWarnForm(QWidget* owner)
    : TZylBaseForm(owner),
      lblMelding_(new QLabel(this)),
      cbWantNoWarning_(new QCheckBox(QStringLiteral("Toon deze melding nooit meer"), this)),
      btnOk_(new TZylBitButton(this)) {
  setWindowState(Qt::WindowNoState);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  lblMelding_->setObjectName(QStringLiteral("lblMelding"));
  // Keeps QLabel from guessing the format, so a message that looks like HTML is shown literally.
  lblMelding_->setTextFormat(Qt::PlainText);
  lblMelding_->setWordWrap(true);
  cbWantNoWarning_->setObjectName(QStringLiteral("cbWantNoWarning"));
  btnOk_->setObjectName(QStringLiteral("btnOk"));
  btnOk_->SetAction(BaseActions()->AddAction("actOk", "Ok", 64, [this] { SetModalResult(1); }));
  btnOk_->setMinimumSize(97, 32);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblMelding_, 1);
  layout->addWidget(cbWantNoWarning_, 0, Qt::AlignHCenter);
  layout->addWidget(btnOk_, 0, Qt::AlignHCenter);
  resize(460, 220);
}

int TcondWarnForm::Execute(const std::string& caption, const std::vector<std::string>& lines,
                           int warningNr) {
  // Kept for done, which needs the number after the dialog has run.
  warningNr_ = warningNr;
  setWindowTitle(ToQString(caption));
  std::string text;
  // A line break goes in only once there is text: "a" and "b" become two lines, while empty
  // strings at the start leave no blank line.
  for (const std::string& line : lines)
    text += (text.empty() ? "" : "\n") + line;
  lblMelding_->setText(ToQString(text));
  return ShowModal();
}

// Qt's accept and reject both end in done, so the tick counts whichever way the dialog closes.
// Without a forms role it is dropped.
void TcondWarnForm::done(int result) {
  if (cbWantNoWarning_->isChecked() && gSessionRoles.forms != nullptr)
    gSessionRoles.forms->SetCondWarningEnabled(warningNr_, false);
  TZylBaseForm::done(result);
}
