// The quotes' paragraphs at a cursor, without a window: a paragraph in the
// marker's font, size and colours with its tab stops and styles, whether an
// element gets a totals block, and the whole body of the hours quote per
// line. The previews write through it; so does the benchmark.
// Thread-safety: GUI thread only (documents).
#pragma once

#include <QString>
#include <QTextCursor>
#include <string>
#include <vector>

#include "documents/ZylhufuRich.h"
#include "documents/rtfDocument.h"

// The hours quotes' right tab stop of the times (twips).
inline constexpr int kUrenTijdTab = 8800;

class TBaseCalc;
class TCalcElt;
class THoofdProjectdeel;
class TBaseProjectDeel;
class TProjectDeelRegel;

// A new paragraph after the cursor's in the marker's font, size and colours
// (a size of 0 keeps the marker's), with at most six tab stops; the cursor
// ends after its text.
void WriteQuoteParagraph(QTextCursor& at, const TCharAttr& marker, const QString& text,
                         bool bold = false, bool underline = false, double fontSize = 0,
                         const std::vector<int>& tabs = {},
                         const std::vector<TTabKind>& kinds = {});
// Not for a main part when the calculation has none, or has one without
// surcharges; every other element gets one.
bool ShowQuotePartTotals(TBaseCalc* calc, TCalcElt* element);

// The hours quote per line: per main part its heading, its parts (heading,
// column header, a row per system used completely or per operation, the
// part's total) and its total, then the grand total; every time corrected
// by the percentage.
class TUrenOfferteSchrijver {
 public:
  TUrenOfferteSchrijver(QTextCursor& at, const TCharAttr& marker, TBaseCalc& calc,
                        float percentage);
  void Body();
  void HoofdProjectdeel(THoofdProjectdeel* deel);
  // Nothing for a part without lines.
  void Projectdeel(TBaseProjectDeel* deel);
  void KolomKop();
  void Regel(TProjectDeelRegel* regel, bool laatsteRegel);
  void ProjectdeelTotaal(TBaseProjectDeel* deel);
  void HoofdProjectdeelTotaal(THoofdProjectdeel* deel);
  void GrandTotal();
  std::string Afgerond(double minuten) const;

 private:
  void Alinea(const QString& text, bool bold = false, bool underline = false, double fontSize = 0,
              const std::vector<int>& tabs = {}, const std::vector<TTabKind>& kinds = {}) {
    WriteQuoteParagraph(at_, marker_, text, bold, underline, fontSize, tabs, kinds);
  }

  QTextCursor& at_;
  TCharAttr marker_;
  TBaseCalc& calc_;
  float percentage_;
};

// The whole body of the hours quote per line at the cursor (the benchmark
// declares it itself: keep the signature).
void SchilderUrenOfferte(QTextCursor& at, const TCharAttr& marker, TBaseCalc& calc,
                         float percentage);
