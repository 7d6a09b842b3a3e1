// Main groups, groups and articles: properties, the completeness and deletion
// checks with their messages, the article's packaging and price, comparison,
// XML and persistence through the data layer.
#include "classes/artikelU.h"

#include <cmath>

#include "All/invoerU.h"
#include "All/xmlU.h"
#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/ports/catalogueStore.h"
#include "classes/ports/consumptionStore.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/catalogusSoortenU.h"
#include "classes/normBoekU.h"
#include "classes/prijsU.h"
#include "classes/producentU.h"
#include "platform/scopeGuard.h"

namespace {

// Appends the supplier of every article (only visible ones with a visible
// supplier when asked); articles without supplier are skipped.
void AddProducenten(const TArtikelList& artikelen, bool alleenZichtbaar, TNamedIDlist& list) {
  for (TArtikel* artikel : artikelen) {
    Tproducent* producent = artikel->GetProducent();
    if (producent == nullptr) continue;
    if (alleenZichtbaar && (!artikel->IsVisible() || !producent->IsVisible())) continue;
    // A supplier is added once per article, so the callers remove the doubles afterwards.
    list.Add(producent);
  }
}

}  // namespace

// ---- TArtikelList ----

void TArtikelList::GetProducenten(bool alleenZichtbaar, TNamedIDlist& list) const {
  AddProducenten(*this, alleenZichtbaar, list);
  list.RemoveDoubles();
}

// Answers the first article whose price has this id, or null; articles without a price are passed
// over.
TArtikel* TArtikelList::FindOpPrijsId(int id) const {
  for (TArtikel* artikel : *this)
    if (artikel->GetPrijs() != nullptr && artikel->GetPrijs()->GetID() == id) return artikel;
  return nullptr;
}

// ---- THoofdArtikelGroep ----

THoofdArtikelGroep::THoofdArtikelGroep() : THoofdArtikelGroep(-1, true) {}

// A new main group makes plain TArtikel objects until another article class is set; the default
// constructor passes id -1, which stands for not yet stored.
THoofdArtikelGroep::THoofdArtikelGroep(int id, bool visible)
    : TNamedIdObject(id, visible), artikelklasse_(TArtikel::StaticClass()) {}

// Each feature is one bit: a stored value of 5 (binary 101) means features 0 and 2 are set. A
// number outside 0..7 is simply absent here, whereas SetKenmerk asserts on it.
bool THoofdArtikelGroep::HeeftKenmerk(int kenmerk) const {
  if (kenmerk < 0 || kenmerk > 7) return false;
  return (kenmerken_ >> kenmerk) & 1;
}

void THoofdArtikelGroep::SetKenmerk(int kenmerk, bool flag) {
  ZYL_ASSERT(kenmerk >= 0 && kenmerk <= 7, Format("ongeldig kenmerk %d", kenmerk));
  const auto bit = static_cast<uint8_t>(1u << kenmerk);
  // The bit operators work on int, so the result is cast back to the eight stored bits. Clearing
  // feature 3 masks out the value 8 and keeps the other seven.
  kenmerken_ = static_cast<uint8_t>(flag ? kenmerken_ | bit : kenmerken_ & ~bit);
}

void THoofdArtikelGroepList::GetProducenten(bool alleenZichtbaar, TNamedIDlist& list) const {
  for (THoofdArtikelGroep* hoofdgroep : *this) {
    TArtikelGroepList groepen;
    GroepenVanHoofdgroep(hoofdgroep, groepen);
    for (TArtikelGroep* groep : groepen) {
      TArtikelList artikelen;
      // All articles are fetched, hidden ones included, because AddProducenten applies the
      // visibility test to article and supplier together.
      groep->GetArtikelen(artikelen, false);
      AddProducenten(artikelen, alleenZichtbaar, list);
    }
  }
  list.RemoveDoubles();
}

// ---- TArtikelGroep ----

TClass TArtikelGroep::GetArtikelClass() const {
  // The article class comes from the main group, so a group must be linked to one before this is
  // asked.
  ZYL_ASSERT(hoofdgroep_ != nullptr, "artikelgroep " + GetName() + " zonder hoofdgroep");
  return hoofdgroep_->GetArtikelKlasse();
}

void TArtikelGroep::SetHoofdArtikelGroep(THoofdArtikelGroep* groep) {
  // The pointers are compared first, so setting the same main group again does not mark the group
  // for saving. The other setters of this kind work the same way.
  if (groep == hoofdgroep_) return;
  hoofdgroep_ = groep;
  SetNeedsSaving(true);
}

void TArtikelGroep::SetEenheid(TUnit* unit) {
  if (unit == eenheid_) return;
  eenheid_ = unit;
  SetNeedsSaving(true);
}

void TArtikelGroep::AddArtikel(TArtikel* artikel) {
  ZYL_ASSERT(artikel != nullptr, "AddArtikel zonder artikel");
  // Both sides of the link are set here: the article's group pointer and the group's list.
  // VerwijderArtikel checks both, so use this method instead of SetArtikelGroep alone when an
  // article has to appear in the group.
  artikel->SetArtikelGroep(this);
  artikelen_.Add(artikel);
}

void TArtikelGroep::VerwijderArtikel(TArtikel* artikel) {
  ZYL_ASSERT(artikel != nullptr && artikel->GetArtikelGroep() == this,
             "VerwijderArtikel: het artikel hoort niet bij groep " + GetName());
  const int i = artikelen_.IndexOf(artikel);
  ZYL_ASSERT(i >= 0, "VerwijderArtikel: het artikel staat niet in groep " + GetName());
  // Only the list entry goes; this method does not reset the article's own group pointer.
  artikelen_.Delete(i);
}

void TArtikelGroep::GetArtikelen(TArtikelList& list, bool alleenZichtbaar) const {
  for (TArtikel* artikel : artikelen_)
    if (!alleenZichtbaar || artikel->IsVisible()) list.Add(artikel);
}

// Empty means without visible articles: a group that holds only hidden ones counts as empty too.
bool TArtikelGroep::IsEmpty() const {
  for (TArtikel* artikel : artikelen_)
    if (artikel->IsVisible()) return false;
  return true;
}

// Tells whether removing the articles of both lists takes away the last visible one. With A and B
// visible, weg = {A} gives false, and weg = {A} with ookWeg = {B} gives true. The second list may
// be null.
bool TArtikelGroep::WordtLeegZonder(const TArtikelList* weg, const TArtikelList* ookWeg) const {
  ZYL_ASSERT(weg != nullptr, "WordtLeegZonder zonder lijst");
  // A group that is already empty cannot become so, hence false.
  if (IsEmpty()) return false;
  for (TArtikel* artikel : artikelen_) {
    if (!artikel->IsVisible()) continue;
    if (weg->IndexOf(artikel) >= 0) continue;
    if (ookWeg != nullptr && ookWeg->IndexOf(artikel) >= 0) continue;
    return false;
  }
  return true;
}

void TArtikelGroep::GetProducenten(bool alleenZichtbaar, TNamedIDlist& list) const {
  artikelen_.GetProducenten(alleenZichtbaar, list);
}

void TArtikelGroep::AddVerpakkingSoort(TVerpakkingSoort* soort) {
  if (verpakkingsoorten_.IndexOf(soort) < 0) verpakkingsoorten_.Add(soort);
}

std::string TArtikelGroep::GetEenheidTekst(bool volledig) const {
  return eenheid_ ? eenheid_->GetWeergaveNaam(volledig) : "";
}

// Copies the unit and the packaging kinds as shared pointers. The main group and the articles are
// not taken over by this method, and a source of another type gives only what the base copies.
void TArtikelGroep::Assign(const TIDObject* other) {
  TNamedIdObject::Assign(other);
  const auto* groep = dynamic_cast<const TArtikelGroep*>(other);
  if (groep == nullptr) return;
  eenheid_ = groep->eenheid_;
  verpakkingsoorten_.Clear();
  for (TVerpakkingSoort* soort : groep->verpakkingsoorten_)
    verpakkingsoorten_.Add(soort);
}

void TArtikelGroep::savenew() {
  TNamedIdObject::savenew();
  ShowMessageBeep("TArtikelGroep.savenew ni");
}

// Walks all groups of the session and appends the matches in session order. A null main group
// selects the groups that have none.
void GroepenVanHoofdgroep(const THoofdArtikelGroep* hoofdgroep, TArtikelGroepList& list) {
  TSessionCatalogue& session = SessionCatalogue();
  for (int i = 0; i < session.ArtikelGroepCount(); ++i) {
    TArtikelGroep* groep = session.GetArtikelGroep(i);
    if (groep->GetHoofdArtikelGroep() == hoofdgroep) list.Add(groep);
  }
}

// An empty list is contained in every other list, so it answers true.
bool TArtikelGroepList::AllesIn(const TArtikelGroepList& other) const {
  for (TArtikelGroep* groep : *this)
    if (other.IndexOf(groep) < 0) return false;
  return true;
}

void TArtikelGroepList::VerwijderLegeGroepen() {
  // Runs from the back, because a deletion shifts the later entries down and a forward loop would
  // skip the next one.
  for (int i = Count() - 1; i >= 0; --i)
    if (Get(i)->IsEmpty()) Delete(i);
}

// ---- TArtikel ----

TArtikel::TArtikel(int id, bool visible) : TPrjComp(id, visible), TVerpakkingDrager(this) {}

TArtikel::~TArtikel() = default;

// Changes only the article's side of the link; the lists of the old and the new group stay as they
// are.
void TArtikel::SetArtikelGroep(TArtikelGroep* groep) {
  if (groep == artikelgroep_) return;
  artikelgroep_ = groep;
  SetNeedsSaving(true);
}

void TArtikel::SetGlans(TGlans* glans) {
  if (glans == glans_) return;
  glans_ = glans;
  SetNeedsSaving(true);
}

void TArtikel::SetHoutzwaarte(Thoutzwaarte* houtzwaarte) {
  if (houtzwaarte == houtzwaarte_) return;
  houtzwaarte_ = houtzwaarte;
  SetNeedsSaving(true);
}

void TArtikel::SetProducent(Tproducent* producent) {
  if (producent == producent_) return;
  producent_ = producent;
  SetNeedsSaving(true);
}

void TArtikel::SetOplosmiddelvrij(bool flag) {
  if (flag == oplosmiddelvrij_) return;
  oplosmiddelvrij_ = flag;
  SetNeedsSaving(true);
}

void TArtikel::SetWatergedragen(bool flag) {
  if (flag == watergedragen_) return;
  watergedragen_ = flag;
  SetNeedsSaving(true);
}

// The text is fetched at the first question, so reading it can reach the data layer and this
// method cannot be const.
std::string TArtikel::GetOmschrijving() {
  LaadOmschrijving();
  return omschrijving_;
}

void TArtikel::SetOmschrijving(const std::string& text) {
  // Set before the comparison, so that a later read does not load the stored text over the new
  // one.
  omschrijvingGeladen_ = true;
  SetIfChangedStr(text, omschrijving_, this);
}

// Fills in the text without comparing it or marking the article for saving, unlike
// SetOmschrijving.
void TArtikel::SetOmschrijvingGeladen(const std::string& text) {
  omschrijving_ = text;
  omschrijvingGeladen_ = true;
}

void TArtikel::LaadOmschrijving() {
  if (omschrijvingGeladen_) return;
  // Set before the load, so that a read of the text during the load does not start another one. A
  // load that raises is not tried again on the next read either.
  omschrijvingGeladen_ = true;
  // An unstored article has no row to read from.
  if (GetID() == -1) return;
  // Loading a text is no change by the user, so the flag gets its old value back, also when the
  // load raises. The base version is called on purpose: the override would clear the packaging's
  // flag as well when the value is false.
  const bool needsSaving = NeedsSaving();
  auto restoreNeedsSaving = platform::OnExit([&] { TPrjComp::SetNeedsSaving(needsSaving); });
  CatalogueStore().LoadArtikelOmschrijving(*this);
}

// The features belong to the main group and hold for all its articles. The article must therefore
// be in a group that has a main group; otherwise the asserts fire.
bool TArtikel::HeeftKenmerk(int kenmerk) const {
  ZYL_ASSERT(artikelgroep_ != nullptr, "artikel " + GetName() + " zonder artikelgroep");
  ZYL_ASSERT(artikelgroep_->GetHoofdArtikelGroep() != nullptr,
             "artikelgroep " + artikelgroep_->GetName() + " zonder hoofdgroep");
  return artikelgroep_->GetHoofdArtikelGroep()->HeeftKenmerk(kenmerk);
}

THoofdArtikelGroep* TArtikel::GetHoofdArtikelGroep() const {
  return artikelgroep_ ? artikelgroep_->GetHoofdArtikelGroep() : nullptr;
}

TUnit* TArtikel::GetEenheid() const {
  return artikelgroep_ ? artikelgroep_->GetEenheid() : nullptr;
}

std::string TArtikel::GetArtikelGroepEenheidTekst(bool volledig) const {
  return artikelgroep_ ? artikelgroep_->GetEenheidTekst(volledig) : "";
}

void TArtikel::GetVerbruikEenheden(TUnitList& list) {
  NormBoek().GetVerbruikEenheden(this, list);
}

// The article keeps a plain pointer and makes itself the owner known to the price. Passing null
// only drops the pointer, without touching the former price.
void TArtikel::SetPrijs(TArtikelPrijs* prijs) {
  prijs_ = prijs;
  if (prijs == nullptr) return;
  prijs->ClearOwner();
  prijs->SetOwner(this);
}

// The caller receives ownership while the article holds only the raw pointer, so the result must
// be kept alive for as long as the article uses it. The origin follows the mode: program data in
// data-entry mode, user data otherwise.
std::unique_ptr<TArtikelPrijs> TArtikel::NieuwePrijs() {
  auto prijs = std::make_unique<TArtikelPrijs>();
  prijs->SetPrijsDatum(Now());
  prijs->SetOrigin(IsInvoerModus() ? OriginProgramma : OriginGebruiker);
  SetPrijs(prijs.get());
  return prijs;
}

TUnit* TArtikel::GetToonEenheid() const {
  // A packaging can stand in as a unit and goes before the unit of the group.
  if (TVerpakking* verpakking = GetVerpakking()) return verpakking;
  return GetEenheid();
}

// Copies the article's own fields. References are shared, so both articles then point to the same
// price, whose owner is left as it was. The description and the packaging are left to Assign.
void TArtikel::AssignArtikel(const TIDObject* other) {
  const auto* artikel = dynamic_cast<const TArtikel*>(other);
  ZYL_ASSERT(artikel != nullptr, "AssignArtikel zonder artikel");
  // The base copies the name, the visible flag and the needs-saving flag.
  TPrjComp::Assign(other);
  producent_ = artikel->producent_;
  artikelgroep_ = artikel->artikelgroep_;
  prijs_ = artikel->prijs_;
  SetCode(artikel->GetCode());
  glans_ = artikel->glans_;
  kleur_ = artikel->kleur_;
  watergedragen_ = artikel->watergedragen_;
  oplosmiddelvrij_ = artikel->oplosmiddelvrij_;
  houtzwaarte_ = artikel->houtzwaarte_;
}

void TArtikel::Assign(const TIDObject* other) {
  AssignArtikel(other);
  // Reading the description may load it into the source, which needs a non-const object. The cast
  // to TArtikel relies on the type check in AssignArtikel, so that call has to come first.
  auto* artikel = const_cast<TArtikel*>(static_cast<const TArtikel*>(other));
  SetOmschrijving(artikel->GetOmschrijving());
  AssignVerpakkingKopie(artikel->GetVerpakking());
}

// Stops at the first shortcoming and puts its message in msg. Gloss and wood weight are required
// only when the main group has that feature; a supplier is always required.
bool TArtikel::Controleer(std::string& msg) const {
  msg.clear();
  if (HeeftKenmerk(kmGlans) && glans_ == nullptr) {
    msg = "Glans is nog niet toegekend";
    return false;
  }
  if (HeeftKenmerk(kmHoutzwaarte) && houtzwaarte_ == nullptr) {
    msg = "Houtzwaarte is nog niet ingevuld";
    return false;
  }
  if (producent_ == nullptr) {
    msg = "De fabrikant is nog niet ingevuld";
    return false;
  }
  // A price object must be attached before the check; whether its amounts are valid, and the
  // message for that, comes from the price itself.
  ZYL_ASSERT(prijs_ != nullptr, "artikel " + GetName() + " zonder prijs");
  return prijs_->PrijzenGeldig(msg);
}

// Only an article the user made can count as unused; for others the answer is false without asking
// the stores. Both stores must then count zero uses.
bool TArtikel::IsOngebruikt() const {
  if (!IsUserItem()) return false;
  return !CatalogueStore().CountConcrArtikelen(*this) && !ConsumptionStore().CountVerbruikVanArtikel(*this);
}

std::string TArtikel::GetPadTekst() const {
  THoofdArtikelGroep* hoofdgroep = GetHoofdArtikelGroep();
  if (hoofdgroep == nullptr) return "";
  const std::string naam = IsBlank(GetName()) ? "<lege artikelnaam>" : GetName();
  // A main group can be found only through the article's group, so artikelgroep_ is not null here.
  // A blank name in group G of main group H gives "\H\G\<lege artikelnaam>".
  return "\\" + hoofdgroep->GetName() + "\\" + artikelgroep_->GetName() + "\\" + naam;
}

void TArtikel::GetXMLFields(std::vector<std::string>& names) {
  // These names pair with the values of GetXMLValues by position, eighteen in each; a field added,
  // removed or moved here needs the same change there.
  names = {"id",          "progId",          "userId",        "datakind",
           "naam",        "artgroepId",      "glansId",       "houtzwaarte",
           "kleur",       "oplosmiddelvrij", "watergedragen", "producentId",
           "prijsInkoop", "prijsVerkoop",    "prijsDatum",    "verpSoort",
           "verpEenh",    "verpSize"};
}

void TArtikel::GetXMLValues(std::vector<std::string>& values) {
  int soortId = -1, eenheidId = -1;
  double size = -1;
  GetVerpakkingGegevens(soortId, eenheidId, size);
  // llround is needed because a product of doubles may land just under the whole number, and a
  // plain cast would then cut off one unit. Without packaging the size is written as "-1".
  const std::string sizeText =
      HeeftVerpakking() ? MoneyToStr2(static_cast<TMoney>(std::llround(size * MoneyScale))) : "-1";
  // Keep the order of GetXMLFields. Without a price the three price fields are empty texts, so the
  // later values stay in their places.
  values = {IdAsString(),
            ProgIdAsString(),
            UserIdAsString(),
            OriginAsString(),
            GetName(),
            std::to_string(IdOf(artikelgroep_)),
            std::to_string(IdOf(glans_)),
            std::to_string(IdOf(houtzwaarte_)),
            kleur_,
            BoolToYesFalseText(oplosmiddelvrij_),
            BoolToYesFalseText(watergedragen_),
            std::to_string(IdOf(producent_)),
            prijs_ ? MoneyToStr2(prijs_->GetPrijs(PrijsInkoop)) : "",
            prijs_ ? MoneyToStr2(prijs_->GetPrijs(PrijsVerkoop)) : "",
            prijs_ ? DateToYMDText(prijs_->GetPrijsDatum()) : "",
            std::to_string(soortId),
            std::to_string(eenheidId),
            sizeText};
}

void TArtikel::GetExtraXMLFields(std::vector<std::string>& names) {
  names = {"datakind", "prijsVerkoop", "prijsInkoop", "prijsDatum"};
}

void TArtikel::WriteXML(TXmlWriter& writer) {
  TPrjComp::WriteXML(writer);
  // The description is not among the XML fields but follows as text of its own; writing an article
  // may therefore load it first.
  writer.WriteCDataText(GetOmschrijving());
}

void TArtikel::SetNeedsSaving(bool flag) {
  TPrjComp::SetNeedsSaving(flag);
  // Clearing the flag also clears that of the packaging, while setting it leaves the packaging
  // alone.
  if (!flag && GetVerpakking() != nullptr) GetVerpakking()->SetNeedsSaving(false);
}

TColor TArtikel::GetRowColour() const {
  // Hidden is tested first, so a hidden article that can also be reset is yellow, not grey.
  if (!IsVisible()) return RGBColor(255, 255, 0);
  if (CanReset()) return RGBColor(224, 224, 224);
  return clWhite;
}

// Goes through the refusals in a fixed order and puts the reason in msg. Visible and hidden
// articles end differently: a visible one depends on what remains in its group, a hidden one on
// whether it is still used.
bool TArtikel::CanDelete(std::string& msg) const {
  msg.clear();
  if (IsInvoerModus()) {
    msg =
        "Je kunt geen artikelen verwijderen in de invoerversie. Klanten kunnen al projecten met "
        "dit artikel gemaakt hebben";
    return false;
  }
  if (IsProgramItem() && !IsVisible()) {
    msg = "Het artikel is al onzichtbaar en het is samen met Palentor geïnstalleerd";
    return false;
  }
  // Articles the user added under the standard supplier pass this test.
  if (producent_ != nullptr && producent_->GetID() == StandaardProducentId && !IsUserItem()) {
    msg =
        "Het is van de standaard producent en kan niet gewist worden.\r\n"
        "Als u een bewerking (in een systeem bv) op een bouwdeel kiest u een artikel.\r\n"
        "Er moeten altijd genoeg artikelen overblijven waaruit je kunt kiezen. Om er voor te "
        "zorgen dat er altijd één artikel overblijft per artikelgroep is er per artikelgroep "
        "precies één artikel van producent 'standaard'. Dit artikel mag u daarom niet wissen.";
    return false;
  }
  bool result = true;
  if (artikelgroep_ != nullptr) {
    bool andereZichtbaar = false;
    for (int i = 0; i < artikelgroep_->AantalArtikelen(); ++i) {
      TArtikel* ander = artikelgroep_->GetArtikel(i);
      // Only other visible articles count: in a group with A visible and B hidden, A is the last
      // one and is refused.
      if (ander != this && ander->IsVisible()) andereZichtbaar = true;
    }
    if (!andereZichtbaar) {
      msg = Format(
          "De artikelgroep %s heeft na het wissen van %s geen artikelen meer. Soms kunt u "
          "bewerkingen daardoor niet uitvoeren omdat er geen artikelen voor zijn",
          artikelgroep_->GetName(), GetName());
      result = false;
    }
  }
  // For a visible article the group test decides and no use is looked up. A hidden one has already
  // left the visible articles, so only its use matters from here on.
  if (IsVisible()) return result;
  if (IsOngebruikt()) return true;
  msg = Format(
      "%s wordt al ergens anders gebruikt en kan niet gewist worden en blijft daarom "
      "verborgen",
      SingleQuoted(GetName()));
  return false;
}

std::string TArtikel::NotInZyl1Text() {
  std::string text = TPrjComp::NotInZyl1Text();
  // Called for its message; the answer itself is not needed here.
  if (text.empty()) CanDelete(text);
  return text;
}

std::unique_ptr<TIDObject> TArtikel::Clone() const {
  std::unique_ptr<TIDObject> clone = TPrjComp::Clone();
  // The copy does not inherit the origin: outside data-entry mode a copy of a program article is a
  // user article.
  clone->SetOrigin(IsInvoerModus() ? OriginProgramma : OriginGebruiker);
  return clone;
}

bool TArtikel::CompareFields(TIDObject* other, TFieldComparer& compare) {
  auto* artikel = dynamic_cast<TArtikel*>(other);
  ZYL_ASSERT(artikel != nullptr, "TArtikel.CompareWith van een " + other->ClassName());
  bool same = TPrjComp::CompareFields(other, compare);
  // The comparison stands before "&& same" on purpose: the other way round, the first difference
  // would short-circuit the rest and the later fields would not be compared.
  same = compare.Text("code", GetCode(), artikel->GetCode()) && same;
  same = compare.Ref("glans", glans_, artikel->glans_) && same;
  same = compare.Ref("houtzwaarte", houtzwaarte_, artikel->houtzwaarte_) && same;
  same = compare.Text("kleur", kleur_, artikel->kleur_) && same;
  same = compare.Text("omschrijving", GetOmschrijving(), artikel->GetOmschrijving()) && same;
  same = CompareVerpakkingen("verpakking", GetVerpakking(), artikel->GetVerpakking(),
                             compare.Writer()) &&
         same;
  return same;
}

void TArtikel::load() {
  CatalogueStore().LoadArtikel(*this);
  TPrjComp::load();
}

void TArtikel::savenew() {
  // Only an article with id -1 may come here; update sends such articles on to this method by
  // itself.
  ZYL_ASSERT(GetID() == -1, "TArtikel.savenew van een opgeslagen artikel");
  SetOrigId(-1);
  if (prijs_ != nullptr) prijs_->update();
  CatalogueStore().SaveNewArtikel(*this);
  TPrjComp::savenew();
}

void TArtikel::update() {
  if (GetID() == -1) {
    savenew();
    return;
  }
  // The price keeps its own state, so it is updated even when the article itself has nothing to
  // save.
  if (prijs_ != nullptr) prijs_->update();
  if (NeedsSaving()) CatalogueStore().UpdateArtikel(*this);
  TPrjComp::update();
}

void TArtikel::Remove() {
  // The change is reported first, while the article certainly still exists.
  CatalogueChanges().ArtikelVerwijderd(*this);
  // The session owns the article and may free it: nothing may follow.
  SessionCatalogue().DeleteArtikel(this, true);
}

void TArtikel::ResetToProgramVersion() {
  // Article and price are reset independently, since either may be the only one changed. The base
  // test is named explicitly below because the override also answers true for a price alone.
  if (prijs_ != nullptr && prijs_->CanReset()) prijs_->ResetToProgramVersion();
  if (TPrjComp::CanReset()) TPrjComp::ResetToProgramVersion();
  // Drops the loaded mark, so that the next read fetches the description again.
  omschrijvingGeladen_ = false;
}

bool TArtikel::CanReset() const {
  return TPrjComp::CanReset() || (prijs_ != nullptr && prijs_->CanReset());
}

// ---- TartikelGekozenList, TArtikelListListO ----

TartikelGekozen* TartikelGekozenList::Add(TArtikel* artikel, int aantal) {
  // An article is listed once. When it is already present its entry is raised and returned, and
  // aantal is not used; a new entry gives null, which tells the caller the two cases apart.
  for (TartikelGekozen* entry : *this)
    if (entry->GetArtikel() == artikel) {
      entry->Verhoog();
      return entry;
    }
  // The entry is allocated here and handed to the list, so a list that does not own its items
  // would never free it.
  ZYL_ASSERT(OwnsItem(), "TartikelGekozenList.Add op een lijst die niet eigenaar is");
  TTypedListOf<TartikelGekozen>::Add(new TartikelGekozen(artikel, aantal));
  return nullptr;
}

void TartikelGekozenList::GetArtikelen(TArtikelList& list) const {
  for (TartikelGekozen* entry : *this)
    list.Add(entry->GetArtikel());
}

void TartikelGekozenList::SorteerOpAantal() {
  // Highest count first: for counts 2 and 5 the result is 3, positive, so the 2 goes after the 5.
  Sort([](TartikelGekozen* a, TartikelGekozen* b) { return b->GetAantal() - a->GetAantal(); });
}

// Adds up the lengths, so an article that stands in two lists counts twice.
int TArtikelListListO::AantalArtikelen() const {
  int total = 0;
  for (TArtikelList* list : *this)
    total += list->Count();
  return total;
}
