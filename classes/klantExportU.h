// The customer list exported to a dBase table or to a spreadsheet workbook
// (.xlsx). Both write under a temporary name in the target's folder and
// rename when complete; a file that cannot be written raises EZylException
// and leaves nothing behind.
#pragma once

#include <functional>
#include <string>

class TKlantList;

// Called after each customer with its full name and the share done so far
// (the index counted from 0, × 100 / count, rounded).
using TExportVoortgang = std::function<void(const std::string& tekst, int percentage)>;

// The file filter of the workbook export.
inline constexpr const char* ExcelExportFilter = "Excel-werkboek (*.xlsx)|*.xlsx";

// Ten character fields: code 15, vrvoegsel 15, voornaam 20 (left empty),
// achternaam 30, VollNaam 35, straat 30, postcode 10, plaats 20, postcPl 30,
// email 30.
void ExporteerKlantenDbf(const TKlantList& klanten, const std::string& fileName,
                         const TExportVoortgang& voortgang = {});
// Sheet "Blad1": a header row, then one row per customer.
void ExporteerKlantenExcel(const TKlantList& klanten, const std::string& fileName,
                           const TExportVoortgang& voortgang = {});
