// Input checks of the general helper unit: each takes what the user typed and
// answers a Dutch message, the empty text when the input is valid (some also
// answer a Boolean, true when valid). None of them raises for bad input.
// Numbers use DecimalSeparatorChar (All/zylMoney.h); CheckMoneyText stands
// there too.
#pragma once

#include <string>
#include <string_view>

#include "All/zylDates.h"

// ---- Numbers and times ----

// An optional leading "-" and digits that fit in 32 bits.
std::string CheckIntText(std::string_view text);
// An optional leading "-", digits and at most one decimal separator, with at
// least one digit and no separator at the end.
std::string CheckFloatText(std::string_view text);
// An optional leading "-" and digits that fit in 32 bits.
bool CheckWholeNumberText(std::string_view text, std::string& message);
// CheckIntText (asInteger) or CheckFloatText, and not negative (0 passes).
std::string CheckPercentageText(std::string_view text, bool asInteger);
// CheckIntText and not negative.
std::string CheckNonNegativeIntText(std::string_view text);
// hours >= 0 and minutes within 0..59.
bool CheckHoursMinutes(int hours, int minutes, std::string& message);
// A whole number of hours, or of minutes (0..59).
bool CheckHoursText(std::string_view text, std::string& message);
bool CheckMinutesText(std::string_view text, std::string& message);
// CheckHoursText, then CheckMinutesText.
bool CheckHoursMinutesTexts(std::string_view hoursText, std::string_view minutesText,
                            std::string& message);
// A date written dd-mm-yyyy; date is EmptyDate unless the text is one. A blank
// text is no date and no fault.
bool CheckDMYText(std::string_view text, TDateTime& date, std::string& message);

// ---- Identification numbers and addresses ----

// Social-fiscal number: nine digits (dots and blanks between them allowed)
// that pass the 11-test.
std::string CheckSofiNummer(std::string_view text);
// Bank account: an IBAN (two letters and two check digits in front; mod-97
// test), or an old Dutch account number: up to 7 digits (giro), or 9 or 10
// digits that pass the 11-test; other characters are ignored.
std::string CheckRekeningNummer(std::string_view text);
// Dutch VAT number NL + nine digits + B + two digits (dots and commas ignored,
// either case); the nine digits pass the 11-test, or the whole number passes
// the mod-97 test of the numbers given out since 2020.
std::string CheckBtwNummer(std::string_view text);
// CheckBtwNummer; when valid the nine digits and the two after the B.
void SplitBtwNummer(std::string_view text, std::string& number, std::string& suffix,
                    std::string& message);
// A chamber-of-commerce number: eight digits, blanks and dots between them
// allowed; a blank text is refused too.
std::string CheckKvkNummer(std::string_view text);
// A Dutch number of ten digits, with blanks, dots and dashes between them
// allowed. The windows' phone fields take any number a person writes
// (CheckTelefoonVeld, classes/veldRegels.h).
std::string CheckTelefoonNummer(std::string_view text);
// Exactly one "@" with something on both sides.
std::string CheckEmailAdres(std::string_view text);
