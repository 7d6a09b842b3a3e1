// The customer export: dBase through our own writer, the workbook through
// libxlsxwriter.
#include "classes/klantExportU.h"

#include <xlsxwriter.h>

#include <vector>

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "classes/klantU.h"
#include "platform/dbaseWriter.h"
#include "platform/replaceFile.h"

namespace {

// index × 100 / count, halves away from zero.
int Percentage(int index, int count) {
  // Numerator and denominator are doubled so that adding count adds one half before the integer
  // division: 1 of 8 gives (200 + 8) / 16 = 13, 2 of 3 gives 403 / 6 = 67. The 64-bit product
  // keeps a large index from overflowing. count must not be 0; both exports call this inside their
  // loops, where it is at least 1.
  return static_cast<int>((static_cast<int64_t>(index) * 200 + count) / (2 * int64_t{count}));
}

// An empty function means that nobody follows the progress. The index is that of the customer just
// done, so the last of 4 reports 75, not 100.
void Voortgang(const TExportVoortgang& voortgang, const TKlant& klant, int index, int count) {
  if (voortgang) voortgang(klant.GetVolledigeNaam(), Percentage(index, count));
}

[[noreturn]] void DbfFout(const std::string& fileName, const std::string& reden) {
  throw EZylException(
      Format("Het is niet gelukt om het dBase-bestand %s op te slaan. "
             "Foutmelding: %s",
             fileName, reden));
}

[[noreturn]] void ExcelFout(const std::string& fileName, const std::string& reden) {
  // Does not return, so a catch block ending in this call cannot fall through to code that needs
  // the file or the workbook.
  throw EZylException(
      Format("Het is niet gelukt om het Excel-werkboek %s op te slaan. "
             "Foutmelding: %s",
             fileName, reden));
}

// Closes (and frees) a workbook that was not saved.
struct TWorkbookGuard {
  lxw_workbook* workbook;
  ~TWorkbookGuard() {
    if (workbook != nullptr) workbook_close(workbook);
  }
};

void Schrijf(lxw_worksheet* sheet, int row, int col, const std::string& text,
             const std::string& fileName) {
  const lxw_error error = worksheet_write_string(
      sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), text.c_str(), nullptr);
  if (error != LXW_NO_ERROR) ExcelFout(fileName, lxw_strerror(error));
}

}  // namespace

void ExporteerKlantenDbf(const TKlantList& klanten, const std::string& fileName,
                         const TExportVoortgang& voortgang) {
  int year = 0, month = 0, day = 0;
  DecodeDate(Today(), year, month, day);
  platform::DbfWriter dbf({{"code", 15},
                           {"vrvoegsel", 15},
                           {"voornaam", 20},
                           {"achternaam", 30},
                           {"VollNaam", 35},
                           {"straat", 30},
                           {"postcode", 10},
                           {"plaats", 20},
                           {"postcPl", 30},
                           {"email", 30}},
                          {year, month, day});
  const int count = klanten.Count();
  for (int i = 0; i < count; ++i) {
    const TKlant& k = *klanten.Get(i);
    // The values follow the order of the field list above, one for each of the ten fields; a field
    // added there needs its value at the same place here.
    dbf.AddRecord({k.GetCode(), k.GetVoorvoegsel(), "", k.GetName(), k.GetVolledigeNaam(),
                   k.GetStraat(), k.GetPostcode(), k.GetPlaats(), k.GetPostcodePlaats(),
                   k.GetEmail()});
    Voortgang(voortgang, k, i, count);
  }
  try {
    dbf.Finish(fileName);
  } catch (const platform::EFileWriteError& e) {
    DbfFout(fileName, e.what());
  }
}

void ExporteerKlantenExcel(const TKlantList& klanten, const std::string& fileName,
                           const TExportVoortgang& voortgang) {
  std::unique_ptr<platform::TReplacingFile> file;
  try {
    file = std::make_unique<platform::TReplacingFile>(fileName);
    // The workbook library opens the temporary file itself, by name, so our own handle on it is
    // given up first.
    file->CloseForOtherWriter();
  } catch (const platform::EFileWriteError& e) {
    ExcelFout(fileName, e.what());
  }
  // Declared after file, so when an exception leaves the function the workbook is closed before
  // the temporary file's object is destroyed.
  TWorkbookGuard guard{workbook_new(file->TempName().c_str())};
  if (guard.workbook == nullptr) ExcelFout(fileName, "geen werkboek");
  lxw_worksheet* sheet = workbook_add_worksheet(guard.workbook, "Blad1");
  if (sheet == nullptr) ExcelFout(fileName, "geen werkblad Blad1");

  const char* const koppen[] = {"code",     "voorvoegsel", "naam",        "volNaam",    "adres",
                                "postcode", "plaats",      "postcPlaats", "email klant"};
  for (int col = 0; col < 9; ++col)
    Schrijf(sheet, 0, col, koppen[col], fileName);
  const int count = klanten.Count();
  for (int i = 0; i < count; ++i) {
    const TKlant& k = *klanten.Get(i);
    const std::string cellen[] = {k.GetCode(),          k.GetVoorvoegsel(),    k.GetName(),
                                  k.GetVolledigeNaam(), k.GetStraat(),         k.GetPostcode(),
                                  k.GetPlaats(),        k.GetPostcodePlaats(), k.GetEmail()};
    // Row 0 holds the headings, so customer i goes to row i + 1; cellen keeps the column order of
    // koppen.
    for (int col = 0; col < 9; ++col)
      Schrijf(sheet, i + 1, col, cellen[col], fileName);
    Voortgang(voortgang, k, i, count);
  }
  // workbook_close frees the workbook even when it reports an error. The guard lets go of it
  // first, otherwise the exception below would close it a second time.
  lxw_workbook* workbook = guard.workbook;
  guard.workbook = nullptr;
  const lxw_error error = workbook_close(workbook);
  if (error != LXW_NO_ERROR) ExcelFout(fileName, lxw_strerror(error));
  try {
    // The library writes the file's contents on closing, so the target may be replaced only after
    // that close has succeeded.
    file->Commit();
  } catch (const platform::EFileWriteError& e) {
    ExcelFout(fileName, e.what());
  }
}
