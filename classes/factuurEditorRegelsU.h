// The rules of the invoice editors that need no window: the figures of the
// header and the totals row, which invoice may be deleted or sent without a
// question, the errors collected before closing or printing and the question
// that shows them, the invoices whose number length differs from the
// session's, the warning about bookings on no invoice, and the check at OK
// that no number chosen in the editor was issued elsewhere meanwhile.
// Not thread-safe (reads the session and the data layer).
#pragma once

#include <string>
#include <vector>

class TFactuur;
class TFactuurHandler;
class TProject;

// The header of an invoice editor, every amount with two decimals.
struct TFacturenKop {
  std::string btwTekst;          // "BTW (21 %)" for both VAT headers
  std::string btw;               // VAT on the project price
  std::string teFactureren;      // project price with that VAT
  std::string gefactureerdExcl;  // sent invoices excluding VAT
  std::string gefactureerdBtw;   // their VAT
  std::string gefactureerdIncl;  // the two together
  std::string nogTeVersturen;    // project price less the sent total
  std::string aantal;            // number of invoices
};
TFacturenKop BerekenFacturenKop(TProject& project, TFactuurHandler& handler);

// The totals row by logical column (0 "Code" .. 7 "Verstuurd"): the sums of
// what the invoice rows show, the older letters' invoices included; all
// empty while the project has no invoices.
std::vector<std::string> BerekenTotaalRegel(TFactuurHandler& handler);

// An invoice within 0.02 of 0 excluding VAT (with the extra work it carries).
bool IsLegeFactuur(TFactuur& factuur);

// Which question deleting an invoice asks.
enum class TFactuurWisVraag { Geen, Verstuurd, Gewoon };
TFactuurWisVraag WisVraagVoor(TFactuur& factuur);
// The text of the question; empty for Geen.
std::string WisVraagTekst(TFactuurWisVraag vraag);

// Empty when the sent flag may take the state; else why not (an empty
// invoice cannot be sent, but unticking is always allowed).
std::string VerstuurdMelding(TFactuur& factuur, bool verstuurd);

// The errors every invoice editor reports, in order: empty invoices,
// numbers used in other projects, blank descriptions.
std::vector<std::string> VerzamelFactuurFouten(TFactuurHandler& handler);
// What the partial-invoice editor adds after those; meerwerkInLaatste is
// its option "Meerwerk verwerken in laatste factuur".
std::vector<std::string> VerzamelDeelFactuurFouten(TProject& project, TFactuurHandler& handler,
                                                   bool meerwerkInLaatste);
// The lines of the question that shows the errors (blank ones dropped),
// ending in the closing question.
std::vector<std::string> FoutenVraagRegels(const std::vector<std::string>& fouten,
                                           const std::string& vraag);

// The invoices whose number length differs from the session's, split into
// those that cannot take it (with the reasons) and those that can, with the
// question that offers to adjust the latter.
struct TCodeLengteOnderzoek {
  std::vector<std::string> nietAanpasbaar;
  std::vector<TFactuur*> aanpasbaar;
  std::vector<std::string> vraag;  // empty when nothing can be adjusted
};
TCodeLengteOnderzoek OnderzoekCodeLengtes(TFactuurHandler& handler, int lengte);

// The warning about bookings made after the last invoice: their number and
// whether some invoice is not sent yet.
std::string OngefactureerdMelding(int aantal, bool onverstuurdeFactuur);

// At OK: the first unsent invoice whose code is new since the editor opened
// (not in the copy taken then) and is taken elsewhere meanwhile, with the
// code check's message (and the invoice in `bezet` when given); empty when
// every code is still free.
std::string ControleerGekozenNummers(TFactuurHandler& handler, TFactuurHandler& bijOpenen,
                                     TFactuur** bezet = nullptr);
