#pragma once
/// The model identity: a date-time number that ties the parameter files to the model they were
/// written for. The model file stores it and every parameter file repeats it as a ten-character
/// text.
///
/// Date-time numbers count days from the origin 1899-12-30 (day 0; the usual spreadsheet
/// convention, so 1900-01-01 is day 2 and 2000-01-01 is day 36526); the fraction is the time of
/// day (0.5 = noon).

#include <chrono>
#include <string>
#include <string_view>

namespace aquarond {

/// Date-time number of a calendar date and a time of day: days since 1899-12-30 plus the
/// fraction of the day. date must be a valid date.
double DateTimeNumber(std::chrono::year_month_day date, std::chrono::milliseconds timeOfDay);

/// A new model identity for the given local date and time of day: the date moved back 80 years
/// (29 February becomes 28 February in a year without it) plus the time of day, rounded to
/// 1/100000 day so that the identity equals its text (IdentityTextOf) exactly.
double IdentityFor(std::chrono::year_month_day today, std::chrono::milliseconds timeOfDay);

/// A new model identity for the current local date and time (IdentityFor of the system clock).
double CurrentIdentity();

/// Text of an identity: "0" when its integer part is 0, otherwise ten characters, "%5.4d%5.5d" of
/// the integer part and of round(fraction x 100000) (halves to even). A fraction that rounds to
/// 100000 carries into the day, so the text never exceeds ten characters ("1660100000" for
/// 16600.999996).
std::string IdentityTextOf(double identity);

/// Identity of a text: at most its first ten characters, padded on the left with "0" to ten;
/// the first five as an integer plus the next five as an integer / 100000. Blanks may stand in
/// front of either integer; anything else that is not a digit makes the identity 0.
double IdentityOfText(std::string_view text);

}  // namespace aquarond
