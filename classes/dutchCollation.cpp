// The program's Dutch collators. Without ICU data for Dutch, ICU falls back to
// its root collation, which still orders letters, digits and accents sensibly.
#include "classes/dutchCollation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

std::unique_ptr<icu::Collator> MakeDutchCollator(icu::Collator::ECollationStrength strength) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("nl"), status));
  // The error is not raised: the caller gets no collator, and CompareWith then orders by bytes.
  if (U_FAILURE(status)) return nullptr;
  c->setStrength(strength);
  return c;
}

int CompareWith(const icu::Collator* collator, std::string_view a, std::string_view b) {
  // Plain byte order puts "B" before "a" and keeps upper and lower case apart, so
  // CompareNamesNlNoCase also tells "a" from "A" on this path.
  if (collator == nullptr) return a < b ? -1 : (a == b ? 0 : 1);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r =
      collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                            icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  return r == UCOL_LESS ? -1 : (r == UCOL_EQUAL ? 0 : 1);
}

}  // namespace

int CompareNamesNl(std::string_view a, std::string_view b) {
  // Made at the first call and kept until the program ends; the language makes this initialisation
  // thread-safe. A failed creation is kept as well and not tried again.
  static const std::unique_ptr<icu::Collator> collator = MakeDutchCollator(icu::Collator::TERTIARY);
  return CompareWith(collator.get(), a, b);
}

int CompareNamesNlNoCase(std::string_view a, std::string_view b) {
  static const std::unique_ptr<icu::Collator> collator =
      MakeDutchCollator(icu::Collator::SECONDARY);
  return CompareWith(collator.get(), a, b);
}
