/*
 * Runs the two quick calculation editors on top of the general calculation form. The shared base
 * class answers the form's questions about text, editability, checks, hints and copying by passing
 * them, with its editor kind, to the cell functions, so the rules for a cell live there and not
 * here. The price editor adds a drop-down list of units, which opens by itself where a unit is
 * missing, and a check of its lines before closing. Work that follows a key press is queued, so
 * that it sees the grid after the key has been handled.
 */
#include "UI/quick/sigarendoosCalcFormU.h"

#include <QApplication>
#include <algorithm>

#include "All/XStringList.h"
#include "All/widgets/zylComponents.h"
#include "DataAccess/programSessionU.h"
#include "UI/quick/sdInfoPanelsU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/sdCalcU.h"
#include "compon/SortGrid.h"
#include "compon/setup.h"

namespace {

// The substrate whose building parts are glazed through the glass wizard.
constexpr int kGlasOndergrond = 8;

// A column outside the nine gets left alignment instead of an index beyond the end of the
// definitions.
TCalcUitlijning SdUitlijning(TSdEditor editor, int kolom) {
  if (kolom < 0 || kolom >= SdKolomCount) return TCalcUitlijning::Links;
  return SdKolomDefinities(editor)[kolom].Uitlijning;
}

}  // namespace

TbaseSigarendoosCalcForm::TbaseSigarendoosCalcForm(TSdEditor editor, int gridTag, QWidget* owner)
    : TbaseCalcForm(owner), editor_(editor) {
  setWindowTitle(QStringLiteral("Sigarendoos Calculatie"));
  SetTag(Grid(), gridTag);
  Grid()->AdvanceOnEnter = true;
  // "Beeld" holds only "Herstel kolommen": every column is always shown.
  for (QAction* a : BeeldMenu()->actions())
    if (a != Actie("actHerstelCols")) BeeldMenu()->removeAction(a);
  Grid()->Onmouseleave = [this](QObject*) { Grid()->HideHint(); };
  // Quick lines have no measurements, operations or systems.
  Actie("Meetstaat")->setVisible(false);
  Actie("SystemenBewerkingen")->setVisible(false);
}

// Storing comes before the base initialisation, the selection of a row after it, as the rows have
// to exist by then.
void TbaseSigarendoosCalcForm::Initialise() {
  // A calculation that was never stored gets its id first, so that its
  // lines and surcharges can point at it.
  TBaseCalc* calc = Calc();
  // The form may not hold its calculation yet at this point; the session's current project then
  // supplies it.
  if (calc == nullptr)
    if (auto* sessie = gSessionRoles.programSession)
      if (TProject* project = sessie->GetHuidigProject()) calc = project->GetCalc();
  // An id of -1 marks a calculation that was never stored. In a read-only form it is left that
  // way.
  if (calc != nullptr && calc->GetID() == -1 && !GetReadOnly()) calc->savenew();
  TbaseCalcForm::Initialise();
  // The editor opens on the third row (the first main part, or the part
  // below it); a start object is selected after this.
  const int rij = std::min(3, Grid()->RowCount() - 1);
  // Row 0 holds the headers. With ten rows this selects row 3, with two rows row 1, and with only
  // the header nothing.
  if (rij >= 1) SelecteerRijObject(RijElement(rij));
}

void TbaseSigarendoosCalcForm::SaveSettings() {
  // The grid's own memento holds the columns (stored on closing).
  if (Memento() != nullptr) SaveBounds();
}

void TbaseSigarendoosCalcForm::ZetKoppen() {
  const auto& defs = SdKolomDefinities(editor_);
  Grid()->SetColCount(SdKolomCount);
  for (int col = 0; col < SdKolomCount; ++col)
    Grid()->SetCells(col, 0, defs[col].Kop);
}

// The headers and the column count are set before the remembered layout is loaded, so that the
// layout meets all nine columns.
void TbaseSigarendoosCalcForm::ZetKolommenOp(int breedte) {
  ZetKoppen();
  Grid()->SetRowHeights(0, 44);
  // Without a remembered layout the columns start from the defaults; the
  // question about restoring them belongs to "Herstel kolommen" alone.
  if (!LoadGridColumnsList(Grid(), nullptr, false)) ApplyDefaultWidths(breedte);
}

// Applies the defaults without looking at a remembered layout, unlike ZetKolommenOp.
void TbaseSigarendoosCalcForm::StandaardKolommen(int breedte) {
  ZetKoppen();
  ApplyDefaultWidths(breedte);
}

// Each column gets its share of the given width, rounded down: a share of 0.25 of 1001 pixels
// gives 250.
void TbaseSigarendoosCalcForm::ApplyDefaultWidths(int breedte) {
  const auto& defs = SdKolomDefinities(editor_);
  for (int col = 0; col < SdKolomCount; ++col)
    Grid()->SetColWidths(col, static_cast<int>(breedte * defs[col].Breedte));
  Grid()->SetRowHeights(0, 44);
}

std::string TbaseSigarendoosCalcForm::CelTekst(TCalcElt* element, int kolom) {
  return SdCelTekst(editor_, element, kolom);
}

bool TbaseSigarendoosCalcForm::Bewerkbaar(TCalcElt* element, int kolom) {
  return SdCelBewerkbaar(editor_, element, kolom);
}

void TbaseSigarendoosCalcForm::CelOpmaak(TCalcElt* element, int kolom, TFormatOptions& format,
                                         TEditorKind& kind) {
  // Column numbers here are those of the quick editor and mean something else to the base class.
  // Only the name column is passed under its own constant; the others go as -1, so they are not
  // taken for a column of the full calculation.
  TbaseCalcForm::CelOpmaak(element, kolom == 0 ? ckNaam : -1, format, kind);
  const TCalcUitlijning uitlijning = SdUitlijning(editor_, kolom);
  // Replaces the alignment that the base class chose; anything neither left nor centred goes
  // right.
  format.AlignmentHorz = uitlijning == TCalcUitlijning::Links    ? taLeftJustify
                         : uitlijning == TCalcUitlijning::Midden ? taCenter
                                                                 : taRightJustify;
  if (!SdIsEenheidCel(editor_, element, kolom)) return;
  // In a read-only form or a locked calculation the cell keeps its ordinary editor kind, so no
  // list is offered.
  if (!GetReadOnly() && !(Calc() != nullptr && Calc()->IsLocked())) kind = ekComboBox;
  // A line without unit shows what is missing where it is to be chosen.
  if (!SdOntbrekendeEenheid(element).empty()) {
    format.Font.Color = clRed;
    format.Font.Style |= fsItalic;
  }
}

// ValideerSdCel both checks and applies the edit. A refusal without a message is made audible
// here; one with a message is left to the caller, which gets the text in the result.
TCalcCelEdit TbaseSigarendoosCalcForm::ValideerEdit(TCalcElt* element, int kolom,
                                                    const std::string& nieuw,
                                                    const std::string& oud) {
  TCalcCelEdit edit = ValideerSdCel(editor_, element, kolom, nieuw, oud);
  if (!edit.Geldig && edit.Melding.empty()) SessionBeep();
  return edit;
}

std::string TbaseSigarendoosCalcForm::CelHintTekst(TCalcElt* element, int kolom) const {
  return SdCelHint(element, kolom);
}

TFormClass TbaseSigarendoosCalcForm::InfoPanelKlasse(TCalcElt* element) const {
  return SdInfoPanelClassVoor(element);
}

// Needs a calculation: Calc() is dereferenced without a test.
TCalcElt* TbaseSigarendoosCalcForm::KopieerNaar(TCalcElt* element, int opties, TCalcElt* doel) {
  return KopieerSdElement(*Calc(), element, opties, doel);
}

// Leaves out building parts on the glass substrate and passes the rest on in the chosen order:
// from 4, 7 and 9 with 7 on glass, 4 and 9 remain. An id that the catalogue does not know is
// passed on as well.
void TbaseSigarendoosCalcForm::AddChosenBouwdelen(bool geannuleerd, const std::vector<int>& ids) {
  std::vector<int> zonderGlas;
  for (int id : ids) {
    TBouwdeel* bouwdeel =
        gSessionRoles.catalogue != nullptr ? gSessionRoles.catalogue->GetBouwdeelById(id) : nullptr;
    const bool glas = bouwdeel != nullptr && bouwdeel->GetOndergrond() != nullptr &&
                      bouwdeel->GetOndergrond()->GetID() == kGlasOndergrond;
    if (!glas) zonderGlas.push_back(id);
  }
  // When nothing is left there is nothing to add. A cancelled choice still goes to the base class,
  // even with an empty list, so that it hears of the cancelling.
  if (!geannuleerd && zonderGlas.empty()) return;
  TbaseCalcForm::AddChosenBouwdelen(geannuleerd, zonderGlas);
}

// ---- TsdCalcUrenForm ----

TsdCalcUrenForm::TsdCalcUrenForm(QWidget* owner)
    : TbaseSigarendoosCalcForm(TSdEditor::Uren, 47, owner) {
  setWindowTitle(QStringLiteral("Overzicht calulatie (Uren ingeven)"));
}

// ---- TsdCalcPrijsPerEenheidForm ----

TsdCalcPrijsPerEenheidForm::TsdCalcPrijsPerEenheidForm(QWidget* owner)
    : TbaseSigarendoosCalcForm(TSdEditor::PrijsPerEenheid, 48, owner) {
  setWindowTitle(QStringLiteral("Overzicht calculatie (Prijs per eenheid ingeven)"));
  // EenheidKeuzes also sets itemIndex, through its reference parameter, to the line's current
  // unit.
  Grid()->OnGetComboBox = [this](QObject*, int, int row, TXStringList& items, int& itemIndex, int&,
                                 int&, bool& sorted) {
    for (const std::string& naam : EenheidKeuzes(row, itemIndex))
      items.Add(naam);
    // The index counts in the order of the names as given; sorting the list would make it point at
    // another unit.
    sorted = false;
  };
  Grid()->OnSetComboBox = [this](QObject*, int, int row, const std::string& naam) {
    KiesEenheid(row, naam);
  };
  // Leaving the last cell starts a new line. The call is queued so that the grid finishes its own
  // key handling before rows are added.
  Grid()->OnEnterLastCell = [this](int&, int&) {
    QMetaObject::invokeMethod(
        this, [this] { NieuweProjectdeelRegel(); }, Qt::QueuedConnection);
  };
  // Enter and Tab lead through a line as it is typed: where they reach the
  // unit of a line that has none, its choices are offered at once.
  Grid()->OnKeyDown = [this, eerder = Grid()->OnKeyDown](QObject* sender, int& key,
                                                         Qt::KeyboardModifiers shift) {
    // The handler that was already set goes first and keeps its effect. It may change the key, so
    // the test below sees what it left.
    if (eerder) eerder(sender, key, shift);
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
        key == Qt::Key_Backtab)
      QMetaObject::invokeMethod(
          this, [this] { BiedEenheidAan(); }, Qt::QueuedConnection);
  };
}

// Runs after the key has moved the cell, so it reads the current row and column afresh. It does
// nothing unless that cell is the unit of an editable line that still has none.
void TsdCalcPrijsPerEenheidForm::BiedEenheidAan() {
  TSortGrid* grid = Grid();
  const int row = grid->Row();
  if (grid->Col() != skpEenheid || GetReadOnly() || (Calc() != nullptr && Calc()->IsLocked()))
    return;
  if (SdOntbrekendeEenheid(RijElement(row)).empty() || !isVisible()) return;
  // A popup that is already open, such as the list itself, is not covered by a second one.
  if (QApplication::activePopupWidget() == nullptr) grid->ShowCellList(skpEenheid, row);
}

void TsdCalcPrijsPerEenheidForm::Initialise() {
  TbaseSigarendoosCalcForm::Initialise();
  // "Materiaalkosten": the price typed here includes the material.
  if (auto* sessie = gSessionRoles.programSession) sessie->CondWarnings().ShowCondWarning(14, this);
}

// Gives the choices for a price line and no choices for any other row. With the names m, m2 and
// stuks and a current unit of m2, gekozen becomes 1; it stays -1 for a line without unit or with a
// unit outside the list.
std::vector<std::string> TsdCalcPrijsPerEenheidForm::EenheidKeuzes(int row, int& gekozen) const {
  gekozen = -1;
  const std::vector<std::string> namen = SdEenheidNamen();
  auto* regel = dynamic_cast<TsdPrijsPerEenhRegel*>(RijElement(row));
  if (regel == nullptr) return {};
  const std::string huidig = regel->EenheidAsString();
  const auto it = std::find(namen.begin(), namen.end(), huidig);
  if (!huidig.empty() && it != namen.end()) gekozen = static_cast<int>(it - namen.begin());
  return namen;
}

// The choice takes the same path as a typed edit, with the current unit as the old text. The row
// is redrawn only after the edit was accepted.
void TsdCalcPrijsPerEenheidForm::KiesEenheid(int row, const std::string& naam) {
  auto* regel = dynamic_cast<TsdPrijsPerEenhRegel*>(RijElement(row));
  if (regel == nullptr || GetReadOnly()) return;
  const TCalcCelEdit edit =
      ValideerSdCel(Editor(), regel, skpEenheid, naam, regel->EenheidAsString());
  if (!edit.Geldig) return;
  RefreshRow(row);
  PostRefresh();
}

// Checks the price lines before closing and asks whether to close when one is incomplete. The
// check is skipped while the program is stopping and where nothing can be edited, since the lines
// could not be mended then.
void TsdCalcPrijsPerEenheidForm::done(int result) {
  TBaseCalc* calc = Calc();
  const bool stopt =
      gSessionRoles.programSession != nullptr && gSessionRoles.programSession->IsStopping();
  if (!regelsGecontroleerd_ && !stopt && calc != nullptr && !GetReadOnly() && !calc->IsLocked()) {
    // Brings a cell that is still being edited into the model first; otherwise the check would
    // judge the old value.
    CommitGridEdit();
    std::string melding;
    if (TsdPrijsPerEenhRegel* fout = EersteOngeldigeRegel(*calc, melding)) {
      if (AskYesNo("Fouten in regels", FoutenInRegelsTekst(fout->GetName(), melding), mrNo) !=
          mrOk) {
        // Nee: the window stays, on the line's unit with its choices.
        const int row = RijVan(fout);
        // If the line has no row in the grid the window still stays open, only without the jump to
        // its unit.
        if (row > 0) {
          Grid()->GotoCell(skpEenheid, row, true);
          Grid()->setFocus();
          QMetaObject::invokeMethod(
              this, [this] { BiedEenheidAan(); }, Qt::QueuedConnection);
        }
        return;
      }
    }
    // Set once the lines are in order or the user chose to close anyway, so a further call does
    // not ask again. After Nee it stays false and the next attempt checks anew.
    regelsGecontroleerd_ = true;
  }
  TbaseSigarendoosCalcForm::done(result);
}
