// Input checks with their Dutch messages.
#include "All/zylValidate.h"

#include <cstdint>

#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"

namespace {

// Checks typed Dutch input (numbers, times, dates, identification numbers, contact details) and
// reports the outcome as a message for the user, where an empty message means the input is
// accepted. Some checks return the message itself, others return a bool and fill a message
// parameter. The specific checks build on the general ones: percentages go through the number
// checks, hours and minutes through a shared conversion and a range check, and account and VAT
// numbers through the IBAN, social-fiscal and mod 97 checks. The functions keep no state between
// calls.
const char* const kEmptyInt = "mag niet leeg zijn";
const char* const kNotWholeInt = "%s is niet een geheel getal";
const char* const kInvalidIntChar = "%s is geen geldig karakter";
const char* const kTooLargeInt = "%s is te groot voor een geheel getal";
const char* const kEmptyFloat = "Een lege regel waar een getal verwacht werd";
// A message that begins with a blank is appended with + to the offending text instead of going
// through Format, so the blank has to stay.
const char* const kInvalidFloatChar = " is niet toegestaan voor een getal";
const char* const kSeparatorTwice = "De %s mag maar één keer voor komen";
const char* const kSeparatorLast = "Na de %s moet er minimaal één getal komen";
const char* const kNumberExpected = "getal verwacht";
const char* const kWholeNumberExpected = "Geheel getal verwacht";
const char* const kNotOnlyDigits = " bestaat niet alleen uit getallen";
const char* const kNegativePercentage = "percentage moet groter dan 0 zijn";
const char* const kNegativeInt = "%s mag niet negatief zijn ";
const char* const kNegativeHours = "Het aantal uren (%d) moet 0 of groter zijn";
const char* const kMinutesRange = "Het aantal minuten (%d) moet tussen 0 en 60 liggen";
const char* const kEmptyHours = "leeg aantal uren";
const char* const kHoursDigits = "U mag alleen cijfers gebruiken bij het opgeven van uren";
const char* const kEmptyMinutes = "leeg aantal minuten";
const char* const kMinutesDigits = "U mag alleen cijfers gebruiken bij het opgeven van minuten";
const char* const kDateForm = "Een datum moet als dd-mm-jjjj ingevuld worden";
const char* const kDateDashes = "De derde en zesde positie zijn niet %s";
const char* const kDateChar = "Is geen geldig character: %s";
const char* const kSofiChar = "Het sofinummer bevat het ongeldig karakter: ";
const char* const kSofiEmpty = "Het sofinummer is leeg";
const char* const kSofiLength = "Het sofinummer moet 9 letters lang zijn";
const char* const kSofiChecksum = "Ongeldig sofinummer. Ongeldige controlesom";
const char* const kAccountEmpty = "Het rekeningnummer is leeg";
const char* const kAccountDigits =
    "Het rekeningnummer bevat niet 9 of 10 cijfers maar heeft %d cijfers";
const char* const kAccountChecksum = "Het rekeningnummer komt niet door de 11 proef";
const char* const kIbanChar = "Het IBAN bevat het ongeldig karakter: %s";
const char* const kIbanCountryLength = "Een IBAN uit %s moet %d tekens lang zijn, maar heeft er %d";
const char* const kIbanLength = "Een IBAN moet 15 tot 34 tekens lang zijn, maar heeft er %d";
const char* const kIbanChecksum = "Het IBAN komt niet door de 97-proef";
const char* const kVatLength = "Het btwnummer moet 14 karakters lang zijn";
const char* const kVatPrefix = "Een Nederlands BTWnummer begint met NL";
const char* const kVatSuffix = "De BTW moet eindigen op B00 of B01 of ... B99";
const char* const kVatSuffixDigits =
    "Het gedeelte achter de %s moet uit getallen bestaan, maar is: %s";
const char* const kVatNumber = "Het gedeelte tussen NL en de B moet het sofinummer zijn. Fout: ";
const char* const kKvkEmpty = "Het KvK-nummer mag niet leeg zijn";
const char* const kKvkDigits = "Het KvK-nummer %s moet uit 8 cijfers bestaan";
const char* const kPhoneEmpty = "Het telefoonnummer is leeg";
const char* const kPhoneChar = " is geen geldig karakter voor een teleoonnummer";
const char* const kPhoneLength = "Het nummer moet 10 karakters lang zijn, maar is %d.";
const char* const kEmailOneAt = "Het emailadres moet precies één @ bevatten";
const char* const kEmailBefore = "emailadres %s mag voor de @ niet leeg zijn";
const char* const kEmailAfter = "emailadres %s mag na de @ niet leeg zijn";

bool IsUpperLetter(char c) {
  return c >= 'A' && c <= 'Z';
}

// True for an empty text as well, so a caller that needs digits to be present must establish the
// length itself, as CheckBtwNummer does with its count of 14.
bool AllDigits(std::string_view s) {
  for (char c : s)
    if (!IsDigitChar(c)) return false;
  return true;
}

// A trimmed text is negative when it starts with "-" and is not zero.
bool IsNegativeNumberText(std::string_view text) {
  std::string t = TrimText(text);
  if (t.empty() || t[0] != '-') return false;
  // One digit from 1 to 9 is enough to make the number non-zero, so no conversion is needed and
  // size or separator play no part: "-0,05" is negative, "-0,00" is not. The form is not checked
  // here, so callers run their number check first.
  for (char c : t)
    if (c >= '1' && c <= '9') return true;
  return false;
}

// The remainder by 97 of the number that a text of digits and capitals
// stands for, each capital written as its two-digit value A = 10 .. Z = 35.
int Mod97(std::string_view text) {
  // Taking the remainder at each step keeps the value below 97, so numbers far too long for an int
  // still work. A capital adds two digits and therefore shifts by 100: "1B" gives 1, then (1 * 100
  // + 11) % 97 = 14. The text may hold only digits and capitals, because anything else is counted
  // as if it were a letter.
  int r = 0;
  for (char c : text)
    r = IsDigitChar(c) ? (r * 10 + (c - '0')) % 97 : (r * 100 + (c - 'A' + 10)) % 97;
  return r;
}

std::string CheckIban(std::string_view text) {
  std::string iban = UpperCaseText(RemoveSpaces(text));
  // Stepping by whole characters lets the message quote a complete UTF-8 sequence. Once the loop
  // has passed, the text is pure ASCII, so its byte size below is also its number of characters.
  for (size_t i = 0; i < iban.size(); i += Utf8CharSize(iban, i))
    if (!IsDigitChar(iban[i]) && !IsUpperLetter(iban[i]))
      return Format(kIbanChar, SingleQuoted(Utf8CharText(iban, i)));
  struct CountryLength {
    const char* country;
    int length;
  };
  // Countries listed here need their exact length; any other country code only has to fit the
  // general range of 15 to 34.
  static const CountryLength kLengths[] = {{"NL", 18}, {"BE", 16}, {"DE", 22}, {"LU", 20}};
  const int length = static_cast<int>(iban.size());
  for (const CountryLength& c : kLengths)
    if (iban.compare(0, 2, c.country) == 0 && length != c.length)
      return Format(kIbanCountryLength, c.country, c.length, length);
  if (length < 15 || length > 34) return Format(kIbanLength, length);
  // The country code and check digits move to the end before the remainder is taken, and a valid
  // IBAN leaves 1. The length test has to come first, since substr(4) throws on a text shorter
  // than four characters.
  if (Mod97(iban.substr(4) + iban.substr(0, 4)) != 1) return kIbanChecksum;
  return "";
}

// An IBAN starts with a country code and two check digits; an old account
// number written with a bank name in front ("RABO 1234.56.789") does not.
bool LooksLikeIban(std::string_view text) {
  std::string s = UpperCaseText(RemoveSpaces(TrimText(text)));
  return s.size() >= 4 && IsUpperLetter(s[0]) && IsUpperLetter(s[1]) && IsDigitChar(s[2]) &&
         IsDigitChar(s[3]);
}

// Shared first step for hours and minutes: the caller supplies the messages for empty and
// non-numeric text. The value is written only when the conversion succeeds, so callers initialise
// it and use it only after a true result.
bool CheckTimePart(std::string_view text, const char* emptyMessage, const char* digitsMessage,
                   int& value, std::string& message) {
  message.clear();
  std::string t = TrimText(text);
  if (t.empty()) {
    message = emptyMessage;
  } else if (!IsNumberText(t)) {
    message = digitsMessage;
  } else {
    // A conversion error from StrToInt becomes the message instead of leaving the check as an
    // exception.
    try {
      value = StrToInt(t);
    } catch (const EConvertError& e) {
      message = e.Message();
    }
  }
  return message.empty();
}

}  // namespace

// ---- Numbers and times ----

std::string CheckIntText(std::string_view text) {
  // The text is not trimmed, so a blank before or after the digits is refused as an invalid
  // character. This test also guarantees that text[0] exists.
  if (IsBlank(text)) return kEmptyInt;
  // One leading "-" only: "--5" is no integer, whatever the rest is.
  std::string_view digits = text[0] == '-' ? text.substr(1) : text;
  if (IsBlank(digits)) return kEmptyInt;
  const char separator = DecimalSeparatorChar();
  for (size_t i = 0; i < digits.size(); i += Utf8CharSize(digits, i)) {
    // The decimal separator gets its own message: with "," as separator, "12,5" is reported as not
    // whole instead of as holding an invalid character.
    if (digits[i] == separator) return Format(kNotWholeInt, digits);
    if (!IsDigitChar(digits[i])) return Format(kInvalidIntChar, Utf8CharText(digits, i));
  }
  // Only digits after an optional "-" are left at this point, so a failed conversion is reported
  // as a number that is too large.
  int value;
  if (!TryStrToInt(text, value)) return Format(kTooLargeInt, text);
  return "";
}

std::string CheckFloatText(std::string_view text) {
  std::string t = TrimText(text);
  if (t.empty()) return kEmptyFloat;
  const char separator = DecimalSeparatorChar();
  // The flags catch what a test per character cannot: "1,2,3" fails at its second separator, and a
  // lone "-" passes the loop but holds no digit. With "," as separator, ",5" is accepted and "5,"
  // is not. The number is never converted, so its size is not tested.
  bool separatorSeen = false, digitSeen = false;
  for (size_t i = 0; i < t.size(); i += Utf8CharSize(t, i)) {
    const char c = t[i];
    if (IsDigitChar(c)) {
      digitSeen = true;
    } else if (c == separator) {
      if (separatorSeen) return Format(kSeparatorTwice, SingleQuoted(std::string(1, separator)));
      separatorSeen = true;
    } else if (c != '-' || i > 0) {  // a "-" only as the sign in front
      return Utf8CharText(t, i) + kInvalidFloatChar;
    }
  }
  if (t.back() == separator) return Format(kSeparatorLast, SingleQuoted(std::string(1, separator)));
  if (!digitSeen) return kEmptyFloat;
  return "";
}

bool CheckWholeNumberText(std::string_view text, std::string& message) {
  message.clear();
  std::string t = TrimText(text);
  const char separator = DecimalSeparatorChar();
  bool onlyNumberChars = true, hasPoint = false;
  // Going byte by byte is enough here because the message quotes the whole text, never a single
  // character.
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    hasPoint = hasPoint || c == '.' || c == ',';
    if (!IsDigitChar(c) && c != separator && (c != '-' || i > 0)) onlyNumberChars = false;
  }
  int value;
  // The order of these tests picks the message. A lone "-" passes the character test, so it is
  // caught here before it reaches the conversion. With "," as separator, "1,5" gets the
  // whole-number message, while "1.5" is already refused for its characters.
  if (t.empty() || t == "-")
    message = kNumberExpected;
  else if (!onlyNumberChars)
    message = t + kNotOnlyDigits;
  else if (hasPoint)
    message = kWholeNumberExpected;
  else if (!TryStrToInt(t, value))
    message = Format(kTooLargeInt, t);
  return message.empty();
}

std::string CheckPercentageText(std::string_view text, bool asInteger) {
  std::string message = asInteger ? CheckIntText(text) : CheckFloatText(text);
  // The sign is looked at only after the form has been accepted, because IsNegativeNumberText does
  // not validate. The float form allows blanks around the number, the integer form does not.
  if (message.empty() && IsNegativeNumberText(text)) message = kNegativePercentage;
  return message;
}

std::string CheckNonNegativeIntText(std::string_view text) {
  std::string message = CheckIntText(text);
  // "-3" is refused here, while "-0" passes because it is not counted as negative.
  if (message.empty() && IsNegativeNumberText(text)) message = Format(kNegativeInt, text);
  return message;
}

// Hours have no upper limit and minutes run from 0 to 59. When both are wrong, only the hours are
// reported.
bool CheckHoursMinutes(int hours, int minutes, std::string& message) {
  message.clear();
  if (hours < 0)
    message = Format(kNegativeHours, hours);
  else if (minutes < 0 || minutes > 59)
    message = Format(kMinutesRange, minutes);
  return message.empty();
}

bool CheckHoursText(std::string_view text, std::string& message) {
  int hours = 0;
  // The fixed 1 is a valid number of minutes, so only the hours can fail the range check. That
  // check clears the message, so it may run only after the conversion has succeeded, which the &&
  // ensures.
  return CheckTimePart(text, kEmptyHours, kHoursDigits, hours, message) &&
         CheckHoursMinutes(hours, 1, message);
}

bool CheckMinutesText(std::string_view text, std::string& message) {
  int minutes = 0;
  return CheckTimePart(text, kEmptyMinutes, kMinutesDigits, minutes, message) &&
         CheckHoursMinutes(1, minutes, message);
}

bool CheckHoursMinutesTexts(std::string_view hoursText, std::string_view minutesText,
                            std::string& message) {
  // The minutes check starts by clearing the message. The && stops it from running after a failure
  // in the hours, which would wipe out their message.
  return CheckHoursText(hoursText, message) && CheckMinutesText(minutesText, message);
}

// An empty or blank text is accepted and gives EmptyDate, so a true result does not mean that a
// date was entered. After a failure the date is EmptyDate too.
bool CheckDMYText(std::string_view text, TDateTime& date, std::string& message) {
  date = EmptyDate;
  message.clear();
  std::string t = TrimText(text);
  if (Utf8CharCount(t) != 10) {
    // A typed date in another form would otherwise be taken silently as no date.
    if (!t.empty()) message = kDateForm;
    return message.empty();
  }
  // The characters have not been checked yet, so positions are converted from characters to bytes.
  // The count of 10 above guarantees that both positions exist.
  if (t[Utf8ByteOffset(t, 2)] != '-' || t[Utf8ByteOffset(t, 5)] != '-') {
    message = Format(kDateDashes, SingleQuoted("-"));
    return false;
  }
  for (size_t i = 0; i < t.size(); i += Utf8CharSize(t, i)) {
    if (!IsDigitChar(t[i]) && t[i] != '-') {
      message = Format(kDateChar, SingleQuoted(Utf8CharText(t, i)));
      return false;
    }
  }
  try {
    // The loop allows "-" in any position and knows nothing of the calendar, so the conversion is
    // the final judge and its error text becomes the message.
    date = DMYTextToDate(t);
  } catch (const EConvertError& e) {  // 31-02-2024, 01-01-20-4
    date = EmptyDate;
    message = e.Message();
  }
  return message.empty();
}

// ---- Identification numbers and addresses ----

std::string CheckSofiNummer(std::string_view text) {
  std::string t = TrimUpper(text);
  std::string digits;
  for (size_t i = 0; i < t.size(); i += Utf8CharSize(t, i)) {
    if (IsDigitChar(t[i]))
      digits += t[i];
    else if (t[i] != '.' && t[i] != ' ')
      return kSofiChar + SingleQuoted(Utf8CharText(t, i));
  }
  if (digits.empty()) return kSofiEmpty;
  if (digits.size() != 9) return kSofiLength;
  // The eleven test: the first eight digits weigh 9 down to 2 and the last one counts as -1. For
  // 111222333 that is 24 + 30 + 15 - 3 = 66, a multiple of 11, so it passes.
  int sum = -(digits[8] - '0');
  for (int i = 0; i < 8; ++i)
    sum += (9 - i) * (digits[i] - '0');
  return sum % 11 != 0 ? kSofiChecksum : "";
}

std::string CheckRekeningNummer(std::string_view text) {
  if (text.empty()) return kAccountEmpty;
  // The first four characters alone choose the route. A mistyped IBAN therefore gets an IBAN
  // message instead of having its digits judged as an old account number.
  if (LooksLikeIban(text)) return CheckIban(TrimText(text));
  std::string digits;
  // Everything except digits is skipped, so a bank name, dots and blanks do not matter: "RABO
  // 1234.56.789" is tested as 123456789.
  for (char c : text)
    if (IsDigitChar(c)) digits += c;
  const size_t n = digits.size();
  if (n <= 7) return "";  // the short numbers of the giro service
  if (n == 8 || n > 10) return Format(kAccountDigits, static_cast<int64_t>(n));
  // Nine digits weigh 9 down to 1, ten digits weigh 1 up to 10. 123456789 gives 165 = 15 * 11 and
  // passes; written as 0123456789 it gives 330 = 30 * 11. A leading zero thus never changes the
  // verdict on a nine-digit number.
  int sum = 0;
  for (size_t i = 0; i < n; ++i)
    sum += static_cast<int>(n == 9 ? 9 - i : i + 1) * (digits[i] - '0');
  return sum % 11 != 0 ? kAccountChecksum : "";
}

namespace {

// The VAT number as checked: trimmed, upper-cased, without "." and ",".
std::string NormalizedBtwNummer(std::string_view text) {
  return RemoveChars(TrimUpper(text), ".,");
}

}  // namespace

std::string CheckBtwNummer(std::string_view text) {
  const std::string t = NormalizedBtwNummer(text);
  // Fourteen characters are "NL", nine for the number, "B" and two for the suffix. The fixed
  // positions used below rely on this count.
  if (Utf8CharCount(t) != 14) return kVatLength;
  if (t.compare(0, 2, "NL") != 0) return kVatPrefix;
  // The middle part may still hold multi-byte characters here, so the start of the suffix is
  // looked up by character. A plain byte index could cut through a sequence.
  const size_t suffixAt = Utf8ByteOffset(t, 11);
  const std::string number = t.substr(2, suffixAt - 2);
  const std::string suffix = t.substr(suffixAt);
  if (suffix[0] != 'B') return kVatSuffix;
  const std::string suffixDigits = suffix.substr(1);
  std::string message;
  // The suffix is two digits; a sign or blank that the whole-number check
  // lets pass is no part of a VAT number.
  if (!CheckWholeNumberText(suffixDigits, message) || !AllDigits(suffixDigits))
    return Format(kVatSuffixDigits, SingleQuoted("B"), SingleQuoted(suffixDigits));
  message = CheckSofiNummer(number);
  // Since 2020 sole traders get a number that no longer holds their
  // social-fiscal number; it is checked by mod 97 over the whole text instead.
  if (!message.empty() && !(AllDigits(number) && Mod97(t) == 1)) return kVatNumber + message;
  return "";
}

void SplitBtwNummer(std::string_view text, std::string& number, std::string& suffix,
                    std::string& message) {
  // Both parts are cleared first, so they stay empty when the check fails; the message is the only
  // sign of success or failure.
  number.clear();
  suffix.clear();
  message = CheckBtwNummer(text);
  if (!message.empty()) return;
  // From the checked form, so that "nl.111.222.333.b.01" splits like NL111222333B01.
  const std::string t = NormalizedBtwNummer(text);
  // After a successful check the text is ASCII in a fixed layout, so byte positions can be used:
  // the number at 2 to 10, the "B" at 11 and the suffix digits at 12 and 13.
  number = t.substr(2, 9);
  suffix = t.substr(12, 2);
}

std::string CheckKvkNummer(std::string_view text) {
  if (IsBlank(text)) return kKvkEmpty;
  // The chamber of commerce gives out numbers of eight digits; blanks and
  // dots between them are how people write them.
  int digits = 0;
  for (char c : text) {
    if (c == ' ' || c == '.') continue;
    if (c < '0' || c > '9') return Format(kKvkDigits, SingleQuoted(TrimText(text)));
    ++digits;
  }
  return digits == 8 ? "" : Format(kKvkDigits, SingleQuoted(TrimText(text)));
}

std::string CheckTelefoonNummer(std::string_view text) {
  if (text.empty()) return kPhoneEmpty;
  int digits = 0;
  // Blanks, dots and dashes may stand anywhere and are not counted, so "06-12 34 56 78" has ten
  // digits. A "+" is refused, and with it the international notation.
  for (size_t i = 0; i < text.size(); i += Utf8CharSize(text, i)) {
    const char c = text[i];
    if (IsDigitChar(c))
      ++digits;
    else if (c != ' ' && c != '.' && c != '-')
      return Utf8CharText(text, i) + kPhoneChar;
  }
  if (digits != 10) return Format(kPhoneLength, digits);
  return "";
}

std::string CheckEmailAdres(std::string_view text) {
  size_t at = text.find('@');
  // Exactly one "@" is required, which makes the split into two parts below unambiguous.
  if (at == text.npos || text.find('@', at + 1) != text.npos) return kEmailOneAt;
  // With the "@" at the end, substr gets the text's size, which is valid and gives an empty part.
  // This side is tested first, so a lone "@" is reported as empty after the "@". Beyond being
  // non-blank, neither part is examined.
  if (IsBlank(text.substr(at + 1))) return Format(kEmailAfter, text);
  if (IsBlank(text.substr(0, at))) return Format(kEmailBefore, text);
  return "";
}
