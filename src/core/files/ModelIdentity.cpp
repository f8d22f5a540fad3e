#include "files/ModelIdentity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>

#include "support/Rounding.h"

namespace aquarond {

namespace {

/// Days from the date-time origin 1899-12-30 to the system clock's epoch 1970-01-01.
constexpr long long DaysFromOriginToEpoch = 25569;
/// Identity digits after the day: the identity is kept to 1/100000 day.
constexpr double FractionUnits = 100000.0;
/// Years the date of a new identity is moved back.
constexpr int IdentityYearsBack = 80;

/// Value of a five-character group: optional leading blanks, then digits only.
std::optional<long long> GroupValue(std::string_view group) {
  std::size_t pos = 0;
  while (pos < group.size() && group[pos] == ' ') ++pos;
  if (pos == group.size()) return std::nullopt;
  long long value = 0;
  for (; pos < group.size(); ++pos) {
    const char c = group[pos];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

double DateTimeNumber(std::chrono::year_month_day date, std::chrono::milliseconds timeOfDay) {
  const long long days = std::chrono::sys_days(date).time_since_epoch().count() + DaysFromOriginToEpoch;
  return static_cast<double>(days) + static_cast<double>(timeOfDay.count()) / 86400000.0;
}

double IdentityFor(std::chrono::year_month_day today, std::chrono::milliseconds timeOfDay) {
  using namespace std::chrono;
  year_month_day back = today - years(IdentityYearsBack);
  if (!back.ok()) back = year_month_day_last(back.year(), month_day_last(back.month()));
  return IdentityOfText(IdentityTextOf(DateTimeNumber(back, timeOfDay)));
}

double CurrentIdentity() {
  // std::localtime shares one buffer; the lock keeps two callers from reading each other's.
  static std::mutex clockLock;
  using namespace std::chrono;
  const system_clock::time_point now = system_clock::now();
  const std::time_t nowSeconds = system_clock::to_time_t(now);
  const auto millisecondPart = duration_cast<milliseconds>(now.time_since_epoch()) % 1000;
  std::tm local{};
  {
    const std::lock_guard<std::mutex> lock(clockLock);
    if (const std::tm* parts = std::localtime(&nowSeconds)) local = *parts;
  }
  const year_month_day today{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                             day(static_cast<unsigned>(local.tm_mday))};
  // A leap second counts as the last second of the day.
  const milliseconds timeOfDay =
      hours(local.tm_hour) + minutes(local.tm_min) + std::chrono::seconds(std::min(local.tm_sec, 59)) + millisecondPart;
  return IdentityFor(today.ok() ? today : year_month_day(year(1980), January, day(1)), timeOfDay);
}

std::string IdentityTextOf(double identity) {
  const double whole = std::trunc(identity);
  if (whole == 0.0 || !std::isfinite(identity)) return "0";
  auto day = static_cast<long long>(whole);
  long long fraction = RoundToInt((identity - whole) * FractionUnits);
  // In the last moments of a day the fraction rounds up to a whole day.
  if (fraction >= static_cast<long long>(FractionUnits)) {
    ++day;
    fraction -= static_cast<long long>(FractionUnits);
  }
  char text[48];
  std::snprintf(text, sizeof text, "%5.4lld%5.5lld", day, fraction);
  return text;
}

double IdentityOfText(std::string_view text) {
  std::string padded(text.substr(0, 10));
  padded.insert(0, 10 - padded.size(), '0');
  const std::optional<long long> day = GroupValue(std::string_view(padded).substr(0, 5));
  const std::optional<long long> fraction = GroupValue(std::string_view(padded).substr(5, 5));
  if (!day || !fraction) return 0.0;
  return static_cast<double>(*day) + static_cast<double>(*fraction) / FractionUnits;
}

}  // namespace aquarond
