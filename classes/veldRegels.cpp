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
constexpr const char* kGeenDatum = "%s is geen geldige datum";
constexpr const char* kTelefoonTeken =
    "%s is geen telefoonnummer: gebruik alleen cijfers, spaties en de tekens + - . / ( )";

// The stored tables keep a phone number in 15 characters: a longer one is
// refused rather than cut.
constexpr int kTelefoonLengte = 15;
constexpr const char* kTelefoonLang =
    "Het telefoonnummer %s is te lang: er passen hoogstens %d tekens in";

bool IsTelefoonTeken(char c) {
  return IsDigitChar(c) || c == ' ' || c == '+' || c == '-' || c == '.' || c == '/' || c == '(' ||
         c == ')';
}

// dd-mm-yyyy in its form: ten characters, digits with "-" at the third and
// sixth place.
bool HeeftDatumVorm(const std::string& tekst) {
  if (tekst.size() != 10 || tekst[2] != '-' || tekst[5] != '-') return false;
  for (size_t i = 0; i < tekst.size(); ++i)
    if (i != 2 && i != 5 && !IsDigitChar(tekst[i])) return false;
  return true;
}

}  // namespace

std::string CheckUurloon(std::string_view text) {
  const std::string tekst = TrimText(text);
  std::string melding = CheckFloatText(tekst);
  if (melding.empty()) melding = CheckMoneyText(tekst);
  if (melding.empty() && StrToMoney(tekst) < 0) melding = kUurloonNegatief;
  return melding;
}

std::string CheckStandaardUurloon(std::string_view text) {
  const std::string tekst = TrimText(text);
  std::string melding = CheckMoneyText(tekst);
  if (melding.empty() && StrToMoney(tekst) <= 0) melding = kUurloonPositief;
  return melding;
}

std::string CheckPercentage(std::string_view text) {
  return CheckPercentageText(TrimText(text), false);
}

std::string CheckAantal(std::string_view text) {
  const std::string tekst = TrimText(text);
  std::string melding;
  if (!CheckWholeNumberText(tekst, melding)) return melding;
  if (StrToInt(tekst) < 0) return kAantalNegatief;
  return "";
}

std::string CheckPrijs(std::string_view text) {
  const std::string tekst = TrimText(text);
  std::string melding = CheckMoneyText(tekst);
  if (melding.empty() && StrToMoney(tekst) < 0) melding = kPrijsNegatief;
  return melding;
}

std::string CheckDatum(std::string_view text, TDateTime& date) {
  const std::string tekst = TrimText(text);
  std::string melding;
  if (CheckDMYText(tekst, date, melding)) return "";
  if (HeeftDatumVorm(tekst)) return Format(kGeenDatum, SingleQuoted(tekst));
  return melding;
}

std::string CheckTelefoonVeld(std::string_view text) {
  for (char c : text)
    if (!IsTelefoonTeken(c)) return Format(kTelefoonTeken, SingleQuoted(TrimText(text)));
  if (static_cast<int>(text.size()) > kTelefoonLengte)
    return Format(kTelefoonLang, SingleQuoted(text), kTelefoonLengte);
  return "";
}

std::string CheckEmailVeld(std::string_view text) {
  return IsBlank(text) ? std::string() : CheckEmailAdres(text);
}
