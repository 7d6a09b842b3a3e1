// Glass panes and the panes of a project.
#include "classes/Glas/ruitU.h"

#include <cmath>

#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "classes/ports/glassStore.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/Glas/glasNenTableU.h"
#include "classes/bouwdeelU.h"
#include "classes/profielU.h"

// Building parts of single and double glazing.
namespace {
// Ties the catalogue article of a pane to its glass build-up, which holds the leaves and cavities
// and from which the code is derived on request. Setters compare first and mark the pane as
// changed only on a real difference, and saving stores the article before the glass data that
// hangs on its id. A standard pane replaces the code by that of its leaves alone, and a project
// pane refers to a catalogue pane and adds size and count.
constexpr int EnkelGlasBouwdeelId = 140;
constexpr int DubbelGlasBouwdeelId = 141;
}  // namespace

// ---- TRuit ----

TRuit::TRuit(int id, bool visible)
    : TArtikel(id, visible), opbouw_(std::make_unique<TRuitType>(this)) {
  // A pane can be made before the session has a catalogue; its insulation class then stays null.
  if (gSessionRoles.catalogue != nullptr)
    isolatieklasse_ = gSessionRoles.catalogue->GetIsolatieKlasseById(1);
}

TRuit::~TRuit() = default;

const std::string& TRuit::GetCode() const {
  // Rebuilt on each call into a mutable member, because a reference is returned. The text behind
  // an earlier reference changes with the next call.
  code_ = opbouw_->GetCode();
  return code_;
}

void TRuit::SetCode(const std::string& code) {
  // Must be a copy: GetCode returns a reference to code_, which the second call overwrites, so a
  // reference would compare equal to itself.
  const std::string oud = GetCode();
  opbouw_->SetCode(code);
  // Compares the codes as the build-up writes them, so another spelling of the same glass does not
  // count as a change.
  if (GetCode() != oud) SetNeedsSaving(true);
}

bool TRuit::LeesGlasCode(const std::string& code) {
  const bool needsSaving = NeedsSaving();
  try {
    opbouw_->SetCode(code);
  } catch (const EZylException& e) {
    ShowMessageBeep(Format("Ruit %s (id %d): %s", GetName(), GetID(), e.Message()));
    return false;
  }
  // Reading a stored code is no edit, so the flag goes back to what it was before the build-up
  // changed.
  SetNeedsSaving(needsSaving);
  return true;
}

// ---- TNENRuit ----

namespace {

// The position of the "-" between the two leaves of a code without cavity;
// npos for any other code.
size_t TweeBladenStreep(const std::string& code) {
  // For "12-8" this gives 2. "4" has no dash and "4-12-5" has a second one, so both give npos and
  // are treated as an ordinary glass code.
  const size_t streep = code.find('-');
  if (streep == std::string::npos || code.find('-', streep + 1) != std::string::npos)
    return std::string::npos;
  return streep;
}

}  // namespace

bool TNENRuit::CheckNENCode(const std::string& code, std::string& msg) {
  const std::string text = RemoveSpaces(code);
  const size_t streep = TweeBladenStreep(text);
  if (streep == std::string::npos) return CheckRuitCode(text, msg);
  // The second leaf is checked only when the first passes, so msg keeps the first failure.
  // "3/3.1-8" is checked as "3/3.1" and "8".
  return CheckRuitCode(text.substr(0, streep), msg) && CheckRuitCode(text.substr(streep + 1), msg);
}

bool TNENRuit::LeesNENCode(const std::string& code) {
  const std::string text = RemoveSpaces(code);
  const size_t streep = TweeBladenStreep(text);
  std::string msg;
  // Another form, or a refused one, is read (and reported) as any code.
  if (streep == std::string::npos || !CheckNENCode(text, msg)) return LeesGlasCode(text);
  // Reached only after both leaf codes passed the check, so a refused code does not leave a
  // half-changed build-up. The two leaves must exist before their codes are set.
  SetAantalBladen(2);
  GetBlad(0)->SetCodeNieuw(text.substr(0, streep));
  GetBlad(1)->SetCodeNieuw(text.substr(streep + 1));
  return true;
}

const std::string& TNENRuit::GetCode() const {
  nenCode_.clear();
  for (int i = 0; i < AantalBladen(); ++i) {
    if (i > 0) nenCode_ += '-';
    // The qualified call takes the leaf's own code and skips any override. Leaves "12" and "8"
    // give "12-8", without the cavity.
    nenCode_ += GetBlad(i)->TGlasBlad::GetCode();
  }
  return nenCode_;
}

bool TRuit::IsNENRuit() const {
  TGlasNenTable* tabel = SessionGlass().GetGlasNenTable();
  return tabel != nullptr && tabel->IsNENRuit(this);
}

void TRuit::SetIsolatieKlasse(TIsolatieKlasse* klasse) {
  if (klasse == isolatieklasse_) return;
  isolatieklasse_ = klasse;
  SetNeedsSaving(true);
}

void TRuit::SetUwaarde(float waarde) {
  if (waarde == uwaarde_) return;
  uwaarde_ = waarde;
  SetNeedsSaving(true);
}

std::string TRuit::GetUwaardeTekst() const {
  // Written as a negated test so that a value that is not a number also gives an empty text, as
  // the unset value -1 does.
  if (!(uwaarde_ >= 0)) return "";
  return MoneyToStr2(static_cast<TMoney>(std::llround(double{uwaarde_} * MoneyScale)));
}

void TRuit::SetSynoniemen(const TXStringList& list) {
  // Trimming is done on a copy, which leaves the caller's list alone and makes lists that differ
  // only in blank lines at the end compare equal.
  TXStringList kopie;
  kopie.Assign(list);
  TrimTrailingEmptyLines(kopie);
  if (kopie.Text() == synoniemen_.Text()) return;
  synoniemen_.Assign(kopie);
  SetNeedsSaving(true);
}

std::string TRuit::GetWeergaveNaam() const {
  return GetName() + " (" + GetCode() + ")";
}

bool TRuit::Controleer(std::string& msg) const {
  if (!TArtikel::Controleer(msg)) return false;
  return CheckRuitCode(GetCode(), msg);
}

bool TRuit::CheckRuitCode(const std::string& code, std::string& msg) {
  return CheckGlasCode(code, msg);
}

void TRuit::Assign(const TIDObject* other) {
  TArtikel::Assign(other);
  const auto* ruit = dynamic_cast<const TRuit*>(other);
  // Another kind of article can be the source; then just the article part is taken over.
  if (ruit == nullptr) return;
  // A copy of a pane (a user copy among them) keeps its glass data.
  const std::string oud = GetCode();
  opbouw_->CopyFrom(ruit->opbouw_.get());
  if (GetCode() != oud) SetNeedsSaving(true);
  SetIsolatieKlasse(ruit->isolatieklasse_);
  SetUwaarde(ruit->uwaarde_);
  SetSynoniemen(ruit->synoniemen_);
}

void TRuit::load() {
  TArtikel::load();
  GlassStore().LoadGlasInfo(*this);
}

void TRuit::savenew() {
  TArtikel::savenew();
  // The glass data is stored under the article's id, so the article has to be inserted first.
  ZYL_ASSERT(GetID() != -1, "TRuit.savenew: het artikel heeft geen id gekregen");
  GlassStore().SaveNewGlasInfo(*this);
}

void TRuit::update() {
  if (GetID() == -1) {
    savenew();
    return;
  }
  // Read before the article's update, since the base update clears the flag and the glass data
  // would then never be written.
  const bool needsSaving = NeedsSaving();
  // The article saves its price also when the pane itself is unchanged.
  TArtikel::update();
  if (needsSaving) GlassStore().UpdateGlasInfo(*this);
}

void TRuit::Remove() {
  // The lines in the work profiles point to this pane, so they must go before the article does.
  if (TprofielHandler* profielen = SessionCatalogue().GetProfielHandler())
    profielen->VerwijderArtikelUitProfielen(this);
  TArtikel::Remove();
}

// ---- TRuitList ----

void TRuitList::SorteerOpDikte() {
  StableSort([](TIDObject* a, TIDObject* b) {
    return static_cast<TRuit*>(a)->TotaleDikte() - static_cast<TRuit*>(b)->TotaleDikte();
  });
}

// ---- TconcrRuit ----

std::string TconcrRuit::GetRuitNaam() const {
  return ruit_ ? ruit_->GetName() : "";
}

TBouwdeel* TconcrRuit::GetBouwdeel() const {
  if (ruit_ == nullptr) return nullptr;
  // Single or double is decided by the build-up of the chosen pane, so another choice can change
  // the building part.
  return SessionCatalogue().GetBouwdeelById(ruit_->IsDubbelGlas() ? DubbelGlasBouwdeelId
                                                                  : EnkelGlasBouwdeelId);
}

bool TconcrRuit::IsGelaagd() const {
  return ruit_ != nullptr && ruit_->IsGelaagd();
}

uint8_t TconcrRuit::GetGlasSoort() const {
  return ruit_ ? ruit_->GetGlasSoort() : GlasSoortGeen;
}

bool TconcrRuit::IsFiguratief() const {
  return ruit_ != nullptr && ruit_->IsFiguratief();
}

namespace {

// Rounds to the money scale, which removes the small float error left by converting metres to
// millimetres.
std::string MMTekst(float mm) {
  return MoneyToStrDec(true, 1, static_cast<TMoney>(std::llround(double{mm} * MoneyScale)));
}

}  // namespace

std::string TconcrRuit::BreedteMMTekst() const {
  return MMTekst(GetBreedteMM());
}

std::string TconcrRuit::HoogteMMTekst() const {
  return MMTekst(GetHoogteMM());
}

void TconcrRuit::Assign(const TIDObject* other) {
  const auto* ruit = dynamic_cast<const TconcrRuit*>(other);
  ZYL_ASSERT(ruit != nullptr, "TconcrRuit.Assign met een " + other->ClassName());
  aantal_ = ruit->aantal_;
  hoogte_ = ruit->hoogte_;
  breedte_ = ruit->breedte_;
  // Just the reference is copied; both project panes then share one catalogue pane.
  ruit_ = ruit->ruit_;
}

// ---- TconcrRuitList ----

void TconcrRuitList::AssignList(const TconcrRuitList& other) {
  // The list is emptied before the other is read, so the other must be a different list.
  Clear();
  for (TconcrRuit* ruit : other)
    Add(ruit);
}

void TconcrRuitList::Sorteer() {
  StableSort([](TIDObject* a, TIDObject* b) {
    // Project panes without a chosen pane compare as an empty name.
    return CompareTextCallback(static_cast<TconcrRuit*>(a)->GetRuitNaam(),
                               static_cast<TconcrRuit*>(b)->GetRuitNaam());
  });
}

void TconcrRuitListO::AssignList(const TconcrRuitList& other) {
  Clear();
  for (TconcrRuit* ruit : other) {
    // Copies get id -1, so they count as new objects. This list owns them, as its constructor
    // sets.
    auto* kopie = new TconcrRuit(-1, true);
    kopie->Assign(ruit);
    Add(kopie);
  }
}
