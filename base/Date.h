#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace sumora::base {

// A calendar date as the spreadsheet's serial day: 0 is 1899-12-30, 1 is
// 1899-12-31, 2 is 1900-01-01. The range is the host's: 1 January 100 to
// 31 December 9999; anything outside raises AppError kErrOverflow.
class Date {
 public:
  static constexpr std::int32_t kMinSerial = -657434;  // 0100-01-01
  static constexpr std::int32_t kMaxSerial = 2958465;  // 9999-12-31

  constexpr Date() = default;
  static Date FromSerial(std::int64_t serial);
  static Date FromYmd(int year, int month, int day);
  // Like FromYmd, but an impossible date gives nothing instead of an error.
  static std::optional<Date> TryFromYmd(int year, int month, int day);
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  constexpr std::int32_t serial() const { return serial_; }
  int Year() const;
  int Month() const;
  int Day() const;

  Date AddDays(std::int64_t days) const { return FromSerial(serial_ + days); }
  // Month arithmetic as the host does it: the day is clamped to the end of the
  // target month (31 January + 1 month = 28 or 29 February).
  Date AddMonths(int months) const;
  Date FirstOfMonth() const;
  Date LastOfMonth() const;

  // "mm/dd/yyyy", the one fixed date pattern the system writes.
  std::string ToMmDdYyyy() const;
  // "yyyy-mm-dd", as XML documents carry dates.
  std::string ToIso() const;
  static std::optional<Date> ParseIso(std::string_view text);

  constexpr auto operator<=>(const Date&) const = default;

 private:
  constexpr explicit Date(std::int32_t serial) : serial_(serial) {}
  struct Ymd {
    int year, month, day;
  };
  Ymd ToYmd() const;
  std::int32_t serial_ = 0;
};

}  // namespace sumora::base
