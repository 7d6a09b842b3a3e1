// Dotted version numbers: parsing, comparison, assignment and counting up.
#include "All/versionU.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "All/VVersionInfo.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"

namespace {

// Keeps a version as a list of integers and converts, compares and counts it up part by part. Text
// comes in through SetAsText and ParseText, which replace the parts only when the whole text is
// accepted. The part count is state of its own, and parsing and comparing both depend on it. The
// file and project versions fix that count at four and one in their constructors and check it
// again on Assign.
const char* const kLeeg = "De versie mag niet leeg zijn";

// Assigning a version of another class or length is a programming error.
void CheckAssignSource(const TObject* source, TClass cls, int partCount, const char* nilMessage,
                       const char* classFormat) {
  ZYL_ASSERT(source != nullptr, nilMessage);
  ZYL_ASSERT(source->InheritsFrom(cls), Format(classFormat, SingleQuoted(source->ClassName())));
  // The cast relies on the class check above. The count is checked as well, because SetPartCount
  // is public and can change the length of any version.
  ZYL_ASSERT(static_cast<const TVersion*>(source)->PartCount() == partCount);
}

}  // namespace

TVersion::TVersion(int partCount) {
  // Starts from an empty list, so every part begins as 0.
  SetPartCount(partCount);
}

std::unique_ptr<TVersion> TVersion::CreateWithNumber(double x) {
  auto version = std::make_unique<TVersion>();
  version->SetFirstPart(x);
  return version;
}

void TVersion::SetFirstPart(double x) {
  double rounded = std::nearbyint(x);  // the default rounding mode: halves to even
  // Tested after rounding: -0.4 becomes zero and is accepted, -0.6 becomes -1 and is refused.
  if (rounded < 0) throw EVersion("Een versienummer mag niet negatief zijn");
  // Written as a negation so that NaN, for which every comparison is false, is refused too. The
  // cast below needs a value within the int32 range.
  if (!(rounded <= std::numeric_limits<int32_t>::max()))
    throw EVersion(Format("Ongeldig versienummer: %g", x));
  parts_.Put(0, static_cast<int32_t>(rounded));
}

std::string TVersion::AsText(int n) const {
  int count = n <= 0 ? parts_.Count() : std::min(n, parts_.Count());
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += '.';
    text += std::to_string(parts_.Get(i));
  }
  return text;
}

void TVersion::ParseText(std::string_view text, std::string& message) {
  message.clear();
  if (text.empty()) {
    message = kLeeg;
    return;
  }
  const size_t bad = text.find_first_not_of("0123456789.");
  if (bad != std::string_view::npos) {
    // The position is counted from 1: in "1.x" the offset is 2 and the message says 3. Only digits
    // and dots come before it, so bytes and characters agree.
    message = Format("Het %dde getal is niet een getal of een punt, maar: %s",
                     static_cast<int>(bad) + 1, Utf8CharText(text, bad));
    return;
  }

  // Only digits are left between the dots; empty pieces ("1..2") are skipped.
  TIntList numbers;
  for (const std::string& piece : SplitString(text, '.').ToVector()) {
    int value;
    if (!TryStrToInt(piece, value))
      throw EVersion(Format("Het getal %s in versie %s is te groot", piece, text));
    numbers.Add(value);
  }
  if (numbers.Count() != partCount_)
    throw EVersion(Format("Versie %s bestaat uit %d getallen. Er worden %d getallen verwacht.",
                          text, numbers.Count(), partCount_));
  // Reached only when every check has passed, so a refused text leaves the old parts in place.
  parts_ = numbers;
}

void TVersion::SetAsText(std::string_view text) {
  std::string message;
  ParseText(text, message);
  if (!message.empty()) throw EVersion(message);
}

bool TVersion::SameAs(const TVersion& other) const {
  return partCount_ == other.partCount_ && parts_.Values() == other.parts_.Values();
}

bool TVersion::IsOlderThan(const TVersion& other) const {
  CheckSameLength(other);
  for (int i = 0; i < parts_.Count() && i < other.parts_.Count(); ++i) {
    // The first differing part decides, compared as a number: 1.10 is not older than 1.9, because
    // 10 > 9.
    if (parts_.Get(i) != other.parts_.Get(i)) return parts_.Get(i) < other.parts_.Get(i);
  }
  return false;
}

bool TVersion::IsNewerThan(const TVersion& other) const {
  // The count is compared first, which keeps IsOlderThan from raising its exception for different
  // lengths.
  return partCount_ == other.partCount_ && !SameAs(other) && !IsOlderThan(other);
}

void TVersion::CheckSameLength(const TVersion& other) const {
  if (partCount_ != other.partCount_)
    throw EVersion(Format(
        "Het aantal nummers (gescheiden door punten) zijn bij de 2 versies niet gelijk: %s vs %s",
        AsText(0), other.AsText(0)));
}

void TVersion::Assign(const TObject* source) {
  ZYL_ASSERT(source != nullptr);
  ZYL_ASSERT(Is<TVersion>(source));
  auto* version = static_cast<const TVersion*>(source);
  parts_ = version->parts_;
  // The count goes along with the parts, so a plain TVersion takes on the length of its source.
  partCount_ = version->partCount_;
}

void TVersion::SetPartCount(int n) {
  ZYL_ASSERT(n >= 0);
  partCount_ = n;
  while (parts_.Count() < n)
    parts_.Add(0);
  while (parts_.Count() > n)
    parts_.Delete(parts_.Count() - 1);
}

void TfileVersion::ReadFromFile(const std::string& fileName) {
  TVVersionInfo info;
  info.SetFileName(fileName);
  SetAsText(info.FileVersion());
}

int TfileVersion::Part(int index) const {
  return Parts().Get(index);
}

void TfileVersion::SetPart(int index, uint8_t value) {
  // The uint8_t parameter keeps the part within 0..255, the range in which CountedUp carries.
  MutableParts().Put(index, value);
}

void TfileVersion::Assign(const TObject* source) {
  CheckAssignSource(source, TfileVersion::StaticClass(), 4,
                    "In Tfileversion.assign(obj) is het obj nil",
                    "In TFileVersion.assign(obj) moet het obj een TFileversion zijn, maar het is "
                    "een %s");
  TVersion::Assign(source);
}

std::unique_ptr<TfileVersion> TfileVersion::NewFileVersion(std::string_view text) {
  auto version = std::make_unique<TfileVersion>();
  version->SetAsText(text);
  return version;
}

std::unique_ptr<TVersion> TfileVersion::NextVersion(const TVersion& version) {
  return CountedUp(version);
}

std::unique_ptr<TVersion> TVersion::CountedUp(const TVersion& version) {
  std::unique_ptr<TVersion> next(static_cast<TVersion*>(version.ClassType()->CreateInstance()));
  if (!next) next = std::make_unique<TVersion>();
  // The qualified call bypasses the descendants' Assign and its checks on class and part count.
  next->TVersion::Assign(&version);
  TIntList& parts = next->parts_;
  for (int i = parts.Count() - 1; i >= 0; --i) {
    if (parts.Get(i) != 255) {
      parts.Put(i, parts.Get(i) + 1);
      return next;
    }
    parts.Put(i, 0);
  }
  return nullptr;
}

std::unique_ptr<TprojectVersion> TprojectVersion::CreateWithNumber(double x) {
  // Hides the base function of the same name, which would create a plain TVersion.
  auto version = std::make_unique<TprojectVersion>();
  version->SetFirstPart(x);
  return version;
}

void TprojectVersion::Assign(const TObject* source) {
  CheckAssignSource(source, TprojectVersion::StaticClass(), 1,
                    "In TProjectversion.assign(obj) is het obj nil",
                    "In TProjectVersion.assign(obj) moet het obj een TProjectVersion zijn, maar "
                    "het is een %s");
  TVersion::Assign(source);
}
