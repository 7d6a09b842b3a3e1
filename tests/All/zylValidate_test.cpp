// Input checks: every message of every routine, and the bad input that must
// get a message instead of passing (or crashing).
#include "All/zylValidate.h"

#include <gtest/gtest.h>

#include <functional>

#include "All/zylMoney.h"

namespace {

// The checks read the decimal separator of the whole program. It is set to a comma for each test
// and put back in TearDown, which also runs after a failed check, so a test may change it freely.
class ValidateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = DecimalSeparatorChar();
    SetDecimalSeparatorChar(',');
  }
  void TearDown() override { SetDecimalSeparatorChar(saved_); }

 private:
  char saved_ = ',';
};

// One input with the message it must give; an empty message means the input is accepted.
struct Case {
  std::string input;
  std::string expected;
};

// Runs a table through a check that answers its message.
void ExpectMessages(const char* routine,
                    const std::function<std::string(const std::string&)>& check,
                    const std::vector<Case>& cases) {
  // The routine and the input go into the failure text, since one loop serves all the tables.
  for (const Case& c : cases)
    EXPECT_EQ(check(c.input), c.expected) << routine << "(" << c.input << ")";
}

// The Boolean answer of a check must agree with its message.
template <class Check>
std::function<std::string(const std::string&)> Message(Check check) {
  // Turns a check with a Boolean and an output message into one that answers its message, so that
  // it fits ExpectMessages. The message starts as "stale", which makes an accepted input fail the
  // comparison if the routine forgets to clear it.
  return [check](const std::string& input) {
    std::string message = "stale";
    bool ok = check(input, message);
    EXPECT_EQ(ok, message.empty()) << input;
    return message;
  };
}

TEST_F(ValidateTest, IntegerTexts) {
  // Blanks around a number are not trimmed, so " 12" is refused for its space, though a text of
  // only blanks counts as empty, as does a lone minus. The message about a comma leaves out the
  // minus sign. Both sides of the 32-bit limit are covered: -2147483648 passes and 2147483648 does
  // not. An é is named as one character, a broken byte as itself.
  ExpectMessages(
      "CheckIntText", CheckIntText,
      {
          {"-12", ""},
          {"-2147483648", ""},
          {"007", ""},
          {"12,5", "12,5 is niet een geheel getal"},
          {"-12,5", "12,5 is niet een geheel getal"},
          {"1 2", "  is geen geldig karakter"},
          {" 12", "  is geen geldig karakter"},
          {"12é", "é is geen geldig karakter"},
          {"1\xFF", "\xFF is geen geldig karakter"},
          {"-", "mag niet leeg zijn"},
          {"  ", "mag niet leeg zijn"},
          {"", "mag niet leeg zijn"},
          {"--5", "- is geen geldig karakter"},
          {"2147483648", "2147483648 is te groot voor een geheel getal"},
          {"99999999999999999999999", "99999999999999999999999 is te groot voor een geheel getal"},
      });
  // The value decides, not the sign, so "-0" passes.
  ExpectMessages("CheckNonNegativeIntText", CheckNonNegativeIntText,
                 {
                     {"3", ""},
                     {"-0", ""},
                     {"-3", "-3 mag niet negatief zijn "},
                     {"", "mag niet leeg zijn"},
                 });
  // This check does trim. "1,5" gets the message for a decimal number because the comma is the
  // separator, while "1.5" is just a text with a wrong character in it.
  ExpectMessages("CheckWholeNumberText", Message(CheckWholeNumberText),
                 {
                     {" 12 ", ""},
                     {"-12", ""},
                     {" ", "getal verwacht"},
                     {"-", "getal verwacht"},
                     {"1,5", "Geheel getal verwacht"},
                     {"1.5", "1.5 bestaat niet alleen uit getallen"},
                     {" 1x ", "1x bestaat niet alleen uit getallen"},
                     {"1-2", "1-2 bestaat niet alleen uit getallen"},
                     {"12345678901", "12345678901 is te groot voor een geheel getal"},
                 });
}

TEST_F(ValidateTest, DecimalAndPercentageTexts) {
  // A minus may stand only in front. Digits may be missing before the separator but not after it,
  // so ",5" passes and "15," does not. "-," has something after the minus, so it gets past the
  // empty check and fails on the missing digit.
  ExpectMessages("CheckFloatText", CheckFloatText,
                 {
                     {" -1,5 ", ""},
                     {",5", ""},
                     {"12", ""},
                     {"", "Een lege regel waar een getal verwacht werd"},
                     {"-", "Een lege regel waar een getal verwacht werd"},
                     {"1a", "a is niet toegestaan voor een getal"},
                     {"1.5", ". is niet toegestaan voor een getal"},
                     {"1-2", "- is niet toegestaan voor een getal"},
                     {"€5", "€ is niet toegestaan voor een getal"},
                     {"1,5,5", "De ',' mag maar één keer voor komen"},
                     {"15,", "Na de ',' moet er minimaal één getal komen"},
                     {"-,", "Na de ',' moet er minimaal één getal komen"},
                 });
  // The flag chooses the whole-number check or the decimal one, whose own message comes through
  // first. Zero passes in both forms, "-0,0" included; only values below it are refused.
  ExpectMessages("CheckPercentageText(int)",
                 [](const std::string& s) { return CheckPercentageText(s, true); },
                 {
                     {"0", ""},
                     {"21", ""},
                     {"-5", "percentage moet groter dan 0 zijn"},
                     {"5,5", "5,5 is niet een geheel getal"},
                 });
  ExpectMessages("CheckPercentageText(float)",
                 [](const std::string& s) { return CheckPercentageText(s, false); },
                 {
                     {"17,5", ""},
                     {"-0,0", ""},
                     {"-0,5", "percentage moet groter dan 0 zijn"},
                     {"x", "x is niet toegestaan voor een getal"},
                 });
  // The separator is read at each call, so the change takes effect at once, both in the rule and
  // in the text of the message.
  SetDecimalSeparatorChar('.');
  EXPECT_EQ(CheckFloatText("1.5"), "");
  EXPECT_EQ(CheckFloatText("1.5.5"), "De '.' mag maar één keer voor komen");
  EXPECT_EQ(CheckIntText("1.5"), "1.5 is niet een geheel getal");
}

TEST_F(ValidateTest, HoursAndMinutes) {
  // Takes the two numbers, also checks that the answer agrees with the message, and returns that
  // message.
  auto pair = [](int hours, int minutes) {
    std::string message;
    bool ok = CheckHoursMinutes(hours, minutes, message);
    EXPECT_EQ(ok, message.empty());
    return message;
  };
  EXPECT_EQ(pair(0, 59), "");
  EXPECT_EQ(pair(0, 60), "Het aantal minuten (60) moet tussen 0 en 60 liggen");
  EXPECT_EQ(pair(0, -1), "Het aantal minuten (-1) moet tussen 0 en 60 liggen");
  // Both values are wrong, and only the hours are reported because they are looked at first.
  EXPECT_EQ(pair(-1, 60), "Het aantal uren (-1) moet 0 of groter zijn");

  // The minus and the comma get past the test for digits. "-2" is then refused by the range, but
  // "1,5" and the number that is too large fail in the conversion, whose English message is passed
  // on unchanged.
  ExpectMessages("CheckHoursText", Message(CheckHoursText),
                 {
                     {" 38 ", ""},
                     {" ", "leeg aantal uren"},
                     {"8u", "U mag alleen cijfers gebruiken bij het opgeven van uren"},
                     {"-2", "Het aantal uren (-2) moet 0 of groter zijn"},
                     {"1,5", "'1,5' is not a valid integer value"},
                     {"99999999999", "'99999999999' is not a valid integer value"},
                 });
  ExpectMessages("CheckMinutesText", Message(CheckMinutesText),
                 {
                     {"59", ""},
                     {"", "leeg aantal minuten"},
                     {"x", "U mag alleen cijfers gebruiken bij het opgeven van minuten"},
                     {"60", "Het aantal minuten (60) moet tussen 0 en 60 liggen"},
                 });
  std::string message;
  // The first problem found is the answer: empty hours hide the 75 minutes until the hours are
  // right.
  EXPECT_FALSE(CheckHoursMinutesTexts("", "75", message));
  EXPECT_EQ(message, "leeg aantal uren");
  EXPECT_FALSE(CheckHoursMinutesTexts("8", "75", message));
  EXPECT_EQ(message, "Het aantal minuten (75) moet tussen 0 en 60 liggen");
  EXPECT_TRUE(CheckHoursMinutesTexts("8", "30", message));
  EXPECT_EQ(message, "");
}

TEST_F(ValidateTest, DayMonthYearTexts) {
  auto check = [](const std::string& text, TDateTime expectedDate) {
    // The date starts at 1, so a refused text must actively set it to EmptyDate and can't leave an
    // old date behind.
    TDateTime date = 1;
    std::string message = "stale";
    bool ok = CheckDMYText(text, date, message);
    EXPECT_EQ(ok, message.empty()) << text;
    EXPECT_EQ(date, expectedDate) << text;
    return message;
  };
  EXPECT_EQ(check(" 15-03-2024 ", EncodeDate(2024, 3, 15)), "");
  // An empty text is no mistake: it is accepted and means no date.
  EXPECT_EQ(check("", EmptyDate), "");
  // The tests run in a fixed order: first the length of ten characters, then the dashes in third
  // and sixth place, then the digits. The é further down counts as one character, otherwise that
  // text would already fail on its length.
  EXPECT_EQ(check("1-3-2024", EmptyDate), "Een datum moet als dd-mm-jjjj ingevuld worden");
  EXPECT_EQ(check("15/03/2024", EmptyDate), "De derde en zesde positie zijn niet '-'");
  EXPECT_EQ(check("15-0a-2024", EmptyDate), "Is geen geldig character: 'a'");
  EXPECT_EQ(check("15-03-202é", EmptyDate), "Is geen geldig character: 'é'");
  // Texts of the right shape that make no date get the conversion's message.
  EXPECT_NE(check("31-02-2024", EmptyDate), "");
  // Ten characters with both dashes in place, so only the extra dash in the year can make it fail.
  EXPECT_NE(check("01-01-20-4", EmptyDate), "");
}

TEST_F(ValidateTest, SocialFiscalAndBankNumbers) {
  // Dots and spaces are removed before the nine digits are counted. The sum uses weights 9 down to
  // 2 and -1 for the last digit, and must be a multiple of 11: 111222333 gives 24 + 30 + 15 - 3 =
  // 66, while 123456789 gives 156 - 9 = 147. A wrong letter is reported as a capital, because the
  // text is put in upper case first.
  ExpectMessages("CheckSofiNummer", CheckSofiNummer,
                 {
                     {"111222333", ""},
                     {" 1234.567.82 ", ""},
                     {"111 222 333", ""},
                     {"123456789", "Ongeldig sofinummer. Ongeldige controlesom"},
                     {"", "Het sofinummer is leeg"},
                     {" . ", "Het sofinummer is leeg"},
                     {"12345678", "Het sofinummer moet 9 letters lang zijn"},
                     {"1112223330", "Het sofinummer moet 9 letters lang zijn"},
                     {"1234x6789", "Het sofinummer bevat het ongeldig karakter: 'X'"},
                     {"12345678é", "Het sofinummer bevat het ongeldig karakter: 'É'"},
                 });
  // Seven digits, or none at all, pass without the 11-test. Nine or ten digits are weighted from 9
  // or 10 down to 1: 123456789 gives 165, which is 15 * 11, but 123456788 gives 164. A leading
  // zero adds nothing, and words in front are skipped. An IBAN follows rules of its own: spaces
  // and small letters are fine, dashes are not, and the length is fixed for NL but only bounded
  // for FR.
  ExpectMessages(
      "CheckRekeningNummer", CheckRekeningNummer,
      {
          {"1234567", ""},
          {"abc", ""},
          {"12.34.56.789", ""},
          {"RABO 12.34.56.789", ""},
          {"0123456789", ""},
          {"", "Het rekeningnummer is leeg"},
          {"12345678", "Het rekeningnummer bevat niet 9 of 10 cijfers maar heeft 8 cijfers"},
          {"12345678901", "Het rekeningnummer bevat niet 9 of 10 cijfers maar heeft 11 cijfers"},
          {"123456788", "Het rekeningnummer komt niet door de 11 proef"},
          {"1123456789", "Het rekeningnummer komt niet door de 11 proef"},
          {"NL91 ABNA 0417 1643 00", ""},
          {"nl91abna0417164300", ""},
          {"BE68 5390 0754 7034", ""},
          {"NL91ABNA0417164301", "Het IBAN komt niet door de 97-proef"},
          {"NL91ABNA041716430", "Een IBAN uit NL moet 18 tekens lang zijn, maar heeft er 17"},
          {"FR12 3456", "Een IBAN moet 15 tot 34 tekens lang zijn, maar heeft er 8"},
          {"NL91-ABNA-0417-1643-00", "Het IBAN bevat het ongeldig karakter: '-'"},
      });
}

TEST_F(ValidateTest, VatAndChamberOfCommerceNumbers) {
  // Faults in the nine digits come from the check of the sofinummer, with this text in front of
  // its message.
  const std::string sofiPart = "Het gedeelte tussen NL en de B moet het sofinummer zijn. Fout: ";
  // After dots and spaces are removed, 2 + 9 + 1 + 2 characters must remain, which is the 14 in
  // the message. The nine digits may pass the 11-test, or else the whole number must leave 1 on
  // division by 97 with N, L and B as 23, 21 and 11. 23210024557991111 does so, and with 12 at the
  // end it leaves 2. If both fail, the message of the 11-test is given. "B-1" is refused because
  // both places need a digit.
  ExpectMessages(
      "CheckBtwNummer", CheckBtwNummer,
      {
          {"NL111222333B01", ""},
          {"nl.111.222.333.b.01", ""},
          {" NL002455799B11 ", ""},  // 2020 form: mod 97, no 11-test
          {"NL111222333", "Het btwnummer moet 14 karakters lang zijn"},
          {"", "Het btwnummer moet 14 karakters lang zijn"},
          {"BE111222333B01", "Een Nederlands BTWnummer begint met NL"},
          {"NL111222333X01", "De BTW moet eindigen op B00 of B01 of ... B99"},
          {"NL111222333BX1", "Het gedeelte achter de 'B' moet uit getallen bestaan, maar is: 'X1'"},
          {"NL111222333B-1", "Het gedeelte achter de 'B' moet uit getallen bestaan, maar is: '-1'"},
          {"NL123456789B01", sofiPart + "Ongeldig sofinummer. Ongeldige controlesom"},
          {"NL002455799B12", sofiPart + "Ongeldig sofinummer. Ongeldige controlesom"},
          {"NL1112223x3B01", sofiPart + "Het sofinummer bevat het ongeldig karakter: 'X'"},
          {"NLéé1222333B01", sofiPart + "Het sofinummer bevat het ongeldig karakter: 'É'"},
      });
  // Both parts start as "x" to show that a failed split empties them; a good one gives them
  // without dots.
  std::string number = "x", suffix = "x", message;
  SplitBtwNummer("nl.111.222.333.b.01", number, suffix, message);
  EXPECT_EQ(message + "|" + number + "|" + suffix, "|111222333|01");
  SplitBtwNummer("NL111222333X01", number, suffix, message);
  EXPECT_EQ(message + "|" + number + "|" + suffix,
            "De BTW moet eindigen op B00 of B01 of ... B99||");

  // Spaces are taken out before the eight digits are counted, and a text of only blanks counts as
  // empty.
  ExpectMessages("CheckKvkNummer", CheckKvkNummer,
                 {
                     {" \t", "Het KvK-nummer mag niet leeg zijn"},
                     {"12345678", ""},
                     {"3012 3456", ""},
                     {"12ab", "Het KvK-nummer '12ab' moet uit 8 cijfers bestaan"},
                     {"1234567", "Het KvK-nummer '1234567' moet uit 8 cijfers bestaan"},
                     {"123456789", "Het KvK-nummer '123456789' moet uit 8 cijfers bestaan"},
                 });
}

TEST_F(ValidateTest, PhoneNumbersAndEmailAddresses) {
  // Spaces, dots and dashes are removed before counting. The empty check comes before that, so
  // three spaces get the message about length with a count of 0. A wrong character is reported
  // before the length, as the number with the plus sign shows.
  ExpectMessages("CheckTelefoonNummer", CheckTelefoonNummer,
                 {
                     {"020-1234567", ""},
                     {"06 1234 5678", ""},
                     {"06.1234.5678", ""},
                     {"", "Het telefoonnummer is leeg"},
                     {"   ", "Het nummer moet 10 karakters lang zijn, maar is 0."},
                     {"020 123 456", "Het nummer moet 10 karakters lang zijn, maar is 9."},
                     {"0031-6-12345678", "Het nummer moet 10 karakters lang zijn, maar is 13."},
                     {"020/1234567", "/ is geen geldig karakter voor een teleoonnummer"},
                     {"+31 20 1234567", "+ is geen geldig karakter voor een teleoonnummer"},
                 });
  // The count of @ signs comes first, then the part after it, then the part before it, so a lone
  // "@" is reported for what follows. A part of only blanks counts as empty, but the message
  // repeats the input with its blanks.
  ExpectMessages("CheckEmailAdres", CheckEmailAdres,
                 {
                     {"info@dekwast.nl", ""},
                     {"", "Het emailadres moet precies één @ bevatten"},
                     {"a@b@c", "Het emailadres moet precies één @ bevatten"},
                     {"@", "emailadres @ mag na de @ niet leeg zijn"},
                     {"info@ ", "emailadres info@  mag na de @ niet leeg zijn"},
                     {" @dekwast.nl", "emailadres  @dekwast.nl mag voor de @ niet leeg zijn"},
                 });
}

}  // namespace
