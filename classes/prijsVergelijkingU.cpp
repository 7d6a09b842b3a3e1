// The comparison with the standard prices, the extra article margin and the
// concrete-article groups.
#include "classes/prijsVergelijkingU.h"

#include <cmath>
#include <cstdlib>

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/artikelU.h"
#include "classes/btwU.h"
#include "classes/calcU.h"
#include "classes/normBoekU.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/prijsU.h"
#include "classes/prjDeelWrapper.h"
#include "classes/projectU.h"
#include "classes/veldRegels.h"

namespace {

// Compares a project with the standard values in use now and keeps, per kind of difference, a text
// and a bit in gevonden_. Vergelijk starts DoVergelijk, whose base version loads the project and
// checks discount, wages and VAT; the derived versions run that first, because it also sets calc_,
// and then add their own checks. The article checks share one visit of the calculation, whose
// collected lists they walk in turn. Apart from this, a visitor renews article prices with undo,
// and groups gather calculation articles with the same article and purchase price.
const char* const kLegeRegel = "\r\n\r\n";

// Works for each of the difference lists, as it needs only their tekst. The separator also follows
// the last entry; an empty list gives an empty text.
template <class List>
std::string Teksten(const List& list) {
  std::string tekst;
  for (auto* verschil : list)
    tekst += verschil->tekst + kLegeRegel;
  return tekst;
}

// The member pointer veld says which float identifies a difference, so norm times and norm usage
// share one search. The text takes no part in the match: a second find with the same operation,
// building part, article and nearly the same value returns the first entry with its first text.
// Values 0.25 and 0.2504 count as one, 0.25 and 0.252 as two.
template <class T, class List>
T* NormVerschil(List& list, TBewerking* bewerking, TBouwdeel* bouwdeel, const std::string& tekst,
                float waarde, TArtikel* artikel, float T::*veld) {
  for (T* verschil : list)
    if (verschil->bewerking == bewerking && verschil->bouwdeel == bouwdeel &&
        verschil->artikel == artikel && std::fabs(verschil->*veld - waarde) < 0.001f)
      return verschil;
  // The entry made below is handed to the list, which must own it or nobody would delete it.
  ZYL_ASSERT(list.OwnsItem(), "verschillen horen in een lijst die ze bezit");
  auto* nieuw = new T();
  nieuw->bewerking = bewerking;
  nieuw->bouwdeel = bouwdeel;
  nieuw->artikel = artikel;
  nieuw->tekst = tekst;
  nieuw->*veld = waarde;
  list.Add(nieuw);
  return nieuw;
}

}  // namespace

// Both values are in ten-thousandths, so a difference counts from 0.001 on: 2500 against 2509 is
// equal, 2500 against 2510 is not.
bool NormVerschilt(int64_t a, int64_t b) {
  return std::llabs(a - b) >= 10;
}

// Rounds instead of truncating, so that a product landing just under a whole number in floating
// point does not lose a unit; 0.0375 becomes 375.
int64_t TienDuizendsten(double value) {
  return std::llround(value * 10000);
}

// Answers nullptr whenever there is no usable norm to compare with, which callers take as a reason
// to skip the item. A null article is passed on to the search, as for an operation that has no
// article.
TNorm* NormNu(TBouwdeel* bouwdeel, TBewerking* bewerking, const TArtikel* artikel) {
  if (bouwdeel == nullptr || bewerking == nullptr) return nullptr;
  TBaseNorm* norm = NormBoek().FindNorm(bouwdeel, bewerking, artikel);
  if (norm == nullptr || Is<TUnknownNorm>(norm) || Is<TForbiddenNorm>(norm)) return nullptr;
  return dynamic_cast<TNorm*>(norm);
}

// ---- Difference lists ----

TArtikelPrijsVerschil* TArtikelPrijsVerschilList::AddUniek(TArtikel* artikel,
                                                           const std::string& tekst) {
  // The text is part of the match, so one article used at two different prices in the project gets
  // two entries, while repeated use at the same prices gets one.
  for (TArtikelPrijsVerschil* verschil : *this)
    if (verschil->artikel == artikel && verschil->tekst == tekst) return verschil;
  ZYL_ASSERT(OwnsItem(), "verschillen horen in een lijst die ze bezit");
  return Add(new TArtikelPrijsVerschil(artikel, tekst));
}

TNormTijdVerschil* TnormTijdVerschilList::AddUniek(TBewerking* bewerking, TBouwdeel* bouwdeel,
                                                   const std::string& tekst, float normTijd,
                                                   TArtikel* artikel) {
  return NormVerschil<TNormTijdVerschil>(*this, bewerking, bouwdeel, tekst, normTijd, artikel,
                                         &TNormTijdVerschil::normTijd);
}

TArtikelVerbruikVerschil* TArtikelVerbruikVerschilList::AddUniek(TBewerking* bewerking,
                                                                 TBouwdeel* bouwdeel,
                                                                 const std::string& tekst,
                                                                 float normVerbruik,
                                                                 TArtikel* artikel) {
  return NormVerschil<TArtikelVerbruikVerschil>(*this, bewerking, bouwdeel, tekst, normVerbruik,
                                                artikel, &TArtikelVerbruikVerschil::normVerbruik);
}

// ---- Visitors ----

void TCopyArtikelVisitor::VisitSdUrenRegel(TPrjDeelWrapper& wrapper) {
  // The cast is unchecked: it relies on the wrapper of this visit holding a TSdProjectdeelRegel.
  urenRegels.Add(static_cast<TSdProjectdeelRegel*>(wrapper.GetElement()));
}

void TCopyArtikelVisitor::VisitSdPrijsPerEenhRegel(TPrjDeelWrapper& wrapper) {
  prijsRegels.Add(static_cast<TSdProjectdeelRegel*>(wrapper.GetElement()));
}

// The lists grow with each visit, so a visitor used again must be reset first or it would hold the
// items of the earlier visit too.
void TCopyArtikelVisitor::Reset() {
  artikelen.Clear();
  bewerkingen.Clear();
  urenRegels.Clear();
  prijsRegels.Clear();
  TVisitor::Reset();
}

// Takes the prices at construction, so it must be made before they change. It keeps a plain
// pointer, so the article has to outlive it.
TundoConcrArtikelPrijs::TundoConcrArtikelPrijs(TConcrArtikel* artikel)
    : artikel_(artikel), prijs_{artikel->GetPrijs(PrijsInkoop), artikel->GetPrijs(PrijsVerkoop)} {}

void TundoConcrArtikelPrijs::Undo() {
  artikel_->SetPrijs(PrijsInkoop, prijs_[PrijsInkoop]);
  artikel_->SetPrijs(PrijsVerkoop, prijs_[PrijsVerkoop]);
}

void TExtraArtMargeVisitor::VisitConcrArtikel(TConcrArtikel* artikel) {
  // Recorded before InitPrijzen below, because the undo object copies the prices the article has
  // at that moment. Without a factory, or when it is not recording, the prices are renewed without
  // undo.
  TUndoFactory* undo = CatalogueChanges().GetUndoFactory();
  if (undo != nullptr && undo->IsRecording()) {
    undo->BeginGroup();
    undo->AddConcrArtikelPrijsUndo(std::make_unique<TundoConcrArtikelPrijs>(artikel));
    undo->EndGroup();
  }
  // Kept for the comparison after InitPrijzen, so that this visitor marks only articles whose
  // price really changed.
  const TMoney inkoop = artikel->GetPrijs(PrijsInkoop);
  const TMoney verkoop = artikel->GetPrijs(PrijsVerkoop);
  artikel->InitPrijzen();
  // New prices are saved with the calculation.
  if (artikel->GetPrijs(PrijsInkoop) != inkoop || artikel->GetPrijs(PrijsVerkoop) != verkoop)
    artikel->SetNeedsSaving(true);
}

// ---- The comparison ----

bool TProjectPrijzenStandardPrijzen::Vergelijk(TVerschilSoorten gevraagd) {
  // Stored first, because DoVergelijk consults the request. The request steers only the article
  // comparison here; the other checks run regardless, so the result can be true for a kind that
  // was not asked for.
  gevraagd_ = gevraagd;
  DoVergelijk();
  return gevonden_ != 0;
}

void TProjectPrijzenStandardPrijzen::AddVerschil(int soort, const std::string& tekst) {
  ZYL_ASSERT(soort >= 0 && soort < 8, Format("onbekend soort verschil %d", soort));
  // A second call for the same kind replaces the text, so a check with several findings must join
  // them before calling.
  teksten_[soort] = tekst;
  gevonden_ |= VerschilBit(soort);
}

std::string TProjectPrijzenStandardPrijzen::GetVerschilTekst(int soort) const {
  // Three kinds have their text built from their lists on each call; the others return what
  // AddVerschil stored, which is empty if nothing was found.
  switch (soort) {
    case VerschilArtikelPrijzen:
      return Teksten(prijsVerschillen_);
    case VerschilNormTijden:
      return Teksten(normTijdVerschillen_);
    case VerschilNormVerbruik:
      return Teksten(verbruikVerschillen_);
    default:
      ZYL_ASSERT(soort >= 0 && soort < 8, Format("onbekend soort verschil %d", soort));
      return teksten_[soort];
  }
}

void TProjectPrijzenStandardPrijzen::DoVergelijk() {
  ZYL_ASSERT(project_ != nullptr, "vergelijking zonder project");
  project_->load();
  // May be null; the checks that need the calculation test for that and then do nothing.
  calc_ = project_->GetCalcOf();
  TSessionSettings& session = SessionSettings();
  if (!MoneyEqual(project_->GetKorting(), 0))
    AddVerschil(VerschilKorting, Format("Het bronproject heeft korting van %s met reden: %s ",
                                        MoneyToStr(project_->GetKorting()),
                                        SingleQuoted(project_->GetRedenKorting())));
  // Both wage formats must name the project's own wage first and the standard second, since the
  // arguments are passed in that order.
  auto uurloon = [&](int prijsSoort, int soort, std::string_view format) {
    const TMoney standaard = session.GetStandaardUurloon(prijsSoort);
    const TMoney eigen = project_->GetUurloon(prijsSoort);
    if (!MoneyEqual(standaard, eigen))
      AddVerschil(soort,
                  Format(format, MoneyToCurrencyText(eigen), MoneyToCurrencyText(standaard)));
  };
  uurloon(PrijsVerkoop, VerschilUurloonVerkoop,
          "Het te kopiëren project heeft een uurloon verkoop van %s, terwijl u nu normaal "
          "gesproken rekent met uurloon %s");
  uurloon(PrijsInkoop, VerschilUurloonInkoop,
          "Het bronproject heeft een uurloon inkoop van %s, terwijl u nu normaal gesproken "
          "rekent met uurloon %s");
  // The VAT text routine takes a plain percentage, so the stored values are divided by the scale:
  // 210000 becomes 21.0.
  const TMoney btw = session.GetBtwPercentage();
  if (!MoneyEqual(btw, project_->GetBtwPerc()))
    AddVerschil(
        VerschilBtw,
        Format("Het bronproject heeft %s, standaard rekent u op het moment met %s ",
               SingleQuoted(BtwInclToStr(static_cast<double>(project_->GetBtwPerc()) / MoneyScale)),
               SingleQuoted(BtwInclToStr(static_cast<double>(btw) / MoneyScale))));
}

void TProjectPrijzenStandardPrijzen::VergelijkBouwplaatsFactoren() {
  // Factors at their default are skipped; the rest are collected into one text, because
  // AddVerschil keeps only one per kind.
  if (calc_ == nullptr) return;
  std::string tekst;
  for (int i = 0; i < BouwplaatsFactorCount; ++i) {
    const int waarde = calc_->GetBouwplaatsFactor(i);
    if (waarde == GetFactorDefault(i)) continue;
    tekst += Format(
                 "In het bronproject heeft de bouwplaatsfactor %s de waarde %d terwijl de "
                 "standaard waarde %d is",
                 SingleQuoted(GetFactorNaam(i)), waarde, GetFactorDefault(i)) +
             kLegeRegel;
  }
  if (!tekst.empty()) AddVerschil(VerschilBouwplaatsFactoren, tekst);
}

void TProjectPrijzenStandardPrijzen::VergelijkArtikelen() {
  if (calc_ == nullptr) return;
  // Reset and visit must come before the three comparisons, which only read the lists the visitor
  // has filled. The price comparison goes first and asserts that every calculation article has its
  // article, which the usage comparison relies on.
  visitor_.Reset();
  calc_->Accept(visitor_);
  VergelijkPrijzen();
  VergelijkNormTijden();
  VergelijkNormVerbruik();
}

void TProjectPrijzenStandardPrijzen::VergelijkPrijzen() {
  // Entries match on their text, so those of an earlier run with other prices would otherwise
  // remain beside the new ones.
  prijsVerschillen_.Clear();
  for (TConcrArtikel* artikel : visitor_.artikelen) {
    TArtikel* bron = artikel->GetArtikel();
    ZYL_ASSERT(bron != nullptr, "calculatie-artikel zonder artikel");
    // The project's article is looked up again by id, to compare with the price and visibility the
    // catalogue has now.
    TArtikel* nu = SessionCatalogue().GetArtikelById(bron->GetID());
    ZYL_ASSERT(nu != nullptr && nu->GetPrijs() != nullptr,
               Format("het artikel met id %d is onbekend", bron->GetID()));
    std::string tekst;
    // An article no longer in use is reported even when its prices still match.
    if (!nu->IsVisible())
      tekst = nu->GetName() + " is een verouderd artikel en wordt momenteel niet meer gebruikt";
    // With a standard of 10.00 and 12.15 and project prices of 9.50 and 12.15, only the purchase
    // price adds a line.
    for (int soort : {PrijsInkoop, PrijsVerkoop}) {
      const TMoney standaard = nu->GetPrijs()->GetPrijs(soort);
      if (MoneyEqual(standaard, artikel->GetPrijs(soort))) continue;
      tekst += "\r\n" + Format(
                            "artikel %s in het te kopiëren project heeft %sprijs %s, terwijl u "
                            "normaal rekent met de prijs %s",
                            SingleQuoted(bron->GetName()), PrijsSoortToStr(soort),
                            BedragTekst(artikel->GetPrijs(soort)), BedragTekst(standaard));
    }
    if (!tekst.empty()) prijsVerschillen_.AddUniek(bron, tekst);
  }
  // The list kinds bypass AddVerschil, so their bit is set here.
  if (prijsVerschillen_.NotEmpty()) gevonden_ |= VerschilBit(VerschilArtikelPrijzen);
}

void TProjectPrijzenStandardPrijzen::VergelijkNormTijden() {
  for (TconcrBewerking* bewerking : visitor_.bewerkingen) {
    // Stays null for an operation without an article; the norm is then sought for the operation
    // and building part alone.
    TArtikel* artikel = nullptr;
    std::string artikelTekst;
    if (TConcrArtikel* concr = bewerking->GetConcrArtikel()) {
      artikel = concr->GetArtikel();
      if (artikel != nullptr) artikelTekst = "met " + SingleQuoted(artikel->GetName()) + " ";
    }
    TBouwdeel* bouwdeel = bewerking->GetBouwdeel();
    TNorm* norm = NormNu(bouwdeel, bewerking->GetBewerking(), artikel);
    // Past this point building part and operation are known to be there, as NormNu gives no norm
    // without them; the text below uses both names.
    if (norm == nullptr) continue;
    const int64_t project = bewerking->GetNormTijd();
    if (!NormVerschilt(project, norm->GetTijd())) continue;
    const std::string tekst = Format(
        "Bewerking %s op bouwdeel %s %s heeft in het project normtijd %s terwijl in het "
        "normenboek %s staat.",
        SingleQuoted(bewerking->GetBewerking()->GetName()), SingleQuoted(bouwdeel->GetName()),
        artikelTekst, MoneyToStrDec(true, 1, project), MoneyToStrDec(true, 1, norm->GetTijd()));
    // The list holds the time as a plain number, so 2500 is stored as 0.25.
    normTijdVerschillen_.AddUniek(bewerking->GetBewerking(), bouwdeel, tekst,
                                  static_cast<float>(project) / MoneyScale, artikel);
  }
  if (normTijdVerschillen_.NotEmpty()) gevonden_ |= VerschilBit(VerschilNormTijden);
}

void TProjectPrijzenStandardPrijzen::VergelijkNormVerbruik() {
  for (TConcrArtikel* artikel : visitor_.artikelen) {
    TconcrBewerking* bewerking = artikel->GetConcrBewerking();
    // A norm is found through an operation, so an article without one has nothing to compare with.
    if (bewerking == nullptr) continue;
    TBouwdeel* bouwdeel = bewerking->GetBouwdeel();
    TNorm* norm = NormNu(bouwdeel, bewerking->GetBewerking(), artikel->GetArtikel());
    if (norm == nullptr) continue;
    // The usage is a floating value and the norm a whole number of ten-thousandths, so it is
    // converted first: 0.0375 becomes 375 and differs from a norm of 400.
    const int64_t project = TienDuizendsten(artikel->GetNormVerbruik());
    if (!NormVerschilt(project, norm->GetVerbruik())) continue;
    const std::string tekst = Format(
        "Bewerking %s op bouwdeel %s met artikel %s heeft in het project normverbruik %s terwijl "
        "in het normenboek %s staat",
        SingleQuoted(bewerking->GetBewerking()->GetName()), SingleQuoted(bouwdeel->GetName()),
        SingleQuoted(artikel->GetArtikel()->GetName()), MoneyToStrDec(true, 4, project),
        MoneyToStrDec(true, 4, norm->GetVerbruik()));
    verbruikVerschillen_.AddUniek(bewerking->GetBewerking(), bouwdeel, tekst,
                                  static_cast<float>(artikel->GetNormVerbruik()),
                                  artikel->GetArtikel());
  }
  if (verbruikVerschillen_.NotEmpty()) gevonden_ |= VerschilBit(VerschilNormVerbruik);
}

void TFullProjectPrijzenStandardPrijzen::DoVergelijk() {
  TProjectPrijzenStandardPrijzen::DoVergelijk();
  VergelijkBouwplaatsFactoren();
  // Norm times and norm usage come along with the article prices; asking for those kinds alone
  // does not start the visit.
  if (IsGevraagd(VerschilArtikelPrijzen)) VergelijkArtikelen();
}

void TSdUrenProjectPrijzenStandardPrijzen::DoVergelijk() {
  TProjectPrijzenStandardPrijzen::DoVergelijk();
  VergelijkBouwplaatsFactoren();
}

// ---- Groups ----

TArtikel* TConcrArtikelGroup::GetArtikel() const {
  // The first article speaks for the whole group, because AddArtikel only joins articles that
  // share article and purchase price.
  return artikelen_.IsEmpty() ? nullptr : artikelen_.Get(0)->GetArtikel();
}

TMoney TConcrArtikelGroup::GetInkoopPrijs() const {
  // An empty group answers -100.00, which keeps it apart from a group whose price is 0.
  return artikelen_.IsEmpty() ? -100 * MoneyScale : artikelen_.Get(0)->GetPrijs(PrijsInkoop);
}

void TConcrArtikelGroup::OnthoudVerkoopPrijs() {
  // Taken per packaging unit from the first article only; an empty group keeps the value it had.
  if (artikelen_.NotEmpty()) verkoopPrijs_ = artikelen_.Get(0)->GetVerpakkingPrijs(PrijsVerkoop);
}

TConcrArtikelGroup* TConcrArtikelGroupList::Find(const TArtikel* artikel,
                                                 TMoney inkoopPrijs) const {
  // The prices must match exactly. A group's price is read from its first article at this moment,
  // so changing that article's price changes which articles the group accepts.
  for (TConcrArtikelGroup* groep : *this)
    if (groep->GetArtikel() == artikel && groep->GetInkoopPrijs() == inkoopPrijs) return groep;
  return nullptr;
}

void TConcrArtikelGroupList::AddArtikel(TConcrArtikel* artikel) {
  // The same article at 10.00, 10.00 and 9.50 ends up in two groups.
  if (TConcrArtikelGroup* groep = Find(artikel->GetArtikel(), artikel->GetPrijs(PrijsInkoop))) {
    groep->Add(artikel);
    return;
  }
  ZYL_ASSERT(OwnsItem(), "nieuwe groepen horen in een lijst die ze bezit");
  Add(new TConcrArtikelGroup(artikel));
}

void TConcrArtikelGroupList::AddArtikelen(const TConcrArtikelList& artikelen) {
  for (TConcrArtikel* artikel : artikelen)
    AddArtikel(artikel);
}

void TConcrArtikelGroupList::OnthoudVerkoopPrijzen() {
  // A snapshot: later price changes do not alter the remembered prices until this runs again.
  for (TConcrArtikelGroup* groep : *this)
    groep->OnthoudVerkoopPrijs();
}
