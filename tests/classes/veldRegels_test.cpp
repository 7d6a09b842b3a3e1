// The rule of each kind of typed value, as every window and setter asks it:
// what each takes, what it refuses and with which Dutch message.
#include <gtest/gtest.h>

#include <functional>

#include "All/zylMoney.h"
#include "classes/veldRegels.h"

namespace {

// Feeds typed text to the field checks and compares the whole message, character for character.
// Most cases run through one table helper; checks that also need a maximum length are wrapped in a
// lambda to fit it. The date check differs in that it also writes the date it read through its
// second argument, so its test looks at both results.
struct Geval {
  const char* tekst;
  const char* melding;  // empty: taken
};

void Verwacht(const char* regel, const std::function<std::string(std::string_view)>& check,
              std::initializer_list<Geval> gevallen) {
  // A failed expectation does not stop the loop, so one run reports every wrong case of a rule;
  // regel serves just to name the rule in that report.
  for (const Geval& g : gevallen)
    EXPECT_EQ(check(g.tekst), g.melding) << regel << "(\"" << g.tekst << "\")";
}

TEST(VeldRegels, EachKindOfValueHasOneRule) {
  // Zero and surrounding spaces are taken here. The standard wage below refuses zero, with the
  // same message as for a negative amount.
  Verwacht("CheckUurloon", CheckUurloon,
           {{"45,50", ""},
            {"0", ""},
            {" 38 ", ""},
            {"-12", "Uurloon mag niet negatief zijn"},
            {"12a", "a is niet toegestaan voor een getal"},
            {"", "Een lege regel waar een getal verwacht werd"}});
  Verwacht("CheckStandaardUurloon", CheckStandaardUurloon,
           {{"45,50", ""},
            {"0", "Het uurloon moet positief zijn"},
            {"-12", "Het uurloon moet positief zijn"}});
  Verwacht("CheckPercentage", CheckPercentage,
           {{"21", ""},
            {"12,5", ""},
            {"0", ""},
            {"-10", "Het percentage mag niet negatief zijn"},
            {"12,5,1", "De ',' mag maar één keer voor komen"}});
  // The comparison is exact, so the space at the end of the message for -2 counts.
  Verwacht("CheckAantal", CheckAantal,
           {{"3", ""},
            {"0", ""},
            {"-2", "aantal moet positief zijn "},
            {"2,5", "Geheel getal verwacht"},
            {"drie", "drie bestaat niet alleen uit getallen"}});
  Verwacht("CheckPrijs", CheckPrijs,
           {{"12,95", ""},
            {"12,345", ""},
            {"0", ""},
            {"-1", "De prijs mag niet negatief zijn"},
            {"12a", "a is niet toegestaan voor een getal"}});
  // Spaces and punctuation count towards the length: "(030) 123.45/67" is exactly 15 characters
  // and fits, "0032 2 123 45 67" is 16 and does not. Blank text is taken as no number.
  Verwacht("CheckTelefoonVeld", [](std::string_view t) { return CheckTelefoonVeld(t, 15); },
           {{"020-1234567", ""},
            {"+49 30 1234567", ""},
            {"0032 2 1234567", ""},
            {"0032 2 123 45 67",
             "Het telefoonnummer '0032 2 123 45 67' is te lang: er passen "
             "hoogstens 15 tekens in"},
            {"(030) 123.45/67", ""},
            {"", ""},
            {"   ", ""},
            {"abc",
             "'abc' is geen telefoonnummer: gebruik alleen cijfers, spaties en de tekens "
             "+ - . / ( )"},
            {"06-1234567x",
             "'06-1234567x' is geen telefoonnummer: gebruik alleen cijfers, "
             "spaties en de tekens + - . / ( )"}});
  // The column's length, not one of the rule's own; without a column any.
  EXPECT_EQ(CheckTelefoonVeld("(030) 123 45 67", 12),
            "Het telefoonnummer '(030) 123 45 67' is te lang: er passen hoogstens 12 tekens in");
  // A maximum of 0 turns the length check off: this number has 19 characters.
  EXPECT_EQ(CheckTelefoonVeld("+31 (0)30 123 45 67", 0), "");
  Verwacht("CheckEmailVeld", [](std::string_view t) { return CheckEmailVeld(t, 20); },
           {{"", ""},
            {"info@dekwast.nl", ""},
            {"info", "Het emailadres moet precies één @ bevatten"},
            {"info@schilderwerk.de", ""},
            {"info@schilderwerken.de",
             "Het e-mailadres 'info@schilderwerken.de' is te lang: er passen hoogstens 20 tekens "
             "in"}});
  EXPECT_EQ(CheckEmailVeld("info@schilderwerken.de", 0), "");
  Verwacht("CheckCodeVeld", [](std::string_view t) { return CheckCodeVeld(t, 10); },
           {{"", ""},
            {"K260312001", ""},
            {"K2603120011", "De code 'K2603120011' is te lang: er passen hoogstens 10 tekens in"}});
}

// Wages, prices and percentages are amounts: a text that is none gets one
// message whichever of them refuses it.
TEST(VeldRegels, AnAmountIsRefusedWithOneMessage) {
  // A point is refused even as a thousands separator, and the message names the offending
  // character. The inner loop takes the rules by address, so they must share one signature.
  for (const auto& [tekst, melding] :
       {std::pair{"1.234,56", ". is niet toegestaan voor een getal"},
        std::pair{"12a", "a is niet toegestaan voor een getal"},
        std::pair{"", "Een lege regel waar een getal verwacht werd"}})
    for (auto* regel : {&CheckUurloon, &CheckStandaardUurloon, &CheckPercentage, &CheckPrijs})
      EXPECT_EQ(regel(tekst), melding) << tekst;
}

// A field shows the amount that is used, with the decimals it has.
TEST(VeldRegels, AnAmountShowsItsDecimals) {
  // Two decimals are the minimum: 7 becomes 7,00 and 12,5 becomes 12,50, while a third or fourth
  // decimal is kept unrounded.
  for (const auto& [tekst, getoond] :
       {std::pair{"12,345", "12,345"}, std::pair{"12,5", "12,50"}, std::pair{"7", "7,00"},
        std::pair{"0,1234", "0,1234"}, std::pair{"-3,125", "-3,125"}})
    EXPECT_EQ(BedragTekst(StrToMoney(tekst)), getoond);
}

TEST(VeldRegels, ADateIsADayOfTheCalendar) {
  TDateTime datum = 0;
  EXPECT_EQ(CheckDatum("28-02-2026", datum), "");
  EXPECT_EQ(datum, EncodeDate(2026, 2, 28));
  // Day and month are in range or not by the calendar: 2025 has no 29 February, and 12-13 reads as
  // month 13.
  for (const char* geen : {"31-02-2026", "29-02-2025", "00-01-2026", "12-13-2026"})
    EXPECT_EQ(CheckDatum(geen, datum), std::string("'") + geen + "' is geen geldige datum");
  // Blank text is accepted and overwrites the variable with EmptyDate, so a caller can clear a
  // date.
  EXPECT_EQ(CheckDatum("  ", datum), "");
  EXPECT_EQ(datum, EmptyDate);
  // Single digits fail on the form of the text, which has its own message, although the day
  // exists.
  EXPECT_EQ(CheckDatum("1-2-2026", datum), "Een datum moet als dd-mm-jjjj ingevuld worden");
}

}  // namespace
