#include <gtest/gtest.h>

#include "base/StandardLocale.h"
#include "platform/excel/engine/Decimal.h"
#include "platform/excel/engine/LocaleInfo.h"
#include "platform/excel/engine/NumberFormatter.h"
#include "platform/excel/engine/TypedInput.h"

namespace sumora::excel::engine {
namespace {

using base::Date;
using base::Variant;

TEST(NumberFormatter, ShowsValuesThroughFormatCodes) {
  LocaleInfo us(base::UsEnglishLocale());
  struct Case {
    Variant value;
    const char* code;
    const char* shown;
  };
  const Case cases[] = {
      {1234.5, "#,##0.00", "1,234.50"},
      {-1234.5, "#,##0.00", "-1,234.50"},
      {-1234.5, "#,##0.00_);[Red](#,##0.00)", "(1,234.50)"},
      {1234.5, "#,##0.00_);[Red](#,##0.00)", "1,234.50 "},
      {1234.5, "$#,##0.00_);[Red]($#,##0.00)", "$1,234.50 "},
      {-3.0, "$#,##0.00_);($#,##0.00)", "($3.00)"},
      {0.0, "#,##0.00;-#,##0.00;\"-\"", "-"},
      {0.05, "0%", "5%"},
      {0.1234, "0.00%", "12.34%"},
      {2.675, "0.00", "2.68"},
      {0.5, "#.##", ".5"},
      {7.0, "000", "007"},
      {1234567.0, "#,##0", "1,234,567"},
      {0.5, "General", "0.5"},
      {1e20, "General", "1E+20"},
      {Date::FromYmd(2013, 1, 5), "m/d/yyyy", "1/5/2013"},
      {Date::FromYmd(2013, 1, 5), "General", "1/5/2013"},
      {41279.0, "mmm d, yyyy", "Jan 5, 2013"},
      {41279.0, "dddd dd/mm/yy", "Saturday 05/01/13"},
      {41279.75, "h:mm AM/PM", "6:00 PM"},
      {Variant("abc"), "0.00", "abc"},
      {Variant("abc"), "\"[\"@\"]\"", "[abc]"},
      {Variant(true), "0.00", "TRUE"},
      {Variant(base::ErrorValue::Div0), "0.00", "#DIV/0!"},
      {Variant(), "0.00", ""},
      {12.5, "[$€-407] #,##0.00", "€ 12.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(FormatValue(c.value, c.code, us), c.shown);
  }
  EXPECT_TRUE(IsDateFormat("m/d/yyyy"));
  EXPECT_TRUE(IsDateFormat("[$-409]mmm d, yyyy"));
  EXPECT_FALSE(IsDateFormat("#,##0.00"));
  EXPECT_FALSE(IsDateFormat("\"day\" 0"));
}

TEST(TypedInput, ReadsTextAsTheHostReadsTypedInput) {
  LocaleInfo us(base::UsEnglishLocale());
  struct Case {
    const char* typed;
    Variant value;
    const char* format;
  };
  const Case cases[] = {
      {"1,234.50", 1234.5, "#,##0.00"},
      {"1,234", 1234.0, "#,##0"},
      {"-1,234.50", -1234.5, "#,##0.00"},
      {"1234.5", 1234.5, ""},
      {" 12 ", 12.0, ""},
      {"$1,234.50", 1234.5, "$#,##0.00_);($#,##0.00)"},
      {"($1,234.50)", -1234.5, "$#,##0.00_);($#,##0.00)"},
      {"5%", 0.05, "0%"},
      {"1.5E3", 1500.0, ""},
      {"1/5/2013", Date::FromYmd(2013, 1, 5), "m/d/yyyy"},
      {"Jan 5, 2013", Date::FromYmd(2013, 1, 5), "m/d/yyyy"},
      {"TRUE", true, ""},
      {"false", false, ""},
      {"#N/A", base::ErrorValue::NA, ""},
      {"'123", "123", ""},
      {"Total Income", "Total Income", ""},
      {"   Sales", "   Sales", ""},
      {"", Variant(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TypedValue typed = ParseTypedInput(c.typed, us);
    EXPECT_EQ(typed.value, c.value);
    EXPECT_EQ(typed.numberFormat, c.format);
  }
}

TEST(TypedInput, FollowsADayFirstLocale) {
  LocaleInfo dayFirst(base::DayFirstLocale());
  EXPECT_EQ(dayFirst.ShortDatePattern(), "dd/mm/yyyy");
  TypedValue date = ParseTypedInput("05/01/2013", dayFirst);
  EXPECT_EQ(date.value, Variant(Date::FromYmd(2013, 1, 5)));
  EXPECT_EQ(date.numberFormat, "dd/mm/yyyy");
  EXPECT_EQ(ParseTypedInput("£1,234.50", dayFirst).numberFormat, "\"£\"#,##0.00;-\"£\"#,##0.00");
  EXPECT_EQ(FormatValue(Date::FromYmd(2013, 1, 5), "General", dayFirst), "05/01/2013");
}

TEST(Decimal, RoundsHalvesAwayFromZeroOnFifteenDigits) {
  struct Case {
    double value;
    int digits;
    double rounded;
  };
  for (const Case& c :
       {Case{2.675, 2, 2.68}, Case{-2.5, 0, -3}, Case{2.5, 0, 3}, Case{1234.5, -2, 1200},
        Case{0.1 + 0.2, 1, 0.3}, Case{-0.004, 2, 0}, Case{1.005, 2, 1.01}, Case{99.95, 1, 100}}) {
    SCOPED_TRACE(c.value);
    EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(c.value, c.digits), c.rounded);
  }
  DecimalText text = ToDecimal(-0.004, 2);
  EXPECT_FALSE(text.negative);
  EXPECT_EQ(text.whole + "." + text.fraction, "0.00");
}

}  // namespace
}  // namespace sumora::excel::engine
