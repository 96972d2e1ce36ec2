// Texts through the locale's date, number and currency readers and through
// DurationToHours, in both stand-in locales.
#include <cstdint>
#include <string_view>

#include "addin/host/modGeneral.h"
#include "base/StandardLocale.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto* locale : {&sumora::base::UsEnglishLocale(), &sumora::base::DayFirstLocale()}) {
    if (auto date = locale->ToDate(text)) (void)locale->ShortDate(*date);
    if (auto number = locale->ToNumber(text)) (void)locale->Format(*number, "Standard");
    if (auto amount = locale->ToCurrency(text)) (void)locale->Format(*amount, "Currency");
    (void)sumora::host::DurationToHours(text, *locale);
    std::string month(text.substr(0, size / 2)), year(text.substr(size / 2));
    (void)sumora::host::ExpandMonthPeriod(month, year, *locale);
  }
  return 0;
}
