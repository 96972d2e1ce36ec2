#include "base/Date.h"

#include <cstdio>

#include "base/AppError.h"

namespace sumora::base {
namespace {

// Days from 1970-01-01 to the civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3u : 9u)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr std::int64_t kSerialOfEpoch = 25569;  // 1970-01-01

[[noreturn]] void OutOfRange() { throw AppError(kErrOverflow, "Sumora", "Overflow"); }

}  // namespace

Date Date::FromSerial(std::int64_t serial) {
  if (serial < kMinSerial || serial > kMaxSerial) OutOfRange();
  return Date(static_cast<std::int32_t>(serial));
}

bool Date::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int Date::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

std::optional<Date> Date::TryFromYmd(int year, int month, int day) {
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month)) {
    return std::nullopt;
  }
  auto days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return Date(static_cast<std::int32_t>(days + kSerialOfEpoch));
}

Date Date::FromYmd(int year, int month, int day) {
  auto date = TryFromYmd(year, month, day);
  if (!date) OutOfRange();
  return *date;
}

Date::Ymd Date::ToYmd() const {
  std::int64_t z = serial_ - kSerialOfEpoch + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const auto y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

int Date::Year() const { return ToYmd().year; }
int Date::Month() const { return ToYmd().month; }
int Date::Day() const { return ToYmd().day; }

Date Date::AddMonths(int months) const {
  auto [y, m, d] = ToYmd();
  std::int64_t index = static_cast<std::int64_t>(y) * 12 + (m - 1) + months;
  std::int64_t year = index / 12;
  int month = static_cast<int>(index % 12) + 1;
  if (year < 100 || year > 9999) OutOfRange();
  int day = std::min(d, DaysInMonth(static_cast<int>(year), month));
  return FromYmd(static_cast<int>(year), month, day);
}

Date Date::FirstOfMonth() const {
  auto [y, m, d] = ToYmd();
  return FromYmd(y, m, 1);
}

Date Date::LastOfMonth() const {
  auto [y, m, d] = ToYmd();
  return FromYmd(y, m, DaysInMonth(y, m));
}

std::string Date::ToMmDdYyyy() const {
  auto [y, m, d] = ToYmd();
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", m, d, y);
  return buffer;
}

std::string Date::ToIso() const {
  auto [y, m, d] = ToYmd();
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", y, m, d);
  return buffer;
}

std::optional<Date> Date::ParseIso(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8};
  const std::size_t lengths[3] = {4, 2, 2};
  for (int i = 0; i < 3; ++i) {
    for (std::size_t k = 0; k < lengths[i]; ++k) {
      char c = text[starts[i] + k];
      if (c < '0' || c > '9') return std::nullopt;
      parts[i] = parts[i] * 10 + (c - '0');
    }
  }
  return TryFromYmd(parts[0], parts[1], parts[2]);
}

}  // namespace sumora::base
