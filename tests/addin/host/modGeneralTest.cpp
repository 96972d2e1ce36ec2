#include "addin/host/modGeneral.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/FakeClock.h"
#include "base/StandardLocale.h"
#include "platform/forms/RecordingUiServices.h"
#include "tests/support/TempFolder.h"

namespace sumora::host {
namespace {

using base::DayFirstLocale;
using base::UsEnglishLocale;

TEST(WaitSeconds, SleepsOneSecondAtATime) {
  for (int seconds : {-3, 0, 1, 10, 60}) {
    SCOPED_TRACE(seconds);
    base::FakeClock clock;
    WaitSeconds(clock, seconds);
    EXPECT_EQ(clock.sleeps(), std::vector<std::int64_t>(static_cast<std::size_t>(std::max(seconds, 0)), 1000));
  }
}

TEST(MessageBoxes, ExactTextsAndStyles) {
  forms::RecordingUiServices ui;
  ShowAddInError(ui, base::AppError(0x80040416, "Sumora", "QuickBooks is not running."));
  ShowWarning(ui, "You must have your company file open in order to use this function.");
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0],
            (forms::RecordingUiServices::Message{
                "An error occurred in the COM add-in named 'Sumora'.\nError #:-2147220458\n"
                "QuickBooks is not running.",
                forms::kCritical, "Error!"}));
  EXPECT_EQ(ui.messages()[1],
            (forms::RecordingUiServices::Message{
                "You must have your company file open in order to use this function.",
                forms::kInformation, "Warning"}));
}

TEST(DurationToHours, ConvertsQuickBooksDurations) {
  struct Case {
    const char* duration;
    const char* hours;
  };
  const Case cases[] = {
      {"PT1H30M", "1.5"}, {"PT1H45M", "1.75"}, {"PT0H20M", ".33"},   {"PT3H", "0.00"},
      {"PT45M", "0.00"},  {"PT2H0M", "2."},    {"PT0H30M", ".5"},    {"PT3H45M", "3.75"},
      {"PT0H0M", "."},    {"", "0.00"},        {"PTxH5M", "0.00"},   {"PT1H5xM", "0.00"},
      {"PT2.5H0M", "2."}, {"PT3.5H0M", "4."},  {"PT1H30M15S", "1.5"}, {"PT99999999999999H1M", "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    EXPECT_EQ(DurationToHours(c.duration, UsEnglishLocale()), c.hours);
  }
}

TEST(ExpandMonthPeriod, MonthAndYearBecomeFirstAndLastDay) {
  struct Case {
    const char* month;
    const char* year;
    bool expanded;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {"jan", "13", true, "01/01/2013", "01/31/2013"},
      {"Feb", "2012", true, "02/01/2012", "02/29/2012"},
      {"FEB", "2013", true, "02/01/2013", "02/28/2013"},
      {"apr", "13.4", true, "04/01/2013", "04/30/2013"},
      {"January", "2013", false, "January", "2013"},
      {"jan", "", false, "jan", ""},
      {"jan", "x13", false, "jan", "x13"},
      {"dec", "99999", false, "dec", "99999"},
  };
  for (const auto* locale : {&UsEnglishLocale(), &DayFirstLocale()}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.month) + " " + c.year);
      std::string month = c.month, year = c.year;
      EXPECT_EQ(ExpandMonthPeriod(month, year, *locale), c.expanded);
      EXPECT_EQ(month, c.first);
      EXPECT_EQ(year, c.last);
    }
  }
}

TEST(TextHelpers, LettersDigitsColumnsAndXml) {
  EXPECT_EQ(KeepLettersAndDigits("P&L 2013 (\xC3\xA9)"), "PL2013");
  struct Column {
    int number;
    const char* letters;
  };
  for (auto [number, letters] : {Column{1, "A"}, Column{26, "Z"}, Column{27, "AA"},
                                 Column{52, "AZ"}, Column{53, "BA"}, Column{702, "ZZ"},
                                 Column{703, "AAA"}, Column{16384, "XFD"}}) {
    EXPECT_EQ(ColumnLetters(number), letters);
  }
  EXPECT_THROW(ColumnLetters(0), base::AppError);
  EXPECT_THROW(ColumnLetters(16385), base::AppError);
  EXPECT_EQ(XmlEscapeText("A & B <c> \"d\" 'e'"), "A &amp; B &lt;c&gt; \"d\" 'e'");
  EXPECT_EQ(XmlEscapeText(""), "");
}

TEST(SettingsFolder, CreatesTheFoldersAndIgnoresFailures) {
  test::TempFolder data;
  EXPECT_EQ(SettingsFolder(data.str()), (data.path() / "Quenlark" / "Sumora").string());
  EXPECT_FALSE(std::filesystem::exists(data.path() / "Quenlark"));  // only the last level
  EnsureSettingsFolders(data.str());
  EnsureSettingsFolders(data.str());  // existing folders are no failure
  EXPECT_TRUE(std::filesystem::is_directory(SettingsFolder(data.str())));
  EnsureSettingsFolders((data.path() / "missing" / "deeper").string());  // ignored
}

}  // namespace
}  // namespace sumora::host
