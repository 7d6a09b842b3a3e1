// The glass build-up and its code: one reader of the grammar serves the
// check, the parser and (by construction) the writer.
#include "classes/Glas/glasInfoU.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"

namespace {

// Reads, checks, writes, copies and compares the code of a pane: leaves of one or more plates with
// a cavity between each two, joined by "-". LeesBlad and LeesSpouw read one part each and report a
// refusal through a message; the Check functions pass that message on, while the SetCode methods
// turn it into an exception. A TRuitType holds its leaves in order, and each leaf after the first
// carries the cavity in front of it. The setters read the code before they change anything, so a
// refused code leaves the object as it was.
const char* const kLegeCode = "Lege code";
const char* const kLegeBladCode = "Lege glascode";
const char* const kSterAchteraan = "De * om gehard aan te geven mag alleen achteraan staan";
const char* const kFolies = "De . voor het aantal folies moet gevolgd worden door een getal";
const char* const kPlaten = "Een glasblad moet glasplaten met een dikte in hele millimeters hebben";
const char* const kTeDik = "Een glasplaat mag niet dikker zijn dan 255 mm";
const char* const kSpouwPositief = "Spouwdikte moet positief zijn";
const char* const kGeenSpouw = "Tussen twee glasbladen moet een spouw staan";

// Plates keep their thickness in a uint8_t, so a larger value would wrap in the casts further
// down.
constexpr int kMaxPlaatDikte = 255;

// A leaf code as read.
struct TBladCode {
  bool buitenGecoat = false;
  bool binnenGecoat = false;
  std::vector<int> platen;
  int folies = 0;
  // Has to be set explicitly, because zero already means GlasSoortFT.
  uint8_t glassoort = GlasSoortGeen;
};

bool AllDigits(std::string_view text) {
  for (char c : text)
    if (!IsDigitChar(c)) return false;
  return true;
}

// Digits only, within 0..max.
bool ReadWhole(std::string_view text, int max, int& value) {
  if (text.empty() || !AllDigits(text)) return false;
  int64_t v = 0;
  for (char c : text) {
    v = v * 10 + (c - '0');
    if (v > max) return false;
  }
  value = static_cast<int>(v);
  return true;
}

bool Fail(std::string& message, std::string text) {
  message = std::move(text);
  return false;
}

// The plate text of a leaf: thicknesses separated by "/", or digits read one
// by one with a "1" taking the next digit.
bool ReadPlaten(std::string_view text, std::vector<int>& platen, std::string& message) {
  platen.clear();
  if (text.find('/') != std::string_view::npos) {
    size_t start = 0;
    // The bound is inclusive so that an empty part after a final "/" still ends the loop normally:
    // start then becomes size + 1.
    while (start <= text.size()) {
      size_t end = text.find('/', start);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view part = text.substr(start, end - start);
      if (!part.empty()) {
        if (!AllDigits(part)) return Fail(message, kPlaten);
        int dikte = 0;
        // The part is known to be non-empty and all digits here, so the only failure left is a
        // value above the maximum.
        if (!ReadWhole(part, kMaxPlaatDikte, dikte)) return Fail(message, kTeDik);
        platen.push_back(dikte);
      }
      start = end + 1;
    }
  } else {
    for (size_t i = 0; i < text.size(); ++i) {
      if (!IsDigitChar(text[i])) return Fail(message, kPlaten);
      // A "1" as the last character has no digit to take and stays a plate of 1.
      if (text[i] == '1' && i + 1 < text.size()) {
        if (!IsDigitChar(text[i + 1])) return Fail(message, kPlaten);
        platen.push_back(10 + (text[i + 1] - '0'));
        ++i;
      } else {
        platen.push_back(text[i] - '0');
      }
    }
  }
  if (platen.empty()) return Fail(message, kPlaten);
  return true;
}

// Reads a leaf code (blanks removed, either case).
bool LeesBlad(std::string_view input, TBladCode& blad, std::string& message) {
  std::string text = UpperCaseText(RemoveSpaces(input));
  if (text.empty()) return Fail(message, kLegeBladCode);
  // The hardened mark ends the leaf; only an inner-coating mark may follow.
  const size_t ster = text.find('*');
  if (ster != std::string::npos && ster + 1 != text.size() &&
      !(ster + 2 == text.size() && text.back() == '|'))
    return Fail(message, kSterAchteraan);
  const size_t punt = text.find('.');
  if (punt != std::string::npos && punt + 1 == text.size()) return Fail(message, kFolies);

  blad = TBladCode();
  if (text.front() == '|') {
    blad.buitenGecoat = true;
    text.erase(0, 1);
  }
  // A code of just "|" is empty by now, hence the test before back(); ReadPlaten refuses it later
  // for having no plates.
  if (!text.empty() && text.back() == '|') {
    blad.binnenGecoat = true;
    text.pop_back();
  }
  // One hardening mark is removed at most. In "44FT*" the "*" goes and the "FT" stays behind,
  // which ReadPlaten then refuses.
  if (EndsWith(text, "FT")) {
    blad.glassoort = GlasSoortFT;
    text.resize(text.size() - 2);
  } else if (EndsWith(text, "HS")) {
    blad.glassoort = GlasSoortHS;
    text.resize(text.size() - 2);
  } else if (!text.empty() && text.back() == '*') {
    blad.glassoort = GlasSoortFT;
    text.pop_back();
  }
  std::string platen = text;
  const size_t p = text.find('.');
  if (p != std::string::npos) {
    platen = text.substr(0, p);
    // An empty count fails too, which catches "44.FT": its point became the last character only
    // after the suffix was removed.
    if (!ReadWhole(std::string_view(text).substr(p + 1), std::numeric_limits<int32_t>::max(),
                   blad.folies))
      return Fail(message, kFolies);
  }
  // The inner-coating mark may also stand before the foils.
  if (!platen.empty() && platen.back() == '|' && !blad.binnenGecoat) {
    blad.binnenGecoat = true;
    platen.pop_back();
  }
  return ReadPlaten(platen, blad.platen, message);
}

// Reads a cavity code: the leading digits are the thickness, the rest the gas.
bool LeesSpouw(std::string_view input, int& dikte, uint8_t& vulling, std::string& message) {
  const std::string text = RemoveSpaces(input);
  size_t n = 0;
  while (n < text.size() && IsDigitChar(text[n]))
    ++n;
  // The conversion error is turned into a message, so that the checks can answer false instead of
  // throwing.
  try {
    dikte = StrToInt(text.substr(0, n));
  } catch (const EConvertError& e) {
    return Fail(message, e.Message());
  }
  if (dikte <= 0) return Fail(message, kSpouwPositief);
  const std::string gas = text.substr(n);
  vulling = SpouwVullingVanCode(gas);
  if (vulling == SpouwOnbekend) return Fail(message, "Onbekende spouwvulling: " + gas);
  return true;
}

// The first character that no glass code holds; empty when there is none.
std::string OngeldigTeken(std::string_view code) {
  static const std::string_view allowed = "0123456789*-./|ARNEKFTHSarnekfths";
  // Steps by whole UTF-8 characters. The allowed set is plain ASCII, so the first byte of a longer
  // character is never found in it and the message shows that character complete.
  for (size_t i = 0; i < code.size(); i += Utf8CharSize(code, i))
    if (allowed.find(code[i]) == std::string_view::npos) return Utf8CharText(code, i);
  return "";
}

// The code split at every "-", empty parts kept.
std::vector<std::string> SplitDelen(std::string_view code) {
  std::vector<std::string> delen;
  size_t start = 0;
  while (true) {
    const size_t end = code.find('-', start);
    delen.emplace_back(code.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return delen;
}

[[noreturn]] void FoutInCode(std::string_view code, const std::string& message) {
  throw EZylException(Format("Fout in glascode %s. Foutmelding: %s", code, message));
}

// The leaf code of one side of the writer: a single plate whose thickness
// the digit reading would split is written with "/".
std::string PlatenCode(const TGlasPlaatListO& platen) {
  std::string code;
  for (int i = 0; i < platen.Count(); ++i) {
    if (i > 0) code += '/';
    code += platen.Get(i)->GetCode();
  }
  // Without the "/" a single 24 would be read back as plates 2 and 4. Values from 10 to 19 need
  // none, since the "1" takes the next digit.
  if (platen.Count() == 1 && platen.Get(0)->GetDikte() >= 20) code += '/';
  return code;
}

template <class T>
const T* Expect(const TRuitElement* other, const char* operation) {
  // Null and an object of another class both give a null cast, so one assertion covers both. A
  // leaf with a cavity passes where a TGlasBlad is expected.
  const auto* typed = dynamic_cast<const T*>(other);
  ZYL_ASSERT(typed != nullptr, Format("%s met een %s", operation,
                                      other ? other->ClassName() : std::string("leeg object")));
  return typed;
}

}  // namespace

// ---- Checks ----

bool CheckGlasBladCode(std::string_view code, std::string& message) {
  message.clear();
  TBladCode blad;
  return LeesBlad(code, blad, message);
}

bool CheckSpouwCode(std::string_view code, std::string& message) {
  message.clear();
  int dikte = 0;
  uint8_t vulling = 0;
  return LeesSpouw(code, dikte, vulling, message);
}

// After splitting, even positions are leaves and odd positions are cavities. The order of the
// tests decides which message the user sees: characters, outer leaves, number of parts, cavities,
// inner leaves.
bool CheckGlasCode(std::string_view input, std::string& message) {
  message.clear();
  const std::string code = RemoveSpaces(input);
  if (code.empty()) return Fail(message, kLegeCode);
  const std::string teken = OngeldigTeken(code);
  if (!teken.empty()) return Fail(message, teken + " is een ongeldig teken");
  const std::vector<std::string> delen = SplitDelen(code);
  const size_t n = delen.size();
  if (!CheckGlasBladCode(delen.front(), message)) return false;
  if (n > 1 && !CheckGlasBladCode(delen.back(), message)) return false;
  // An even number of parts means a leaf or cavity is lacking: in "4-16" the 16 passes as a leaf,
  // and only this test refuses the code.
  if (n % 2 == 0) return Fail(message, kGeenSpouw);
  for (size_t i = 1; i < n; i += 2)
    if (!CheckSpouwCode(delen[i], message)) return false;
  // Stops before the last part, which was tested above with the first; with five parts only index
  // 2 is left.
  for (size_t i = 2; i + 1 < n; i += 2)
    if (!CheckGlasBladCode(delen[i], message)) return false;
  return true;
}

// ---- TRuitElement ----

std::string TRuitElement::GetCode() const {
  // Answers a text where isEqual below throws, so a class without its own GetCode shows this
  // sentence in place of a code.
  return Format("Weet gecode niet voor class: %s", ClassName());
}

bool TRuitElement::isEqual(const TRuitElement*, std::string&) const {
  throw EZylException(Format("isEqual moet overriden worden voor class: %s", ClassName()));
}

// ---- TGlasPlaat ----

TGlasPlaat::TGlasPlaat(TGlasBlad* owner, uint8_t dikte) : TRuitElement(owner), dikte_(dikte) {}

void TGlasPlaat::Assign(const TGlasPlaat* other) {
  ZYL_ASSERT(other != nullptr, "TGlasPlaat.Assign zonder glasplaat");
  dikte_ = other->dikte_;
}

// The result follows from the text: verschillen is cleared first, and equal means that nothing was
// added.
bool TGlasPlaat::isEqual(const TRuitElement* other, std::string& verschillen) const {
  const auto* plaat = Expect<TGlasPlaat>(other, "TGlasPlaat.isEqual");
  verschillen.clear();
  if (dikte_ != plaat->dikte_)
    verschillen = Format("Dikte van eigen glasplaat is %d de anders is %d", dikte_, plaat->dikte_);
  return verschillen.empty();
}

// ---- TGlasBlad ----

TGlasBlad::TGlasBlad(TRuitType* eigenaar) : TRuitElement(eigenaar) {
  // A new leaf starts with one plate, so it has a thickness and a code before any code is set.
  AddPlaat(3);
}

TGlasBlad::~TGlasBlad() = default;

// Writes the parts in the order LeesBlad takes them off again. A leaf entered with "*" comes back
// with "FT", as both are stored as GlasSoortFT.
std::string TGlasBlad::GetCode() const {
  std::string code;
  if (buitencoating_ == CoatingGecoat) code += '|';
  code += PlatenCode(platen_);
  if (folies_ > 0) code += "." + std::to_string(folies_);
  // Both kinds are named because GlasSoortFT is zero; a test for non-zero would drop it.
  if (glassoort_ == GlasSoortFT || glassoort_ == GlasSoortHS) code += GlasSoortToStr(glassoort_);
  if (binnencoating_ == CoatingGecoat) code += '|';
  return code;
}

// Overwrites the plates by index and appends where the code has more. Plates beyond those in the
// code stay: a leaf of three plates given "44" keeps its third. The glass type is not part of the
// code and does not change.
void TGlasBlad::SetCode(std::string_view text) {
  TBladCode blad;
  std::string message;
  if (!LeesBlad(text, blad, message)) FoutInCode(RemoveSpaces(text), message);
  buitencoating_ = blad.buitenGecoat ? CoatingGecoat : CoatingOngecoat;
  binnencoating_ = blad.binnenGecoat ? CoatingGecoat : CoatingOngecoat;
  glassoort_ = blad.glassoort;
  folies_ = blad.folies;
  for (size_t i = 0; i < blad.platen.size(); ++i)
    SetPlaatDikte(static_cast<int>(i), std::to_string(blad.platen[i]));
}

void TGlasBlad::SetCodeNieuw(std::string_view text) {
  // Read first: a refused code leaves the plates as they were.
  TBladCode blad;
  std::string message;
  if (!LeesBlad(text, blad, message)) FoutInCode(RemoveSpaces(text), message);
  platen_.Clear();
  // The same text was accepted just above, so this second reading succeeds; with the list empty,
  // each plate is appended in turn.
  SetCode(text);
}

// An index equal to the number of plates appends a new one, which lets SetCode fill a leaf from
// the front without knowing its size.
void TGlasBlad::SetPlaatDikte(int i, std::string_view text) {
  ZYL_ASSERT(i >= 0 && i <= platen_.Count(), Format("ongeldige glasplaat %d", i));
  const int dikte = StrToInt(text);
  // Tested on the int, before the cast to uint8_t would turn 256 into 0.
  if (dikte < 0 || dikte > kMaxPlaatDikte)
    throw EConvertError(Format("'%s' is geen dikte van een glasplaat", text));
  if (i == platen_.Count())
    AddPlaat(static_cast<uint8_t>(dikte));
  else
    platen_.Get(i)->SetDikte(static_cast<uint8_t>(dikte));
}

// Adds or removes at the end only, so the plates that remain keep their thickness; dikte applies
// to the added ones.
void TGlasBlad::SetAantalPlaten(int n, uint8_t dikte) {
  ZYL_ASSERT(n >= 1, "een glasblad heeft minstens een plaat");
  while (platen_.Count() > n)
    platen_.DeleteLast();
  while (platen_.Count() < n)
    AddPlaat(dikte);
}

TGlasPlaat* TGlasBlad::AddPlaat(uint8_t dikte) {
  return platen_.Add(new TGlasPlaat(this, dikte));
}

// Counts glass only; the foils are stored as a number without a thickness and add nothing.
int TGlasBlad::TotaleDikte() const {
  int total = 0;
  for (TGlasPlaat* plaat : platen_)
    total += plaat->GetDikte();
  return total;
}

bool TGlasBlad::IsFiguratief() const {
  return soortGlas_ == GlasTypeFiguurglas || soortGlas_ == GlasTypeGeemailleerdGefigureerd;
}

// Leaves this leaf without plates and does not take over the glass type; CopyFrom adds both
// afterwards.
void TGlasBlad::Assign(const TGlasBlad* other) {
  ZYL_ASSERT(other != nullptr, "TGlasBlad.Assign zonder glasblad");
  folies_ = other->folies_;
  glassoort_ = other->glassoort_;
  binnencoating_ = other->binnencoating_;
  buitencoating_ = other->buitencoating_;
  platen_.Clear();
}

void TGlasBlad::CopyFrom(const TRuitElement* other) {
  const auto* blad = Expect<TGlasBlad>(other, "TGlasBlad.CopyFrom");
  Assign(blad);
  // Makes new plates with this leaf as owner instead of sharing those of the other.
  for (TGlasPlaat* plaat : blad->platen_)
    AddPlaat(plaat->GetDikte());
  soortGlas_ = blad->soortGlas_;
}

bool TGlasBlad::isEqual(const TRuitElement* other, std::string& verschillen) const {
  const auto* blad = Expect<TGlasBlad>(other, "TGlasBlad.isEqual");
  verschillen.clear();
  // With different numbers of plates there is no sensible pairing, so only the counts are
  // reported; the other properties are still compared below.
  if (platen_.Count() != blad->platen_.Count()) {
    AddLineIfNotBlank(verschillen,
                      Format("Het eigen glasblad heeft %d glasplaten, de andere %d glasplaten",
                             platen_.Count(), blad->platen_.Count()));
  } else {
    for (int i = 0; i < platen_.Count(); ++i) {
      std::string regel;
      platen_.Get(i)->isEqual(blad->platen_.Get(i), regel);
      AddLineIfNotBlank(verschillen, regel);
    }
  }
  auto regel = [&](bool differs, const char* format, const std::string& own,
                   const std::string& theirs) {
    if (differs) AddLineIfNotBlank(verschillen, Format(format, own, theirs));
  };
  // GlasSoortGeen has an empty text, so an unhardened side shows nothing after "gehard:".
  regel(glassoort_ != blad->glassoort_, "Het eigen glasblad heeft bij gehard: %s de andere is %s",
        GlasBladSoortToStr(glassoort_), GlasBladSoortToStr(blad->glassoort_));
  regel(soortGlas_ != blad->soortGlas_,
        "Het eigen glasblad heeft bij soortGlas: %s de andere is %s", GlasTypeToStr(soortGlas_),
        GlasTypeToStr(blad->soortGlas_));
  regel(buitencoating_ != blad->buitencoating_,
        "Het eigen glasblad heeft bij buitencoating: %s de andere is %s",
        CoatingToStr(buitencoating_), CoatingToStr(blad->buitencoating_));
  regel(binnencoating_ != blad->binnencoating_,
        "Het eigen glasblad heeft bij binnencoating: %s de andere is %s",
        CoatingToStr(binnencoating_), CoatingToStr(blad->binnencoating_));
  if (folies_ != blad->folies_)
    AddLineIfNotBlank(verschillen, Format("Het eigen glasblad heeft %d folies de andere %d",
                                          folies_, blad->folies_));
  return verschillen.empty();
}

// ---- TSpouw ----

std::string TSpouw::GetSpouwCode() const {
  return std::to_string(dikte_) + SpouwVullingCode(vulling_);
}

void TSpouw::SetSpouwCode(std::string_view text) {
  int dikte = 0;
  uint8_t vulling = 0;
  std::string message;
  // Reads into locals first, so thickness and gas change together or not at all.
  if (!LeesSpouw(text, dikte, vulling, message)) FoutInCode(RemoveSpaces(text), message);
  dikte_ = dikte;
  vulling_ = vulling;
}

void TSpouw::CopyFrom(const TRuitElement* other) {
  const auto* spouw = Expect<TSpouw>(other, "TSpouw.CopyFrom");
  dikte_ = spouw->dikte_;
  vulling_ = spouw->vulling_;
}

bool TSpouw::isEqual(const TRuitElement* other, std::string& verschillen) const {
  const auto* spouw = Expect<TSpouw>(other, "TSpouw.isEqual");
  verschillen.clear();
  if (dikte_ != spouw->dikte_)
    AddLineIfNotBlank(verschillen,
                      Format("De eigen spouwdikte is %d, de andere is %d", dikte_, spouw->dikte_));
  if (vulling_ != spouw->vulling_)
    AddLineIfNotBlank(verschillen,
                      Format("De eigen spouwvulling is %s, de andere is %s",
                             SpouwVullingToStr(vulling_), SpouwVullingToStr(spouw->vulling_)));
  return verschillen.empty();
}

// ---- TGlasBladMetSpouw ----

TGlasBladMetSpouw::TGlasBladMetSpouw(TRuitType* eigenaar)
    : TGlasBlad(eigenaar), spouw_(std::make_unique<TSpouw>(this)) {}

TGlasBladMetSpouw::~TGlasBladMetSpouw() = default;

// Starts with the cavity and its dashes, so that TRuitType::GetCode only has to join the leaves.
std::string TGlasBladMetSpouw::GetCode() const {
  return "-" + spouw_->GetSpouwCode() + "-" + TGlasBlad::GetCode();
}

void TGlasBladMetSpouw::CopyFrom(const TRuitElement* other) {
  TGlasBlad::CopyFrom(other);
  // A plain leaf is accepted as source too; it has no cavity to give, so this leaf keeps its own.
  if (const auto* blad = dynamic_cast<const TGlasBladMetSpouw*>(other))
    spouw_->CopyFrom(blad->spouw_.get());
}

bool TGlasBladMetSpouw::isEqual(const TRuitElement* other, std::string& verschillen) const {
  // Stricter than CopyFrom: the other must have a cavity as well.
  const auto* blad = Expect<TGlasBladMetSpouw>(other, "TGlasBladMetSpouw.isEqual");
  std::string spouw, eigen;
  spouw_->isEqual(blad->spouw_.get(), spouw);
  TGlasBlad::isEqual(blad, eigen);
  verschillen = ConcatLines(spouw, eigen);
  return verschillen.empty();
}

// ---- TRuitType ----

TRuitType::TRuitType(TObject* owner) : TRuitElement(owner) {
  AddBlad();
}

TRuitType::~TRuitType() = default;

void TRuitType::SetCode(std::string_view text) {
  const std::string code = RemoveSpaces(text);
  std::string message;
  // The whole code is checked before the leaves are touched, so an error in the last part cannot
  // leave a half-changed pane.
  if (!CheckGlasCode(code, message)) FoutInCode(code, message);
  const std::vector<std::string> delen = SplitDelen(code);
  // Five parts give (5 + 1) / 2 = 3 leaves. Leaves that already exist are reused and keep their
  // glass type.
  SetAantalBladen(static_cast<int>(delen.size() + 1) / 2);
  for (size_t i = 0; i < delen.size(); i += 2) {
    const int blad = static_cast<int>(i / 2);
    GetBlad(blad)->SetCodeNieuw(delen[i]);
    // The cast relies on AddBlad, which gives every leaf after the first a cavity. For i = 2 this
    // is leaf 1 with part 1 as its cavity.
    if (blad > 0)
      static_cast<TGlasBladMetSpouw*>(GetBlad(blad))->GetSpouw()->SetSpouwCode(delen[i - 1]);
  }
}

std::string TRuitType::GetCode() const {
  std::string code;
  for (TGlasBlad* blad : bladen_)
    code += blad->GetCode();
  return code;
}

bool TRuitType::IsGelaagd() const {
  for (TGlasBlad* blad : bladen_)
    if (blad->IsGelaagd()) return true;
  return false;
}

// The first hardened leaf decides; a different kind on a later leaf does not show in the answer.
uint8_t TRuitType::GetGlasSoort() const {
  for (TGlasBlad* blad : bladen_)
    if (blad->GetGlasSoort() != GlasSoortGeen) return blad->GetGlasSoort();
  return GlasSoortGeen;
}

bool TRuitType::IsFiguratief() const {
  for (TGlasBlad* blad : bladen_)
    if (blad->IsFiguratief()) return true;
  return false;
}

int TRuitType::TotaleDikte() const {
  int total = 0;
  for (TGlasBlad* blad : bladen_)
    total += blad->TotaleDikte();
  return total;
}

void TRuitType::SetAantalBladen(int n) {
  ZYL_ASSERT(n >= 1, Format("ongeldig aantal glasbladen %d", n));
  while (bladen_.Count() < n)
    AddBlad();
  while (bladen_.Count() > n)
    VerwijderLaatsteBlad();
}

// Keeps the rule the casts depend on: index 0 is a plain leaf, every later index a leaf with a
// cavity.
TGlasBlad* TRuitType::AddBlad() {
  if (bladen_.IsEmpty()) return bladen_.Add(new TGlasBlad(this));
  return bladen_.Add(new TGlasBladMetSpouw(this));
}

void TRuitType::VerwijderLaatsteBlad() {
  if (bladen_.NotEmpty()) bladen_.Delete(bladen_.Count() - 1);
}

// Cavity i lies in front of leaf i + 1 and is stored there. Three leaves have cavities 0 and 1;
// any other index gives null.
TSpouw* TRuitType::GetSpouw(int i) const {
  if (i < 0 || i + 1 >= bladen_.Count()) return nullptr;
  return static_cast<TGlasBladMetSpouw*>(bladen_.Get(i + 1))->GetSpouw();
}

// Takes the cavity out of a code with exactly three non-empty parts: "44-16-4" leaves "44-4" in
// code and "16" in spouw. With any other number code stays as it was and spouw is empty. The parts
// themselves are not checked.
void TRuitType::SplitsSpouw(std::string& code, std::string& spouw) {
  std::vector<std::string> delen;
  for (std::string& deel : SplitDelen(code))
    if (!deel.empty()) delen.push_back(std::move(deel));
  spouw.clear();
  if (delen.size() != 3) return;
  code = delen[0] + "-" + delen[2];
  spouw = delen[1];
}

void TRuitType::CopyFrom(const TRuitElement* other) {
  const auto* ruit = Expect<TRuitType>(other, "TRuitType.CopyFrom");
  // Equalising the number first also lines up the classes, so leaves after the first copy their
  // cavity along.
  SetAantalBladen(ruit->AantalBladen());
  for (int i = 0; i < AantalBladen(); ++i)
    GetBlad(i)->CopyFrom(ruit->GetBlad(i));
}

bool TRuitType::isEqual(const TRuitElement* other, std::string& verschillen) const {
  const auto* ruit = Expect<TRuitType>(other, "TRuitType.isEqual");
  verschillen.clear();
  if (AantalBladen() != ruit->AantalBladen()) {
    verschillen = Format("Het eigen ruittype heeft %d glasbladen, de andere %d", AantalBladen(),
                         ruit->AantalBladen());
    // Returns before the leaves are paired, since GetBlad(i) might not exist on the other side.
    return false;
  }
  for (int i = 0; i < AantalBladen(); ++i) {
    std::string regels;
    GetBlad(i)->isEqual(ruit->GetBlad(i), regels);
    AddLineIfNotBlank(verschillen, regels);
  }
  return verschillen.empty();
}
