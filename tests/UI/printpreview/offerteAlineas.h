// The paragraphs of a painted quote as the tests read them back: the text,
// the emphasis of the visible runs, the size of the first, a page break
// before and the tab stops in twips.
#pragma once

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <string>
#include <vector>

#include "documents/rtfDocument.h"

struct TOfferteAlinea {
  std::string tekst;
  bool eersteVet = false;     // the first visible run
  bool vet = false;           // every visible run
  bool onderstreept = false;  // the last visible run
  double grootte = 0;         // of the first visible run
  bool nieuwePagina = false;
  std::vector<int> tabs;
};

inline std::vector<TOfferteAlinea> OfferteAlineas(QTextDocument& doc) {
  std::vector<TOfferteAlinea> alineas;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    TOfferteAlinea a;
    a.tekst = b.text().toStdString();
    bool allesVet = true, iets = false;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (f.text().trimmed().isEmpty()) continue;
      const bool vet = f.charFormat().fontWeight() >= QFont::DemiBold;
      if (!iets) {
        a.eersteVet = vet;
        a.grootte = f.charFormat().fontPointSize();
      }
      iets = true;
      allesVet = allesVet && vet;
      a.onderstreept = f.charFormat().fontUnderline();
    }
    a.vet = iets && allesVet;
    a.nieuwePagina =
        (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
    for (const TTabStop& t : twips::TabStops(b.blockFormat()))
      a.tabs.push_back(t.position);
    alineas.push_back(a);
  }
  return alineas;
}
