// An invoice of the older letters being made for a project (their preview,
// the main window's "Maak factuur"): this workstation's hold on the project
// while it is made, and the running number issued for it.
//
// The hold is the project's edit lock (TProjectBewerking): while another
// workstation edits the project no invoice is made for it, since both
// would print one and the project would keep only one of them. The number
// is issued under the numbering lock and stored as the last one issued at
// once (FactuurNummering::GeefOudNummerUit), so no other program or
// workstation prints it too; the project keeps it with what the letter
// billed (Bewaar, in its invoice handler's OudeFacturen). A number that was
// not kept is taken back when the making ends, unless a later one was
// issued meanwhile (then it stays a gap).
// Main thread only, like the data layer.
#pragma once

#include <memory>
#include <string>

#include "All/zylMoney.h"

class TProject;
class TProjectBewerking;
class TProjectSloten;

class TOudeFactuurUitgifte {
 public:
  // Takes the project's edit lock (sloten may be none: no lock is needed);
  // the older invoices of the project are read again at their next use.
  TOudeFactuurUitgifte(TProjectSloten* sloten, TProject& project);
  // Takes back a number issued and not kept; a failure is shown.
  ~TOudeFactuurUitgifte();
  TOudeFactuurUitgifte(const TOudeFactuurUitgifte&) = delete;
  TOudeFactuurUitgifte& operator=(const TOudeFactuurUitgifte&) = delete;

  // Another workstation edits the project (or a stored field of it could
  // not be read): no invoice is made, Melding() says why.
  bool Geweigerd() const;
  std::string Melding() const;

  // Issues the running number (in the numbering mode, for the prefix of the
  // newer invoices) and answers it.
  int GeefUit(int modus, const std::string& prefix);
  // Takes the number back when no later one was issued; whether it did. The
  // number is then no longer this invoice's; one not taken back still is.
  bool NeemTerug();
  bool Uitgegeven() const { return uitgegeven_; }
  int Nummer() const { return nummer_; }
  // The project keeps the number issued with what the letter billed
  // (excluding VAT, and the VAT); soort names the letter. Raises when the
  // project's file cannot be written: the number is then not kept, so it
  // can be kept by a later try or taken back.
  void Bewaar(const std::string& soort, TMoney bedrag, TMoney btw);
  // The letter keeps the number, billing nothing the program can name.
  void Houd();
  bool Bewaard() const { return bewaard_; }

 private:
  TProject& project_;
  std::unique_ptr<TProjectBewerking> slot_;
  int nummer_ = 0;
  bool uitgegeven_ = false;
  bool bewaard_ = false;
};

// The making of an invoice for the project, sloten as in the constructor;
// none, with the message shown, while it is refused.
std::unique_ptr<TOudeFactuurUitgifte> MaakOudeFactuur(TProjectSloten* sloten, TProject& project);
