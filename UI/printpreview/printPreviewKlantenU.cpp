/*
 * Prints a table of customers inside a letter. PaintKlanten first settles which customers go into
 * the list, then Fill loads the letter, during which PaintAtMarkers puts the table in place of the
 * marker. The list must therefore be complete before Fill runs. The same list serves again when
 * the letter is filled anew after designing.
 */
#include "UI/printpreview/printPreviewKlantenU.h"

#include <QApplication>

#include "DataAccess/programSessionU.h"
#include "classes/briefU.h"

namespace {

struct TKlantKolom {
  const char* kop;
  int procent;
};
// The percentages add up to 100. The order must match the cells of KlantRijTeksten, as only the
// position ties a header to its text.
constexpr TKlantKolom kKlantKolommen[] = {{"Naam", 33},   {"Straat", 24},  {"Postcode", 8},
                                          {"Plaats", 17}, {"Telefoon", 9}, {"Mobiel", 9}};

}  // namespace

std::vector<std::string> KlantRijTeksten(const TKlant& klant) {
  return {klant.GetVolledigeNaam(), klant.GetStraat(),   klant.GetPostcode(),
          klant.GetPlaats(),        klant.GetTelefoon(), klant.GetMobiel()};
}

TPrintPreviewKlantenForm::TPrintPreviewKlantenForm(QWidget* owner)
    : TPrintPrevBaseKlantForm(owner) {}

int TPrintPreviewKlantenForm::PaintKlanten(TKlant* klant, TBrief* brief) {
  ZYL_ASSERT(brief != nullptr, "een klantenoverzicht zonder brief");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Gives the cursor back once: by hand before the modal window opens, or in the destructor on an
  // early return.
  struct TCursor {
    bool terug = true;
    void Herstel() {
      if (terug) QApplication::restoreOverrideCursor();
      terug = false;
    }
    ~TCursor() { Herstel(); }
  } cursor;
  SetBrief(brief);
  SetCaptionAndLayout(brief->GetMenuNaam());
  Klanten().Clear();
  int result = 1;
  if (brief->IsVoorIeder()) {
    // Without a session the list stays empty, and the method ends below with 1.
    if (auto* sessie = gSessionRoles.programSession)
      for (TKlant* k : sessie->Klanten())
        Klanten().Add(k);
    Klanten().SortByName();
  } else if (klant != nullptr) {
    Klanten().Add(klant);
  } else {
    result = 2;
  }
  if (result == 2 || Klanten().IsEmpty()) return result;
  PrepareMacros();
  Fill();
  cursor.Herstel();
  const int modal = ShowModal();
  Handler().ResetKlantSource();
  return modal;
}

void TPrintPreviewKlantenForm::Fill() {
  VulBrief(
      [this] {
        LaadKlantSjabloon();
        Handler().ResetKlantSource();
      },
      false);
  Editor()->moveCursor(QTextCursor::Start);
}

void TPrintPreviewKlantenForm::PaintAtMarkers() {
  ReplaceMacroMarker(TKlantRegelsMacro::StaticClass(), [this] { PaintKlantRegels(); });
}

void TPrintPreviewKlantenForm::SetupKlantTable() {
  TRtfTablePainter* p = GetTablePainter();
  p->Clear();
  p->FitToPage();
  std::vector<std::string> koppen;
  std::vector<TMoney> procenten;
  for (const TKlantKolom& k : kKlantKolommen) {
    koppen.emplace_back(k.kop);
    // The painter takes its percentages as scaled TMoney, so 33 per cent is passed as 33 *
    // MoneyScale.
    procenten.push_back(static_cast<TMoney>(k.procent) * MoneyScale);
  }
  p->SetHeaders(koppen);
  p->SetHasHeader(true);
  p->FormatHeader();
  p->SetColPercentages(procenten);
  // Without a size or font name from the marker the painter's own setting is left alone.
  if (MarkerAttr().fontSize > 0) p->SetFontSize(static_cast<int>(MarkerAttr().fontSize));
  if (!GetMarkerFontName().empty()) p->SetFontName(GetMarkerFontName());
}

void TPrintPreviewKlantenForm::AddKlantRow(TKlant& klant) {
  GetTablePainter()->AddRow(KlantRijTeksten(klant));
}

void TPrintPreviewKlantenForm::PaintKlantRegels() {
  SetupKlantTable();
  for (TKlant* klant : Klanten())
    AddKlantRow(*klant);
  // Each header where its column's texts start, not centred beside them.
  GetTablePainter()->AlignHeadersWithColumns();
  PaintTable(true);
}

void TPrintPreviewKlantenForm::EditTemplate() {
  // The base designs and fills again, which paints the rows at the marker.
  TPrintPrevBaseKlantForm::EditTemplate();
  SetModified(false);
}
