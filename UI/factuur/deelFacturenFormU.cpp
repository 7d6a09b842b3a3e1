/*
 * Edits the partial invoices of a project, on top of the shared invoice form. Four check boxes
 * steer it: extra work in the last invoice, percentages or amounts, automatic descriptions and
 * automatic invoices. A click is checked against the invoices that exist, passed to the project's
 * invoice handler and followed by a refill of the grid, the project amounts and the extra work
 * button. What may be typed depends on the handler's modes, the percentage box and whether the
 * invoice is sent. The settings must be loaded before the columns are made, because the percentage
 * box decides which columns there are.
 */
#include "UI/factuur/deelFacturenFormU.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "All/boolList.h"
#include "All/widgets/zylComponents.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/factuurEditorRegelsU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/memento/memento.h"
#include "classes/orders.h"
#include "classes/projectU.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"
#include "compon/setup.h"

namespace {
// The grid Tags of the two layouts.
constexpr int kDeelTagProcenten = 65;
// The layouts differ in their number of columns, eight with the percentage and seven without, so
// each keeps its remembered widths under a Tag of its own.
constexpr int kDeelTagBedragen = 64;
}  // namespace

TdeelFacturenForm::TdeelFacturenForm(QWidget* owner)
    : TbaseFacturenForm(owner),
      pnlControl(new QWidget(this)),
      cbMeerwerkVerwerken(
          new QCheckBox(QStringLiteral("Meerwerk verwerken in laatste factuur"), pnlControl)),
      cbProcenten(new QCheckBox(QStringLiteral("Bedragen in procenten"), pnlControl)),
      cbAutoOms(new QCheckBox(QStringLiteral("Automatische omschrijvingen"), pnlControl)),
      cbVerdeelFactuurBedrag(
          new QCheckBox(QStringLiteral("Facturen automatisch aanmaken"), pnlControl)),
      lblOfferteBedrag(new QLabel(TopPanel)),
      lblMeerwerk(new QLabel(TopPanel)),
      lblMeerwerkAangenomen(new QLabel(QStringLiteral("(aangenomen)"), TopPanel)),
      lblSubTotaal(new QLabel(TopPanel)) {
  setWindowTitle(QStringLiteral("(Deel) facturen"));
  pnlControl->setObjectName(QStringLiteral("pnlControl"));
  cbMeerwerkVerwerken->setObjectName(QStringLiteral("cbMeerwerkVerwerken"));
  cbProcenten->setObjectName(QStringLiteral("cbProcenten"));
  cbAutoOms->setObjectName(QStringLiteral("cbAutoOms"));
  cbVerdeelFactuurBedrag->setObjectName(QStringLiteral("cbVerdeelFactuurBedrag"));
  lblOfferteBedrag->setObjectName(QStringLiteral("lblOfferteBedrag"));
  lblMeerwerk->setObjectName(QStringLiteral("lblMeerwerk"));
  lblSubTotaal->setObjectName(QStringLiteral("lblSubTotaal"));
  auto* opties = new QVBoxLayout(pnlControl);
  for (QCheckBox* box : {cbMeerwerkVerwerken, cbProcenten, cbAutoOms, cbVerdeelFactuurBedrag})
    opties->addWidget(box);
  // The panel goes under the grid.
  if (auto* hoofd = qobject_cast<QVBoxLayout*>(layout())) hoofd->addWidget(pnlControl);

  if (auto* kop = qobject_cast<QGridLayout*>(TopPanel->layout())) {
    kop->addWidget(new QLabel(QStringLiteral("Offertebedrag"), TopPanel), 0, 7);
    kop->addWidget(lblOfferteBedrag, 0, 8);
    kop->addWidget(new QLabel(QStringLiteral("Meerwerk"), TopPanel), 1, 7);
    kop->addWidget(lblMeerwerk, 1, 8);
    kop->addWidget(lblMeerwerkAangenomen, 1, 9);
    kop->addWidget(new QLabel(QStringLiteral("Subtotaal"), TopPanel), 2, 7);
    kop->addWidget(lblSubTotaal, 2, 8);
  }
  pnlVerbruik = new QGroupBox(QStringLiteral("Verbruik"), TopPanel);
  pnlMeerwerk = new QGroupBox(QStringLiteral("Meerwerk"), TopPanel);
  pnlVerbruik->setObjectName(QStringLiteral("pnlVerbruik"));
  pnlMeerwerk->setObjectName(QStringLiteral("pnlMeerwerk"));
  // The order of these rows must stay that of waarden in ShowProjectInfo, which fills the labels
  // by index.
  const char* const soorten[] = {"Uren", "Materiaal", "Algemeen", "Totaal"};
  for (QGroupBox* paneel : {pnlVerbruik, pnlMeerwerk}) {
    auto* rijen = new QGridLayout(paneel);
    // Points at the label array of the panel being built, so that one loop fills both members.
    QLabel** bedragen = paneel == pnlVerbruik ? verbruikBedragen : meerwerkBedragen;
    for (int i = 0; i < 4; ++i) {
      rijen->addWidget(new QLabel(QString::fromLatin1(soorten[i]), paneel), i, 0);
      bedragen[i] = new QLabel(paneel);
      bedragen[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      rijen->addWidget(bedragen[i], i, 1);
    }
    if (auto* kop = qobject_cast<QGridLayout*>(TopPanel->layout()))
      kop->addWidget(paneel, 0, paneel == pnlVerbruik ? 10 : 11, 5, 1);
  }

  actNewMeerwerkFactuur = new QAction(QStringLiteral("Nieuw meerwerk"), this);
  actNewMeerwerkFactuur->setObjectName(QStringLiteral("actNewMeerwerkFactuur"));
  Guarded::connect(actNewMeerwerkFactuur, &QAction::triggered, this,
                   [this] { NieuweMeerwerkFactuur(); });
  KnopVoor(actNewMeerwerkFactuur, grpFactuur);

  // The boxes are connected on clicked, which setChecked does not emit. Code that sets a box and
  // wants the effect too has to call the handler itself, as LoadSettings does.
  Guarded::connect(cbMeerwerkVerwerken, &QCheckBox::clicked, this,
                   [this] { MeerwerkVerwerkenGeklikt(); });
  Guarded::connect(cbProcenten, &QCheckBox::clicked, this, [this] { ProcentenGeklikt(); });
  Guarded::connect(cbAutoOms, &QCheckBox::clicked, this, [this] { AutoOmsGeklikt(); });
  Guarded::connect(cbVerdeelFactuurBedrag, &QCheckBox::clicked, this,
                   [this] { VerdeelBedragGeklikt(); });
  // A percentage or amount that takes no typing says why, instead of
  // swallowing the keys without a word.
  grFacturen->OnKeyPress = [this](QObject*, QChar& key) {
    // Characters below 32, such as Backspace (8), Enter (13) and Escape (27), are no typing and
    // pass without a message.
    if (key.unicode() < 32 || GetReadOnly()) return;
    TFactuur* factuur = RijFactuur(grFacturen->Row());
    const int col = grFacturen->Col();
    // The column is checked before the lookup, because GetLogischeKolom takes a column that maps
    // to none as a programming error.
    if (factuur == nullptr || col < 0 || col >= static_cast<int>(GetZichtbareKolommen().size()))
      return;
    const std::string waarom = WaaromVast(*factuur, GetLogischeKolom(col));
    if (waarom.empty()) return;
    key = QChar();
    ShowMessageBeep(waarom);
  };
}

// Puts a box in a state without telling its listeners, for restoring a setting or taking back a
// refused click. The blocker ends with the function and restores the earlier signal state.
void TdeelFacturenForm::ZetStil(QCheckBox* box, bool checked) {
  const QSignalBlocker blok(box);
  box->setChecked(checked);
}

// The position in this list is the grid column, so it shifts with the percentage box: fkTotaal is
// column 4 with percentages and column 3 without. Code that needs a column should go through
// GetGridKolom and GetLogischeKolom instead of using a fixed number.
std::vector<int> TdeelFacturenForm::GetZichtbareKolommen() const {
  if (cbProcenten->isChecked())
    return {fkCode,   fkOmschrijving, fkVerstuurDatum, fkPercentage,
            fkTotaal, fkBtw,          fkTotaalIncl,    fkVerstuurd};
  return {fkCode, fkOmschrijving, fkVerstuurDatum, fkTotaal, fkBtw, fkTotaalIncl, fkVerstuurd};
}

void TdeelFacturenForm::SetupColumns() {
  TbaseFacturenForm::SetupColumns();
  // One width for each entry of GetZichtbareKolommen, in the same order: eight with percentages,
  // seven without. A column added there needs a width here.
  if (cbProcenten->isChecked())
    LaadKolommen({12, 35, 12, 8, 7, 7, 9, 10});
  else
    LaadKolommen({12, 38, 12, 8, 7, 9, 10});
}

// Must run before SetupColumns, since LaadKolommen looks up the remembered widths under the Tag
// the grid has at that moment.
void TdeelFacturenForm::ZetGridTag() {
  SetTag(grFacturen, cbProcenten->isChecked() ? kDeelTagProcenten : kDeelTagBedragen);
}

void TdeelFacturenForm::Initialise() {
  TbaseFacturenForm::Initialise();
  // Opened without a project (by name only) it shows nothing.
  if (handler_ == nullptr) return;
  // The order matters: the settings decide cbProcenten, that picks the Tag, the Tag picks the
  // widths, and only a filled grid has a row for selecteer_.
  LoadSettings();
  ZetGridTag();
  SetupColumns();
  VulGrid();
  SelecteerFactuur(selecteer_, fkCode);
  if (GetReadOnly()) {
    pnlControl->hide();
    actNewMeerwerkFactuur->setVisible(false);
  }
}

void TdeelFacturenForm::LoadSettings() {
  TbaseFacturenForm::LoadSettings();
  TMemento* memento = Memento();
  TBoolList* lijst =
      memento != nullptr && memento->BoolListCount() > 0 ? memento->BoolList(0) : nullptr;
  // The list holds, in this order, extra work in the last invoice, automatic invoices, percentages
  // and automatic descriptions. A list of another length is treated as no settings at all.
  if (lijst != nullptr && lijst->Count() == 4) {
    const bool inLaatste = lijst->Get(0), auto_ = lijst->Get(1), procenten = lijst->Get(2),
               autoOms = lijst->Get(3);
    // The remembered choice is taken over only when the handler finds that it fits the invoices.
    // The box then shows what the handler holds, which may differ from the setting.
    if (handler_->MeerwerkFactuurKlopt(!inLaatste)) handler_->SetMeerwerkAparteFactuur(!inLaatste);
    ZetStil(cbMeerwerkVerwerken, !handler_->GetMeerwerkAparteFactuur());
    std::string melding;
    handler_->SetAutoBedrag(auto_ ? 1 : 2, false, melding);
    ZetStil(cbVerdeelFactuurBedrag, auto_);
    // Zero means that no kind was chosen yet; only then does the setting count, with 1 for
    // percentages and 2 for amounts. A project already at 2 keeps its amounts and shows the box
    // unticked, even when the setting says percentages.
    if (handler_->GetStandaardSoort() == 0) handler_->SetStandaardSoort(procenten ? 1 : 2, false);
    ZetStil(cbProcenten, handler_->GetStandaardSoort() == 1);
    if (handler_->GetAutoOmschrijving() == 0) handler_->SetAutoOmschrijving(autoOms ? 1 : 2, false);
    // A project with manual descriptions goes back to automatic when the setting asks for it, but
    // not when a description deviates from the automatic text.
    if (handler_->GetAutoOmschrijving() == 2 && autoOms && !handler_->HeeftAfwijkendeOmschrijving())
      handler_->SetAutoOmschrijving(1, false);
    ZetStil(cbAutoOms, handler_->GetAutoOmschrijving() == 1);
  } else {
    // Without usable settings these three boxes start ticked and go through their click handlers,
    // so the usual checks apply. A handler may untick its box again, for instance automatic
    // invoices when there are invoices made by hand.
    for (QCheckBox* box : {cbMeerwerkVerwerken, cbVerdeelFactuurBedrag, cbAutoOms}) {
      ZetStil(box, true);
      if (box == cbMeerwerkVerwerken) MeerwerkVerwerkenGeklikt();
      if (box == cbVerdeelFactuurBedrag) VerdeelBedragGeklikt();
      if (box == cbAutoOms) AutoOmsGeklikt();
    }
    // The percentage box is not ticked here; its handler runs with the state the box has, so that
    // the handler, the Tag and the columns agree with it.
    ProcentenGeklikt();
    if (memento != nullptr) SetMementoBoolList(*memento, 0, TBoolList{true, true, false, true});
  }
  UpdateMeerwerkKnop();
}

void TdeelFacturenForm::SaveSettings() {
  TbaseFacturenForm::SaveSettings();
  // The order must stay the one LoadSettings reads by index, 0 to 3.
  if (TMemento* memento = Memento())
    SetMementoBoolList(
        *memento, 0,
        TBoolList{cbMeerwerkVerwerken->isChecked(), cbVerdeelFactuurBedrag->isChecked(),
                  cbProcenten->isChecked(), cbAutoOms->isChecked()});
}

void TdeelFacturenForm::ShowProjectInfo() {
  TbaseFacturenForm::ShowProjectInfo();
  if (project_ == nullptr) return;
  lblOfferteBedrag->setText(QString::fromStdString(MoneyToStr(project_->GetCalcBedragVerkoop())));
  const bool aangenomen = project_->GetMwAangenomen();
  // An agreed amount for the extra work takes the place of the calculated one, and the label
  // beside it then says so.
  lblMeerwerk->setText(QString::fromStdString(
      MoneyToStr(aangenomen ? project_->GetMwAangenomenBedrag() : project_->GetMeerwerkBedrag(1))));
  lblMeerwerkAangenomen->setVisible(aangenomen);
  lblSubTotaal->setText(QString::fromStdString(project_->ProjectPrijsAsString(true)));
  // Without a handler the four amounts become zero, so a panel never keeps the figures of an
  // earlier call.
  auto toon = [](QLabel** bedragen, TBaseVerbruikHandler* handler) {
    const TMoney waarden[] = {
        handler ? handler->GetTotaalPersoneel(1) : 0, handler ? handler->GetTotaalArtikel(1) : 0,
        handler ? handler->GetTotaalAlgemeen(1) : 0, handler ? handler->GetTotaalKosten(1) : 0};
    for (int i = 0; i < 4; ++i)
      bedragen[i]->setText(QString::fromStdString(MoneyToStr(waarden[i])));
  };
  // HasMeerwerk is asked before GetMeerWerk, so a project without extra work simply shows zeros.
  toon(verbruikBedragen, project_->GetOrder());
  toon(meerwerkBedragen, project_->HasMeerwerk() ? project_->GetMeerWerk() : nullptr);
}

// Needs a project and a handler. The base's errors come first, followed by those that concern
// partial invoices.
std::vector<std::string> TdeelFacturenForm::CollectErrors() {
  std::vector<std::string> fouten = TbaseFacturenForm::CollectErrors();
  // The returned vector lives until the loop ends, so its strings can be moved out instead of
  // copied.
  for (std::string& fout :
       VerzamelDeelFactuurFouten(*project_, *handler_, cbMeerwerkVerwerken->isChecked()))
    fouten.push_back(std::move(fout));
  return fouten;
}

void TdeelFacturenForm::PrintSelected() {
  TFactuur* factuur = GeselecteerdeFactuur();
  if (factuur == nullptr) return;
  // VraagFouten answers OK by itself when there are no errors, so the question appears only when
  // something is wrong; any answer but OK or Yes stops the printing.
  if (!IsOkOrYes(VraagFouten("Wilt U toch doorgaan met printen J/N"))) return;
  if (TIDObject* brief = factuur->GetBriefNew()) ToonFactuurBrief(*brief, *factuur);
}

void TdeelFacturenForm::NieuweFactuur() {
  // Remembered before the grid is filled again, so that the new invoice is selected in the column
  // the user was in.
  const int col = grFacturen->Col();
  // An invoice an older letter printed is billed already: asked first.
  if (!handler_->VraagNieuweFactuur(false)) return;
  std::string tekst;
  // A filled text is the reason no invoice can be added now; nothing has been changed at this
  // point.
  handler_->ControleerNieuweFactuur(tekst);
  if (!tekst.empty()) {
    WarningDlg("Kan geen factuur toevoegen", tekst);
    return;
  }
  const int voor = handler_->AantalFacturen(1);
  TFactuur* factuur = handler_->NieuweFactuur(TFactuur::StaticClass());
  if (factuur == nullptr) return;
  ZYL_ASSERT(handler_->AantalFacturen(1) == voor + 1, "de nieuwe factuur is niet toegevoegd");
  std::string melding;
  // The new invoice can change which one is last, so the descriptions and the place of the extra
  // work are settled first. The automatic amounts are calculated after that, and only then is the
  // grid filled.
  handler_->ZetStandaardOmschrijvingen(melding);
  handler_->VoegMeerwerkBijLaatsteFactuur(!cbMeerwerkVerwerken->isChecked(), melding);
  if (handler_->GetAutoBedrag() == 1) handler_->HerberekenBedragen();
  VulGrid();
  // The column is limited to the last one in the grid: with eight columns, a remembered 9 becomes
  // 7.
  SelecteerFactuur(factuur, GetLogischeKolom(std::min(col, grFacturen->ColCount() - 1)));
  grFacturen->setFocus();
  ShowProjectInfo();
  UpdateMeerwerkKnop();
}

void TdeelFacturenForm::NieuweMeerwerkFactuur() {
  TFactuur* factuur = handler_->NieuweMeerwerkFactuur();
  // Filled here so that the new invoice has a row to select, and again below because the standard
  // descriptions change the texts afterwards. Without a new invoice the selection is skipped, but
  // the screen is still brought up to date.
  VulGrid();
  if (factuur != nullptr) SelecteerFactuur(factuur, fkOmschrijving);
  std::string melding;
  handler_->ZetStandaardOmschrijvingen(melding);
  if (!melding.empty()) WarningDlg("Fout met omschrijvingen", melding);
  VulGrid();
  ShowProjectInfo();
  UpdateMeerwerkKnop();
}

// The button shows only for a separate extra work invoice made by hand: automatic amounts off, the
// box for the last invoice off, extra work in the project and no such invoice yet. Each action
// that changes one of these must call this again; making the invoice, for example, hides the
// button. The null tests come before the calls that need the objects.
void TdeelFacturenForm::UpdateMeerwerkKnop() {
  const bool zichtbaar = !GetReadOnly() && handler_ != nullptr && handler_->GetAutoBedrag() != 1 &&
                         !cbMeerwerkVerwerken->isChecked() && project_ != nullptr &&
                         project_->HasMeerwerk() && !handler_->HeeftMeerwerkFactuur();
  actNewMeerwerkFactuur->setEnabled(zichtbaar);
  actNewMeerwerkFactuur->setVisible(zichtbaar);
}

bool TdeelFacturenForm::IsBewerkbaar(TFactuur& factuur, int kolom) {
  // A column that is not in the current layout gives -10 and is never editable.
  if (GetReadOnly() || GetGridKolom(kolom) < 0) return false;
  // Tested before the sent state, so that the mark on a sent invoice can still be taken off; the
  // other cells of that invoice are locked.
  if (kolom == fkVerstuurd) return true;
  if (factuur.IsVerstuurd()) return false;
  // With amounts by hand, exactly one of percentage and total takes typing, depending on
  // cbProcenten; with automatic amounts neither does.
  const bool handmatig = handler_->GetAutoBedrag() != 1;
  switch (kolom) {
    case fkOmschrijving:
      return handler_->GetAutoOmschrijving() != 1;
    case fkPercentage:
      return handmatig && cbProcenten->isChecked();
    case fkTotaal:
      return handmatig && !cbProcenten->isChecked();
    default:
      return false;
  }
}

// An empty answer means there is nothing to explain, and the key then goes on to the grid. The
// reasons are tested in the order of IsBewerkbaar, so a sent invoice in automatic mode is reported
// as sent, since switching the mode off would not unlock it.
std::string TdeelFacturenForm::WaaromVast(TFactuur& factuur, int kolom) {
  if ((kolom != fkPercentage && kolom != fkTotaal) || IsBewerkbaar(factuur, kolom)) return "";
  const char* wat = kolom == fkPercentage ? "het percentage" : "het bedrag";
  if (factuur.IsVerstuurd())
    return Format("Factuur %s is verstuurd: %s blijft zoals de factuur verstuurd is.",
                  factuur.GetCode(), wat);
  if (handler_->GetAutoBedrag() == 1)
    return Format("De facturen worden automatisch aangemaakt en verdeeld. Zet \"Facturen "
                  "automatisch aanmaken\" uit om %s zelf in te vullen.",
                  wat);
  if (kolom == fkTotaal && cbProcenten->isChecked())
    return "Het bedrag volgt uit het percentage. Zet \"Bedragen in procenten\" uit om het "
           "bedrag zelf in te vullen.";
  return "";
}

bool TdeelFacturenForm::ValideerCel(TFactuur& factuur, int kolom, std::string& tekst) {
  if (kolom == fkOmschrijving) {
    factuur.SetOmschrijving(tekst);
    return true;
  }
  if (kolom == fkPercentage) {
    // The text is checked before StrToInt converts it. Afterwards the cell gets the invoice's own
    // text, which need not be what was typed.
    const std::string melding = CheckPercentageText(tekst, true);
    if (!melding.empty()) {
      ShowMessageBeep(melding);
      return false;
    }
    factuur.SetPercentage(StrToInt(tekst), true);
    tekst = factuur.GetPercentageTekst();
    return true;
  }
  if (kolom != fkTotaal) return false;
  const std::string melding = CheckMoneyText(tekst);
  if (!melding.empty()) {
    ShowMessageBeep(melding);
    return false;
  }
  const TMoney bedrag = StrToMoney(tekst);
  const std::string titel = "Te laag bedrag voor het meerwerk in de laatste factuur";
  // The last invoice has to cover the extra work. With €500 of extra work, €400 is refused and
  // exactly €500 is accepted. A refusal leaves the invoice as it was.
  if (cbMeerwerkVerwerken->isChecked() && &factuur == handler_->GetLaatsteFactuur() &&
      MoneyGreater(project_->GetMeerwerkBedrag(1), bedrag)) {
    WarningDlgLines(titel,
                    {"Het meerwerk moet in de laatste factuur verwerkt worden.",
                     Format("Het nieuwe bedrag €%s is echter minder dan het meerwerk €%s "
                            "in het project",
                            MoneyToStr(bedrag), MoneyToStr(project_->GetMeerwerkBedrag(1)))});
    return false;
  }
  // For an extra work invoice the typed amount is not stored. The function still returns true,
  // because the cell has been given its valid text again.
  if (Is<TmeerWerkFactuur>(&factuur)) {
    const TMoney deel = handler_->GetGefactureerdMeerwerk();
    if (MoneyLess(deel, bedrag))
      WarningDlg(titel,
                 Format("Het nieuwe meerwerk €%s is meer dan het meerwerk €%s in het project",
                        MoneyToStr(bedrag), MoneyToStr(deel)));
    // Its amount is always the project's extra work: the cell shows it again.
    tekst = factuur.GetBedragTekst(0, 1);
    return true;
  }
  const bool metMeerwerk = factuur.HeeftMeerwerk();
  // An invoice that contains extra work is compared with totals that include it (0), any other
  // with totals that exclude it (1). All three amounts below must use the same mode.
  const int modus = metMeerwerk ? 0 : 1;
  // The total as it will be after the change: the old amount of this invoice is replaced by the
  // new one. With 900 invoiced in all, of which 300 here, typing 450 gives 450 - 300 + 900 = 1050.
  const TMoney totaal =
      bedrag - factuur.GetBedrag(modus, 1) + handler_->GetTotaalGefactureerd(modus);
  const TMoney teFactureren = handler_->GetProjectBedrag(modus, 1);
  // Invoicing too much is only a warning: with 1000 to invoice, the 1050 above is reported and
  // then stored all the same. An equal total gives no message.
  if (MoneyLess(teFactureren, totaal)) {
    if (metMeerwerk)
      ShowMessageBeep("Waarschuwing!" + std::string(LineBreak) +
                      Format("U heeft nu meer (%s) factureerd dan dat er te facturen is (%s)",
                             MoneyToStr(totaal), project_->ProjectPrijsAsString(true)));
    else
      ShowMessageBeep("Waarschuwing!" + std::string(LineBreak) +
                      Format("U heeft nu meer (€ %s excl. meerwerk) factureerd  dan dat er te "
                             "facturen is (€ %s excl. meerwerk) ",
                             MoneyToStr(totaal), MoneyToStr(teFactureren)));
  }
  factuur.SetBedrag(bedrag, !metMeerwerk);
  tekst = factuur.GetBedragTekst(0, 1);
  return true;
}

// Acts only when the mark was taken off while the amounts are automatic: the invoice is no longer
// fixed, so the amounts are calculated again. Marking one as sent leaves the amounts alone.
void TdeelFacturenForm::VerstuurdGewijzigd(TFactuur& factuur) {
  if (!factuur.IsVerstuurd() && handler_->GetAutoBedrag() == 1) {
    handler_->HerberekenBedragen();
    VulGrid();
  }
}

// The common end of the click handlers. It also runs after some refused choices, where it merely
// shows the unchanged state again.
void TdeelFacturenForm::VulNaKeuze() {
  VulGrid();
  ShowProjectInfo();
  UpdateMeerwerkKnop();
}

void TdeelFacturenForm::MeerwerkVerwerkenGeklikt() {
  const bool inLaatste = cbMeerwerkVerwerken->isChecked();
  // Only a notice; the setting is still changed below.
  if (!project_->HasMeerwerk() && handler_->HeeftFacturen())
    ShowMessageBeep("Dit project bevat geen meerwerk." + std::string(LineBreak) +
                    "Wijzigen van deze instelling heeft dus geen effect");
  std::vector<std::string> meldingen;
  // The handler works with a separate invoice, the opposite of the box, hence the negation
  // throughout. The check comes before any change, so on errors putting the box back is enough to
  // undo the click.
  handler_->ControleerMeerwerkFactuur(!inLaatste, meldingen);
  if (!meldingen.empty()) {
    std::vector<std::string> regels{"Er zijn de volgende fout(en) ontdekt", ""};
    for (const std::string& m : meldingen)
      regels.push_back("- " + m);
    WarningDlgLines("Meerwerk in aparate factuur", regels);
    ZetStil(cbMeerwerkVerwerken, !inLaatste);
    return;
  }
  // The mode is set before the extra work is moved, and the grid is filled after both.
  handler_->SetMeerwerkAparteFactuur(!inLaatste);
  std::string melding;
  handler_->VoegMeerwerkBijLaatsteFactuur(!inLaatste, melding);
  VulNaKeuze();
}

void TdeelFacturenForm::VerdeelBedragGeklikt() {
  std::string melding;
  if (cbVerdeelFactuurBedrag->isChecked()) {
    // Automatic mode covers all invoices or none, so it cannot start while there are invoices made
    // by hand. When the handler is already automatic, existing invoices are no obstacle.
    if (handler_->HeeftFacturen() && handler_->GetAutoBedrag() != 1) {
      WarningDlgLines(
          "Er zijn al facturen",
          {"Er zijn al facturen.", "U kunt alleen alle facturen automatisch aan laten maken."});
      ZetStil(cbVerdeelFactuurBedrag, false);
    } else {
      handler_->SetAutoBedrag(1, true, melding);
    }
  } else {
    handler_->SetAutoBedrag(2, false, melding);
  }
  VulNaKeuze();
}

void TdeelFacturenForm::ProcentenGeklikt() {
  if (cbProcenten->isChecked()) {
    // Both checks come before the handler is touched; when one fails, the box goes back and the
    // kind, the Tag and the columns stay as they were.
    if (handler_->HeeftVerstuurdeFacturen(1)) {
      WarningDlgArray("Verzonden facturen",
                      {"U heeft al een factuur verzonden, die niet met procenten werkt.",
                       "U kunt daarom niet alsnog met procenten gaan werken."});
      ZetStil(cbProcenten, false);
      return;
    }
    if (handler_->BedragenWijkenAf() &&
        !IsOkOrYes(AskYesNoLines(
            "Afrondingsfouten",
            {"Het programma werkt met hele procenten",
             "Er kunnen bij het overgaan op hele procenten afrondingsfouten ontstaan.",
             "Mag het programma de bedragen van de facturen aanpassen zodat u verder met hele "
             "procenten kunt werken"},
            mrNo))) {
      ZetStil(cbProcenten, false);
      return;
    }
    handler_->SetStandaardSoort(1, true);
  } else {
    handler_->SetStandaardSoort(2, true);
  }
  // The widths are saved while the grid still has the old Tag and the old columns; after
  // ZetGridTag they would end up under the other layout. The flag skips this as long as no columns
  // have been loaded.
  if (kolommenGeladen_) SaveGridColumns(grFacturen);
  ZetGridTag();
  SetupColumns();
  VulNaKeuze();
}

void TdeelFacturenForm::AutoOmsGeklikt() {
  if (cbAutoOms->isChecked()) {
    // Asked only when the handler is already in automatic mode and a description deviates. On a
    // refusal nothing has changed, so the box and the mode still agree.
    if (handler_->GetAutoOmschrijving() == 1 && handler_->HeeftAfwijkendeOmschrijving() &&
        !IsOkOrYes(AskYesNoLines(
            "Automatische omschrijvingen",
            {"Er zijn al eerder ingevulde omschrijvingen die anders zijn dan de automatische "
             "omschrijvingen.",
             "Deze eerdere omschrijvingen worden overschreven.", "Doorgaan J/N"},
            mrNo)))
      return;
    handler_->SetAutoOmschrijving(1, true);
  } else {
    handler_->SetAutoOmschrijving(2, false);
  }
  // The refill is needed for both choices: IsBewerkbaar opens or closes the description column by
  // this mode, and the texts may have been replaced.
  VulNaKeuze();
}
