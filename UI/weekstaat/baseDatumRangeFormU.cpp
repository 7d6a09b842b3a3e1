/*
 * Lets the user choose a period by week or by two dates and hands it back with the mode. Execute
 * restores the stored choice, runs the form modally, then reads the controls and stores them. The
 * two date pickers hold the period in both modes: in week mode they are disabled and follow the
 * selected week, so the result is read from them either way. The year decides which weeks are
 * listed, so a year change refills the weeks first. The wizard variant swaps the buttons and turns
 * the modal result into a step result.
 */
#include "UI/weekstaat/baseDatumRangeFormU.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "All/widgets/dateRangeWidgets.h"
#include "All/widgets/zylControls.h"
#include "DataAccess/programSessionU.h"
#include "classes/memento/memento.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/datumEditU.h"
#include "compon/guardedU.h"
#include "compon/zylButtons.h"

namespace {

constexpr int kDatumOnderHoogte = 49;

}  // namespace

// ---- TbaseDatumrangeForm ----

TbaseDatumrangeForm::TbaseDatumrangeForm(QWidget* owner)
    : TZylBaseForm(owner),
      gbSelectiemethode(new QGroupBox(QStringLiteral("Selectiemethode"), this)),
      rbWeekNrs(new QRadioButton(QStringLiteral("Weeknummer"), gbSelectiemethode)),
      rbData(new QRadioButton(QStringLiteral("Begin- einddatum"), gbSelectiemethode)),
      gbTijdvak(new QGroupBox(QStringLiteral("Tijdvak"), this)),
      lblWeekNr(new QLabel(QStringLiteral("Weeknummer"), gbTijdvak)),
      cbmWeekNrs(new QComboBox(gbTijdvak)),
      cbJaren(new QComboBox(gbTijdvak)),
      lblStart(new QLabel(QStringLiteral("Startdatum"), gbTijdvak)),
      dtpStart(NieuweDagKiezer(gbTijdvak, "dtpStart")),
      lblEnd(new QLabel(QStringLiteral("Einddatum"), gbTijdvak)),
      dtpEnd(NieuweDagKiezer(gbTijdvak, "dtpEnd")),
      pnlBottom(new QWidget(this)) {
  setWindowTitle(QStringLiteral("Kies tijdvak"));
  rbWeekNrs->setObjectName(QStringLiteral("rbWeekNrs"));
  rbData->setObjectName(QStringLiteral("rbData"));
  cbmWeekNrs->setObjectName(QStringLiteral("cbmWeekNrs"));
  cbJaren->setObjectName(QStringLiteral("cbJaren"));
  rbWeekNrs->setChecked(true);
  auto* methode = new QVBoxLayout(gbSelectiemethode);
  methode->addWidget(rbWeekNrs);
  methode->addWidget(rbData);
  auto* tijdvak = new QGridLayout(gbTijdvak);
  tijdvak->addWidget(lblWeekNr, 0, 0);
  tijdvak->addWidget(cbmWeekNrs, 0, 1);
  tijdvak->addWidget(cbJaren, 0, 2);
  tijdvak->addWidget(lblStart, 1, 0);
  tijdvak->addWidget(dtpStart, 1, 1, 1, 2);
  tijdvak->addWidget(lblEnd, 2, 0);
  tijdvak->addWidget(dtpEnd, 2, 1, 1, 2);
  auto* knoppen = new QHBoxLayout(pnlBottom);
  knoppen->addStretch();
  // The first entry spells out the tuple type because the loop deduces its element type from it;
  // the second can then be plain braces.
  for (auto [naam, tekst, beeld, doe] :
       {std::tuple<const char*, const char*, int, void (TbaseDatumrangeForm::*)()>{
            "Sluiten", "Ok", 60, &TbaseDatumrangeForm::SluitenExecute},
        {"Afbreken", "Afbreken", 65, &TbaseDatumrangeForm::AfbrekenExecute}}) {
    auto* knop = new TZylBitButton(pnlBottom);
    // The member pointer is copied by an init-capture, as the action runs long after the loop
    // variable is gone.
    knop->SetAction(BaseActions()->AddAction(naam, tekst, beeld, [this, doe = doe] { (this->*doe)(); }));
    knop->setFixedSize(105, 32);
    knoppen->addWidget(knop);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gbSelectiemethode);
  layout->addWidget(gbTijdvak, 1);
  layout->addWidget(pnlBottom);
  resize(360, 330);

  // One radio button is enough to watch: the two exclude each other, so checking rbData also
  // toggles rbWeekNrs.
  Guarded::connect(rbWeekNrs, &QRadioButton::toggled, this, [this] { UpdateControls(); });
  // Also fires when the user picks the week already shown, which currentIndexChanged does not
  // report.
  Guarded::connect(cbmWeekNrs, &QComboBox::activated, this, [this] { cbmWeekNrsClick(); });
  Guarded::connect(cbmWeekNrs, &QComboBox::currentIndexChanged, this, [this] {
    if (!cbmWeekNrs->signalsBlocked()) UpdateControls();
  });
  // FillWeeks blocks the week box's signals, so the pickers follow the new year only through the
  // explicit UpdateControls.
  Guarded::connect(cbJaren, &QComboBox::currentIndexChanged, this, [this] {
    FillWeeks();
    UpdateControls();
  });
  FillYears();
}

void TbaseDatumrangeForm::FillYears() {
  int eerste = CurrentYear();
  int laatste = eerste;
  auto* sessie = gSessionRoles.programSession;
  TDateTime begin = 0, eind = 0;
  // Without open data or booked hours both bounds stay at the current year, which gives a list of
  // one. Bookings from 2019 to 2022 give four entries.
  if (sessie != nullptr && sessie->DataOpen() &&
      OverviewStore().GetVerbruikPersoneelPeriode(begin, eind)) {
    eerste = YearOfDate(begin);
    laatste = YearOfDate(eind);
  }
  {
    // Keeps the refill from running the year handler at each change; FillWeeks is called once
    // afterwards instead.
    const QSignalBlocker stil(cbJaren);
    cbJaren->clear();
    for (int jaar = eerste; jaar <= laatste; ++jaar)
      cbJaren->addItem(QString::number(jaar), jaar);
    cbJaren->setCurrentIndex(cbJaren->count() > 0 ? 0 : -1);
  }
  FillWeeks();
}

void TbaseDatumrangeForm::FillWeeks() {
  // Read before clear(), which resets the index to -1.
  const int index = cbmWeekNrs->currentIndex();
  const int laatste = GeselecteerdJaar() == CurrentYear() ? CurrentWeekNumber() : 53;
  const QSignalBlocker stil(cbmWeekNrs);
  cbmWeekNrs->clear();
  for (int week = 1; week <= laatste; ++week)
    cbmWeekNrs->addItem(QString::number(week), week);
  // With index 51 (week 52) and a new list that ends at week 20, min(51, 19) selects week 20. An
  // index of -1 stays -1, so no week gets selected.
  cbmWeekNrs->setCurrentIndex(std::min(index, cbmWeekNrs->count() - 1));
}

int TbaseDatumrangeForm::GeselecteerdJaar() const {
  return cbJaren->currentIndex() >= 0 ? cbJaren->currentData().toInt() : CurrentYear();
}

int TbaseDatumrangeForm::GeselecteerdeWeek() const {
  // 0 stands for no selection; listed weeks start at 1.
  return cbmWeekNrs->currentIndex() >= 0 ? cbmWeekNrs->currentData().toInt() : 0;
}

void TbaseDatumrangeForm::ToonGekozenWeek() {
  TDateTime eerste = 0, laatste = 0;
  // The pickers keep their dates when the week gives no range.
  if (WeekToDates(GeselecteerdJaar(), GeselecteerdeWeek(), eerste, laatste)) {
    SetDateSilently(dtpStart, eerste);
    SetDateSilently(dtpEnd, laatste);
  }
}

void TbaseDatumrangeForm::cbmWeekNrsClick() {
  if (cbmWeekNrs->currentIndex() >= 0) ToonGekozenWeek();
}

void TbaseDatumrangeForm::UpdateControls() {
  const bool week = rbWeekNrs->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(cbmWeekNrs), static_cast<QWidget*>(cbJaren),
                     static_cast<QWidget*>(lblWeekNr)})
    w->setVisible(week);
  // Switching to date mode leaves the last week's dates in the pickers as a starting point.
  dtpStart->setEnabled(!week);
  dtpEnd->setEnabled(!week);
  if (week) ToonGekozenWeek();
}

void TbaseDatumrangeForm::LoadSettings() {
  TZylBaseForm::LoadSettings();
  if (Memento() == nullptr) return;
  const TDatumRangeKeuze k =
      LaadDatumRangeKeuze(*Memento(), Now(), CurrentWeekNumber(), CurrentYear());
  rbWeekNrs->setChecked(k.weekModus);
  // This call is what switches to date mode: Qt ignores unchecking the checked button of an
  // exclusive pair.
  rbData->setChecked(!k.weekModus);
  // Comes after the mode, because a toggle to week mode runs UpdateControls, which writes the
  // pickers itself.
  SetDateSilently(dtpStart, k.start);
  SetDateSilently(dtpEnd, k.eind);
  // The year goes before the week, since it sets the length of the week list. A stored year that
  // is not listed leaves the selected year as it is.
  if (k.jaar != GeselecteerdJaar()) {
    const int index = cbJaren->findData(k.jaar);
    if (index >= 0) {
      const QSignalBlocker stil(cbJaren);
      cbJaren->setCurrentIndex(index);
    }
    FillWeeks();
  }
  const QSignalBlocker stil(cbmWeekNrs);
  // Weeks count from 1 and indexes from 0: stored week 40 gives 39, cut to 19 when the list ends
  // at week 20.
  cbmWeekNrs->setCurrentIndex(std::min(k.week - 1, cbmWeekNrs->count() - 1));
}

TDatumRangeKeuze TbaseDatumrangeForm::Keuze() const {
  TDatumRangeKeuze k;
  k.weekModus = rbWeekNrs->isChecked();
  k.week = GeselecteerdeWeek();
  k.jaar = GeselecteerdJaar();
  k.start = FromQDateTime(dtpStart->dateTime());
  k.eind = FromQDateTime(dtpEnd->dateTime());
  return k;
}

void TbaseDatumrangeForm::SaveSettings() {
  if (Memento() != nullptr) BewaarDatumRangeKeuze(*Memento(), Keuze());
}

int TbaseDatumrangeForm::Execute(const std::string& caption, TDateTime& start, bool& weekModus,
                                 TDateTime& eind) {
  setWindowTitle(ToQString(caption));
  cancelled_ = false;
  LoadSettings();
  // In week mode this replaces the restored dates with those of the restored week.
  UpdateControls();
  const int result = ShowModal();
  // Read and stored after a cancel too, so the caller must go by the returned result.
  const TDatumRangeKeuze k = Keuze();
  weekModus = k.weekModus;
  start = k.start;
  eind = k.eind;
  SaveSettings();
  return result;
}

void TbaseDatumrangeForm::SluitenExecute() {
  SetModalResult(mrOk);
}

void TbaseDatumrangeForm::AfbrekenExecute() {
  // Set before the result, so that done() skips the date check.
  cancelled_ = true;
  SetModalResult(mrCancel);
}

// Gate for closing: in date mode a message from the range check is shown and the base is not
// called, so the form stays open. Cancelling skips the check, and so does week mode, where the
// dates come from the week.
void TbaseDatumrangeForm::done(int result) {
  if (!cancelled_ && result != mrCancel && rbData->isChecked()) {
    const std::string melding = ControleerDatumRange(FromQDateTime(dtpStart->dateTime()),
                                                     FromQDateTime(dtpEnd->dateTime()));
    if (!melding.empty()) {
      ShowMessageBeep(melding);
      return;
    }
  }
  TZylBaseForm::done(result);
}

// ---- TDatumRangeWizardForm ----

TDatumRangeWizardForm::TDatumRangeWizardForm(QWidget* owner) : TbaseDatumrangeForm(owner) {
  // Must run before the wizard's own buttons are created, or it would hide them too. The cast
  // passes over the bar's layout, which is also a child.
  for (QObject* kind : pnlBottom->children())
    if (auto* w = qobject_cast<QWidget*>(kind)) w->hide();
  pnlBottom->setFixedHeight(kDatumOnderHoogte);
  btnAfbreken = new TZylBitButton(pnlBottom);
  btnVorige = new TZylBitButton(pnlBottom);
  btnVolgende = new TZylBitButton(pnlBottom);
  btnAfbreken->SetAction(
      BaseActions()->AddAction("actCancel", "Afbreken", 65, [this] { AfbrekenExecute(); }));
  btnVorige->SetAction(
      BaseActions()->AddAction("actPrev", "Vorige", 56, [this] { actPrevExecute(); }));
  btnVolgende->SetAction(
      BaseActions()->AddAction("actNext", "Volgende", 60, [this] { actNextExecute(); }));
  // These buttons are not added to the bar's layout; resizeEvent places them.
  for (TZylBitButton* b : {btnAfbreken, btnVorige, btnVolgende})
    b->resize(105, 32);
}

int TDatumRangeWizardForm::Execute(const std::string& caption, TDateTime& start, bool& weekModus,
                                   TDateTime& eind) {
  // Clears what an earlier run left, so that only a button pressed in this run counts.
  ClearStepState(state_);
  const int result = TbaseDatumrangeForm::Execute(caption, start, weekModus, eind);
  return StepResultOf(state_, result);
}

void TDatumRangeWizardForm::actPrevExecute() {
  // Back and Next both end with mrOk, so the flags alone tell them apart. They are set before the
  // close, and Back passes the same date check as Next.
  state_.BackPressed = true;
  state_.NextPressed = false;
  SetModalResult(mrOk);
  // A refused close leaves the step open: no button counts then.
  if (isVisible()) state_.BackPressed = false;
}

void TDatumRangeWizardForm::actNextExecute() {
  state_.NextPressed = true;
  state_.BackPressed = false;
  SetModalResult(mrOk);
  if (isVisible()) state_.NextPressed = false;
}

void TDatumRangeWizardForm::resizeEvent(QResizeEvent* event) {
  TbaseDatumrangeForm::resizeEvent(event);
  ArrangeWizardButtons(btnAfbreken, btnVorige, btnVolgende, true);
}
