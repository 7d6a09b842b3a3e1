// Printed pages checked as a person reads them: the word boxes that
// poppler's pdftotext finds on each page of a document's PDF, set against
// the document's own layout (its margins, the tab stops of its table rows,
// its table headers). Each fault is a sentence that names the page and the
// words.
#pragma once

#include <QString>
#include <QTextDocument>
#include <string>
#include <vector>

// A word as printed, in twips from the page's top-left corner.
struct TPrintedWord {
  QString text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  double CentreX() const { return (xMin + xMax) / 2; }
  double CentreY() const { return (yMin + yMax) / 2; }
};

struct TPrintedPage {
  double width = 0, height = 0;  // twips
  std::vector<TPrintedWord> words;
};

// Every page of the PDF with its words (pdftotext -bbox-layout).
std::vector<TPrintedPage> PrintedPages(const std::string& pdf);

// What a reader of the PDF of the document would stumble over:
// - a page that prints nothing but its page number;
// - a word that crosses the text area's right or bottom margin (the page
//   number in the bottom margin excepted);
// - two words whose boxes overlap;
// - in a table of tab-stop rows under a header row: a header or a value
//   that is not printed on its row as the document lays it out (words
//   merged, moved to another line, a row broken over lines), or a value
//   that stands nearer another header's column than its own (its column
//   is the one its own tab stop lies in);
// - a word of a table's header row split over two lines;
// - a heading (every word bold or underlined, no figure) printed as the last
//   line of a page, the text it heads on the next;
// - a table object whose rows stand on two pages (its row at the first
//   page's foot is printed open), or a row of it half on one page and
//   half on the next;
// - a table object whose first row is bold (its header) going on to a next
//   page without that row at its top, and a painted table whose header row
//   heads it again (tablecell::HeadsAgain) likewise.
//
// With valuesUnderHeaders, each value of such a table also stands under its
// header as the column aligns it: a text starting where its header starts,
// an amount ending where its header ends, a centred value under its
// header's middle, none beside it (a total's label, ending in ":", is no
// value of its column).
std::vector<std::string> PageFaults(const QTextDocument& doc, const std::string& pdf,
                                    bool valuesUnderHeaders = false);

// The figures a reader of the PDF recomputes that do not come out as
// printed, read from the printed words of the document's tab-stop rows:
// - a column whose last figure is underlined adds up to the figure below
//   the rule (from the table's first row, or from the total above them);
// - a time at an hourly wage ("6:52u. a 45,00"), a percentage of a base
//   ("7,5% van de materiaalkosten a 527,78"), a VAT line ("BTW (21 %)") of
//   the amount above it and a total times its factor ("Totaal met factor
//   (2x)") give the row's amount, rounded to cents with halves away from
//   zero as a reader rounds;
// - under a header, the quantities ("aantal", "verbruik", "uren",
//   "afmeting") times the price ("kosten/eenh", "uurloon", "prijs/eenh.")
//   give the amount ("kosten", "prijs", "bedrag", "totaal"), or the amount
//   divided by the quantity the price per unit worked out from it; "loon"
//   plus "materiaal" gives "totaal";
// - a measured piece of the measurement statement: "Breedte" times "Hoogte"
//   times its count ("Aant") gives "m2", twice their sum times the count
//   "m" (rounded to four decimals, halves away from zero), where it counts
//   two widths and two heights and has no extra length or developed size;
//   a factor line ("... Factor: 6") gives the line's "Totaal" times the
//   factor.
std::vector<std::string> FigureFaults(const QTextDocument& doc, const std::string& pdf);

// The paragraphs whose text starts with the text that are printed without a
// line above and below them (a box or a rule along the paragraph), one
// sentence each; empty when every such paragraph has its lines. Fails the
// test when no paragraph starts with the text.
std::vector<std::string> UnruledParagraphs(const QTextDocument& doc, const std::string& pdf,
                                           const QString& start);
