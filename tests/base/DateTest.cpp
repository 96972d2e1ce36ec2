#include <gtest/gtest.h>

#include "base/AppError.h"
#include "base/Date.h"

namespace sumora::base {
namespace {

TEST(Date, SerialDaysMatchTheSpreadsheet) {
  struct Case {
    int y, m, d;
    std::int32_t serial;
  };
  const Case cases[] = {{1899, 12, 30, 0},      {1900, 1, 1, 2},        {2013, 1, 1, 41275},
                        {2013, 12, 31, 41639},  {100, 1, 1, -657434},   {9999, 12, 31, 2958465},
                        {2012, 2, 29, 40968}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.serial);
    Date date = Date::FromYmd(c.y, c.m, c.d);
    EXPECT_EQ(date.serial(), c.serial);
    EXPECT_EQ(Date::FromSerial(c.serial).Year(), c.y);
    EXPECT_EQ(Date::FromSerial(c.serial).Month(), c.m);
    EXPECT_EQ(Date::FromSerial(c.serial).Day(), c.d);
  }
}

TEST(Date, OutOfRangeIsAnError) {
  for (auto make : {+[] { return Date::FromSerial(Date::kMaxSerial + 1); },
                    +[] { return Date::FromSerial(-10'000'000'000LL); },
                    +[] { return Date::FromYmd(2013, 2, 29); },
                    +[] { return Date::FromYmd(2013, 13, 1); },
                    +[] { return Date::FromYmd(10000, 1, 1); },
                    +[] { return Date::FromYmd(9999, 12, 31).AddMonths(1); }}) {
    EXPECT_THROW(make(), AppError);
  }
}

TEST(Date, MonthArithmeticClampsToMonthEnd) {
  EXPECT_EQ(Date::FromYmd(2013, 1, 31).AddMonths(1), Date::FromYmd(2013, 2, 28));
  EXPECT_EQ(Date::FromYmd(2012, 1, 31).AddMonths(1), Date::FromYmd(2012, 2, 29));
  EXPECT_EQ(Date::FromYmd(2013, 3, 31).AddMonths(-13), Date::FromYmd(2012, 2, 29));
  EXPECT_EQ(Date::FromYmd(2013, 12, 15).AddMonths(1), Date::FromYmd(2014, 1, 15));
  EXPECT_EQ(Date::FromYmd(2012, 2, 10).LastOfMonth(), Date::FromYmd(2012, 2, 29));
}

TEST(Date, FixedPatterns) {
  EXPECT_EQ(Date::FromYmd(2013, 1, 5).ToMmDdYyyy(), "01/05/2013");
  EXPECT_EQ(Date::FromYmd(2013, 1, 5).ToIso(), "2013-01-05");
  EXPECT_EQ(Date::ParseIso("2013-01-05"), Date::FromYmd(2013, 1, 5));
  EXPECT_FALSE(Date::ParseIso("2013-02-30"));
  EXPECT_FALSE(Date::ParseIso("2013-1-05"));
}

}  // namespace
}  // namespace sumora::base
