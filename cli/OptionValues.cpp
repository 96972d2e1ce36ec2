#include "cli/OptionValues.h"

#include <charconv>

namespace sumora::cli {

std::optional<base::Date> DateOption(const Args& args, const std::string& option,
                                     const base::Locale& locale) {
  auto text = args.Value(option);
  if (!text) return std::nullopt;
  auto date = locale.ToDate(*text);
  if (!date) throw UsageError(option + " takes a date such as 12/31/2013, not '" + *text + "'");
  return date;
}

base::Date RequiredDate(const Args& args, const std::string& option, const base::Locale& locale) {
  auto date = DateOption(args, option, locale);
  if (!date) throw UsageError("option " + option + " is required");
  return *date;
}

std::int64_t WholeNumber(const std::string& what, const std::string& text, std::int64_t min,
                         std::int64_t max) {
  std::int64_t number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < min || number > max) {
    throw UsageError(what + " must be a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", not '" + text + "'");
  }
  return number;
}

void AtMostOneOf(const Args& args, std::initializer_list<const char*> options) {
  std::string given;
  for (const char* option : options) {
    if (!args.Value(option) && !args.Flag(option)) continue;
    if (!given.empty()) throw UsageError(given + " and " + option + " cannot be used together");
    given = option;
  }
}

}  // namespace sumora::cli
