/*
 * Edits article bookings in a grid, giving the base page the columns, cell rules and choosers that
 * belong to articles. Typed text goes through ValidateCell into the booking, and the row is then
 * shown again from the booking, so the cells follow the model. NewVerbruik and ChangeArtikel get
 * their articles from the chooser. The columns depend on whether the work is regie, so the layout
 * is asked for at each use and not stored.
 */
#include "UI/verbruik/verbruikArtikelFormU.h"

#include "All/widgets/zylComponents.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/verbruik/kiesArtikelForm3U.h"
#include "UI/verbruik/verbruikFormU.h"
#include "classes/orders.h"
#include "classes/verbruikPaginasU.h"
#include "classes/verbruikU.h"
#include "classes/verpakkingObjWrapper.h"
#include "compon/SortGrid.h"
#include "compon/gridHintFormU.h"

namespace {

// The display unit and packaging of a booking: a quantity in display units
// means something else once either changes.
struct TArtikelToonWijze {
  // Compared by address: two units are equal only when they are the same object.
  TUnit* eenheid = nullptr;
  int soortId = -1, eenheidId = -1;
  double grootte = -1;
  bool operator==(const TArtikelToonWijze&) const = default;
};

// A snapshot that ChangeArtikel takes before and after setting another article.
TArtikelToonWijze ArtikelToonWijzeVan(TVerbruikArtikel& v) {
  TArtikelToonWijze wijze;
  wijze.eenheid = GetToonEenheid(&v);
  GetVerpakkingGegevens(&v, wijze.soortId, wijze.eenheidId, wijze.grootte);
  return wijze;
}

}  // namespace

TVerbruikArtikelForm::TVerbruikArtikelForm(QWidget* owner) : TbaseVerbruikForm(owner) {
  // The page has no handler yet, so the tag is that of the layout without regie.
  SetTag(grVerbruik, ArtikelLayout(false).tag);
  // A row without a booking refuses typing, whatever its column.
  grVerbruik->OnIsEditable = [this](QObject*, int col, int row, bool& canEdit) {
    canEdit =
        !GetReadOnly() && RowBooking(row) != nullptr && ArtikelLayout(IsRegie()).IsBewerkbaar(col);
  };
  grVerbruik->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState,
                                       TFormatOptions& f, TEditorKind& kind) {
    f.Font.Color = clBlack;
    if (row == 0) {
      SetHeaderCellFormat(grVerbruik, true, f);
      return;
    }
    const TVerbruikLayout& layout = ArtikelLayout(IsRegie());
    // A column outside the layout has no entry in kolommen and keeps the default format.
    if (col < 0 || col >= static_cast<int>(layout.kolommen.size())) return;
    // The "..." chooses the row's article; read-only it would do nothing.
    if (col == 0 && !GetReadOnly()) kind = ekEllipsis;
    if (col == layout.datumKolom) kind = ekDate;
    switch (layout.kolommen[col].uitlijning) {
      case TVerbruikUitlijning::Rechts:
        f.AlignmentHorz = taRightJustify;
        break;
      case TVerbruikUitlijning::Midden:
        f.AlignmentHorz = taCenter;
        break;
      case TVerbruikUitlijning::Links:
        break;
    }
  };
  grVerbruik->OnCellValidate = [this](QObject*, int col, int row, const std::string& oldText,
                                      std::string& text, bool& valid) {
    valid = ValidateCell(col, row, oldText, text);
  };
  grVerbruik->OnSetEllipsis = [this](QObject*, int, int row) {
    // The empty row of a page without bookings: its "..." chooses the
    // articles to book, as "Nieuw" does.
    if (RowBooking(row) == nullptr) {
      if (!GetReadOnly()) NewVerbruik();
      return;
    }
    ChangeArtikel(row);
  };
  grVerbruik->SetOnGetHint(
      [this](QObject*, int, int, int col, int row, int& dx, int& dy, TGridHintform* hint) {
        const std::string tekst = HintAt(col, row);
        if (tekst.empty()) return false;
        hint->aLabel->setStyleSheet("QLabel { color: blue; background-color: white; }");
        hint->SetCaption(tekst);
        dx = 0;
        dy = -2;
        return true;
      });
}

// nullptr when the row has no booking or one of another type; the callers here test for that and
// not for row numbers.
TVerbruikArtikel* TVerbruikArtikelForm::RowBooking(int row) const {
  return dynamic_cast<TVerbruikArtikel*>(RowVerbruik(row));
}

const TVerbruikLayout* TVerbruikArtikelForm::PageLayout(bool regie) const {
  return &ArtikelLayout(regie);
}

int TVerbruikArtikelForm::GetDateColumn() {
  return ArtikelLayout(IsRegie()).datumKolom;
}

// One share per column, ten for regie and eight without, so these lists have to keep step with
// ArtikelLayout.
TFloatList TVerbruikArtikelForm::getDefaultColWidths() {
  if (IsRegie()) return TFloatList{18, 18, 18, 10, 6, 6, 6, 6, 6, 6};
  return TFloatList{30, 27, 7, 7, 7, 7, 7, 7};
}

void TVerbruikArtikelForm::ShowRow(int row) {
  TVerbruikArtikel* v = RowBooking(row);
  if (v == nullptr) return;
  ShowCells(row, ArtikelRij(*v, IsRegie()));
}

// Without a handler the count is 0, which leaves the lambda no index to use h for.
void TVerbruikArtikelForm::Fill() {
  TBaseVerbruikHandler* h = Handler();
  FillBookings(h != nullptr ? h->AantalVerbruikArtikel() : 0, [h](int i) { return h->GetVerbruikArtikel(i); });
}

TBaseVerbruik* TVerbruikArtikelForm::CreateVerbruik() {
  auto* v = new TVerbruikArtikel();
  v->SetDatum(Now());
  return v;
}

// Makes one booking per chosen article and fills the grid once at the end: three articles give
// three bookings, with the third selected. A cancelled or empty choice returns nullptr and leaves
// the grid alone.
TBaseVerbruik* TVerbruikArtikelForm::NewVerbruik() {
  if (Handler() == nullptr) return nullptr;
  TKiesArtikelForm3 kies(this);
  const int result = kies.Execute(Handler(), true);
  if (result != mrOk && result != mrYes) return nullptr;
  TArtikelList gekozen;
  kies.GetSelectedArtikelen(gekozen);
  TVerbruikArtikel* laatste = nullptr;
  for (TArtikel* artikel : gekozen) {
    laatste = static_cast<TVerbruikArtikel*>(CreateVerbruik());
    // The article is set first, so the handler receives a complete booking.
    laatste->SetArtikel(artikel);
    Handler()->AddVerbruik(laatste, true);
  }
  if (laatste == nullptr) return nullptr;
  // The new bookings need their rows before one can be selected.
  Fill();
  SelectVerbruik(laatste);
  if (grVerbruik->isEnabled() && grVerbruik->isVisible()) grVerbruik->setFocus();
  if (TVerbruikPaginaHouder* owner = Owner()) owner->ShowTotals();
  return laatste;
}

void TVerbruikArtikelForm::ChangeArtikel(int row) {
  TVerbruikArtikel* v = RowBooking(row);
  if (v == nullptr || Handler() == nullptr || GetReadOnly()) return;
  TKiesArtikelForm3 kies(this);
  const int result = kies.Execute(Handler(), false);
  if (result != mrOk && result != mrYes) return;
  TArtikelList gekozen;
  kies.GetSelectedArtikelen(gekozen);
  // Anything but exactly one article leaves the booking as it was.
  if (gekozen.Count() == 1) {
    const TArtikelToonWijze voor = ArtikelToonWijzeVan(*v);
    v->SetArtikel(gekozen[0]);
    // A quantity counts display units: 5 boxes would turn into 5 pieces with an article that has
    // no packaging, so it goes to 0. With the same unit and packaging it stays.
    if (!(ArtikelToonWijzeVan(*v) == voor)) v->SetAantal(0);
  }
  ShowRow(row);
  Recompute();
}

// Has three outcomes: an accepted text comes back as the booking shows it, a refusal with a
// message returns false, and a refusal without one restores the old text and returns true.
bool TVerbruikArtikelForm::ValidateCell(int col, int row, const std::string& oldText,
                                        std::string& text) {
  TVerbruikArtikel* v = RowBooking(row);
  if (v == nullptr) return true;
  const TCelInvoer invoer = ZetArtikelCel(*v, IsRegie(), col, text);
  // Shown again after a refusal as well, so the row keeps to what the booking holds.
  ShowRow(row);
  if (!invoer.geldig) {
    if (invoer.melding.empty()) {
      // Nothing can be typed here: the cell keeps what it showed.
      text = oldText;
      return true;
    }
    ShowMessageBeep(invoer.melding);
    return false;
  }
  // ShowRow has just written the booking's own form of the value, which replaces the raw typing.
  text = grVerbruik->Cells(col, row);
  if (invoer.herbereken) Recompute();
  return true;
}

std::string TVerbruikArtikelForm::HintAt(int col, int row) const {
  TVerbruikArtikel* v = RowBooking(row);
  if (v == nullptr || col != ArtikelLayout(IsRegie()).eenheidKolom) return "";
  return ArtikelVerpakkingHint(*v);
}
