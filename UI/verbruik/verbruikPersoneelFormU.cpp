/*
 * Books staff hours on a work order, through a grid page for single bookings and a modal dialog
 * that books several people over a range of days at once. The page wires the grid's callbacks to
 * the booking behind each row: an edit is checked, stored in the booking, and the row is then
 * shown again from the booking. The dialog writes no bookings itself; it hands back the ticked
 * people, the days and the time per day, and the page turns those into bookings on its handler.
 * Both draw staff from the program session, and the column layout depends on whether the project
 * is time and material.
 */
#include "UI/verbruik/verbruikPersoneelFormU.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "All/widgets/dateRangeWidgets.h"
#include "All/widgets/zylComponents.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "DataAccess/programSessionU.h"
#include "UI/formRegistryU.h"
#include "UI/verbruik/verbruikFormU.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/veldRegels.h"
#include "classes/verbruikRegelsU.h"
#include "classes/verbruikU.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"

namespace {

// May return null, so callers test the result before using it.
TProgramSession* PersoneelSessie() {
  return gSessionRoles.programSession;
}

// The test is against today, not against the date of a booking. The dialog's list, the staff check
// before it opens and the grid's drop-down list all use this selection, and without a session it
// is empty.
std::vector<Tpersoneel*> PersoneelInDienst() {
  std::vector<Tpersoneel*> lijst;
  if (TProgramSession* s = PersoneelSessie()) {
    TPersoneelListO& alle = s->Personeel();
    for (int i = 0; i < alle.Count(); ++i)
      if (alle.Get(i)->IsInDienstOp(Today())) lijst.push_back(alle.Get(i));
  }
  return lijst;
}

// The time of day is dropped here. Together with QDateAlsDag this is the bridge between the
// program's day numbers and the calendar widget's dates.
QDate DagAlsQDate(TDateTime dag) {
  int y = 0, m = 0, d = 0;
  DecodeDate(dag, y, m, d);
  return QDate(y, m, d);
}

TDateTime QDateAlsDag(QDate date) {
  return EncodeDate(date.year(), date.month(), date.day());
}

// Columns of the two layouts.
enum { kPersoneelRegieTag = 39, kPersoneelTag = 32 };

}  // namespace

// ---- The multi-staff dialog ----

TUurVerbruikMeerPersoneelForm::TUurVerbruikMeerPersoneelForm(QWidget* owner)
    : TZylBaseDialogForm(owner) {
  // Builds the left list of people and, on the right, the calendar, weekend boxes, time fields and
  // week numbers. The staff list stays empty here; LoadSettings fills it, so that the ticks of the
  // previous use can be set along with it.
  setWindowTitle("Uren voor meer personeel in één keer ingeven");
  auto* layout = new QHBoxLayout(topPanel_);
  lbPersoneel = new QListWidget(topPanel_);
  lbPersoneel->setObjectName("lbPersoneel");
  layout->addWidget(lbPersoneel, 1);
  auto* rechts = new QVBoxLayout;
  calendar = new TMonthCalendar(topPanel_);
  calendar->setObjectName("calendar");
  calendar->SetMultiSelect(true);
  rechts->addWidget(calendar);
  cbZaterdag = new QCheckBox("Zaterdagen niet meetellen", topPanel_);
  cbZondag = new QCheckBox("Zondagen niet meetellen", topPanel_);
  rechts->addWidget(cbZaterdag);
  rechts->addWidget(cbZondag);
  auto* tijd = new QHBoxLayout;
  tijd->addWidget(new QLabel("Gewerkte tijd per dag", topPanel_));
  edUren = new QLineEdit("0", topPanel_);
  edMinuten = new QLineEdit("0", topPanel_);
  edUren->setObjectName("edUren");
  edMinuten->setObjectName("edMinuten");
  tijd->addWidget(edUren);
  tijd->addWidget(new QLabel("u", topPanel_));
  tijd->addWidget(edMinuten);
  tijd->addWidget(new QLabel("min.", topPanel_));
  rechts->addLayout(tijd);
  auto* weken = new QHBoxLayout;
  weken->addWidget(new QLabel("Weeknummer(s):", topPanel_));
  lblWeeknrs = new QLabel(topPanel_);
  lblWeeknrs->setObjectName("lblWeeknrs");
  weken->addWidget(lblWeeknrs, 1);
  rechts->addLayout(weken);
  rechts->addStretch();
  layout->addLayout(rechts);
  auto* knoppen = new QHBoxLayout(bottomPanel_);
  auto* ok = new QPushButton("Ok", bottomPanel_);
  auto* afbreken = new QPushButton("Afbreken", bottomPanel_);
  ok->setObjectName("btnOk");
  knoppen->addStretch();
  knoppen->addWidget(ok);
  knoppen->addWidget(afbreken);
  Guarded::connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
  Guarded::connect(afbreken, &QPushButton::clicked, this, [this] { Afbreken(); });
  // Both signals refresh the week numbers, so the label follows a plain click as well as a change
  // of the selection.
  Guarded::connect(calendar, &QCalendarWidget::clicked, this, [this] { ToonWeeknummers(); });
  Guarded::connect(calendar, &QCalendarWidget::selectionChanged, this,
                   [this] { ToonWeeknummers(); });
  Guarded::connect(edUren, &QLineEdit::editingFinished, this, [this] { CheckTijd(); });
  Guarded::connect(edMinuten, &QLineEdit::editingFinished, this, [this] { CheckTijd(); });
  // Enter in the minutes field moves the focus to the Ok button, so a second key press there
  // confirms the dialog.
  Guarded::connect(edMinuten, &QLineEdit::returnPressed, ok, [ok] { ok->setFocus(); });
  SetDesign(560, 330, 41);
}

int TUurVerbruikMeerPersoneelForm::Execute(std::vector<Tpersoneel*>& personeel) {
  // Without anyone in service there is nothing to tick, so the user is offered the staff screen
  // first. The list is then read again, because that screen may have been left without adding
  // anybody; in that case the dialog does not open and the caller's list stays untouched.
  if (PersoneelInDienst().empty()) {
    const int antwoord =
        AskYesNoLines("Nog geen personeel",
                      {"Er is geen personeel in dienst. U moet eerst personeel invoeren voordat "
                       "u verder kunt gaan.",
                       "Naar het personeelscherm gaan J/N"},
                      mrOk);
    if (antwoord == mrOk || antwoord == mrYes) ExecuteFormByName("TpersoneelForm", this);
    if (PersoneelInDienst().empty()) return mrCancel;
  }
  // The settings must be loaded before the week numbers are shown, since the label is derived from
  // the restored calendar range.
  LoadSettings();
  ToonWeeknummers();
  const int result = ShowModal();
  // The ticked people and the settings are taken after a cancel too, so the caller has to look at
  // the result before using the list.
  personeel = Aangevinkt();
  SaveSettings();
  return result;
}

// Turns the pointers that LoadSettings stored in the items back into staff members, in list order.
// The items do not own them, so the members must outlive the list.
std::vector<Tpersoneel*> TUurVerbruikMeerPersoneelForm::Aangevinkt() const {
  std::vector<Tpersoneel*> lijst;
  for (int i = 0; i < lbPersoneel->count(); ++i)
    if (lbPersoneel->item(i)->checkState() == Qt::Checked)
      lijst.push_back(
          static_cast<Tpersoneel*>(lbPersoneel->item(i)->data(Qt::UserRole).value<void*>()));
  return lijst;
}

// Text that is no whole number counts as zero here without a message; Ok therefore runs CheckTijd
// before it relies on this value.
double TUurVerbruikMeerPersoneelForm::TijdPerDag() const {
  int uren = 0, minuten = 0;
  if (!TryStrToInt(edUren->text().toStdString(), uren)) uren = 0;
  if (!TryStrToInt(edMinuten->text().toStdString(), minuten)) minuten = 0;
  return HMToMinutes(uren, minuten);
}

TDateTime TUurVerbruikMeerPersoneelForm::Datum() const {
  return QDateAlsDag(calendar->Date());
}

// Takes both ends of the calendar range and the two weekend boxes. A checked box means that day of
// the week is left out, so a range of just a Saturday and Sunday with both boxes checked leaves no
// days to book.
std::vector<int> TUurVerbruikMeerPersoneelForm::GetDagen() const {
  return BoekDagen(QDateAlsDag(calendar->Date()), QDateAlsDag(calendar->EndDate()),
                   cbZaterdag->isChecked(), cbZondag->isChecked());
}

void TUurVerbruikMeerPersoneelForm::ToonWeeknummers() {
  lblWeeknrs->setText(QString::fromStdString(
      WeekNummersTekst(QDateAlsDag(calendar->Date()), QDateAlsDag(calendar->EndDate()))));
}

// Reports one problem at a time and puts the cursor in the field concerned. Minutes go first, so
// with both fields wrong the message about the hours comes once the minutes are right.
bool TUurVerbruikMeerPersoneelForm::CheckTijd() {
  std::string melding;
  if (!CheckMinutesText(edMinuten->text().toStdString(), melding)) {
    ShowMessageBeep(melding);
    edMinuten->setFocus();
    return false;
  }
  if (!CheckHoursText(edUren->text().toStdString(), melding)) {
    ShowMessageBeep(melding);
    edUren->setFocus();
    return false;
  }
  return true;
}

void TUurVerbruikMeerPersoneelForm::Ok() {
  // The dialog stays open until someone is ticked, the time is readable and it is more than zero.
  // The order matters: CheckTijd has to come before the zero test, or unreadable text would be
  // reported as a missing time.
  if (Aangevinkt().empty()) {
    ShowMessageBeep("U minimaal één personeelslid aanvinken");
    return;
  }
  if (!CheckTijd()) return;
  if (!(TijdPerDag() > 0)) {
    ShowMessageBeep(
        "U moet ook het aantal uren en/of minuten opgeven dat de aangevinkte personen gewerkt "
        "hebben");
    edUren->setFocus();
    return;
  }
  SetModalResult(mrOk);
}

void TUurVerbruikMeerPersoneelForm::Afbreken() {
  cancelled_ = true;
  SetModalResult(mrCancel);
}

void TUurVerbruikMeerPersoneelForm::Initialise() {
  TZylBaseDialogForm::Initialise();
  if (TProgramSession* s = PersoneelSessie()) s->CondWarnings().ShowCondWarning(18, this);
}

void TUurVerbruikMeerPersoneelForm::LoadSettings() {
  TZylBaseDialogForm::LoadSettings();
  TMemento* m = Memento();
  std::vector<int> ids;
  // The expected shape is a list of 20 staff IDs followed by a list with hours and minutes. With
  // another shape the memento is reset to that form, nobody is ticked and the time fields keep
  // their text.
  if (MementoIntShapeIs(*m, {20, 2})) {
    for (int i = 0; i < 20; ++i)
      ids.push_back(m->IntList(0)->Get(i));
    edUren->setText(QString::number(m->IntList(1)->Get(0)));
    edMinuten->setText(QString::number(m->IntList(1)->Get(1)));
  } else {
    SetMementoIntArray(*m, 0, std::vector<int32_t>(20, -1));
    SetMementoIntArray(*m, 1, {0, 0});
  }
  // The list is rebuilt from the people now in service, so a remembered ID of someone who has left
  // has no effect.
  lbPersoneel->clear();
  for (Tpersoneel* p : PersoneelInDienst()) {
    auto* item = new QListWidgetItem(QString::fromStdString(p->GetVolledigeNaam()), lbPersoneel);
    // The pointer is stored as void* and Aangevinkt casts it back to Tpersoneel*, so both places
    // must keep using the same type.
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(p)));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const bool gekozen = std::find(ids.begin(), ids.end(), p->GetID()) != ids.end();
    item->setCheckState(gekozen ? Qt::Checked : Qt::Unchecked);
  }
  const QDate vandaag = DagAlsQDate(Today());
  // The first float list holds four values for the window bounds, the second the start and end of
  // the period. If the shape differs, the current bounds are saved and the calendar starts on
  // today.
  if (MementoFloatShapeIs(*m, {4, 2})) {
    LoadBounds();
    TDateTime van = 0, tot = 0;
    if (!HerstelBoekPeriode(m->FloatList(1)->Get(0), m->FloatList(1)->Get(1), Today(), van, tot)) {
      // Too long for the picker: today, and the weekend boxes as they are.
      calendar->SelectRange(vandaag, vandaag);
      return;
    }
    calendar->SelectRange(DagAlsQDate(van), DagAlsQDate(tot));
  } else {
    SaveBounds();
    SetMementoFloatList(*m, 1, TFloatList{0, 0});
    calendar->SelectRange(vandaag, vandaag);
  }
  if (MementoBoolShapeIs(*m, {2})) {
    cbZaterdag->setChecked(m->BoolList(0)->Get(0));
    cbZondag->setChecked(m->BoolList(0)->Get(1));
  } else {
    m->SetBoolListCount(0);
    SetMementoBoolArray(*m, 0, {false, false});
  }
}

void TUurVerbruikMeerPersoneelForm::SaveSettings() {
  TMemento* m = Memento();
  if (m == nullptr) return;
  // Room for 20 people, with -1 in unused places. With 25 ticked, the first 20 in list order are
  // remembered; the booking itself is not limited by this, as it uses the full list from
  // Aangevinkt.
  std::vector<int32_t> ids(20, -1);
  size_t n = 0;
  for (Tpersoneel* p : Aangevinkt())
    if (n < ids.size()) ids[n++] = p->GetID();
  int uren = 0, minuten = 0;
  // If either field is unreadable both are stored as zero, so half of a time is never remembered:
  // "7" with "x" is saved as 0 and 0.
  if (!TryStrToInt(edUren->text().toStdString(), uren) ||
      !TryStrToInt(edMinuten->text().toStdString(), minuten))
    uren = minuten = 0;
  SetMementoIntArray(*m, 0, ids);
  SetMementoIntArray(*m, 1, {uren, minuten});
  // The bounds and the period share the memento's float lists, in the shape that LoadSettings
  // tests for; change both methods together.
  SaveBounds();
  // Whole days: a float keeps day numbers of this era exactly.
  SetMementoFloatList(*m, 1,
                      TFloatList{static_cast<float>(QDateAlsDag(calendar->Date())),
                                 static_cast<float>(QDateAlsDag(calendar->EndDate()))});
  SetMementoBoolArray(*m, 0, {cbZaterdag->isChecked(), cbZondag->isChecked()});
}

// ---- The hours page ----

TVerbruikPersoneelForm::TVerbruikPersoneelForm(QWidget* owner) : TbaseVerbruikForm(owner) {
  // A row without a booking, such as one RowBooking cannot resolve, is never editable, nor is
  // anything on a read-only page.
  grVerbruik->OnIsEditable = [this](QObject*, int col, int row, bool& canEdit) {
    if (GetReadOnly() || RowBooking(row) == nullptr) {
      canEdit = false;
      return;
    }
    // Column numbers per layout. Time and material has an extra description in column 1, which
    // moves the later columns up by one, and also allows the sales rate in column 7. Week number,
    // purchase rate and totals are left out in both.
    static const std::vector<int> regie{0, 1, 2, 4, 5, 7}, normaal{0, 1, 3, 4};
    const std::vector<int>& kolommen = IsRegie() ? regie : normaal;
    canEdit = std::find(kolommen.begin(), kolommen.end(), col) != kolommen.end();
  };
  grVerbruik->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState,
                                       TFormatOptions& f, TEditorKind& kind) {
    f.Font.Color = clBlack;
    if (row == 0) {
      SetHeaderCellFormat(grVerbruik, true, f);
      return;
    }
    // The staff column gets a drop-down list and the date column a date editor; the other columns
    // keep the editor kind the grid passed in.
    if (col == 0) kind = ekComboBox;
    if (col == GetDateColumn()) kind = ekDate;
    if (IsRegie())
      AlignColumnsFormat(grVerbruik, {2, 3, 4, 5}, {6, 7, 8}, col, f);
    else
      AlignColumnsFormat(grVerbruik, {1, 2, 3, 4, 5, 6}, {}, col, f);
  };
  grVerbruik->OnCellValidate = [this](QObject*, int col, int row, const std::string&,
                                      std::string& text,
                                      bool& valid) { valid = ValidateCell(col, row, text); };
  grVerbruik->OnGetComboBox = [this](QObject*, int, int row, TXStringList& strs, int& itemIndex,
                                     int&, int&, bool& sorted) {
    std::vector<std::string> namen;
    for (Tpersoneel* p : PersoneelInDienst())
      namen.push_back(p->GetVolledigeNaam());
    // Sorted here by the program's text comparison, and the grid is told below not to sort again,
    // so that itemIndex keeps pointing at the right name.
    std::sort(namen.begin(), namen.end(), [](const std::string& a, const std::string& b) {
      return CompareTextCallback(a, b) < 0;
    });
    for (const std::string& naam : namen)
      strs.Add(naam);
    itemIndex = -1;
    // Preselects the booking's own member. The list holds people in service today, so the name of
    // someone who has left is not among them.
    if (TVerbruikPersoneel* v = RowBooking(row); v != nullptr && v->GetPersoneel() != nullptr)
      itemIndex = strs.IndexOf(v->GetPersoneel()->GetVolledigeNaam());
    sorted = false;
  };
  grVerbruik->OnSetComboBox = [this](QObject*, int, int row, const std::string& naam) {
    TVerbruikPersoneel* v = RowBooking(row);
    TProgramSession* s = PersoneelSessie();
    if (v == nullptr || s == nullptr) return;
    TPersoneelListO& alle = s->Personeel();
    // The grid hands back a name, not a member, so it is looked up in the full staff list. The
    // member already on the booking is passed over, which means that choosing the same unique name
    // again changes nothing and recomputes nothing.
    for (int i = 0; i < alle.Count(); ++i)
      if (alle.Get(i)->GetVolledigeNaam() == naam && alle.Get(i) != v->GetPersoneel()) {
        v->SetPersoneel(alle.Get(i));
        ShowRow(row);
        Recompute();
        break;
      }
  };
}

// Gives null for a row without a booking and for a booking of another kind; callers rely on that
// test.
TVerbruikPersoneel* TVerbruikPersoneelForm::RowBooking(int row) const {
  return dynamic_cast<TVerbruikPersoneel*>(RowVerbruik(row));
}

// Follows the time-and-material columns: 0 and 1 are text, 2 is the date, and 3 to 8, from week
// number to total, sort as numbers. Keep it in step with SetupColumns.
TSortStyle TVerbruikPersoneelForm::GetSortStyleRegie(int col) {
  if (col <= 1) return ssNormal;
  if (col == 2) return ssDateTime;
  return col <= 8 ? ssNumeric : ssAutomatic;
}

TSortStyle TVerbruikPersoneelForm::GetSortStyle(int col) {
  if (col == 0) return ssNormal;
  if (col == 1) return ssDateTime;
  return col <= 6 ? ssNumeric : ssAutomatic;
}

void TVerbruikPersoneelForm::SetupColumns() {
  // The order of these headers is the contract for the rest of the page: the cells in ShowRow, the
  // widths, the sort styles, the editable columns and the column numbers in ValidateCell all count
  // from it.
  if (IsRegie()) {
    SetTag(grVerbruik, kPersoneelRegieTag);
    SetGridHeaders(grVerbruik,
                   {"personeel", "omschrijving", "datum", "week- nummer", "uren", "minuten",
                    "uurloon (inkoop)", "uurloon (verkoop)", "totaal (verkoop)"});
  } else {
    SetTag(grVerbruik, kPersoneelTag);
    SetGridHeaders(grVerbruik, {"personeel", "datum", "weeknummer", "uren", "minuten",
                                "uurloon (inkoop)", "totaal (inkoop)"});
  }
}

TFloatList TVerbruikPersoneelForm::getDefaultColWidths() {
  // One width per column of the layout in use, nine for time and material and seven otherwise.
  if (IsRegie()) return TFloatList{18, 31, 10, 7, 5, 5, 7, 7, 7};
  return TFloatList{54, 8, 8, 8, 7, 7, 7};
}

void TVerbruikPersoneelForm::ShowRow(int row) {
  TVerbruikPersoneel* v = RowBooking(row);
  if (v == nullptr) return;
  // Cost index 0 is the purchase side and 1 the sales side. The normal layout shows purchase
  // amounts alone, while time and material shows both rates and the sales total. A booking without
  // a member gets an empty name.
  const std::string naam = v->GetPersoneel() ? v->GetPersoneel()->GetVolledigeNaam() : "";
  std::vector<std::string> cellen;
  if (IsRegie())
    cellen = {naam,
              v->GetOmschrijving(),
              v->GetDatumTekst(),
              v->GetWeekTekst(),
              v->GetUrenTekst(),
              v->GetMinutenTekst(),
              v->GetKostenPerEenheidTekst(0),
              v->GetKostenPerEenheidTekst(1),
              v->GetTotaleKostenTekst(1)};
  else
    cellen = {naam,
              v->GetDatumTekst(),
              v->GetWeekTekst(),
              v->GetUrenTekst(),
              v->GetMinutenTekst(),
              v->GetKostenPerEenheidTekst(0),
              v->GetTotaleKostenTekst(0)};
  ShowCells(row, cellen);
}

void TVerbruikPersoneelForm::Fill() {
  TBaseVerbruikHandler* h = Handler();
  // Without a handler the count is zero, so there is no booking for the callback to fetch through
  // the null pointer.
  FillBookings(h != nullptr ? h->AantalVerbruikPersoneel() : 0,
               [h](int i) { return h->GetVerbruikPersoneel(i); });
}

TBaseVerbruik* TVerbruikPersoneelForm::CreateVerbruik() {
  TProgramSession* s = PersoneelSessie();
  if (s == nullptr || s->Personeel().Count() == 0) {
    ShowMessageBeep(
        "Er is nog een personeel ingevoerd. Kies in het startscherm voor archiefbestanden, "
        "personeel en voer daar eerst personeel in ");
    return nullptr;
  }
  // Starts from the first member, but prefers the one on the last grid row, so that successive
  // bookings for the same person need no new choice. If that row has no booking or no member, the
  // first one stands.
  Tpersoneel* lid = s->Personeel().Get(0);
  if (s->Personeel().Count() > 1)
    if (TVerbruikPersoneel* laatste = RowBooking(grVerbruik->RowCount() - 1);
        laatste != nullptr && laatste->GetPersoneel() != nullptr)
      lid = laatste->GetPersoneel();
  auto* v = new TVerbruikPersoneel();
  v->SetDatum(Now());
  v->SetPersoneel(lid);
  // The member's purchase rate is copied into the booking at this point. The new booking is
  // returned without being added to the handler.
  v->SetKostenPerEenheid(0, lid->GetUurloonInkoop());
  return v;
}

TBaseVerbruik* TVerbruikPersoneelForm::NewVerbruik() {
  if (Handler() == nullptr) return nullptr;
  // The dialog is made through the form registry by class name, so an unknown or different class
  // ends in null here. The unique_ptr frees it on return, which is why the time and days are read
  // from it first.
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TUurVerbruikMeerPersoneelForm"), this);
  auto* dialoog = dynamic_cast<TUurVerbruikMeerPersoneelForm*>(form.get());
  if (dialoog == nullptr) return nullptr;
  std::vector<Tpersoneel*> personeel;
  const int result = dialoog->Execute(personeel);
  if (result != mrOk && result != mrYes) return nullptr;
  const double tijd = dialoog->TijdPerDag();
  const std::vector<int> dagen = dialoog->GetDagen();
  TVerbruikPersoneel* laatste = nullptr;
  // Every ticked person gets a separate booking for each day: 3 people over 5 days gives 15
  // bookings, each with the full time per day. The update bracket surrounds the whole series, and
  // the grid is filled once after it.
  Handler()->BeginUpdate();
  for (Tpersoneel* lid : personeel)
    for (int dag : dagen) {
      auto* v = new TVerbruikPersoneel();
      v->SetPersoneel(lid);
      v->SetTijd(tijd);
      v->SetDatum(dag);
      Handler()->AddVerbruik(v, true);
      laatste = v;
    }
  Handler()->EndUpdate();
  Fill();
  // The last booking made is selected and returned; it is null when no days were left to book. The
  // totals are refreshed through the page's owner, if there is one.
  SelectVerbruik(laatste);
  if (TVerbruikPaginaHouder* owner = Owner()) owner->ShowTotals();
  return laatste;
}

bool TVerbruikPersoneelForm::ValidateCell(int col, int row, std::string& text) {
  TVerbruikPersoneel* v = RowBooking(row);
  if (v == nullptr) return true;
  const bool regie = IsRegie();
  // Hours, minutes and purchase rate are adjacent in both layouts, so one offset serves both:
  // columns 4, 5 and 6 for time and material, 3, 4 and 5 otherwise.
  const int urenKol = regie ? 4 : 3;
  std::string melding;
  try {
    if (regie && col == 1) {
      v->SetOmschrijving(text);
    } else if (col == urenKol) {
      if (!CheckHoursText(text, melding)) {
        ShowMessageBeep(melding);
        return false;
      }
      v->SetUrenTekst(text);
    } else if (col == urenKol + 1) {
      if (!CheckMinutesText(text, melding)) {
        ShowMessageBeep(melding);
        return false;
      }
      v->SetMinutenTekst(text);
    } else if (col == urenKol + 2) {
      melding = CheckUurloon(text);
      if (!melding.empty()) {
        ShowMessageBeep(melding);
        return false;
      }
      v->SetKostenPerEenheidTekst(0, text);
    } else if (regie && col == 7) {
      if (!CheckFloatText(text).empty()) return false;  // unreadable: refused silently
      melding = CheckUurloon(text);
      if (!melding.empty()) {
        ShowMessageBeep(melding);
        return false;
      }
      v->SetKostenPerEenheidTekst(1, text);
      // Read back from the booking, so the comparison and the question use the amount as stored
      // rather than the typed text.
      const TMoney tarief = v->GetKostenPerEenheid(1);
      if (auto* mw = dynamic_cast<TMeerWerk*>(Handler())) {
        bool anders = false;
        // For extra work, asks whether the new sales rate should apply to all lines, but just when
        // some line differs. With three lines at 40, changing one to 45 leaves two that differ, so
        // the question appears; if the others were already at 45 it does not. The edited line has
        // its rate by now, so answering no still keeps that change.
        for (int i = 0; i < mw->AantalVerbruikPersoneel(); ++i)
          anders |= !MoneyEqual(mw->GetVerbruikPersoneel(i)->GetKostenPerEenheid(1), tarief);
        if (anders && AskYesNoLines("Overal uurloon aanpassen?",
                                    {Format("Wilt u bij elk regel het uurloon (verkoop) op %s "
                                            "zetten J/N?",
                                            MoneyToStr(tarief))},
                                    mrOk) == mrOk) {
          for (int i = 0; i < mw->AantalVerbruikPersoneel(); ++i)
            mw->GetVerbruikPersoneel(i)->SetKostenPerEenheid(1, tarief);
          // Row 0 is the header, so the bookings start at row 1. All rows are shown again because
          // their rates and totals may have changed.
          for (int r = 1; r < grVerbruik->RowCount(); ++r)
            ShowRow(r);
        }
      }
    } else {
      // Other columns are accepted as typed, without storing anything or recomputing here; the
      // staff column, for one, is handled by OnSetComboBox.
      return true;
    }
  } catch (const Exception& e) {
    // An exception thrown while storing the value becomes a message and a refused edit, so it does
    // not escape into the grid's callback.
    ShowMessageBeep(e.what());
    return false;
  }
  // The row is redrawn from the booking first, and the cell's text is then handed back to the
  // grid, so that the editor ends with the booking's own formatting instead of what was typed.
  ShowRow(row);
  text = grVerbruik->Cell(col, row);
  Recompute();
  return true;
}
