/*
 * Works out the amounts, texts and error lists that the invoice editors show, from a project and
 * its invoice handler. The functions keep nothing between calls and report by return value, where
 * an empty string or list means there is nothing to object to. IsLegeFactuur is the shared test
 * for an empty invoice, used by the delete question, the refusal to send and the error list. The
 * lists of VerzamelFactuurFouten and VerzamelDeelFactuurFouten have the form that
 * FoutenVraagRegels turns into one question. Invoices are handed back as plain pointers that the
 * caller must not delete.
 */
#include "classes/factuurEditorRegelsU.h"

#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "classes/btwU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/projectU.h"

// With a price of 1000 at 21 % and one sent invoice of 400 plus 84 VAT, the header shows 210 VAT,
// 1210 to invoice, 484 sent including VAT and 600 still to send.
TFacturenKop BerekenFacturenKop(TProject& project, TFactuurHandler& handler) {
  TFacturenKop kop;
  const TMoney percentage = project.GetBtwPerc();
  const TMoney prijs = project.GetProjectPrijs(0, true);
  const TMoney btw = BtwBedrag(prijs, percentage);
  const TMoney verstuurd = handler.GetTotaalVerstuurd(0);
  // Taken from the invoices themselves, not computed from the project's percentage, so it need not
  // match that percentage of the sent total.
  const TMoney verstuurdBtw = handler.GetTotaalVerstuurdBtw(0);
  kop.btwTekst = BTWText(percentage);
  kop.btw = MoneyToStr(btw);
  kop.teFactureren = MoneyToStr(InclBtw(prijs, percentage));
  kop.gefactureerdExcl = MoneyToStr(verstuurd);
  kop.gefactureerdBtw = MoneyToStr(verstuurdBtw);
  kop.gefactureerdIncl = MoneyToStr(verstuurd + verstuurdBtw);
  // Both amounts exclude VAT; the result goes negative once more has been sent than the project
  // price.
  kop.nogTeVersturen = MoneyToStr(prijs - verstuurd);
  // The older letters' invoices count: they were printed and sent.
  kop.aantal = std::to_string(handler.AantalFacturen(0) + handler.OudeFacturen().size());
  return kop;
}

std::vector<std::string> BerekenTotaalRegel(TFactuurHandler& handler) {
  // Cells 1, 2 and 7 have no total and stay empty, but the row keeps its eight cells so that the
  // indexes match the columns.
  std::vector<std::string> cellen(8);
  if (!handler.HeeftFacturen() && handler.OudeFacturen().empty()) return cellen;
  // The sums of what the rows above show, the older letters' invoices
  // included: each invoice's VAT as it was printed, not the VAT of the
  // project price (which the header shows).
  const TMoney gefactureerd = handler.GetTotaalGefactureerd(0);
  const TMoney btw = handler.GetTotaalGefactureerdBtw(0);
  cellen[0] = "Totalen";
  // The total is a whole number of percents and is raised to the money scale before it is
  // formatted.
  cellen[3] = PercentageText(true, TMoney{handler.GetTotaalPercentage()} * MoneyScale);
  cellen[4] = MoneyToStr(gefactureerd);
  cellen[5] = MoneyToStr(btw);
  cellen[6] = MoneyToStr(gefactureerd + btw);
  return cellen;
}

// Only an amount around zero counts as empty; a negative one, such as -50, does not.
bool IsLegeFactuur(TFactuur& factuur) {
  return MoneyEqual(factuur.GetBedrag(0, 1), 0);
}

// The sent state is tested first, so a sent invoice with a zero amount still gets the heavier
// question. Only an unsent, empty invoice goes without one.
TFactuurWisVraag WisVraagVoor(TFactuur& factuur) {
  if (factuur.IsVerstuurd()) return TFactuurWisVraag::Verstuurd;
  return IsLegeFactuur(factuur) ? TFactuurWisVraag::Geen : TFactuurWisVraag::Gewoon;
}

std::string WisVraagTekst(TFactuurWisVraag vraag) {
  switch (vraag) {
    case TFactuurWisVraag::Verstuurd:
      return "Deze factuur is al verstuurd. " + std::string(LineBreak) +
             "Weet u zeker dat u deze factuur wilt wissen J/N";
    case TFactuurWisVraag::Gewoon:
      return "Weet u zeker dat u deze factuur wilt wissen J/N?";
    case TFactuurWisVraag::Geen:
      break;
  }
  return "";
}

// Refuses only the step from unsent to sent; an empty invoice that already has the flag gives no
// message.
std::string VerstuurdMelding(TFactuur& factuur, bool verstuurd) {
  if (verstuurd && !factuur.IsVerstuurd() && IsLegeFactuur(factuur))
    return "U kunt geen factuur verzenden waarvan het bedrag nog leeg is.";
  return "";
}

// An invoice can appear twice, once for its amount and once for its description. The separate
// loops keep the errors grouped by kind instead of by invoice.
std::vector<std::string> VerzamelFactuurFouten(TFactuurHandler& handler) {
  std::vector<std::string> fouten;
  for (int i = 0; i < handler.AantalFacturen(0); ++i)
    if (IsLegeFactuur(*handler.GetFactuur(i)))
      fouten.push_back(Format("De factuur met code %s is leeg.", handler.GetFactuur(i)->GetCode()));
  handler.ControleerNummersInAndereProjecten(fouten);
  for (int i = 0; i < handler.AantalFacturen(0); ++i) {
    TFactuur* factuur = handler.GetFactuur(i);
    // A description of only spaces counts as blank.
    if (TrimText(factuur->GetName()).empty())
      fouten.push_back(Format("De omschrijving van factuur %s mag niet leeg zijn",
                              SingleQuoted(factuur->GetCode())));
  }
  return fouten;
}

std::vector<std::string> VerzamelDeelFactuurFouten(TProject& project, TFactuurHandler& handler,
                                                   bool meerwerkInLaatste) {
  std::vector<std::string> fouten;
  const bool facturen = handler.HeeftFacturen();
  // Whole percents are compared exactly: three invoices of 33 give 99 and are reported.
  if (handler.GetStandaardSoort() == 1 && facturen && handler.GetTotaalPercentage() != 100)
    fouten.push_back(Format("Alle facturen samen moeten 100 procent zijn, maar het is %d procent.",
                            handler.GetTotaalPercentage()));
  // Extra work that goes into the last invoice needs no invoice of its own, so this check is then
  // skipped.
  if (!meerwerkInLaatste && project.HasMeerwerk()) {
    const TMoney meerwerk = project.GetMeerwerkBedrag(1);
    if (TFactuur* factuur = handler.GetMeerwerkFactuur()) {
      const TMoney bedrag = factuur->GetBedrag(0, 1);
      if (!MoneyEqual(bedrag, meerwerk))
        fouten.push_back(Format("In het project zit %s meerwerk, maar de meerwerkfactuur is %s",
                                MoneyToStr(meerwerk), MoneyToStr(bedrag)));
    } else {
      fouten.push_back("Er is nog geen factuur voor het meerwerk");
    }
  }
  // Exactly one invoice triggers this; a project without invoices passes.
  if (project.GetProjectState() == 1 && handler.AantalFacturen(0) == 1)
    fouten.push_back(JoinLines(
        {"U bent in tabblad 'orders' en u bent dus nog bezig met het project",
         "De enige facturen die u kunt maken terwijl u nog bezig bent met het project, is een "
         "deelfactuur.",
         "Toch heeft u maar één factuur (dus geen deelfactuur) aangemaakt.",
         "Ofwel verplaatst u het project naar facturen of u maakt meer deelfacturen aan."}));
  // Without this condition a project that has no invoices yet could be reported for its whole
  // price.
  if (facturen) {
    const TMoney prijs = project.GetProjectPrijs(0, true);
    const TMoney totaal = handler.GetTotaalGefactureerd(0);
    if (!MoneyEqual(prijs, totaal))
      fouten.push_back(
          Format("Het totale factuurbedrag moet €%s (excl btw) zijn, maar het is €%s (excl. btw).",
                 MoneyToStr(prijs), MoneyToStr(totaal)));
  }
  return fouten;
}

// The heading and the question are added even when no error remains, so an empty list still gives
// four lines. The caller has to look at the errors themselves to know whether to ask.
std::vector<std::string> FoutenVraagRegels(const std::vector<std::string>& fouten,
                                           const std::string& vraag) {
  std::vector<std::string> regels{"De volgende fouten zijn gevonden:", ""};
  for (const std::string& fout : fouten)
    if (!TrimText(fout).empty()) regels.push_back("- " + fout);
  regels.push_back("");
  regels.push_back(vraag);
  return regels;
}

TCodeLengteOnderzoek OnderzoekCodeLengtes(TFactuurHandler& handler, int lengte) {
  TCodeLengteOnderzoek onderzoek;
  // The loop runs from last to first and inserts at the front, which leaves both lists in invoice
  // order.
  for (int i = handler.AantalFacturen(0) - 1; i >= 0; --i) {
    TFactuur* factuur = handler.GetFactuur(i);
    if (factuur->GetCodeLengte() == lengte) continue;
    std::string melding;
    factuur->ControleerCodeLengte(lengte, melding);
    // An empty message means the invoice can take the new length; otherwise the message itself is
    // kept as the reason.
    if (melding.empty())
      onderzoek.aanpasbaar.insert(onderzoek.aanpasbaar.begin(), factuur);
    else
      onderzoek.nietAanpasbaar.insert(onderzoek.nietAanpasbaar.begin(), melding);
  }
  // The reasons in nietAanpasbaar are still returned here, only without a question.
  if (onderzoek.aanpasbaar.empty()) return onderzoek;
  onderzoek.vraag.push_back(Format(
      "De volgende facturen hebben niet nummerlengte %d (staat bij de instellingen): ", lengte));
  onderzoek.vraag.push_back("");
  for (TFactuur* factuur : onderzoek.aanpasbaar)
    onderzoek.vraag.push_back(factuur->GetCode() + ", " + factuur->GetName());
  onderzoek.vraag.push_back("");
  onderzoek.vraag.push_back("Moet het programma de factuurnummerlengte aanpassen J/N?");
  return onderzoek;
}

std::string OngefactureerdMelding(int aantal, bool onverstuurdeFactuur) {
  const std::string br(LineBreak);
  // The verb and the count change together: 1 gives "is" with "één verbruik", 3 gives "zijn" with
  // "3 verbruiken". Zero would also take the plural, as there is no separate case for it.
  const std::string regel =
      aantal == 1 ? Format(
                        "Er %s daarom nog %s (uren, materiaal, algemeen) waarvoor nog geen "
                        "factuur gemaakt is.",
                        "is", "één verbruik")
                  : Format(
                        "Er %s daarom nog %s (uren, materiaal, algemeen) waarvoor nog geen "
                        "factuur gemaakt is.",
                        "zijn", Format("%d verbruiken", aantal));
  return "U heeft verbruik ingevoerd nadat u de laatste factuur gemaakt heeft." + br + regel + br +
         br + "Voeg een nieuwe factuur toe" +
         (onverstuurdeFactuur ? " of verdeel de verbruiken opnieuw over de facturen" : "") + ".";
}

std::string ControleerGekozenNummers(TFactuurHandler& handler, TFactuurHandler& bijOpenen,
                                     TFactuur** bezet) {
  for (int i = 0; i < handler.AantalFacturen(0); ++i) {
    TFactuur* factuur = handler.GetFactuur(i);
    if (factuur->IsVerstuurd()) continue;
    // An ID of -1 is not looked up in the copy, so such an invoice counts as new and its code is
    // checked.
    TFactuur* oud = factuur->GetID() == -1 ? nullptr : bijOpenen.FindFactuur(factuur->GetID());
    // An untouched code is not checked again: an invoice that had 12 at opening and still has it
    // is passed over, while one changed to 15 goes on to the check.
    if (oud != nullptr && oud->GetCode() == factuur->GetCode()) continue;
    std::string melding;
    handler.GetCodeHandler()->ControleerCode(*factuur, factuur->GetJaar(), factuur->GetCodeInt(),
                                             melding);
    if (melding.empty()) continue;
    // Written only together with a message, so the caller must set its pointer beforehand if it
    // reads it after an empty result.
    if (bezet != nullptr) *bezet = factuur;
    return melding;
  }
  return "";
}
