#include <gtest/gtest.h>

#include "base/StandardLocale.h"

namespace sumora::base {
namespace {

TEST(Locale, DateTestIsAsPermissiveAsTheHost) {
  struct Case {
    const char* text;
    std::optional<Date> us, dayFirst;
  };
  const Date jan5 = Date::FromYmd(2013, 1, 5), may1 = Date::FromYmd(2013, 5, 1);
  const Case cases[] = {
      {"1/5/2013", jan5, may1},
      {"01/05/13", jan5, may1},
      {"2013-01-05", jan5, jan5},
      {"Jan 5, 2013", jan5, jan5},
      {"5-Jan-2013", jan5, jan5},
      {"January 5 2013", jan5, jan5},
      {" 1/5/2013 ", jan5, may1},
      {"12/31/29", Date::FromYmd(2029, 12, 31), std::nullopt},
      {"1/1/30", Date::FromYmd(1930, 1, 1), Date::FromYmd(1930, 1, 1)},
      {"13/1/2013", std::nullopt, Date::FromYmd(2013, 1, 13)},
      {"jan", std::nullopt, std::nullopt},
      {"2013", std::nullopt, std::nullopt},
      {"13/45/2013", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"2/29/2013", std::nullopt, std::nullopt},
      {"Foo 5, 2013", std::nullopt, std::nullopt},
      {"1/5/2013x", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UsEnglishLocale().ToDate(c.text), c.us);
    EXPECT_EQ(DayFirstLocale().ToDate(c.text), c.dayFirst);
  }
}

TEST(Locale, NamedFormats) {
  const Locale& us = UsEnglishLocale();
  const Locale& dayFirst = DayFirstLocale();
  EXPECT_EQ(us.Format(1234.5, "Standard"), "1,234.50");
  EXPECT_EQ(us.Format(-1234.5, "Standard"), "-1,234.50");
  EXPECT_EQ(us.Format(2.675, "Standard"), "2.68");
  EXPECT_EQ(us.Format(-0.001, "Standard"), "0.00");
  EXPECT_EQ(us.Format(1234567.891, "Currency"), "$1,234,567.89");
  EXPECT_EQ(us.Format(Currency::FromTicks(-12'345'000), "Currency"), "($1,234.50)");
  EXPECT_EQ(dayFirst.Format(Currency::FromTicks(-12'345'000), "Currency"), "-\xC2\xA3" "1,234.50");
  EXPECT_EQ(us.ShortDate(Date::FromYmd(2013, 1, 5)), "1/5/2013");
  EXPECT_EQ(dayFirst.ShortDate(Date::FromYmd(2013, 1, 5)), "05/01/2013");
  EXPECT_EQ(us.GeneralText(1234.5), "1234.5");
  EXPECT_EQ(us.GeneralText(0.1 + 0.2), "0.3");
  EXPECT_EQ(us.GeneralText(1.5e20), "1.5E+20");
  EXPECT_EQ(us.GeneralText(-2), "-2");
}

TEST(Locale, NumbersReadBackAsTheyAreFormatted) {
  for (const Locale* locale : {&UsEnglishLocale(), &DayFirstLocale()}) {
    for (double value : {0.0, 1234.5, -98765.43, 1e9}) {
      SCOPED_TRACE(value);
      EXPECT_EQ(locale->ToNumber(locale->Format(value, "Standard")), value);
      EXPECT_EQ(locale->ToNumber(locale->Format(value, "Currency")), value);
    }
  }
  EXPECT_FALSE(UsEnglishLocale().IsNumeric("12abc"));
  EXPECT_FALSE(UsEnglishLocale().IsNumeric(","));
  EXPECT_FALSE(UsEnglishLocale().IsNumeric("1e"));
}

}  // namespace
}  // namespace sumora::base
