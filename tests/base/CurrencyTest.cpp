#include <gtest/gtest.h>

#include <limits>

#include "base/AppError.h"
#include "base/Currency.h"
#include "base/StandardLocale.h"

namespace sumora::base {
namespace {

TEST(Currency, ParsesThroughTheLocale) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> ticks;
  };
  const Case cases[] = {
      {"1234.5", 12'345'000},       {"-1,234.50", -12'345'000}, {"(1,234.50)", -12'345'000},
      {"$1,234.50", 12'345'000},    {"($1,234.50)", -12'345'000}, {" 12 ", 120'000},
      {"-$0.0001", -1},             {"1.5E3", 15'000'000},      {"0.00005", 0},
      {"0.00015", 2},               {"", std::nullopt},         {"abc", std::nullopt},
      {"1.2.3", std::nullopt},      {"$", std::nullopt},        {"--1", std::nullopt},
      {"(-1)", std::nullopt},       {"1e99999", std::nullopt},  {"99999999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto amount = UsEnglishLocale().ToCurrency(c.text);
    ASSERT_EQ(amount.has_value(), c.ticks.has_value());
    if (amount) {
      EXPECT_EQ(amount->ticks(), *c.ticks);
    }
  }
}

TEST(Currency, CheckedArithmeticRaisesOverflow) {
  const Currency max = Currency::FromTicks(std::numeric_limits<std::int64_t>::max());
  const Currency min = Currency::FromTicks(std::numeric_limits<std::int64_t>::min());
  auto expectOverflow = [](auto operation) {
    try {
      operation();
      ADD_FAILURE() << "no overflow";
    } catch (const AppError& error) {
      EXPECT_EQ(error.number(), kErrOverflow);
      EXPECT_EQ(error.description(), "Overflow");
    }
  };
  expectOverflow([&] { (void)(max + Currency::FromTicks(1)); });
  expectOverflow([&] { (void)(min - Currency::FromTicks(1)); });
  expectOverflow([&] { (void)(-min); });
  expectOverflow([&] { (void)(max * 2); });
  expectOverflow([&] { (void)Currency::FromWhole(1'000'000'000'000'000); });
  expectOverflow([&] { (void)Currency::FromDouble(1e300); });
  EXPECT_EQ((Currency::FromWhole(10) / 3).ticks(), 33'333);
  EXPECT_EQ((Currency::FromTicks(5) / 2).ticks(), 2);  // halves to even
  EXPECT_EQ((Currency::FromTicks(7) / 2).ticks(), 4);
}

TEST(Currency, PlainTextAndRounding) {
  EXPECT_EQ(Currency::FromTicks(-12'345'000).ToPlainString(), "-1234.5");
  EXPECT_EQ(Currency::FromTicks(1).ToPlainString(), "0.0001");
  EXPECT_EQ(Currency::FromTicks(std::numeric_limits<std::int64_t>::min()).ToPlainString(),
            "-922337203685477.5808");
  EXPECT_EQ(Currency::FromTicks(3'333).RoundedTo(2).ticks(), 3'300);
  EXPECT_EQ(Currency::FromTicks(-50).RoundedTo(2).ticks(), -100);  // away from zero
  EXPECT_EQ(Currency::FromDouble(0.00005).ticks(), 0);             // halves to even
}

}  // namespace
}  // namespace sumora::base
