// The invoices the older invoice letters printed for a project. Those
// letters keep a running number and make no invoice record; so that the
// invoice windows and the next invoice know what was billed, each number
// they issue is kept with its amounts in a small file in the project's
// document folder, beside the documents the letters save there (the folder
// also goes into the project's archive).
//
// The file "Facturen oude stijl.ini" (platform/iniFile.h): one section per
// issued number, in the order issued.
// | section / key | value                                                  |
// | [<number>]    | the running number as printed, decimal                 |
// | soort         | the letter's name ("Factuur volgens offerte", ...)     |
// | bedrag        | the amount excluding VAT, in whole cents, decimal      |
// | btw           | the VAT printed, in whole cents, decimal               |
// | datum         | the day it was issued, yyyymmdd                        |
// Numbers are written without the user's separators, so the file reads the
// same under every locale.
// Thread-safety: GUI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "All/zylBase.h"
#include "All/zylDates.h"
#include "All/zylMoney.h"

class TProject;

class TOudeFactuur : public TObject {
  ZYL_CLASS(TOudeFactuur, TObject)
 public:
  int nummer = 0;
  std::string soort;
  TMoney bedrag = 0;  // excluding VAT
  TMoney btw = 0;
  TDateTime datum = 0;
  TProject* project = nullptr;  // not owned

  // The number as the letter printed it.
  std::string GetCode() const { return std::to_string(nummer); }
  TMoney InclBtw() const { return bedrag + btw; }
  // "<soort> (oude stijl)": the description the invoice windows show.
  std::string GetOmschrijving() const;
  // The older letters' invoices are printed, so sent.
  std::string GetVerstuurdTekst() const { return "Factuur is al verstuurd"; }
};

using TOudeFacturen = std::vector<std::unique_ptr<TOudeFactuur>>;

// The file in the project's document folder (with its trailing separator).
std::string OudeFacturenBestand(const std::string& projectMap);
// The invoices kept in the folder's file, in the order issued; none when
// there is no file. A section that does not read as an issued invoice is
// reported with the file and the section (EZylException), never skipped.
TOudeFacturen LeesOudeFacturen(const std::string& projectMap);
// Adds the invoice to the folder's file (written through a temporary file
// and a rename).
void BewaarOudeFactuur(const std::string& projectMap, const TOudeFactuur& factuur);
