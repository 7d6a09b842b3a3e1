/*
 * Supplies the texts, order and behaviour of the project list for three tabs. Kolommen translates
 * a tab and column into a "soort" number, and the cell texts, editing, double-clicks, pictures and
 * hints work from that number instead of the column position. A row is a project or an invoice,
 * told apart by dynamic_cast, and each has its own numbering. Rows are gathered by
 * ProjectenInStatus, sorted as projects, and only then widened by ProjectenMetFacturen, which
 * keeps invoices directly below their project.
 */
#include "UI/main/core/mainGridModelU.h"

#include <algorithm>

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "DataAccess/zylSessionU.h"
#include "classes/dutchCollation.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/projectU.h"

namespace MainGrid {

const std::vector<std::string>& TabCaptions() {
  static const std::vector<std::string> captions{"Calculaties", "In uitvoering", "Opgeleverd"};
  return captions;
}

// The second list of a tab holds the soort numbers for project rows, the third those for invoice
// rows, both in the order of the captions. The same number can differ in meaning: on tab 2, column
// 5 is soort 8 for a project and 6 for an invoice, yet both show an amount, while 6 for a project
// is a date. A column that is added or moved must change in each list of its tab.
const TKolommen& Kolommen(int tab) {
  static const TKolommen tabs[TabCount] = {
      {{"Projectcode", "Aanmaakdatum", "Opdrachtgever", "Omschrijving", "Aanbestedingdatum"},
       {0, 2, 3, 4, 5},
       {},
       {9, 9, 35, 33, 12}},
      {{"Projectcode", "Soort/ Verstuurd", "Aanmaakdatum", "Opdrachtgever", "Omschrijving",
        "Uitvoerdatum", "Factuurbedrag excl. BTW"},
       {0, 1, 2, 3, 4, 6, 7},
       {0, 1, 2, 3, 4, 5, 6},
       {9, 6, 10, 30, 24, 10, 10}},
      {{"Projectcode", "Soort/ Verstuurd", "Aanmaakdatum", "Opdrachtgever", "Omschrijving",
        "Factuurbedrag excl. BTW"},
       {0, 1, 2, 3, 4, 8},
       {0, 1, 2, 3, 4, 6},
       {9, 6, 11, 39, 23, 10}},
  };
  ZYL_ASSERT(tab >= 0 && tab < TabCount, Format("geen tabblad %d", tab));
  return tabs[tab];
}

namespace {

// VergelijkProjecten sorts on this text too, so projects without a customer name end up together.
std::string KlantNaam(const TProject& project) {
  const TKlant* klant = project.GetKlant();
  if (klant == nullptr || klant->GetName().empty()) return Parenthesized(LowerFirst("Onbekend"));
  return klant->GetName();
}

// Returns -1 for a column outside the list, which the text functions show as empty. Tab 0 has no
// invoice list, so there each column gives -1 for an invoice.
int SoortUit(const std::vector<int>& soorten, int kolom) {
  return kolom >= 0 && kolom < int(soorten.size()) ? soorten[size_t(kolom)] : -1;
}

template <class T>
int Cmp(const T& a, const T& b) {
  // Needs only operator< and gives -1, 0 or 1: for 2 and 5 it is 0 - 1 = -1.
  return (b < a) - (a < b);
}

}  // namespace

std::string ProjectTekst(TProject& project, int soort) {
  switch (soort) {
    case 0:
      return project.GetCode();
    case 1:
      return project.SoortAsString();
    case 2:
      return DateToDMYText(project.GetStartDatum());
    case 3:
      return KlantNaam(project);
    case 4:
      return project.GetOmschrijving();
    case 5:
      return DateToDMYText(project.GetAanbestedingDatum());
    case 6:
      return DateToDMYText(project.GetUitvoerDatum());
    case 7:
    case 8:
      return project.ProjectPrijsAsString(true);
    default:
      return std::string();
  }
}

// A soort without a case gives an empty cell; for soort 1 VerstuurdPlaatje supplies a picture
// number instead.
std::string FactuurTekst(TFactuur& factuur, int soort) {
  switch (soort) {
    case 0:
      return factuur.GetCode();
    case 3: {
      TProject* project = factuur.GetProjectOf();
      return project != nullptr ? KlantNaam(*project) : std::string();
    }
    case 4:
      return factuur.GetName();
    case 6:
      return factuur.GetBedragTekst(0, 1);
    default:
      return std::string();
  }
}

bool IsProjectRij(TObject& rij) {
  return dynamic_cast<TProject*>(&rij) != nullptr;
}

int ProjectSoort(int tab, int kolom) {
  return SoortUit(Kolommen(tab).projectSoorten, kolom);
}

int FactuurSoort(int tab, int kolom) {
  return SoortUit(Kolommen(tab).factuurSoorten, kolom);
}

std::string CelTekst(int tab, TObject& rij, int kolom) {
  if (auto* project = dynamic_cast<TProject*>(&rij))
    return ProjectTekst(*project, ProjectSoort(tab, kolom));
  auto* factuur = dynamic_cast<TFactuur*>(&rij);
  // A row must be one of the two types; a third kind would need its own branch here before it may
  // enter the list.
  ZYL_ASSERT(factuur != nullptr, "onbekend object in de projectenlijst");
  return FactuurTekst(*factuur, FactuurSoort(tab, kolom));
}

bool IsEditable(int tab, TObject& rij, int kolom) {
  if (dynamic_cast<TProject*>(&rij) == nullptr) return false;
  const int soort = ProjectSoort(tab, kolom);
  // Testing the soort and not the column keeps this right when columns move. On tab 0 the
  // customer, the description and the tender date can be edited, on tab 1 only the first two, and
  // on tab 2 none.
  if (tab == 0) return soort == 3 || soort == 4 || soort == 5;
  if (tab == 1) return soort == 3 || soort == 4;
  return false;
}

bool IsDatumSoort(int soort) {
  return soort == 2 || soort == 5 || soort == 6;
}

// Today is returned in three cases, so the caller must look at geldig: an empty text gives today
// with true, while an unreadable text or a date outside the valid range gives today with false.
TDateTime CelDatum(const std::string& text, bool& geldig) {
  geldig = true;
  if (TrimText(text).empty()) return Today();
  try {
    const TDateTime date = DMYTextToDate(TrimText(text));
    if (IsValidDate(date)) return date;
  } catch (const Exception&) {
    // A text that is no date: the cell says so below (an internal fault passes).
  }
  geldig = false;
  return Today();
}

std::string DubbelKlikActie(const TDubbelKlik& k) {
  // Within this distance of the amount's left edge lies the extra-work picture.
  constexpr int kMeerwerkIcoon = 24;
  if (k.factuurRij) {
    // On an invoice row the customer column opens the customer; any other known column opens the
    // invoices, even where the cell is empty. An unknown column gives no action.
    const int soort = FactuurSoort(k.tab, k.kolom);
    if (soort == 3) return "ToonKlant";
    return soort >= 0 ? "actFacturen" : "";
  }
  const int soort = ProjectSoort(k.tab, k.kolom);
  // With a distance of 24, a click at 23 is on the picture and one at 24 is beside it. Without
  // extra work the distance has no effect.
  const bool opMeerwerk = k.dx < kMeerwerkIcoon && k.heeftMeerwerk;
  if (k.tab == 2) {
    if (soort == 0) return "actFacturen";
    if (soort == 3) return "ToonKlantGegevens";
    if (soort == 8 && opMeerwerk) return "actMeerwerk";
    return "";
  }
  const char* open = k.tab == 0 ? "OpenOfferteAct" : "OpenVerbruikTabbladOrders";
  switch (soort) {
    case 0:
    case 2:
    case 5:
      return open;
    case 3:
      return "ToonKlant";
    case 7:
      if (opMeerwerk) return "actMeerwerk";
      // The rules in MainActies disable OpenOfferteAct for a regie project, so such a project goes
      // to its consumption instead.
      return k.regie ? "ToonVerbruik" : "OpenOfferteAct";
    default:
      return "";
  }
}

// Dates and prices are compared as values, not as shown: as text, 02-01-2024 would come before
// 15-03-2023. An unknown soort makes all projects equal, which leaves their order as it was.
int VergelijkProjecten(TProject& a, TProject& b, int soort) {
  switch (soort) {
    case 0:
      return Cmp(UpperCaseText(a.GetCode()), UpperCaseText(b.GetCode()));
    case 1:
      return Cmp(a.IsRegiewerk(), b.IsRegiewerk());
    case 2:
      return Cmp(a.GetStartDatum(), b.GetStartDatum());
    case 3:
      return Cmp(UpperCaseText(KlantNaam(a)), UpperCaseText(KlantNaam(b)));
    case 4:
      return CompareNamesNlNoCase(a.GetOmschrijving(), b.GetOmschrijving());
    case 5:
      return Cmp(a.GetAanbestedingDatum(), b.GetAanbestedingDatum());
    case 6:
      return Cmp(a.GetUitvoerDatum(), b.GetUitvoerDatum());
    case 7:
    case 8:
      return Cmp(a.GetProjectPrijs(0, true), b.GetProjectPrijs(0, true));
    default:
      return 0;
  }
}

void SorteerProjecten(std::vector<TProject*>& projecten, int soort, bool oplopend) {
  std::stable_sort(projecten.begin(), projecten.end(), [soort](TProject* a, TProject* b) {
    return VergelijkProjecten(*a, *b, soort) < 0;
  });
  // Reversing turns equal projects round as well: A and B with key 1 and C with key 2 give A, B, C
  // ascending and C, B, A descending.
  if (!oplopend) std::reverse(projecten.begin(), projecten.end());
}

std::vector<TObject*> ProjectenMetFacturen(const std::vector<TProject*>& projecten) {
  std::vector<TObject*> rijen;
  for (TProject* project : projecten) {
    rijen.push_back(project);
    TFactuurHandler* handler = project->GetFactuurHandler();
    // This sorts the handler's own list, so it must come before the invoices are fetched by index.
    handler->SorteerFacturen();
    const int aantal = handler->AantalFacturen(0);
    for (int i = 0; i < aantal; ++i)
      rijen.push_back(handler->GetFactuur(i));
  }
  return rijen;
}

std::vector<TProject*> ProjectenInStatus(int state) {
  std::vector<TProject*> projecten;
  TZylSession& session = ZylSession();
  for (int i = 0; i < session.ProjectCount(); ++i) {
    TProject* project = session.GetProject(i);
    if (!project->IsInArchief() && project->GetProjectState() == state)
      projecten.push_back(project);
  }
  return projecten;
}

std::string RecentCaption(int nummer, TProject& project) {
  // Any state other than 0 reads "order", so a delivered project does too.
  return Format("%d. %s %s", nummer, project.GetOmschrijving(),
                Parenthesized(project.GetProjectState() == 0 ? "offerte" : "order"));
}

bool ToontMeerwerkPlaatje(int tab, TObject& rij, int kolom) {
  auto* project = dynamic_cast<TProject*>(&rij);
  if (project == nullptr || tab == 0) return false;
  const int soort = ProjectSoort(tab, kolom);
  return (soort == 7 || soort == 8) && project->HasMeerwerk();
}

// Gives -1 for no picture, 0 for a sent invoice and 1 for one not sent; 0 is a valid picture, so
// callers must test for -1.
int VerstuurdPlaatje(int tab, TObject& rij, int kolom) {
  auto* factuur = dynamic_cast<TFactuur*>(&rij);
  if (factuur == nullptr || tab == 0 || FactuurSoort(tab, kolom) != 1) return -1;
  return factuur->IsVerstuurd() ? 0 : 1;
}

TCelHint CelHint(int tab, TObject& rij, int kolom, int dx) {
  if (tab == 0) return {};
  if (auto* project = dynamic_cast<TProject*>(&rij)) {
    const int soort = ProjectSoort(tab, kolom);
    if (soort != 7 && soort != 8) return {};
    // The 24 must stay equal to kMeerwerkIcoon in DubbelKlikActie, or the hint promises a
    // double-click that does something else.
    if (dx < 24 && project->HasMeerwerk())
      return {"Dubbelklikken op het icoontje opent het meerwerk", 10, 0};
    // Leaves a strip without a hint between picture and amount: with extra work, 10 gives the
    // picture's hint, 30 none and 50 the price. Without extra work, 10 gives none either.
    if (dx <= 34) return {};
    const std::string prijs = project->ProjectPrijsAsString(false);
    // The empty test must come first, as it guards prijs[0]. A negative amount gets no hint.
    if (prijs.empty() || prijs[0] == '-') return {};
    return {Format("Factuurbedrag inclusief %s: %s", BTWText(project->GetBtwPerc()), prijs), 10,
            -10};
  }
  auto* factuur = dynamic_cast<TFactuur*>(&rij);
  if (factuur == nullptr) return {};
  switch (FactuurSoort(tab, kolom)) {
    case 1:
      return {factuur->GetVerstuurdTekst(), 0, -10};
    case 6: {
      TProject* project = factuur->GetProjectOf();
      // The VAT percentage comes from the project, so an invoice without one gets no hint.
      if (project == nullptr) return {};
      return {Format("factuurbedrag inclusief %s btw: %s",
                     MoneyToStrDec(true, 2, project->GetBtwPerc()) + "%",
                     factuur->GetBedragTekst(0, 0)),
              0, 0};
    }
    default:
      return {};
  }
}

}  // namespace MainGrid
