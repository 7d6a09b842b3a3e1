/*
 * Maps the columns of the article and general-cost tables to booking data in both directions. The
 * layout functions hold the fixed column tables; the row functions read a booking into cells in
 * that order, and the cell functions check typed text, store it through the booking's setters and
 * answer whether a recomputation is due. For articles the column number is first translated to a
 * role, since the two layouts place the same value at different positions. The regie flag must be
 * the same for layout, row and cell, or a column number points at another value.
 */
#include "classes/verbruikPaginasU.h"

#include "All/zylBase.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "classes/artikelU.h"
#include "classes/eenheidU.h"
#include "classes/veldRegels.h"
#include "classes/verbruikRegelsU.h"
#include "classes/verbruikU.h"
#include "classes/verpakkingObjWrapper.h"

namespace {

constexpr const char* kPaginaOnbekend = "Onbekend";
constexpr TVerbruikUitlijning L = TVerbruikUitlijning::Links;
constexpr TVerbruikUitlijning R = TVerbruikUitlijning::Rechts;
constexpr TVerbruikUitlijning M = TVerbruikUitlijning::Midden;

// What a column of the article page holds, whatever the layout.
enum class ArtKolom {
  Artikel,
  Omschrijving,
  KleurNr,
  Datum,
  Week,
  Aantal,
  Eenheid,
  Inkoop,
  Verkoop,
  Totaal
};

// Both tables must list the roles in the same order and number as the columns in ArtikelLayout.
// Column 1, for example, is the description with regie and the colour number without. There is no
// range check here: ArtikelRij stays within the layout's size and ZetArtikelCel asks IsBewerkbaar
// first.
ArtKolom ArtikelKolomRol(bool regie, int col) {
  static const ArtKolom regieRollen[] = {
      ArtKolom::Artikel, ArtKolom::Omschrijving, ArtKolom::KleurNr, ArtKolom::Datum,
      ArtKolom::Week,    ArtKolom::Aantal,       ArtKolom::Eenheid, ArtKolom::Inkoop,
      ArtKolom::Verkoop, ArtKolom::Totaal};
  static const ArtKolom normaleRollen[] = {ArtKolom::Artikel, ArtKolom::KleurNr, ArtKolom::Datum,
                                           ArtKolom::Week,    ArtKolom::Aantal,  ArtKolom::Eenheid,
                                           ArtKolom::Inkoop,  ArtKolom::Totaal};
  return regie ? regieRollen[col] : normaleRollen[col];
}

// A typed amount of a price or total: the number check's message, or none.
std::string PaginaGetalMelding(const std::string& text) {
  return CheckFloatText(text);
}

TCelInvoer PaginaGeweigerd(std::string melding) {
  TCelInvoer invoer;
  invoer.melding = std::move(melding);
  return invoer;
}

TCelInvoer PaginaAanvaard(bool herbereken) {
  TCelInvoer invoer;
  invoer.geldig = true;
  invoer.herbereken = herbereken;
  return invoer;
}

}  // namespace

bool TVerbruikLayout::IsBewerkbaar(int col) const {
  // The range is tested before the index is used, so -1 or a column past the end is simply not
  // editable.
  return col >= 0 && col < static_cast<int>(kolommen.size()) && kolommen[col].bewerkbaar;
}

TSortStyle TVerbruikLayout::Sortering(int col) const {
  return col >= 0 && col < static_cast<int>(kolommen.size()) ? kolommen[col].sortering : ssNormal;
}

const TVerbruikLayout& ArtikelLayout(bool regie) {
  // Built once on the first call and then shared, so the returned reference stays valid. The
  // closing 3 and 6 are the zero-based positions of datum and eenheid and have to move along when
  // a column is inserted before them.
  static const TVerbruikLayout regieLayout{38,
                                           {{"artikel", true, L, ssNormal},
                                            {"omschrijving", true, L, ssNormal},
                                            {"kleurnummer", true, L, ssNormal},
                                            {"datum", true, M, ssDateTime},
                                            {"week- nummer", false, M, ssNumeric},
                                            {"aantal", true, R, ssNumeric},
                                            {"eenheid", false, M, ssNormal},
                                            {"inkoop/ eenheid", true, R, ssNumeric},
                                            {"verkoop/ eenheid", true, R, ssNumeric},
                                            {"totaal (verkoop)", false, R, ssNumeric}},
                                           3,
                                           6};
  // Without the description column, datum and eenheid sit one place earlier, at 2 and 5.
  static const TVerbruikLayout normaleLayout{31,
                                             {{"artikel", true, L, ssNormal},
                                              {"kleurnummer", true, L, ssNormal},
                                              {"datum", true, L, ssDateTime},
                                              {"week- nummer", false, M, ssNumeric},
                                              {"aantal", true, R, ssNumeric},
                                              {"eenheid", false, M, ssNormal},
                                              {"inkoop/ eenheid", true, R, ssNumeric},
                                              {"totaal (inkoop)", false, R, ssNumeric}},
                                             2,
                                             5};
  return regie ? regieLayout : normaleLayout;
}

const TVerbruikLayout& AlgemeenLayout(bool regie) {
  // The first four columns have the same meaning in both layouts, and the sales total is added as
  // column 4. ZetAlgemeenCel relies on this, since it switches on the bare column number.
  static const TVerbruikLayout regieLayout{40,
                                           {{"omschrijving", true, L, ssNormal},
                                            {"datum", true, M, ssDateTime},
                                            {"weeknummer", false, M, ssNumeric},
                                            {"totale kosten (inkoop)", true, R, ssNumeric},
                                            {"totale kosten (verkoop)", true, R, ssNumeric}},
                                           1,
                                           -1};
  static const TVerbruikLayout normaleLayout{33,
                                             {{"omschrijving", true, L, ssNormal},
                                              {"datum", true, M, ssDateTime},
                                              {"weeknummer", false, M, ssNumeric},
                                              {"kosten (inkoop)", true, R, ssNumeric}},
                                             1,
                                             -1};
  return regie ? regieLayout : normaleLayout;
}

std::vector<std::string> ArtikelRij(TVerbruikArtikel& verbruik, bool regie) {
  std::vector<std::string> cellen;
  const int kolommen = static_cast<int>(ArtikelLayout(regie).kolommen.size());
  for (int col = 0; col < kolommen; ++col) {
    // Each role pushes exactly one cell, which keeps the texts in line with the headers; a role
    // that pushed none would shift the rest of the row.
    switch (ArtikelKolomRol(regie, col)) {
      case ArtKolom::Artikel:
        // A booking without an article shows an empty cell with regie and "Onbekend" without it.
        if (verbruik.GetArtikel() != nullptr)
          cellen.push_back(verbruik.GetArtikel()->GetName());
        else
          cellen.push_back(regie ? "" : kPaginaOnbekend);
        break;
      case ArtKolom::Omschrijving:
        cellen.push_back(verbruik.GetOmschrijving());
        break;
      case ArtKolom::KleurNr:
        cellen.push_back(verbruik.GetKleurNr());
        break;
      case ArtKolom::Datum:
        cellen.push_back(verbruik.GetDatumTekst());
        break;
      case ArtKolom::Week:
        cellen.push_back(verbruik.GetWeekTekst());
        break;
      case ArtKolom::Aantal:
        cellen.push_back(GetVerpakkingVerbruikTekst(&verbruik));
        break;
      case ArtKolom::Eenheid:
        if (regie) {
          cellen.push_back(GetToonEenheidNaam(&verbruik, false));
        } else {
          TUnit* eenheid = GetToonEenheid(&verbruik);
          cellen.push_back(eenheid != nullptr ? eenheid->GetWeergaveNaam(false) : kPaginaOnbekend);
        }
        break;
      case ArtKolom::Inkoop:
        cellen.push_back(GetVerpakkingPrijsTekst(&verbruik, 0));
        break;
      case ArtKolom::Verkoop:
        cellen.push_back(GetVerpakkingPrijsTekst(&verbruik, 1));
        break;
      case ArtKolom::Totaal:
        // The total follows the header of the layout: sales (1) with regie, purchase (0)
        // otherwise.
        cellen.push_back(verbruik.GetTotaleKostenTekst(regie ? 1 : 0));
        break;
    }
  }
  return cellen;
}

std::vector<std::string> AlgemeenRij(const TVerbruikAlgemeen& verbruik, bool regie) {
  // These four cells match columns 0 to 3 of both layouts; the sales total follows only where the
  // layout has a fifth column.
  std::vector<std::string> cellen = {verbruik.GetOmschrijving(), verbruik.GetDatumTekst(),
                                     verbruik.GetWeekTekst(), verbruik.GetTotaleKostenTekst(0)};
  if (regie) cellen.push_back(verbruik.GetTotaleKostenTekst(1));
  return cellen;
}

std::string ArtikelVerpakkingHint(const TVerbruikArtikel& verbruik) {
  return verbruik.HeeftVerpakking() ? verbruik.GetVerpakking()->GetOmschrijving(false) : "";
}

TCelInvoer ZetArtikelCel(TVerbruikArtikel& verbruik, bool regie, int col, const std::string& text) {
  // This also guards ArtikelKolomRol, which indexes its table without a range check.
  if (!ArtikelLayout(regie).IsBewerkbaar(col)) return PaginaGeweigerd("");
  switch (ArtikelKolomRol(regie, col)) {
    case ArtKolom::Omschrijving:
      verbruik.SetOmschrijving(text);
      return PaginaAanvaard(false);
    case ArtKolom::KleurNr:
      verbruik.SetKleurNr(text);
      return PaginaAanvaard(false);
    case ArtKolom::Aantal: {
      const std::string melding = PaginaGetalMelding(text);
      if (!melding.empty()) return PaginaGeweigerd(melding);
      try {
        // SetVerbruikTekst can still refuse a number, for instance one below zero, by throwing.
        // The text of the exception then becomes the message of the cell.
        SetVerbruikTekst(verbruik, text);
      } catch (const Exception& e) {
        return PaginaGeweigerd(e.Message());
      }
      return PaginaAanvaard(true);
    }
    case ArtKolom::Inkoop:
    case ArtKolom::Verkoop: {
      std::string melding = PaginaGetalMelding(text);
      // CheckPrijs adds the limit that a price may not be below 0; the price is stored only when
      // both checks gave no message.
      if (melding.empty()) melding = CheckPrijs(text);
      if (!melding.empty()) return PaginaGeweigerd(melding);
      // The role decides the price kind, because the same column number differs per layout: column
      // 7 is the purchase price with regie but the read-only total without.
      SetVerpakkingPrijsTekst(&verbruik, ArtikelKolomRol(regie, col) == ArtKolom::Inkoop ? 0 : 1,
                              text);
      return PaginaAanvaard(true);
    }
    default:
      // The article comes from the chooser, the date from the picker.
      return PaginaGeweigerd("");
  }
}

TCelInvoer ZetAlgemeenCel(TVerbruikAlgemeen& verbruik, bool regie, int col, const std::string& text,
                          std::optional<TMoney> winstPercentage) {
  if (!AlgemeenLayout(regie).IsBewerkbaar(col)) return PaginaGeweigerd("");
  // Week column 2 has been stopped above, and column 4 gets here only with regie, since the normal
  // layout ends at column 3.
  switch (col) {
    case 0:
      verbruik.SetOmschrijving(text);
      return PaginaAanvaard(false);
    case 3:
    case 4: {
      const std::string melding = PaginaGetalMelding(text);
      if (!melding.empty()) return PaginaGeweigerd(melding);
      const int kind = col == 3 ? 0 : 1;
      verbruik.SetTotaleKostenTekst(kind, text);
      // A new purchase total also sets the sales total: 100,00 with a percentage of 20 gives
      // 120,00. The purchase total is read back from the booking, so the sum works on the stored
      // amount. Typing the sales total itself leaves the purchase total alone.
      if (kind == 0 && regie && winstPercentage)
        verbruik.SetTotaleKosten(1,
                                 AddPercentageMoney(*winstPercentage, verbruik.GetTotaleKosten(0)));
      return PaginaAanvaard(true);
    }
    default:
      // The date comes from the picker.
      return PaginaGeweigerd("");
  }
}

TMeerwerkFout ControleerAangenomenMeerwerk(const std::string& bedrag, const std::string& tekst) {
  TMeerwerkFout fout;
  fout.melding = PaginaGetalMelding(bedrag);
  // StrToMoney runs only when IsMoneyText accepts the text. The limit of 200 stored units is 0,02,
  // so 0,01 (100 units) is refused and 0,02 passes.
  if (fout.melding.empty() &&
      (!IsMoneyText(bedrag) || StrToMoney(TrimText(bedrag)) < MinimumAangenomenMeerwerk))
    fout.melding = "Het bedrag voor aangenomen meerwerk moet groter dan 0 zijn";
  if (!fout.melding.empty()) {
    fout.veld = 1;
  } else if (tekst.empty()) {
    // Reached only with a good amount, so when both fields are at fault the amount is the one
    // reported.
    fout.veld = 2;
    fout.melding = "De factuurtekst is nog leeg.";
  }
  return fout;
}
