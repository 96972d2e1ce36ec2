#include "addin/host/ReportValueText.h"

#include <optional>

#include "base/Currency.h"
#include "base/Date.h"
#include "base/Text.h"

namespace sumora::host {

namespace {

std::optional<base::Date> ReportDate(std::string_view text, const base::Locale& locale) {
  if (auto iso = base::Date::ParseIso(text)) return iso;
  return locale.ToDate(text);
}

std::string FormatNumber(std::string_view text, std::string_view format,
                         const base::Locale& locale) {
  if (auto plain = base::Currency::ParsePlain(text)) return locale.Format(*plain, format);
  if (auto amount = locale.ToCurrency(text)) return locale.Format(*amount, format);
  // Beyond the currency range a number still formats, as a double.
  if (auto number = locale.ToNumber(text)) return locale.Format(*number, format);
  return std::string(text);
}

}  // namespace

std::string FormatReportValue(std::string_view value, std::string_view format,
                              const base::Locale& locale) {
  std::string_view trimmed = base::Trim(value);
  if (trimmed.empty()) return std::string(value);
  if (format == kShortDateFormat) {
    auto date = ReportDate(trimmed, locale);
    return date ? locale.ShortDate(*date) : std::string(value);
  }
  return FormatNumber(trimmed, format, locale);
}

std::string ReportTextInput(std::string_view text) {
  if (!text.empty() && text.front() == '=') return "'" + std::string(text);
  return std::string(text);
}

}  // namespace sumora::host
