// The code creators and the stored invoice number.
#include "DataAccess/zylCodesU.h"

#include <utility>

#include "All/zylFormat.h"
#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/projectU.h"
#include "classes/zylSettingsU.h"

namespace {

// Filled in by NextFreeCode with the refused code first and the limit second.
constexpr const char* kCodeTeLang =
    "De nieuwe code %s is langer dan %d tekens en kan niet worden opgeslagen. Er kunnen vandaag "
    "geen nieuwe codes meer worden gemaakt.";

}  // namespace

// ---- TBaseCodeCreater ----

TBaseCodeCreater::TBaseCodeCreater(TClass serves, TCodeStore& store, TCodeClock clock)
    : store_(store), clock_(std::move(clock)), serves_(serves) {}

// The clock is read at each call, so in a session that runs past midnight the next code carries
// the new date.
std::string TBaseCodeCreater::Today() const {
  return DateToYYMMDDText(clock_());
}

// With a one-letter prefix this is seven characters, such as "K240307", which leaves three of the
// ten for the number. Invoices have an empty letter and get the bare date.
std::string TBaseCodeCreater::GetPrefix() const {
  return GetLetter() + Today();
}

// Gives the last number used, not the next one, and does not move it; the first call may read the
// store.
int TBaseCodeCreater::GetCounter() {
  EnsureLoaded();
  return counter_;
}

// The Load overrides set loaded_ as their last step, so a read that throws is tried again at the
// next call.
void TBaseCodeCreater::EnsureLoaded() {
  if (!loaded_) Load();
}

int TBaseCodeCreater::Next() {
  EnsureLoaded();
  return ++counter_;
}

// Counts on in memory, then compares with the store. With counter_ at 4, n becomes 5; if the store
// meanwhile holds 7, both n and counter_ become 8. A stored maximum of -1 changes nothing.
std::string TBaseCodeCreater::NextFreeCode(const std::function<std::string(int)>& make,
                                           const std::function<int()>& storedMax) {
  int n = Next();
  const int stored = storedMax();
  if (stored >= n) n = counter_ = stored + 1;
  const std::string code = make(n);
  // Refused rather than cut: a cut code may repeat another.
  if (code.size() > kMaxCodeLengte) throw EZylException(Format(kCodeTeLang, code, kMaxCodeLengte));
  return code;
}

// ---- Customers ----

TklantcodeCreater::TklantcodeCreater(TCodeStore& store, TCodeClock clock)
    : TBaseCodeCreater(TKlant::StaticClass(), store, std::move(clock)) {}

// No stored code (-1) becomes 0, so the first customer of a day gets 01, whereas projects start at
// 00.
void TklantcodeCreater::Load() {
  const int highest = store_.MaxKlantCodeNummer(GetPrefix());
  counter_ = highest < 0 ? 0 : highest;
  loaded_ = true;
}

// The number has at least two digits: 7 gives "K24030707" and 100 gives "K240307100", exactly ten
// characters. 1000 would make eleven and is refused.
std::string TklantcodeCreater::NewCode() {
  return NextFreeCode([this](int n) { return GetPrefix() + Format("%.2d", n); },
                      [this] { return store_.MaxKlantCodeNummer(GetPrefix()); });
}

// ---- Projects ----

TBaseProjectCodeCreater::TBaseProjectCodeCreater(TCodeStore& store, TCodeClock clock,
                                                 std::function<bool()> perJaar)
    : TBaseCodeCreater(TProject::StaticClass(), store, std::move(clock)),
      perJaar_(std::move(perJaar)) {}

// GetPrefix is virtual, so the same search covers a whole year ("P24") or one day ("P240307"),
// depending on the creator.
void TBaseProjectCodeCreater::Load() {
  counter_ = store_.MaxProjectCodeNummer(GetPrefix());
  // Starting at -1 makes the first number 0: "P240307000" per year or "P24030700" per day.
  if (counter_ < 0) counter_ = -1;
  loaded_ = true;
}

// The setting is asked at each call and the day creator tests its opposite, so exactly one of the
// two serves projects and a changed setting works at once.
bool TProjectCodeYearCreater::Serves(TClass cls) const {
  return TBaseCodeCreater::Serves(cls) && perJaar_();
}

std::string TProjectCodeYearCreater::GetPrefix() const {
  return GetLetter() + Today().substr(0, 2);
}

std::string TProjectCodeYearCreater::NewCode() {
  // The full date is written here, since GetPrefix holds only the year. If the year's highest code
  // ends in 041, the next one is "P240307042", whatever day the earlier one was made.
  return NextFreeCode([this](int n) { return GetLetter() + Today() + Format("%.3d", n); },
                      [this] { return store_.MaxProjectCodeNummer(GetPrefix()); });
}

bool TProjectCodeDayCreater::Serves(TClass cls) const {
  return TBaseCodeCreater::Serves(cls) && !perJaar_();
}

std::string TProjectCodeDayCreater::NewCode() {
  return NextFreeCode([this](int n) { return GetPrefix() + Format("%.2d", n); },
                      [this] { return store_.MaxProjectCodeNummer(GetPrefix()); });
}

// ---- Invoices ----

TFactuurCodeCreater::TFactuurCodeCreater(TCodeStore& store, TCodeClock clock)
    : TBaseCodeCreater(TFactuur::StaticClass(), store, std::move(clock)) {}

void TFactuurCodeCreater::Load() {
  counter_ = store_.GetFactuurNummer();
  loadedCounter_ = counter_;
  loaded_ = true;
}

// The number comes straight from Next(), without NextFreeCode; it reaches the store only through
// Save().
std::string TFactuurCodeCreater::NewCode() {
  return GetPrefix() + Format("%.2d", Next());
}

void TFactuurCodeCreater::Save() {
  if (loaded_ && counter_ != loadedCounter_) store_.UpdateFactuurNummer(counter_);
}

// ---- TCodeHandler ----

TCodeHandler::TCodeHandler(TCodeStore& store, const TZylSettingsRecord& settings, TCodeClock clock)
    : store_(store), settings_(settings), clock_(std::move(clock)) {
  ResetCreaters();
}

// Destroys the old creators, so pointers from GetCreater become invalid and an invoice counter not
// yet saved is lost.
void TCodeHandler::ResetCreaters() {
  creaters_.clear();
  auto perJaar = [this] { return settings_.GetProjectCodePerJaar(); };
  creaters_.push_back(std::make_unique<TklantcodeCreater>(store_, clock_));
  creaters_.push_back(std::make_unique<TProjectCodeYearCreater>(store_, clock_, perJaar));
  creaters_.push_back(std::make_unique<TProjectCodeDayCreater>(store_, clock_, perJaar));
  creaters_.push_back(std::make_unique<TFactuurCodeCreater>(store_, clock_));
}

// The handler keeps ownership of the creator it returns.
TBaseCodeCreater* TCodeHandler::GetCreater(TClass cls) const {
  for (const auto& c : creaters_)
    if (c->Serves(cls)) return c.get();
  return nullptr;
}

void TCodeHandler::NewCode(TClass cls, std::string& code) {
  code.clear();
  TBaseCodeCreater* creater = GetCreater(cls);
  ZYL_ASSERT(creater != nullptr, "Kan codecreater voor class niet vinden");
  code = creater->NewCode();
}

// Unlike NewCode, a class without a creator is accepted here and gives an empty prefix.
void TCodeHandler::GetPrefix(TClass cls, std::string& prefix) const {
  prefix.clear();
  if (TBaseCodeCreater* creater = GetCreater(cls)) prefix = creater->GetPrefix();
}

int TCodeHandler::GetCounter(TClass cls) {
  TBaseCodeCreater* creater = GetCreater(cls);
  ZYL_ASSERT(creater != nullptr, "Kan codecreater voor class niet vinden");
  return creater->GetCounter();
}

void TCodeHandler::SaveFactuurCounter() {
  if (TBaseCodeCreater* creater = GetCreater(TFactuur::StaticClass())) creater->Save();
}

// ---- TfactuurNummerCreater ----

TfactuurNummerCreater::TfactuurNummerCreater(TCodeStore& store)
    : TIDObject(-1, true), store_(store) {
  // Inside the constructor this runs this class's own load, even for a derived object.
  load();
}

void TfactuurNummerCreater::load() {
  // Later calls stop here, so a number given through SetNummer survives GetNummer. A stored 41 is
  // proposed as 42.
  if (IsOpened()) return;
  SetOpened(true);
  nummer_ = store_.GetFactuurNummer() + 1;
  TIDObject::load();
}

void TfactuurNummerCreater::update() {
  store_.UpdateFactuurNummer(nummer_);
  SetNeedsSaving(false);
}

int TfactuurNummerCreater::GetNummer() {
  load();
  return nummer_;
}

std::string TfactuurNummerCreater::GetNummerText() {
  return Format("%d", GetNummer());
}

// Drops a number set by hand and proposes the stored number + 1 again.
void TfactuurNummerCreater::Reset() {
  SetOpened(false);
  load();
}
