// The extra article margin's trial, its figures and the texts built on them.
#include "UI/project/core/cmdChangeArtikelMargePerc.h"

#include "All/zylText.h"
#include "classes/artikelU.h"
#include "classes/concrArtikelU.h"
#include "classes/eenheidU.h"
#include "classes/prijsU.h"
#include "classes/veldRegels.h"

namespace {

// What a trial must put back on an article: both prices and whether it
// needed saving (the re-pricing marks it).
struct TMargeArtikelStand {
  TConcrArtikel* artikel;
  // Indexed by PrijsInkoop and PrijsVerkoop, so these two must be 0 and 1; the record made in
  // Proef lists purchase before sales in that same order.
  TMoney prijs[2];
  bool needsSaving;
};

std::string MargeBedragTekst(TMoney bedrag) {
  return WithCurrencySymbol(MoneyToStr(bedrag));
}

// Without an article or a display unit the text is empty, and the price texts built with it then
// end in a bare "/".
std::string MargeEenheidTekst(TArtikel* artikel) {
  TUnit* eenheid = artikel != nullptr ? artikel->GetToonEenheid() : nullptr;
  return eenheid != nullptr ? LowerFirst(eenheid->GetName()) : std::string();
}

}  // namespace

TCmdChangeArtikelMargePerc::TCmdChangeArtikelMargePerc(TCalc* calc) : calc_(calc) {
  ZYL_ASSERT(calc_ != nullptr, "TCmdChangeArtikelMargePerc zonder calculatie");
  calc_->load();
}

TCmdChangeArtikelMargePerc::~TCmdChangeArtikelMargePerc() = default;

// Fills slot i of the four figure arrays from the calculation as it stands at this moment. The
// caller picks the moment: Proef calls it with 0 before the new margin is set and with 1 once the
// articles are re-priced. The index is not checked and must be 0 or 1.
void TCmdChangeArtikelMargePerc::Meet(int i) {
  matKosten_[i] = calc_->GetMatKosten(PrijsVerkoop);
  toeslagen_[i] = calc_->ToeslagBedrag(PrijsVerkoop);
  totaal_[i] = calc_->GetTotaalExclBtw(PrijsVerkoop);
  bouwplaats_[i] = calc_->BouwplaatsToeslag(PrijsVerkoop);
}

// Works on the live calculation, not on a copy: measure, record, apply the new margin, measure
// again, put everything back.
void TCmdChangeArtikelMargePerc::Proef(TMoney nieuweMarge) {
  marge_[0] = calc_->GetExtraArtMarge();
  marge_[1] = nieuweMarge;
  TConcrArtikelList artikelen;
  calc_->CollectConcrArtikelen(artikelen);
  // Emptied first, because a second trial on the same command would otherwise add its articles to
  // the groups of the first.
  groepen_.Clear();
  groepen_.AddArtikelen(artikelen);
  Meet(0);

  // The trial keeps its own record of every article instead of the session's
  // undo steps: a refusal must find the prices as they were whatever the
  // undo factory records meanwhile.
  std::vector<TMargeArtikelStand> stand;
  stand.reserve(static_cast<size_t>(artikelen.Count()));
  for (TConcrArtikel* artikel : artikelen)
    stand.push_back({artikel,
                     {artikel->GetPrijs(PrijsInkoop), artikel->GetPrijs(PrijsVerkoop)},
                     artikel->NeedsSaving()});
  const bool calcNeedsSaving = calc_->NeedsSaving();

  calc_->SetExtraArtMarge(nieuweMarge);
  calc_->ApplyExtraArtMarge();
  // Must run while the new prices are in place; after the loop below the articles carry their old
  // prices again.
  groepen_.OnthoudVerkoopPrijzen();
  Meet(1);

  // The old margin is set but not applied: the prices come back from the record, not from a second
  // re-pricing.
  calc_->SetExtraArtMarge(marge_[0]);
  for (const TMargeArtikelStand& s : stand) {
    s.artikel->SetPrijs(PrijsInkoop, s.prijs[PrijsInkoop]);
    s.artikel->SetPrijs(PrijsVerkoop, s.prijs[PrijsVerkoop]);
    // Comes after both prices, so that whatever setting them does to the flag is overwritten by
    // the recorded state.
    s.artikel->SetNeedsSaving(s.needsSaving);
  }
  // Last of all for the same reason: the margin and every article have been touched by now.
  calc_->SetNeedsSaving(calcNeedsSaving);
}

// Takes the margin from marge_[1], which Proef fills. Before the first trial that value is 0, so
// Proef has to come first.
void TCmdChangeArtikelMargePerc::Toepassen() {
  calc_->SetExtraArtMarge(marge_[1]);
  calc_->ApplyExtraArtMarge();
}

int TCmdChangeArtikelMargePerc::Apply(TMoney nieuweMarge, const TWaarschuwing& waarschuwing) {
  Proef(nieuweMarge);
  // Without a warning function the answer is 2: the trial has filled the figures, but the margin
  // is not applied.
  const int result = waarschuwing ? waarschuwing(*this) : 2;
  if (result == 1 || result == 6) Toepassen();
  return result;
}

std::vector<TMargeWijziging> MargeWijzigingRegels(const TCmdChangeArtikelMargePerc& cmd) {
  // The difference is new minus old: 1000 before and 1040 after gives 40, and a cost that drops
  // gives a negative amount.
  auto regel = [](const char* post, TMoney oud, TMoney nieuw) {
    return TMargeWijziging{post, MargeBedragTekst(oud), MargeBedragTekst(nieuw),
                           MargeBedragTekst(nieuw - oud)};
  };
  return {regel("Materiaalkosten", cmd.GetMatKosten(0), cmd.GetMatKosten(1)),
          regel("Toeslagen", cmd.GetToeslagBedrag(0), cmd.GetToeslagBedrag(1)),
          regel("Bouwplaatsfactoren", cmd.GetBouwplaatsToeslag(0), cmd.GetBouwplaatsToeslag(1)),
          TMargeWijziging{},
          regel("Totale calculatie", cmd.GetTotaalExclBtw(0), cmd.GetTotaalExclBtw(1))};
}

std::vector<std::string> ExtraMargeDetailRegel(TConcrArtikelGroup& groep, TMoney huidigeMarge,
                                               TMoney nieuweMarge) {
  TArtikel* artikel = groep.GetArtikel();
  TArtikelPrijs* prijs = artikel != nullptr ? artikel->GetPrijs() : nullptr;
  // An article without a price record counts as a margin of 0, so the totals below then consist of
  // the extra margin alone.
  const TMoney perc = prijs != nullptr ? prijs->GetPercVerkoop() : 0;
  const std::string eenheid = MargeEenheidTekst(artikel);
  // The first article stands for the whole group. Its own price is still the current one after a
  // trial, while the new price comes from the group; an empty group shows 0.
  TConcrArtikel* eerste = groep.GetArtikelen().NotEmpty() ? groep.GetArtikelen().Get(0) : nullptr;
  const TMoney huidigePrijs = eerste != nullptr ? eerste->GetVerpakkingPrijs(PrijsVerkoop) : 0;
  // With an article margin of 25, a current extra margin of 5 and a new one of -30, the old total
  // is 30 and the new one -5; being below zero, it fills the ninth text. A total of exactly 0
  // leaves that text empty.
  const TMoney nieuweTotaal = perc + nieuweMarge;
  return {artikel != nullptr ? artikel->GetName() : std::string(),
          BedragTekst(groep.GetInkoopPrijs()),
          PercentageText(false, perc),
          PercentageText(false, huidigeMarge),
          PercentageText(false, perc + huidigeMarge),
          BedragTekst(huidigePrijs) + "/" + eenheid,
          PercentageText(false, nieuweTotaal),
          BedragTekst(groep.GetVerkoopPrijs()) + "/" + eenheid,
          nieuweTotaal < 0 ? kVerkoopOnderBrutoTekst : ""};
}

bool ExtraMargeGewijzigd(const std::string& tekst, TMoney onthouden) {
  const std::string getrimd = TrimText(tekst);
  // Tested before the conversion, so StrToMoney is given only a text that passed as an amount.
  if (!IsMoneyText(getrimd)) return true;
  return !MoneyEqual(StrToMoney(getrimd), onthouden);
}
