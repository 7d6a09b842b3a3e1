/*
 * Turns a TAlineaModel into formatted text at a QTextCursor, and supplies the text measuring and
 * shortening functions that go with it. SchrijfAlineas walks the paragraphs in order: it first
 * sets the block (tab stops, border, page break), then derives one base character format and
 * inserts each run with its own bold and underline on top. PasInLettertype and BreedteInLettertype
 * share MarkerLettertype, so shortened and measured texts use the same font.
 */
#include "UI/printpreview/alineaSchrijverU.h"

#include <cmath>

#include "documents/rtfDocument.h"

namespace {

TTabKind TabKind(TAlineaTabSoort soort) {
  switch (soort) {
    case TAlineaTabSoort::Rechts:
      return TTabKind::Right;
    case TAlineaTabSoort::Midden:
      return TTabKind::Centre;
    case TAlineaTabSoort::Decimaal:
      return TTabKind::Decimal;
    case TAlineaTabSoort::Links:
      break;
  }
  return TTabKind::Left;
}

QTextCharFormat AlineaLettertype(const TAlinea& alinea, const TCharAttr& marker) {
  // The sizes apply in order and grootte wins: a marker of 12 points with grootteExtra 2 gives 14,
  // but grootte 9 makes it 9 whatever came before.
  QTextCharFormat format = PlainCharFormat();
  if (alinea.markerLettertype && marker.fontSize > 0) {
    TCharAttr attr = marker;
    attr.fontSize += alinea.grootteExtra;
    SetParColor(attr, format);
  } else if (alinea.grootteExtra != 0) {
    format.setFontPointSize(format.fontPointSize() + alinea.grootteExtra);
  }
  if (alinea.grootte > 0) format.setFontPointSize(alinea.grootte);
  return format;
}

}  // namespace

void SchrijfAlineas(QTextCursor& at, const TCharAttr& marker, const TAlineaModel& model) {
  at.beginEditBlock();
  bool eerste = true;
  for (const TAlinea& alinea : model.Alineas()) {
    if (!eerste) StartNewParagraph(at);
    std::vector<int> posities;
    std::vector<TTabKind> soorten;
    for (const TAlineaTab& tab : alinea.tabs) {
      posities.push_back(tab.positie);
      soorten.push_back(TabKind(tab.soort));
    }
    // The marker's own paragraph keeps its stops when the model sets none.
    if (!eerste || !alinea.tabs.empty()) SetParagraphTabs(at, posities, soorten);
    // The empty border is written as well, so each paragraph's border follows from its own flag.
    SetParagraphBorder(at, alinea.rand ? ThinBox() : TParaBorder{});
    if (alinea.paginaVoor) {
      QTextBlockFormat pagina;
      pagina.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      // Merging changes only the page break policy; the tab stops and border set above stay.
      at.mergeBlockFormat(pagina);
    }
    const QTextCharFormat basis = AlineaLettertype(alinea, marker);
    at.setCharFormat(basis);
    for (const TAlineaStuk& stuk : alinea.stukken) {
      QTextCharFormat format = basis;
      SetParFontStyles(stuk.vet, stuk.onderstreept, false, format);
      at.insertText(QString::fromStdString(stuk.tekst), format);
    }
    eerste = false;
  }
  at.endEditBlock();
}

namespace {

QFont MarkerLettertype(const TCharAttr& marker) {
  return MakeFont(marker.fontName.isEmpty() ? QStringLiteral("Arial") : marker.fontName,
                  marker.fontSize > 0 ? marker.fontSize : 12, false, false);
}

}  // namespace

TPasTekst PasInLettertype(const TCharAttr& marker) {
  const QFont font = MarkerLettertype(marker);
  // The font is captured by value, so the function stays usable after the marker is gone.
  return [font](const std::string& tekst, int breedte) {
    return FitTextToWidth(font, QString::fromStdString(tekst), breedte).toStdString();
  };
}

TTekstBreedte BreedteInLettertype(const TCharAttr& marker) {
  const QFont font = MarkerLettertype(marker);
  return [font](const std::string& tekst) {
    // Rounded up, so a width reserved from it is not less than the text: 100.2 twips gives 101.
    return static_cast<int>(std::ceil(TextWidthTwips(font, QString::fromStdString(tekst))));
  };
}
