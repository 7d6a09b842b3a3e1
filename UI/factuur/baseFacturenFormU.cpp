/*
 * Runs the window in which the invoices of one project are edited in a grid. Edits go straight
 * into the project's invoice handler; Execute first sets a clone aside and swaps it in when the
 * window does not end with OK or Yes. Below the heading row the grid holds the invoices of the
 * older letters, then the project's own, then a totals row without an object. Grid callbacks turn
 * a row into an invoice and a grid column into a logical one, and changes return to the screen
 * through ToonRij, ToonTotaalRij and ShowProjectInfo. Derived forms choose the visible columns and
 * decide what may be edited. Closing runs through done, which can keep the window open.
 */
#include "UI/factuur/baseFacturenFormU.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "All/widgets/zylComponents.h"
#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "UI/formRegistryU.h"
#include "classes/briefU.h"
#include "classes/copyDataU.h"
#include "classes/factuurEditorRegelsU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/projectU.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"
#include "compon/setup.h"
#include "compon/skplabel.h"

namespace {

// Indexed by the logical column constants, not by grid position, so the order here must follow
// those constants. SetupColumns picks the headings through the list of visible columns.
const char* const kFacturenKoppen[fkAantal] = {
    "Code",   "Omschrijving", "Verstuurdatum",      "Percentage",
    "Totaal", "BTW",          "Totaal (incl. BTW)", "Verstuurd"};

// The session's copy bookkeeping, reset with copy mode on or off.
void ResetFacturenKopieen(bool copyMode) {
  // Without a catalogue in the session there is no bookkeeping to reset, and the call does
  // nothing.
  if (gSessionRoles.catalogue == nullptr) return;
  if (TCopyData* copies = gSessionRoles.catalogue->GetCopyData()) copies->Reset(copyMode);
}

QLabel* FacturenLabel(const char* naam, QWidget* parent, const QString& tekst = {}) {
  auto* label = new QLabel(tekst, parent);
  label->setObjectName(QString::fromLatin1(naam));
  return label;
}

}  // namespace

// Only widgets, actions and callbacks are made here. project_ and handler_ come later, from
// Execute or Initialise, so the project and customer actions test for null at the moment they run.
TbaseFacturenForm::TbaseFacturenForm(QWidget* owner)
    : TZylBaseForm(owner),
      TopPanel(new QWidget(this)),
      grpFactuur(new QGroupBox(QStringLiteral("Factuur"), this)),
      grpAlleFacturen(new QGroupBox(QStringLiteral("Alle facturen"), this)),
      grpBottom(new QGroupBox(this)),
      grFacturen(new TSortGrid(this)) {
  TopPanel->setObjectName(QStringLiteral("TopPanel"));
  grFacturen->setObjectName(QStringLiteral("grFacturen"));
  lblFactuurCnt = FacturenLabel("lblFactuurCnt", TopPanel);
  lblTotFctBedrag = FacturenLabel("lblTotFctBedrag", TopPanel);
  lblHeaderBtw = FacturenLabel("lblHeaderBtw", TopPanel);
  lblHeaderTeFacturerenBTW = FacturenLabel("lblHeaderTeFacturerenBTW", TopPanel);
  lblBtw = FacturenLabel("lblBtw", TopPanel);
  lblGefactTotaalExcl = FacturenLabel("lblGefactTotaalExcl", TopPanel);
  lblGefactBTW = FacturenLabel("lblGefactBTW", TopPanel);
  lblGefactIncl = FacturenLabel("lblGefactIncl", TopPanel);
  lblNogTeFact = FacturenLabel("lblNogTeFact", TopPanel);
  lblPrjCode = FacturenLabel("lblPrjCode", TopPanel);
  // A description and a name of any length: cut to the header's room.
  lblPrjOmschrijving = new TFittedLabel(TopPanel);
  lblPrjOmschrijving->setObjectName(QStringLiteral("lblPrjOmschrijving"));
  lblKlantCode = FacturenLabel("lblKlantCode", TopPanel);
  lblKlantName = new TFittedLabel(TopPanel);
  lblKlantName->setObjectName(QStringLiteral("lblKlantName"));

  // The object name matters beyond lookup: KnopVoor derives the button's name from it. With an
  // empty hint no tooltip is set, and Qt then falls back on the action's text.
  auto actie = [this](const char* naam, const char* tekst, const char* hint, auto slot) {
    auto* a = new QAction(QString::fromUtf8(tekst), this);
    a->setObjectName(QString::fromLatin1(naam));
    if (hint[0] != '\0') a->setToolTip(QString::fromUtf8(hint));
    Guarded::connect(a, &QAction::triggered, this, slot);
    return a;
  };
  actNewFactuur = actie("actNewFactuur", "Nieuw", "Voeg een factuur toe", [this] {
    // Finishes a cell that is still being edited before the set of invoices changes underneath it.
    CommitGridEdit();
    NieuweFactuur();
    UpdateActions();
  });
  actDeleteFactuur =
      actie("actDeleteFactuur", "Wis", "Verwijder geselecteerde factuur", [this] { WisFactuur(); });
  actPrintFactuur = actie("actPrintFactuur", "Print", "", [this] {
    CommitGridEdit();
    PrintSelected();
  });
  actClear = actie("actClear", "Wissen", "", [this] { WisAlles(); });
  actFacturenOverzicht = actie("actFacturenOverzicht", "Overzicht", "Overzicht van alle facturen",
                               [this] { ToonOverzicht(); });
  actCancel = actie("actCancel", "Afbreken", "", [this] { Afbreken(); });
  actSluit = actie("actSluit", "Sluiten", "", [this] { Sluiten(); });
  actShowProjectInfo =
      actie("actShowProjectInfo", "...", "Toon detailinformatie over het project", [this] {
        bool changed = false;
        if (project_ != nullptr && gSessionUI != nullptr)
          gSessionUI->ShowProjectInfo(*project_, true, false, this, changed);
      });
  actShowKlantInfo = actie("actShowKlantInfo", "...", "", [this] {
    if (project_ != nullptr && project_->GetKlant() != nullptr && gSessionUI != nullptr)
      gSessionUI->ShowKlantGegevens(*project_->GetKlant(), true, false, this);
  });

  // The header: the amounts, the project and the customer.
  auto* kop = new QGridLayout(TopPanel);
  auto tekst = [this](const char* t) { return new QLabel(QString::fromUtf8(t), TopPanel); };
  kop->addWidget(tekst("Aantal facturen"), 0, 0);
  kop->addWidget(lblFactuurCnt, 0, 1);
  kop->addWidget(tekst("Totaal te facturen (incl)"), 1, 0);
  kop->addWidget(lblTotFctBedrag, 1, 1);
  kop->addWidget(lblHeaderTeFacturerenBTW, 2, 0);
  kop->addWidget(lblBtw, 2, 1);
  kop->addWidget(tekst("Gefactureerd (excl.)"), 0, 2);
  kop->addWidget(lblGefactTotaalExcl, 0, 3);
  kop->addWidget(lblHeaderBtw, 1, 2);
  kop->addWidget(lblGefactBTW, 1, 3);
  kop->addWidget(tekst("Gefactureerd (incl.)"), 2, 2);
  kop->addWidget(lblGefactIncl, 2, 3);
  kop->addWidget(tekst("( = Verstuurd)"), 3, 2);
  kop->addWidget(tekst("Nog te versturen"), 4, 2);
  kop->addWidget(lblNogTeFact, 4, 3);
  kop->addWidget(tekst("Projectcode"), 0, 4);
  kop->addWidget(lblPrjCode, 0, 5);
  kop->addWidget(tekst("Projectoms."), 1, 4);
  kop->addWidget(lblPrjOmschrijving, 1, 5);
  auto* prjKnop = new QPushButton(QStringLiteral("..."), TopPanel);
  prjKnop->setToolTip(actShowProjectInfo->toolTip());
  Guarded::connect(prjKnop, &QPushButton::clicked, actShowProjectInfo, &QAction::trigger);
  kop->addWidget(prjKnop, 1, 6);
  kop->addWidget(tekst("Klantcode"), 2, 4);
  kop->addWidget(lblKlantCode, 2, 5);
  kop->addWidget(tekst("Naam"), 3, 4);
  kop->addWidget(lblKlantName, 3, 5);
  auto* klantKnop = new QPushButton(QStringLiteral("..."), TopPanel);
  Guarded::connect(klantKnop, &QPushButton::clicked, actShowKlantInfo, &QAction::trigger);
  kop->addWidget(klantKnop, 3, 6);
  // The small property buttons of the program, not the toolkit's wide ones.
  for (QPushButton* knop : {prjKnop, klantKnop})
    knop->setFixedWidth(28);
  for (int kolom : {1, 3, 5})
    kop->setColumnMinimumWidth(kolom, 90);
  // The captions' columns as wide as their longest caption in the font.
  for (QLabel* bedrag : {lblFactuurCnt, lblTotFctBedrag, lblBtw, lblGefactTotaalExcl, lblGefactBTW,
                         lblGefactIncl, lblNogTeFact})
    bedrag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  grFacturen->SetFixedCols(0);
  // Row order carries meaning: ToonTotaalRij finds the totals row by its being last, so sorting
  // must stay off.
  grFacturen->SortOptions().CanSort = false;
  grFacturen->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing |
                         goEditing);

  // A group shows its buttons in the order of these calls, since KnopVoor appends each one to the
  // group's layout.
  KnopVoor(actNewFactuur, grpFactuur);
  KnopVoor(actDeleteFactuur, grpFactuur);
  KnopVoor(actPrintFactuur, grpFactuur);
  KnopVoor(actClear, grpAlleFacturen);
  KnopVoor(actFacturenOverzicht, grpAlleFacturen);
  KnopVoor(actCancel, grpBottom);
  KnopVoor(actSluit, grpBottom);

  for (QGroupBox* groep : {grpFactuur, grpAlleFacturen, grpBottom})
    groep->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* rechts = new QVBoxLayout;
  rechts->addWidget(grpFactuur);
  rechts->addWidget(grpAlleFacturen);
  rechts->addStretch(1);
  rechts->addWidget(grpBottom);
  auto* midden = new QHBoxLayout;
  midden->addWidget(grFacturen, 1);
  midden->addLayout(rechts);
  auto* hoofd = new QVBoxLayout(this);
  hoofd->addWidget(TopPanel);
  hoofd->addLayout(midden, 1);

  // The column is tested against the visible list first, because GetLogischeKolom asserts on a
  // column outside it. Rows without a TFactuur, such as the totals row, can never be edited.
  grFacturen->OnIsEditable = [this](QObject*, int col, int row, bool& canEdit) {
    TFactuur* f = RijFactuur(row);
    const int kolom = col >= 0 && col < static_cast<int>(GetZichtbareKolommen().size())
                          ? GetLogischeKolom(col)
                          : -1;
    canEdit = f != nullptr && kolom >= 0 && !GetReadOnly() && IsBewerkbaar(*f, kolom);
  };
  grFacturen->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState,
                                       TFormatOptions& format, TEditorKind& kind) {
    if (row == 0 || col >= static_cast<int>(GetZichtbareKolommen().size())) return;
    const int kolom = GetLogischeKolom(col);
    TFactuur* f = RijFactuur(row);
    const bool oud = Is<TOudeFactuur>(grFacturen->GetRowObject(row));
    // A row with neither a project invoice nor an older letter's invoice is the totals row, which
    // gets its own colour.
    format.Brush.Color = f == nullptr && !oud ? FacturenTotaalKleur : clWhiteColor;
    switch (kolom) {
      case fkVerstuurDatum:
      case fkPercentage:
      case fkVerstuurd:
        format.AlignmentHorz = taCenter;
        break;
      case fkTotaal:
      case fkBtw:
      case fkTotaalIncl:
        format.AlignmentHorz = taRightJustify;
        break;
      default:
        break;
    }
    if (f == nullptr) {
      kind = ekPlain;
      return;
    }
    // This picks the kind of editor; OnIsEditable separately asks IsBewerkbaar whether the cell
    // may be edited. The number and the sent mark get their editor for any project invoice unless
    // the window is read only, the date only once the invoice is sent, and the other columns
    // follow IsBewerkbaar here as well.
    if (kolom == fkCode)
      kind = GetReadOnly() ? ekPlain : ekEllipsis;
    else if (kolom == fkVerstuurd)
      kind = GetReadOnly() ? ekPlain : ekCheckBox;
    else if (kolom == fkVerstuurDatum)
      kind = f->IsVerstuurd() && !GetReadOnly() ? ekDate : ekPlain;
    else
      kind = !GetReadOnly() && IsBewerkbaar(*f, kolom) ? ekEdit : ekPlain;
  };
  grFacturen->OnGetChecked = [this](QObject*, int, int row, bool& checked) {
    TFactuur* f = RijFactuur(row);
    checked = f != nullptr && f->IsVerstuurd();
  };
  grFacturen->OnSetChecked = [this](QObject*, int, int row, bool state) {
    if (TFactuur* f = RijFactuur(row)) ZetVerstuurd(*f, state);
  };
  grFacturen->OnGetDate = [this](QObject*, int, int row, int&, int&, TDateTime& date) {
    if (TFactuur* f = RijFactuur(row)) date = f->GetVerstuurdDatum();
  };
  grFacturen->OnSetDate = [this](QObject*, int, int row, TDateTime date) {
    TFactuur* f = RijFactuur(row);
    // A send date belongs to a sent invoice; for any other row the chosen date is dropped.
    if (f == nullptr || !f->IsVerstuurd()) return;
    f->SetVerstuurdDatum(date);
    ToonRij(row);
  };
  grFacturen->OnSetEllipsis = [this](QObject*, int, int row) {
    if (TFactuur* f = RijFactuur(row)) BewerkNummer(*f);
  };
  grFacturen->OnCellValidate = [this](QObject*, int col, int row, const std::string&,
                                      std::string& nieuw, bool& geldig) {
    TFactuur* f = RijFactuur(row);
    if (f == nullptr) {
      geldig = false;
      return;
    }
    // The text is changed in place: nieuw goes by reference to ValideerCel, so the trimmed text,
    // or whatever ValideerCel makes of it, is what the grid gets back.
    nieuw = TrimText(nieuw);
    geldig = ValideerCel(*f, GetLogischeKolom(col), nieuw);
    // The refresh is queued so that it runs after the grid has finished handling this edit;
    // writing cells from inside the validation would interfere with it. By then the row may have
    // moved or gone, so it is looked up again by its object, and the totals and header are redone
    // in any case. Qt drops the queued call if the form is destroyed first.
    if (geldig)
      QMetaObject::invokeMethod(
          this,
          [this, f] {
            const int r = grFacturen->IndexOfRowObject(f);
            if (r > 0) ToonRij(r);
            ToonTotaalRij();
            ShowProjectInfo();
          },
          Qt::QueuedConnection);
  };
  grFacturen->OnRowSelected = [this](QObject*) { UpdateActions(); };
}

// Leaves the session's copy mode off however the window ended, also when it was opened without
// Execute.
TbaseFacturenForm::~TbaseFacturenForm() {
  ResetFacturenKopieen(false);
}

QWidget* TbaseFacturenForm::KnopVoor(QAction* action, QGroupBox* group) {
  // The first button of a group creates the layout; later ones join it.
  if (group->layout() == nullptr) new QVBoxLayout(group);
  auto* knop = new QPushButton(action->text(), group);
  // Replaces the three-letter prefix: actPrintFactuur gives btnPrintFactuur. An action passed in
  // here needs a prefix of that length.
  knop->setObjectName(QStringLiteral("btn") + action->objectName().mid(3));
  knop->setToolTip(action->toolTip());
  Guarded::connect(knop, &QPushButton::clicked, action, &QAction::trigger);
  // The button follows its action's enabled and visible state from here on, so code should switch
  // the action and not the button. Text and tooltip are copied once and do not follow.
  Guarded::connect(action, &QAction::changed, knop, [knop, action] {
    knop->setEnabled(action->isEnabled());
    knop->setVisible(action->isVisible());
  });
  group->layout()->addWidget(knop);
  return knop;
}

// Opens the window on one project and returns the modal result. On OK or Yes the edited handler
// stays and is updated; on any other result the copy takes its place and the saving marks return
// to what they were. A cancel in the code length check returns mrCancel without showing the
// window.
int TbaseFacturenForm::Execute(TProject& project, TFactuur* selecteer, bool readOnly) {
  project_ = &project;
  SetReadOnly(readOnly);
  ResetFacturenKopieen(true);
  handler_ = project.GetFactuurHandler();
  // Another workstation may have printed an invoice with the older letters
  // since they were read here.
  handler_->VergeetOudeFacturen();
  project.LoadDeep();
  // What needed saving before the window: "Afbreken" leaves it so. (The
  // copy made below marks the project as changed, as every invoice added to
  // a handler does; a project closed unchanged must write nothing that
  // another workstation's later save would meet.)
  const bool projectTeBewaren = project.TProjectPart::NeedsSaving();
  // The qualified call bypasses any override, so it gives the base class's own answer for the
  // handler object. The project's mark above is read in the same way.
  const bool facturenTeBewaren = handler_->TIDObject::NeedsSaving();
  selecteer_ = selecteer;
  // Runs before the copy is made, so codes adjusted here are in the copy too and a later cancel
  // keeps them.
  if (!readOnly && !ControleerCodeLengtes()) {
    ResetFacturenKopieen(false);
    return mrCancel;
  }
  // The copy keeps the ids, so that Cancel puts back the stored invoices.
  std::unique_ptr<TIDObject> kloon = handler_->Clone();
  // Ownership moves from the general pointer to the typed one; the cast relies on a handler's
  // Clone giving a handler.
  kopie_.reset(static_cast<TFactuurHandler*>(kloon.release()));
  // The loop below pairs original and copy by index, which holds only when both have the same
  // number of invoices.
  ZYL_ASSERT(kopie_->AantalFacturen(0) == handler_->AantalFacturen(0),
             "de kopie van de facturen heeft een ander aantal");
  for (int i = 0; i < handler_->AantalFacturen(0); ++i) {
    kopie_->GetFactuur(i)->SetID(handler_->GetFactuur(i)->GetID());
    kopie_->GetFactuur(i)->SetNeedsSaving(handler_->GetFactuur(i)->NeedsSaving());
  }
  kopie_->SetID(handler_->GetID());
  // Hook for derived forms to remember state that lies outside the invoices. It has to run before
  // any edit, and HerstelKopie is its counterpart after a cancel.
  BewaarKopie(*kopie_);
  ResetFacturenKopieen(false);
  lblFactuurCnt->setText(QString::number(handler_->AantalFacturen(0)));
  project.LoadDeep();
  ShowProjectInfo();

  const int result = ShowModal();
  if (IsOkOrYes(result)) {
    SaveSettings();
    handler_->update();
    kopie_.reset();
  } else {
    // Derived state is put back while kopie_ still owns the copy; the move below empties it.
    HerstelKopie(*kopie_);
    TFactuurHandler* terug = kopie_.get();
    // The project takes the copy and hands back the edited handler. That one is destroyed only
    // after handler_ points to the copy, so handler_ never refers to a deleted object.
    std::unique_ptr<TFactuurHandler> bewerkt = project.SetFactuurHandler(std::move(kopie_));
    handler_ = terug;
    bewerkt.reset();
    // Set after the swap, so that marks made by the cloning, the edits or the swap itself do not
    // remain.
    handler_->SetNeedsSaving(facturenTeBewaren);
    project.SetNeedsSaving(projectTeBewaren);
  }
  ResetFacturenKopieen(false);
  return result;
}

// Returns false only when the user cancels, which stops Execute. Yes adjusts the codes that can be
// adjusted, No opens the window with the codes as they are. Codes that cannot be adjusted are
// merely reported. Without invoices or settings there is nothing to check.
bool TbaseFacturenForm::ControleerCodeLengtes() {
  if (!handler_->HeeftFacturen() || gSessionRoles.settings == nullptr) return true;
  const int lengte = gSessionRoles.settings->GetFactuurNummerLengte();
  const TCodeLengteOnderzoek onderzoek = OnderzoekCodeLengtes(*handler_, lengte);
  if (!onderzoek.nietAanpasbaar.empty())
    WarningDlgLines("Facturen met een verkeerde lengte, die niet aangepast kunnen worden",
                    onderzoek.nietAanpasbaar);
  if (onderzoek.aanpasbaar.empty()) return true;
  const int antwoord = AskYesNoCancelLines("Facturen met verkeerde lengte", onderzoek.vraag, mrYes);
  if (antwoord == mrCancel) return false;
  if (IsOkOrYes(antwoord))
    for (TFactuur* factuur : onderzoek.aanpasbaar)
      factuur->SetCodeLengteVanSessie();
  return true;
}

void TbaseFacturenForm::Initialise() {
  TZylBaseForm::Initialise();
  // Opened by name read-only (the archive): the session's current project.
  auto* sessie = gSessionRoles.programSession;
  if (project_ == nullptr && GetReadOnly() && sessie != nullptr &&
      sessie->GetHuidigProject() != nullptr) {
    // No copy is made on this path, so kopie_ stays null and done skips its check of the chosen
    // numbers.
    project_ = sessie->GetHuidigProject();
    handler_ = project_->GetFactuurHandler();
    project_->LoadDeep();
    ShowProjectInfo();
  }
  // Printing and closing remain available in a read-only window. The overview button disappears
  // together with its group.
  if (GetReadOnly()) {
    for (QAction* a : {actNewFactuur, actDeleteFactuur, actCancel})
      a->setVisible(false);
    grpAlleFacturen->hide();
  }
  // At most eight tenths of the usable screen width: 1920 gives 1536. Multiplying before dividing
  // keeps the integer result exact to the pixel.
  if (QScreen* scherm = QApplication::primaryScreen())
    setMaximumWidth(scherm->availableGeometry().width() * 8 / 10);
  // The widths are shares of the grid's width as the shown window has it.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The window may have been opened without a project, and then there are no invoices to lay
        // out.
        if (handler_ != nullptr) SetupColumns();
      },
      Qt::QueuedConnection);
  // Queued calls run in the order they were posted, so the warning comes after the columns have
  // been set up.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (auto* sessie = gSessionRoles.programSession)
          sessie->CondWarnings().ShowCondWarning(25, this);
      },
      Qt::QueuedConnection);
}

void TbaseFacturenForm::SaveSettings() {
  TZylBaseForm::SaveSettings();
  // Widths are stored only after LaadKolommen has run; otherwise widths that were never loaded
  // would replace the saved ones.
  if (kolommenGeladen_) SaveGridColumns(grFacturen);
}

// The percentages are one share per visible column. When the first call fails, the second repeats
// it with its last argument set. The flag is set after either, which allows SaveSettings to write
// the widths.
void TbaseFacturenForm::LaadKolommen(std::initializer_list<float> procenten) {
  const TFloatList widths(procenten);
  if (!LoadGridColumnsList(grFacturen, &widths, false))
    LoadGridColumnsList(grFacturen, &widths, true);
  kolommenGeladen_ = true;
}

// The inverse of GetLogischeKolom. A column that is not visible gives -10, so callers must test
// for 0 or higher. With fkCode and fkTotaal visible, in that order, fkTotaal gives 1 and fkBtw
// gives -10.
int TbaseFacturenForm::GetGridKolom(int kolom) const {
  const std::vector<int> zichtbaar = GetZichtbareKolommen();
  auto it = std::find(zichtbaar.begin(), zichtbaar.end(), kolom);
  return it == zichtbaar.end() ? -10 : static_cast<int>(it - zichtbaar.begin());
}

// Unlike GetGridKolom this asserts on a column outside the visible list, so callbacks that may
// receive one test the range first.
int TbaseFacturenForm::GetLogischeKolom(int gridKolom) const {
  const std::vector<int> zichtbaar = GetZichtbareKolommen();
  ZYL_ASSERT(gridKolom >= 0 && gridKolom < static_cast<int>(zichtbaar.size()),
             Format("geen logische kolom bij kolom %d", gridKolom));
  return zichtbaar[static_cast<size_t>(gridKolom)];
}

void TbaseFacturenForm::SetupColumns() {
  const std::vector<int> zichtbaar = GetZichtbareKolommen();
  grFacturen->SetColCount(static_cast<int>(zichtbaar.size()));
  grFacturen->SetRowHeights(0, 32);
  for (size_t i = 0; i < zichtbaar.size(); ++i)
    grFacturen->SetCells(static_cast<int>(i), 0, kFacturenKoppen[zichtbaar[i]]);
  grFacturen->OnGetSortStyle = [this](QObject*, int col, TSortStyle& style) {
    const int kolom = GetLogischeKolom(col);
    if (kolom == fkVerstuurDatum) style = ssDateTime;
    // Relies on the percentage and the three amounts being consecutive column constants; a
    // constant inserted between them would sort as a number too.
    if (kolom >= fkPercentage && kolom <= fkTotaalIncl) style = ssNumeric;
  };
}

// Gives null for the heading row, for a row outside the grid and for a row whose object is no
// TFactuur. Callers use that null to leave such rows alone.
TFactuur* TbaseFacturenForm::RijFactuur(int row) const {
  if (row < 1 || row >= grFacturen->RowCount()) return nullptr;
  return dynamic_cast<TFactuur*>(grFacturen->GetRowObject(row));
}

TFactuur* TbaseFacturenForm::GeselecteerdeFactuur() const {
  return RijFactuur(grFacturen->Row());
}

// Rewrites the cells of one row from its object. Hidden columns are skipped, so the same code
// serves each derived form's choice of columns.
void TbaseFacturenForm::ToonRij(int row) {
  auto zet = [&](int kolom, const std::string& tekst) {
    const int col = GetGridKolom(kolom);
    if (col >= 0) grFacturen->SetCells(col, row, tekst);
  };
  // An older letter's invoice: read only, printed and so sent.
  if (auto* oud = dynamic_cast<TOudeFactuur*>(grFacturen->GetRowObject(row))) {
    zet(fkCode, oud->GetCode());
    zet(fkOmschrijving, oud->GetOmschrijving());
    zet(fkVerstuurDatum, DateToDMYText(oud->datum));
    zet(fkTotaal, MoneyToStr(oud->bedrag));
    zet(fkBtw, MoneyToStr(oud->btw));
    zet(fkTotaalIncl, MoneyToStr(oud->InclBtw()));
    zet(fkVerstuurd, "Ja");
    return;
  }
  TFactuur* f = RijFactuur(row);
  if (f == nullptr) return;
  zet(fkCode, f->GetCode());
  zet(fkOmschrijving, f->GetName());
  zet(fkVerstuurDatum, f->GetVerstuurdDatumTekst());
  zet(fkPercentage, f->GetPercentageTekst());
  zet(fkTotaal, f->GetBedragTekst(0, 1));
  zet(fkBtw, f->GetBtwBedragTekst(0));
  zet(fkTotaalIncl, f->GetBedragTekst(0, 0));
  // While editing is possible the cell shows a check box that takes its state from OnGetChecked,
  // so the text stays empty. Read only there is no check box and the word is shown instead.
  zet(fkVerstuurd, GetReadOnly() ? (f->IsVerstuurd() ? "Ja" : "Nee") : "");
}

// Expects the totals row to be the last one and handler_ to be set. The computed texts are indexed
// by logical column, so there must be one for each, visible or not.
void TbaseFacturenForm::ToonTotaalRij() {
  const int row = grFacturen->RowCount() - 1;
  const std::vector<std::string> cellen = BerekenTotaalRegel(*handler_);
  for (int kolom = 0; kolom < fkAantal; ++kolom) {
    const int col = GetGridKolom(kolom);
    if (col >= 0) grFacturen->SetCells(col, row, cellen[static_cast<size_t>(kolom)]);
  }
  grFacturen->InvalidateGrid();
}

void TbaseFacturenForm::VulGrid() {
  // Remembered before the rows are cleared, so that the cursor can return to its place afterwards.
  const int col = grFacturen->Col(), row = grFacturen->Row();
  grFacturen->BeginUpdate();
  grFacturen->ClearRows();
  // The invoices the older letters printed first, then the project's own.
  const TOudeFacturen& oude = handler_->OudeFacturen();
  const int aantalOud = static_cast<int>(oude.size());
  const int aantal = handler_->AantalFacturen(0);
  // The two extra rows are the heading and the totals. With 2 older and 3 own invoices there are 7
  // rows: heading 0, older 1 and 2, own 3 to 5, totals 6.
  grFacturen->SetRowCount(aantalOud + aantal + 2);
  for (int i = 0; i < aantalOud; ++i) {
    grFacturen->SetRowObject(i + 1, oude[static_cast<size_t>(i)].get());
    ToonRij(i + 1);
  }
  for (int i = 0; i < aantal; ++i) {
    // The grid gets a plain pointer to an invoice that the handler keeps. After invoices are
    // removed the grid must be filled again, as WisFactuur and WisAlles do.
    grFacturen->SetRowObject(aantalOud + i + 1, handler_->GetFactuur(i));
    ToonRij(aantalOud + i + 1);
  }
  grFacturen->SetRowObject(aantalOud + aantal + 1, nullptr);
  ToonTotaalRij();
  grFacturen->EndUpdate();
  // The list may have become shorter, so the old position is limited to what exists: row 5 in a
  // grid that now has 4 rows becomes row 3. There are always at least 2 rows here, which keeps the
  // row limits in order.
  grFacturen->MoveCurrent(std::clamp(col, 0, grFacturen->ColCount() - 1),
                          std::clamp(row, 1, grFacturen->RowCount() - 1), true, false);
  UpdateActions();
}

// Returns false for null or an invoice that is not in the grid, and the cursor then stays put. If
// the wanted column is hidden, the first one is taken.
bool TbaseFacturenForm::SelecteerFactuur(TFactuur* factuur, int kolom) {
  const int row = factuur == nullptr ? -1 : grFacturen->IndexOfRowObject(factuur);
  if (row < 1) return false;
  const int col = GetGridKolom(kolom);
  grFacturen->MoveCurrent(col >= 0 ? col : 0, row, true, true);
  UpdateActions();
  return true;
}

// Needs handler_ whenever project_ is set, since the amounts are computed from both. A project
// without a customer gets empty customer labels. It is called again after each change that can
// affect the amounts.
void TbaseFacturenForm::ShowProjectInfo() {
  if (project_ == nullptr) return;
  lblPrjCode->setText(QString::fromStdString(project_->GetCode()));
  lblPrjOmschrijving->SetFullText(QString::fromStdString(project_->GetOmschrijving()));
  TKlant* klant = project_->GetKlant();
  lblKlantCode->setText(klant ? QString::fromStdString(klant->GetCode()) : QString());
  lblKlantName->SetFullText(klant ? QString::fromStdString(klant->GetVolledigeNaam()) : QString());
  const TFacturenKop kop = BerekenFacturenKop(*project_, *handler_);
  lblHeaderBtw->setText(QString::fromStdString(kop.btwTekst));
  lblHeaderTeFacturerenBTW->setText(QString::fromStdString(kop.btwTekst));
  lblBtw->setText(QString::fromStdString(kop.btw));
  lblTotFctBedrag->setText(QString::fromStdString(kop.teFactureren));
  lblGefactTotaalExcl->setText(QString::fromStdString(kop.gefactureerdExcl));
  lblGefactBTW->setText(QString::fromStdString(kop.gefactureerdBtw));
  lblGefactIncl->setText(QString::fromStdString(kop.gefactureerdIncl));
  lblNogTeFact->setText(QString::fromStdString(kop.nogTeVersturen));
  lblFactuurCnt->setText(QString::fromStdString(kop.aantal));
}

std::vector<std::string> TbaseFacturenForm::CollectErrors() {
  return VerzamelFactuurFouten(*handler_);
}

// Without faults this returns mrOk and asks nothing, so callers can treat the result as permission
// to go on. With faults the preselected answer is No.
int TbaseFacturenForm::VraagFouten(const std::string& vraag) {
  const std::vector<std::string> fouten = CollectErrors();
  if (fouten.empty()) return mrOk;
  return AskYesNoLines("Fout bij facturen", FoutenVraagRegels(fouten, vraag), mrNo);
}

// The answer is dropped because the base prints nothing itself. An override that calls this method
// does not learn whether the user refused.
void TbaseFacturenForm::PrintSelected() {
  (void)VraagFouten("Wilt U toch doorgaan met printen J/N");
}

// The base allows just the sent mark. A derived form widens this for its own columns; the date and
// number cells also depend on it through OnIsEditable.
bool TbaseFacturenForm::IsBewerkbaar(TFactuur& factuur, int kolom) {
  (void)factuur;
  return kolom == fkVerstuurd;
}

// Refuses any text, so a column with a text editor needs an override that accepts it.
bool TbaseFacturenForm::ValideerCel(TFactuur& factuur, int kolom, std::string& tekst) {
  (void)factuur, (void)kolom, (void)tekst;
  return false;
}

void TbaseFacturenForm::ZetVerstuurd(TFactuur& factuur, bool verstuurd) {
  if (GetReadOnly()) return;
  const std::string melding = VerstuurdMelding(factuur, verstuurd);
  if (!melding.empty()) {
    ShowMessageBeep(melding);
  } else {
    factuur.SetVerstuurd(verstuurd);
    // The date becomes the present moment when the mark is removed as well as when it is set.
    factuur.SetVerstuurdDatum(Now());
    VerstuurdGewijzigd(factuur);
  }
  // Also done after a refusal, so that the check box shows the invoice's real state again.
  const int row = grFacturen->IndexOfRowObject(&factuur);
  if (row > 0) ToonRij(row);
  ToonTotaalRij();
  ShowProjectInfo();
}

void TbaseFacturenForm::BewerkNummer(TFactuur& factuur) {
  if (GetReadOnly()) return;
  if (factuur.IsVerstuurd()) {
    WarningDlg("Bewerken factuurnummer",
               "U kunt het factuurnummer van een al verzonden factuur niet meer bewerken.");
    return;
  }
  // The editor is found by its registered name, so this form does not depend on its class. venster
  // is another view of the same object and lives as long as form does.
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("TeditFactuurNummerForm"), this);
  auto* venster = dynamic_cast<TFactuurNummerVenster*>(form.get());
  if (venster == nullptr) {
    if (form != nullptr) form->ShowModal();
    return;
  }
  bool changed = false;
  venster->Execute(factuur, changed);
  if (!changed) return;
  const int row = grFacturen->IndexOfRowObject(&factuur);
  if (row > 0) ToonRij(row);
}

// Must follow each move of the cursor or change of rows. On the totals row or an older letter's
// invoice both actions are off; printing stays possible in a read-only window.
void TbaseFacturenForm::UpdateActions() {
  const bool gekozen = GeselecteerdeFactuur() != nullptr;
  actDeleteFactuur->setEnabled(gekozen && !GetReadOnly());
  actPrintFactuur->setEnabled(gekozen);
}

void TbaseFacturenForm::WisFactuur() {
  TFactuur* factuur = GeselecteerdeFactuur();
  if (factuur == nullptr || GetReadOnly()) return;
  // Geen means that the invoice may go without a question; the other kinds ask first, with No
  // preselected.
  const TFactuurWisVraag vraag = WisVraagVoor(*factuur);
  if (vraag != TFactuurWisVraag::Geen &&
      !IsOkOrYes(AskYesNo("Factuur wissen", WisVraagTekst(vraag), mrNo)))
    return;
  const int col = grFacturen->Col(), row = grFacturen->Row();
  handler_->VerwijderFactuur(factuur, true, true);
  VulGrid();
  // The cursor stays on the same row number, which now holds the next invoice. After the last
  // invoice is deleted that is the totals row: with 3 own invoices and row 3 deleted, row 3 holds
  // the totals and no invoice is selected.
  grFacturen->MoveCurrent(std::min(col, grFacturen->ColCount() - 1),
                          std::clamp(row, 1, grFacturen->RowCount() - 1), true, true);
  ShowProjectInfo();
  UpdateActions();
}

void TbaseFacturenForm::WisAlles() {
  if (GetReadOnly()) return;
  // The question is asked in any case; sent invoices add a warning line above it.
  std::vector<std::string> regels;
  if (handler_->HeeftVerstuurdeFacturen(0)) regels.push_back("U heeft verzonden facturen");
  regels.push_back("Weet u zeker dat u alle facturen wilt verwijderen J/N?");
  if (!IsOkOrYes(AskYesNoLines("Wissen alle facturen", regels, mrNo))) return;
  handler_->WisAlleFacturen();
  VulGrid();
  ShowProjectInfo();
}

void TbaseFacturenForm::ToonOverzicht() {
  TFactuur* factuur = GeselecteerdeFactuur();
  // The overview opens on the year of the selected invoice, or on the current year when none is
  // selected.
  const int jaar = factuur != nullptr ? factuur->GetJaar() : CurrentYear();
  std::unique_ptr<TZylBaseForm> form =
      CreateFormOfClass(FindFormClassByName("ToverzichtFacturenForm"), this);
  if (auto* venster = dynamic_cast<TFacturenOverzichtVenster*>(form.get()))
    venster->Execute(jaar, *handler_);
  else if (form != nullptr)
    form->ShowModal();
}

// The letter itself names the form that shows it. The result is mrCancel when the object is no
// letter or no form could be made, so a caller cannot tell these from a cancel by the user.
int TbaseFacturenForm::ToonFactuurBrief(TIDObject& brief, TFactuur& factuur) {
  auto* letter = dynamic_cast<TBrief*>(&brief);
  if (letter == nullptr) return mrCancel;
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(letter->GetViewerForm(), this);
  if (auto* venster = dynamic_cast<TBriefVenster*>(form.get()))
    return venster->ExecuteBrief(*letter, &factuur);
  return form != nullptr ? form->ShowModal() : mrCancel;
}

void TbaseFacturenForm::Sluiten() {
  CommitGridEdit();
  SetModalResult(mrOk);
}

void TbaseFacturenForm::Afbreken() {
  // Must be set before the window closes, because done reads it to skip the question about faults.
  // Closing in any other way, whatever the result, still gets that question.
  cancelled_ = true;
  SetModalResult(mrCancel);
}

// Returning without calling the inherited done keeps the window open. That happens when the user
// does not want to close with faults, or when a chosen number turns out to be taken.
void TbaseFacturenForm::done(int result) {
  if (!cancelled_ && handler_ != nullptr && handler_->HeeftFacturen()) {
    if (!IsOkOrYes(VraagFouten("Wilt U toch afsluiten J/N"))) return;
  }
  // The numbers matter only when the invoices are kept; after a cancel they are discarded with the
  // edited handler.
  if (IsOkOrYes(result) && kopie_ != nullptr) {
    // Another program may have saved an invoice with a number chosen here:
    // the invoice takes the next free code, says so and shows it before the
    // window closes.
    TFactuur* bezet = nullptr;
    if (!ControleerGekozenNummers(*handler_, *kopie_, &bezet).empty() && bezet != nullptr) {
      handler_->GetCodeHandler()->NeemVolgendVrij(*bezet);
      VulGrid();
      SelecteerFactuur(bezet, fkCode);
      // The user sees the new code and has to close again. The check then runs afresh, so a second
      // clash is handled at the next attempt.
      return;
    }
  }
  TZylBaseForm::done(result);
}
