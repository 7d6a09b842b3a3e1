/*
 * Turns a typed text into a refusal message or an empty string, without keeping state between
 * calls. The amount rules trim the text and pass it through one shared helper, which does the
 * number check, the money check and the conversion in that order, and then add their own limit on
 * the sign. The date and whole-number rules lean on library checks in the same way, while the
 * contact and code rules mainly test characters and length.
 */
#include "classes/veldRegels.h"

#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "All/zylValidate.h"

namespace {

constexpr const char* kUurloonNegatief = "Uurloon mag niet negatief zijn";
constexpr const char* kUurloonPositief = "Het uurloon moet positief zijn";
constexpr const char* kAantalNegatief = "aantal moet positief zijn ";
constexpr const char* kPrijsNegatief = "De prijs mag niet negatief zijn";
constexpr const char* kPercentageNegatief = "Het percentage mag niet negatief zijn";
constexpr const char* kGeenDatum = "%s is geen geldige datum";
constexpr const char* kTelefoonTeken =
    "%s is geen telefoonnummer: gebruik alleen cijfers, spaties en de tekens + - . / ( )";

// A number, address or code longer than its column keeps is refused rather
// than cut.
constexpr const char* kTelefoonLang =
    "Het telefoonnummer %s is te lang: er passen hoogstens %d tekens in";
constexpr const char* kEmailLang =
    "Het e-mailadres %s is te lang: er passen hoogstens %d tekens in";
constexpr const char* kCodeLang = "De code %s is te lang: er passen hoogstens %d tekens in";

// A lengte of 0 or less means no limit. The length is the size of the string in bytes, and a text
// of exactly lengte still fits.
bool TeLang(std::string_view text, int lengte) {
  return lengte > 0 && static_cast<int>(text.size()) > lengte;
}

bool IsTelefoonTeken(char c) {
  return IsDigitChar(c) || c == ' ' || c == '+' || c == '-' || c == '.' || c == '/' || c == '(' ||
         c == ')';
}

// dd-mm-yyyy in its form: ten characters, digits with "-" at the third and
// sixth place.
bool HeeftDatumVorm(const std::string& tekst) {
  // The size test comes first, so positions 2 and 5 exist when they are read.
  if (tekst.size() != 10 || tekst[2] != '-' || tekst[5] != '-') return false;
  for (size_t i = 0; i < tekst.size(); ++i)
    if (i != 2 && i != 5 && !IsDigitChar(tekst[i])) return false;
  return true;
}

// An amount (a wage, price or percentage): the number check first, which
// names the character that does not belong, then the reading as an amount.
// Empty when it is one, and then bedrag holds it.
std::string CheckBedrag(const std::string& tekst, TMoney& bedrag) {
  std::string melding = CheckFloatText(tekst);
  if (melding.empty()) melding = CheckMoneyText(tekst);
  // The text is converted only after both checks pass. On a refusal bedrag is 0, which by itself
  // looks like a valid amount, so callers look at the message first.
  bedrag = melding.empty() ? StrToMoney(tekst) : 0;
  return melding;
}

}  // namespace

std::string CheckUurloon(std::string_view text) {
  TMoney bedrag = 0;
  std::string melding = CheckBedrag(TrimText(text), bedrag);
  if (melding.empty() && bedrag < 0) melding = kUurloonNegatief;
  return melding;
}

std::string CheckStandaardUurloon(std::string_view text) {
  TMoney bedrag = 0;
  std::string melding = CheckBedrag(TrimText(text), bedrag);
  if (melding.empty() && bedrag <= 0) melding = kUurloonPositief;
  return melding;
}

std::string CheckPercentage(std::string_view text) {
  TMoney bedrag = 0;
  std::string melding = CheckBedrag(TrimText(text), bedrag);
  if (melding.empty() && bedrag < 0) melding = kPercentageNegatief;
  return melding;
}

std::string CheckAantal(std::string_view text) {
  const std::string tekst = TrimText(text);
  std::string melding;
  // CheckWholeNumberText supplies the message when it fails, and StrToInt runs only on a text it
  // accepted.
  if (!CheckWholeNumberText(tekst, melding)) return melding;
  if (StrToInt(tekst) < 0) return kAantalNegatief;
  return "";
}

std::string CheckPrijs(std::string_view text) {
  TMoney bedrag = 0;
  std::string melding = CheckBedrag(TrimText(text), bedrag);
  if (melding.empty() && bedrag < 0) melding = kPrijsNegatief;
  return melding;
}

std::string CheckDatum(std::string_view text, TDateTime& date) {
  const std::string tekst = TrimText(text);
  std::string melding;
  if (CheckDMYText(tekst, date, melding)) return "";
  // A text such as 31-02-2026 fails the check above but has the right form, so it gets the
  // calendar message; 31-2-26 lacks the form and keeps the message from CheckDMYText.
  if (HeeftDatumVorm(tekst)) return Format(kGeenDatum, SingleQuoted(tekst));
  return melding;
}

std::string CheckTelefoonVeld(std::string_view text, int lengte) {
  // The characters are tested before the length, and on the untrimmed text, so surrounding spaces
  // count towards lengte.
  for (char c : text)
    if (!IsTelefoonTeken(c)) return Format(kTelefoonTeken, SingleQuoted(TrimText(text)));
  if (TeLang(text, lengte)) return Format(kTelefoonLang, SingleQuoted(text), lengte);
  return "";
}

std::string CheckEmailVeld(std::string_view text, int lengte) {
  // This comes before the length test, so a field of only spaces passes however long it is.
  if (IsBlank(text)) return "";
  if (TeLang(text, lengte)) return Format(kEmailLang, SingleQuoted(text), lengte);
  return CheckEmailAdres(text);
}

std::string CheckCodeVeld(std::string_view text, int lengte) {
  return TeLang(text, lengte) ? Format(kCodeLang, SingleQuoted(text), lengte) : std::string();
}

std::string BedragTekst(TMoney amount) {
  return NumberText(amount, 2, 4);
}
