#include <gtest/gtest.h>

#include "addin/host/ReportValueText.h"
#include "base/StandardLocale.h"

namespace sumora::host {
namespace {

TEST(ReportValueText, FormatsNumbersAndDatesThroughTheLocale) {
  struct Case {
    std::string_view value;
    std::string_view format;
    const base::Locale& locale;
    std::string_view expected;
  };
  const Case cases[] = {
      {"1234.5", kStandardFormat, base::UsEnglishLocale(), "1,234.50"},
      {"-1234.50", kStandardFormat, base::UsEnglishLocale(), "-1,234.50"},
      {"0.00", kStandardFormat, base::UsEnglishLocale(), "0.00"},
      {"1234.5", kCurrencyFormat, base::UsEnglishLocale(), "$1,234.50"},
      {"-1234.5", kCurrencyFormat, base::UsEnglishLocale(), "($1,234.50)"},
      {"-1234.5", kCurrencyFormat, base::DayFirstLocale(),
       "-\xC2\xA3"
       "1,234.50"},
      {"2013-01-05", kShortDateFormat, base::UsEnglishLocale(), "1/5/2013"},
      {"2013-01-05", kShortDateFormat, base::DayFirstLocale(), "05/01/2013"},
      // What does not read as a number (a date) passes unchanged.
      {"CHECK", kStandardFormat, base::UsEnglishLocale(), "CHECK"},
      {"Shop rent", kShortDateFormat, base::UsEnglishLocale(), "Shop rent"},
      {"", kCurrencyFormat, base::UsEnglishLocale(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " " + std::string(c.format));
    EXPECT_EQ(FormatReportValue(c.value, c.format, c.locale), c.expected);
  }
}

TEST(ReportValueText, KeepsReportTextThatLooksLikeAFormulaAsText) {
  EXPECT_EQ(ReportTextInput("=HYPERLINK(\"x\")"), "'=HYPERLINK(\"x\")");
  EXPECT_EQ(ReportTextInput("Net = 5"), "Net = 5");
  EXPECT_EQ(ReportTextInput(""), "");
}

}  // namespace
}  // namespace sumora::host
