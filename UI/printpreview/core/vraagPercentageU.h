// The percentage question by which the extended work order raises or lowers
// every time: how the remembered percentage is shown again, what may be
// typed and what an answer is worth.
#pragma once

#include <string>
#include <string_view>

inline constexpr double kVraagPercentageMin = -1000;
inline constexpr double kVraagPercentageMax = 10000;

// The remembered percentage within the bounds, with at most two decimals
// ("0" when none is remembered).
std::string VraagPercentageTekst(double onthouden);
// The hours question proposes 100 where the remembered text is "0": hours
// times nothing is no work order.
std::string UrenVraagStartTekst(double onthouden);
// The message that keeps the question open ("Het percentage is niet geldig:
// " and the number check's message); empty when the text is a number.
std::string CheckVraagPercentage(std::string_view tekst);
// The answer: the typed amount, 0 when the text is no valid amount.
double VraagPercentageWaarde(std::string_view tekst);
