// What the crew's work orders print, without Qt: the staff a work order may
// be made for, its two fill-in tables (staff against the working days, empty
// article lines) as cells and column widths, and the extended work order's
// body (the full calculation's work with its hours raised or lowered by a
// factor) as paragraphs. The forms only write them at their markers.
// Thread-safety: none needed (values; the model is read only).
#pragma once

#include <string>
#include <vector>

#include "All/zylDates.h"
#include "UI/printpreview/core/alineaModelU.h"

class TCalc;
class Tpersoneel;
class TPersoneelList;

// The staff members that are shown and in service on the day, in list order.
std::vector<Tpersoneel*> WerkbonKandidaten(TPersoneelList& personeel, TDateTime vandaag);

inline constexpr int kWerkbonDagKolommen = 5;
inline constexpr int kWerkbonNaamBreedte = 2000;
// A cell holding only this gives the row an empty line to write on.
inline constexpr const char* kWerkbonSchrijfRegel = "\xE2\x80\xA8";  // U+2028, a line break

// A fill-in table: its name in the document, the column widths in twips
// (the same for every row), the cells row by row; the header row is bold
// and centred.
struct TWerkbonTabel {
  std::string naam;
  std::vector<int> breedtes;
  std::vector<std::vector<std::string>> cellen;
  int Rijen() const { return static_cast<int>(cellen.size()); }
  int Kolommen() const { return static_cast<int>(breedtes.size()); }
};

// "NAAM" and the days from Monday on in upper case, then a row per name with
// a writing line in every day cell. The name column is 2000 twips; every day
// column a seventh of the rest of the text width, so five leave room for the
// weekend.
TWerkbonTabel WerkbonPersoneelTabel(const std::vector<std::string>& namen, int tekstBreedte,
                                    int dagen = kWerkbonDagKolommen);
// "AANTAL", "EENHEID", "ARTIKEL" and 24 rows to fill in.
TWerkbonTabel WerkbonArtikelTabel();

// The extended work order's body for the full calculation: per main part
// with a quantity its project parts and their measured lines with the
// operations, every time multiplied by the factor; the totals; then the
// descriptions of the systems used, from a new page.
void BouwWerkbonUitgebreid(TCalc& calc, double factor, TAlineaModel& model);
// Minutes × factor as h:mm.
std::string WerkbonTijd(double minuten, double factor);
