// The rule of each kind of value a painter types into a field or a grid
// cell, one home per kind: hourly wage and rate, percentage, quantity, price,
// date and phone number (and e-mail address). Every window and setter that
// takes such a value asks its rule, so a value refused in one window is
// refused in every other. Each answers the Dutch message for a refused text
// and the empty text for one it takes; none raises.
#pragma once

#include <string>
#include <string_view>

#include "All/zylDates.h"
#include "All/zylMoney.h"

// Wages, prices and percentages are amounts: a text that is no amount is
// refused with the number check's message (CheckFloatText: "a is niet
// toegestaan voor een getal"), the same for each of them.

// Hourly wage and rate (the purchase wage and the sales rate of a project, a
// staff member, a booking of hours): an amount, not below 0: "Uurloon mag
// niet negatief zijn".
std::string CheckUurloon(std::string_view text);
// The standard hourly wage and rate that new projects and staff start from
// (first use, settings): an amount above 0: "Het uurloon moet positief zijn".
std::string CheckStandaardUurloon(std::string_view text);
// Percentage (material costs, a sales percentage, a VAT value): an amount,
// not below 0 (0 passes): "Het percentage mag niet negatief zijn".
std::string CheckPercentage(std::string_view text);
// Quantity (the count of a calculation element or a quick-calculation line):
// a whole number, not below 0: "aantal moet positief zijn ".
std::string CheckAantal(std::string_view text);
// Price (of an article, a booked article, a price line): an amount, not
// below 0: "De prijs mag niet negatief zijn".
std::string CheckPrijs(std::string_view text);
// Date: dd-mm-yyyy read by DMYTextToDate; a text of that form that is no day
// of the calendar (31-02-2026) gives "'31-02-2026' is geen geldige datum",
// another form CheckDMYText's message. A blank text is no date (EmptyDate)
// and passes.
std::string CheckDatum(std::string_view text, TDateTime& date);
// Phone (and fax) number as a person writes it, Dutch or foreign: digits,
// blanks and + - . / ( ); a blank field passes. Any other character (a
// letter) refuses the text with a message that names it, and so does a
// number longer than lengte, the characters its column keeps (0: the field
// has no column, any length passes).
std::string CheckTelefoonVeld(std::string_view text, int lengte);
// E-mail address: CheckEmailAdres; a blank field passes. An address longer
// than lengte (what its column keeps; 0: any length) is refused whole: a
// part of it is another address.
std::string CheckEmailVeld(std::string_view text, int lengte);
// Code (a customer's code, a VAT number, a system's code): a code longer
// than lengte (what its column keeps; 0: any length) is refused whole: a
// part of it is another code.
std::string CheckCodeVeld(std::string_view text, int lengte);

// The text of an amount in the field that takes it: two decimals, and the
// third and fourth where the amount has them, so that the field shows the
// amount that is used ("12,345" stays 12,345, not 12,34).
std::string BedragTekst(TMoney amount);
