// How the management windows print: through these calls, so that a window
// with its grid never includes a document table painter (the two declare
// the same font-style and alignment names).
// Thread-safety: GUI thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;
class TBaseProjectOverzichtList;
class TProjectOpenStaandeUrenOverzicht;
class TDateRange;
class TTotResultaten;

// A record's texts as the window's row and the printed row show them: code,
// description, customer, execution day and the three hour texts.
std::vector<std::string> UrenTeDoenRijTeksten(const TProjectOpenStaandeUrenOverzicht& record);

// The hours still to do for the records (in this order) with the session's
// letter of that kind; mrCancel without the letter.
int PrintUrenTeDoen(QWidget* owner, TBaseProjectOverzichtList& lijst);

// The results preview of the class id for a grid's texts (header row
// included), the period and the totals; mrCancel when the registered form
// is no results preview or has no letter.
int PrintResultaten(int previewClassId, QWidget* owner, const TDateRange& periode, int colCount,
                    int rowCount, const std::function<std::string(int col, int row)>& cellText,
                    const TTotResultaten& totalen);
