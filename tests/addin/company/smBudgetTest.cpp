/*
 * Tests smBudget in two parts: loading IIF budget text (the header date, BUD lines, amounts and
 * dates read through a locale, line ends, the code page, faults and rereads) and GLBudget sums by
 * account, months and class. The sums are checked against hand-computed figures and against a
 * line-by-line scan of random budgets. The helpers build a header and BUD lines as text and load
 * them from a string stream, and Budget parses query dates in the US locale.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "addin/company/smBudget.h"
#include "base/AppError.h"
#include "base/StandardLocale.h"
#include "tests/support/TempFolder.h"

namespace sumora::company {
namespace {

using base::Currency;
using base::Date;

// The HDR line's sixth field, 01/05/2013, is the date CreatedDate reports. The !BUD heads list the
// account, the period, twelve amounts, the start date and the class.
constexpr const char* kHeader =
    "!HDR\tPROD\tVER\tREL\tIIFVER\tDATE\tTIME\tACCNTNT\tACCNTNTSPLITTIME\r\n"
    "HDR\tQuickBooks Pro\tVersion 23.0\tRelease R1\t1\t01/05/2013\t1357400000\tN\t0\r\n"
    "!BUD\tACCNT\tPERIOD\tAMOUNT\tAMOUNT\tAMOUNT\tAMOUNT\tAMOUNT\tAMOUNT\tAMOUNT\tAMOUNT"
    "\tAMOUNT\tAMOUNT\tAMOUNT\tAMOUNT\tSTARTDATE\tCLASS\r\n";

// Parses text that is valid money; the dereference relies on that.
Currency Money(std::string_view plain) {
  return *Currency::ParsePlain(plain);
}

// A BUD line: twelve amounts as written, the start date and an optional class.
std::string Bud(std::string_view account, const std::vector<std::string>& amounts,
                std::string_view start, std::string_view className = "") {
  // Writes the amounts in the order given, then the start date and the class. An empty class still
  // leaves an empty last field, and every line ends in CR LF.
  std::string line = "BUD\t" + std::string(account) + "\tMONTH";
  for (const auto& amount : amounts) line += "\t" + amount;
  line += "\t" + std::string(start) + "\t" + std::string(className) + "\r\n";
  return line;
}

std::vector<std::string> Monthly(std::string_view amount) {
  return std::vector<std::string>(12, std::string(amount));
}

// Dates in the loaded text are read through `locale`; by default that is the US locale, month
// first.
smBudget LoadText(const std::string& text, const base::Locale& locale = base::UsEnglishLocale()) {
  smBudget budget;
  std::istringstream in(text);
  budget.Load(in, locale);
  return budget;
}

Currency Budget(const smBudget& budget, std::string_view account, std::string_view from,
                std::string_view to, std::string_view className = "") {
  const auto& us = base::UsEnglishLocale();
  return budget.GLBudget(account, *us.ToDate(from), *us.ToDate(to), className);
}

// Sales grows by 100 a month from 1,000; four classes budget flat amounts.
std::string SalesBudget() {
  // Six lines: Sales with no class, growing by 100 a month; West 500; West:North 250.25; Western
  // 1; East 300; and Rent -2,000 every month.
  std::vector<std::string> growing;
  for (int m = 0; m < 12; ++m) growing.push_back(std::to_string(1000 + 100 * m) + ".00");
  return std::string(kHeader) + Bud("Sales", growing, "1/1/2013") +
         Bud("Sales", Monthly("500.00"), "1/1/2013", "West") +
         Bud("Sales", Monthly("250.25"), "1/1/2013", "West:North") +
         Bud("Sales", Monthly("1.00"), "1/1/2013", "Western") +
         Bud("Sales", Monthly("300.00"), "1/1/2013", "East") +
         Bud("Rent", Monthly("-2,000.00"), "1/1/2013");
}

// Before any load, the created date reads "Not available" and every sum is zero.
TEST(smBudget, StartsEmptyAndInvalid) {
  smBudget budget;
  EXPECT_EQ(budget.CreatedDate(), "Not available");
  EXPECT_FALSE(budget.BudgetValid());
  EXPECT_EQ(budget.LineCount(), 0u);
  EXPECT_EQ(Budget(budget, "Sales", "1/1/2013", "12/31/2013"), Currency());
}

// Line(1) is the West line. Line(5) is Rent, whose "-2,000.00" shows that thousands separators
// parse.
TEST(smBudget, LoadReadsTheHeaderDateAndEveryBudgetLine) {
  smBudget budget = LoadText(SalesBudget());
  EXPECT_TRUE(budget.BudgetValid());
  EXPECT_EQ(budget.CreatedDate(), "01/05/2013");
  ASSERT_EQ(budget.LineCount(), 6u);
  BudgetLine west = budget.Line(1);
  EXPECT_EQ(west.account, "Sales");
  EXPECT_EQ(west.className, "West");
  EXPECT_EQ(west.startDate, Date::FromYmd(2013, 1, 1));
  EXPECT_EQ(west.amount[11], Money("500"));
  EXPECT_EQ(budget.Line(5).amount[0], Money("-2000"));
}

TEST(smBudget, SumsAgreeWithHandComputedFigures) {
  smBudget budget = LoadText(SalesBudget());
  struct Case {
    const char* account;
    const char* from;
    const char* to;
    const char* className;
    const char* expected;
  };
  for (const Case& c : {
           // 1,000 + 1,100 + 1,200, and 3 months of 500, 250.25, 1 and 300.
           Case{"Sales", "1/1/2013", "3/31/2013", "", "6453.75"},
           Case{"Sales", "1/1/2013", "3/31/2013", "West", "1500"},
           Case{"Sales", "1/1/2013", "3/31/2013", "West:North", "750.75"},
           // The class and its sub-classes, and a class that merely begins alike.
           Case{"Sales", "1/1/2013", "3/31/2013", "West:", "2253.75"},
           Case{"Sales", "1/1/2013", "3/31/2013", "East:", "900"},
           Case{"Sales", "1/1/2013", "3/31/2013", ":", "6453.75"},
           Case{"Sales", "1/1/2013", "3/31/2013", "West:North:", "750.75"},
           // Texts compare exactly.
           Case{"Sales", "1/1/2013", "3/31/2013", "west", "0"},
           Case{"Sales", "1/1/2013", "3/31/2013", "Nowhere", "0"},
           Case{"sales", "1/1/2013", "3/31/2013", "", "0"},
           Case{"Sales ", "1/1/2013", "3/31/2013", "", "0"},
           // From the 15th to the 10th: February, March and April whole.
           Case{"Sales", "2/15/2013", "4/10/2013", "", "6753.75"},
           // The whole year: 12 * 1,000 + 100 * 66 + 12 * 1,051.25.
           Case{"Sales", "1/1/2013", "12/31/2013", "", "31215"},
           Case{"Sales", "12/31/2012", "1/1/2014", "", "31215"},
           Case{"Rent", "6/1/2013", "6/30/2013", "", "-2000"},
           // Before the first month and after the twelfth.
           Case{"Sales", "1/1/2012", "12/31/2012", "", "0"},
           Case{"Sales", "1/1/2014", "3/31/2014", "", "0"},
           // A range that ends before it starts covers nothing.
           Case{"Sales", "3/1/2013", "1/31/2013", "", "0"},
       }) {
    SCOPED_TRACE(std::string(c.account) + " " + c.from + "-" + c.to + " [" + c.className + "]");
    EXPECT_EQ(Budget(budget, c.account, c.from, c.to, c.className), Money(c.expected));
  }
}

// With amounts 1 to 12 starting March 2013, months are counted from January 2013. Month 3 gets 1
// and month 14 (February 2014) gets 12; January and February 2013 and March and April 2014 get
// nothing.
TEST(smBudget, ALineStartingInMarchCoversMarchThroughFebruary) {
  std::vector<std::string> amounts;
  for (int m = 1; m <= 12; ++m) amounts.push_back(std::to_string(m));
  smBudget budget = LoadText(std::string(kHeader) + Bud("Sales", amounts, "3/1/2013"));
  for (int month = 1; month <= 16; ++month) {
    // Example: month 13 becomes year 2014, month 1.
    int year = 2013 + (month - 1) / 12, inYear = (month - 1) % 12 + 1;
    Date first = Date::FromYmd(year, inYear, 1);
    SCOPED_TRACE(first.ToMmDdYyyy());
    int expected = month >= 3 && month <= 14 ? month - 2 : 0;
    EXPECT_EQ(budget.GLBudget("Sales", first, first.LastOfMonth(), ""),
              Currency::FromWhole(expected));
  }
}

// Twelve amounts: quoted or plain, with or without thousands separators, they give 1234.5. Empty
// text, letters, empty quotes and a lone quote give zero. Parentheses and a minus sign give -10,
// "$5.00" gives 5 and "1E2" gives 100. Twenty nines do not fit and give zero.
TEST(smBudget, AmountsConvertQuotedOrNotAndOtherwiseCountZero) {
  smBudget budget = LoadText(std::string(kHeader) +
                             Bud("\"Sales\"",
                                 {"\"1,234.50\"", "1,234.50", "1234.5", "", "abc", "\"\"", "\"",
                                  "(10.00)", "-10", "$5.00", "1E2", "99999999999999999999"},
                                 "1/1/2013"));
  ASSERT_TRUE(budget.BudgetValid());
  BudgetLine line = budget.Line(0);
  EXPECT_EQ(line.account, "Sales");  // the account field loses its quotes too
  std::vector<Currency> expected = {
      Money("1234.5"), Money("1234.5"), Money("1234.5"), {},           {}, {}, {},
      Money("-10"),    Money("-10"),    Money("5"),      Money("100"), {}};
  for (std::size_t m = 0; m < expected.size(); ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(line.amount[m], expected[m]);
  }
}

// The same "01/03/2013" reads as January 3 in the US locale and as March 1 in the day-first
// locale, so the locale given to Load decides.
TEST(smBudget, DatesConvertThroughTheLocale) {
  std::string text = std::string(kHeader) + Bud("Sales", Monthly("1"), "01/03/2013");
  smBudget us = LoadText(text, base::UsEnglishLocale());
  smBudget dayFirst = LoadText(text, base::DayFirstLocale());
  EXPECT_EQ(us.Line(0).startDate, Date::FromYmd(2013, 1, 3));
  EXPECT_EQ(dayFirst.Line(0).startDate, Date::FromYmd(2013, 3, 1));
}

// A month that lies inside the asked range counts even when the line's day
// falls on the last day of that month.
TEST(smBudget, ALineStartingOnAMonthsLastDayCountsItsLastMonth) {
  std::vector<std::string> amounts;
  for (int m = 1; m <= 12; ++m) amounts.push_back(std::to_string(m));
  // The line's first month is January, so February holds amount 2, and January through March gives
  // 1 + 2 + 3 = 6.
  smBudget budget = LoadText(std::string(kHeader) + Bud("Sales", amounts, "1/31/2013"));
  EXPECT_EQ(Budget(budget, "Sales", "2/1/2013", "2/28/2013"), Money("2"));
  EXPECT_EQ(Budget(budget, "Sales", "1/1/2013", "3/31/2013"), Money("6"));
}

// No header is needed. The first line is in code-page bytes and the second in UTF-8; both accounts
// load as the same text, so a UTF-8 query sums 1 + 2 = 3.
TEST(smBudget, LinesInTheWindowsCodePageReadAsUtf8) {
  smBudget budget =
      LoadText(Bud("Caf\xE9 \xB7 Rent", Monthly("1"), "1/1/2013", "Ni\xF1o") +
               Bud("Caf\xC3\xA9 \xC2\xB7 Rent", Monthly("2"), "1/1/2013", "Ni\xC3\xB1o"));
  ASSERT_EQ(budget.LineCount(), 2u);
  EXPECT_EQ(budget.Line(0).account, budget.Line(1).account);
  EXPECT_EQ(Budget(budget, "Caf\xC3\xA9 \xC2\xB7 Rent", "1/1/2013", "1/31/2013", "Ni\xC3\xB1o"),
            Money("3"));
}

TEST(smBudget, LineEndsMayBeCrLfCrOrLf) {
  std::string crlf = SalesBudget();
  // Removing every LF gives CR-only ends, removing every CR gives LF-only ends, and dropping the
  // last two characters leaves the final line without an end.
  std::string cr, lf, noFinal = crlf.substr(0, crlf.size() - 2);
  for (char c : crlf) {
    if (c != '\n') cr += c;
    if (c != '\r') lf += c;
  }
  for (const auto& [name, text] :
       {std::pair{"CR LF", crlf}, {"CR", cr}, {"LF", lf}, {"no final", noFinal}}) {
    SCOPED_TRACE(name);
    smBudget budget = LoadText(text);
    EXPECT_TRUE(budget.BudgetValid());
    EXPECT_EQ(budget.LineCount(), 6u);
    // All four forms must give the same 6 lines, with Rent at 12 * -2,000.
    EXPECT_EQ(Budget(budget, "Rent", "1/1/2013", "12/31/2013"), Money("-24000"));
  }
}

TEST(smBudget, ACrLfPairSplitAcrossReadChunksEndsOneLine) {
  // The ignored line is padding characters long before its CR, so the CR sits at offset padding
  // and the LF at padding + 1; with 65535 they straddle offset 65536. Reading the pair as two line
  // ends would leave an empty line, which the next test shows makes a file invalid.
  for (std::size_t padding : {65534u, 65535u, 65536u, 131071u}) {
    SCOPED_TRACE(padding);
    // A long ignored line puts the CR LF that ends it around the 64 KiB mark.
    std::string text =
        "!X\t" + std::string(padding - 3, 'x') + "\r\n" + Bud("Rent", Monthly("1"), "1/1/2013");
    smBudget budget = LoadText(text);
    EXPECT_TRUE(budget.BudgetValid());
    EXPECT_EQ(budget.LineCount(), 1u);
  }
}

TEST(smBudget, BadFilesAreInvalidAndKeepTheLinesReadBeforeTheFault) {
  std::string good = Bud("Rent", Monthly("1"), "1/1/2013");
  // BUD, the account, MONTH and twelve amounts make fifteen fields, with no start date field.
  std::string fifteenFields = "BUD\tRent\tMONTH\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\r\n";
  struct Case {
    const char* fault;
    std::string line;
  };
  // Each fault comes after one good line. Loading stops there, keeps that one line, marks the
  // budget invalid and replaces the header's date with the error text.
  for (const Case& c : {
           Case{"blank line", "\r\n"},
           Case{"a line of one field", "TRNS\r\n"},
           Case{"short BUD line", fifteenFields},
           Case{"short HDR line", "HDR\tQuickBooks\tVersion\tRelease\t1\r\n"},
           Case{"bad start date", Bud("Rent", Monthly("1"), "13/45/2013")},
           Case{"text as start date", Bud("Rent", Monthly("1"), "soon")},
       }) {
    SCOPED_TRACE(c.fault);
    smBudget budget = LoadText(std::string(kHeader) + good + c.line + good);
    EXPECT_FALSE(budget.BudgetValid());
    EXPECT_EQ(budget.CreatedDate(), "Invalid budget file.");
    EXPECT_EQ(budget.LineCount(), 1u);
  }
}

// A BUD line whose start date is empty still counts as a line, but it stays a default BudgetLine.
// Its 7s never add to Rent, and asking for the empty account name does not match it either.
TEST(smBudget, ABudgetLineWithoutStartDateStaysEmptyAndMatchesNothing) {
  smBudget budget = LoadText(std::string(kHeader) + Bud("Rent", Monthly("7"), "") +
                             Bud("Rent", Monthly("1"), "1/1/2013"));
  EXPECT_TRUE(budget.BudgetValid());
  ASSERT_EQ(budget.LineCount(), 2u);
  EXPECT_EQ(budget.Line(0), BudgetLine());
  EXPECT_EQ(Budget(budget, "Rent", "1/1/1899", "12/31/2013"), Money("12"));
  EXPECT_EQ(Budget(budget, "", "1/1/1899", "12/31/2013"), Currency());
}

// A header-less file leaves the earlier created date in place but replaces the lines, so the Sales
// lines are gone.
TEST(smBudget, ReloadReplacesTheLinesAndKeepsADateWhenTheFileHasNoHeader) {
  std::string noHeader = Bud("Rent", Monthly("1"), "1/1/2013");
  smBudget fresh = LoadText(noHeader);
  EXPECT_TRUE(fresh.BudgetValid());
  EXPECT_EQ(fresh.CreatedDate(), "Not available");

  smBudget budget = LoadText(SalesBudget());
  std::istringstream in(noHeader);
  budget.Load(in, base::UsEnglishLocale());
  EXPECT_TRUE(budget.BudgetValid());
  EXPECT_EQ(budget.CreatedDate(), "01/05/2013");
  EXPECT_EQ(budget.LineCount(), 1u);
  EXPECT_EQ(Budget(budget, "Sales", "1/1/2013", "12/31/2013"), Currency());
}

TEST(smBudget, FilesThatCannotBeReadAreInvalid) {
  test::TempFolder folder;
  std::filesystem::path file = folder.path() / "budget.iif";
  std::ofstream(file, std::ios::binary) << SalesBudget();
  // A real file, a missing file, a folder, /dev/zero and an empty path. Each budget starts out
  // loaded with six lines, so a failed load must clear them to zero and mark the budget invalid.
  for (const auto& path : {file, folder.path() / "missing.iif", folder.path(),
                           std::filesystem::path("/dev/zero"), std::filesystem::path()}) {
    SCOPED_TRACE(path.string());
    smBudget budget = LoadText(SalesBudget());
    budget.Load(path, base::UsEnglishLocale());
    bool readable = path == file;
    EXPECT_EQ(budget.BudgetValid(), readable);
    EXPECT_EQ(budget.CreatedDate(), readable ? "01/05/2013" : "Invalid budget file.");
    EXPECT_EQ(budget.LineCount(), readable ? 6u : 0u);
  }
}

TEST(smBudget, ATotalBeyondTheCurrencyRangeRaisesOverflow) {
  std::vector<std::string> amounts = Monthly("0");
  amounts[0] = "900000000000000";
  // Two January lines of 900,000,000,000,000 each. Asking for class "West:" matches neither line
  // and gives zero without raising; asking with no class sums both and raises the overflow.
  smBudget budget = LoadText(Bud("Big", amounts, "1/1/2013") + Bud("Big", amounts, "1/1/2013"));
  EXPECT_EQ(Budget(budget, "Big", "1/1/2013", "1/31/2013", "West:"), Currency());
  try {
    Budget(budget, "Big", "1/1/2013", "1/31/2013");
    ADD_FAILURE() << "no overflow";
  } catch (const base::AppError& error) {
    EXPECT_EQ(error.number(), base::kErrOverflow);
  }
}

// The indexed lookup against the rule applied line by line to every line.
Currency NaiveBudget(const smBudget& budget, const std::string& account, Date start, Date end,
                     const std::string& classCode) {
  Date from = start.FirstOfMonth(), to = end.LastOfMonth();
  Currency total;
  for (std::size_t i = 0; i < budget.LineCount(); ++i) {
    BudgetLine line = budget.Line(i);
    if (line.account != account) continue;
    bool classPasses = classCode.empty() ||
                       (classCode.back() == ':' ? line.className.substr(0, classCode.size() - 1) ==
                                                      classCode.substr(0, classCode.size() - 1)
                                                : line.className == classCode);
    if (!classPasses) continue;
    for (int m = 0; m < 12; ++m) {
      Date month = line.startDate.AddMonths(m);
      if (month >= from && month <= to) total += line.amount[static_cast<std::size_t>(m)];
    }
  }
  return total;
}

TEST(smBudget, IndexedLookupAgreesWithALineByLineScan) {
  // The fixed seed makes every run build and query the same budget.
  std::mt19937 random(20130105);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const std::vector<std::string> accounts = {"Sales", "Rent", "Travel", "1000 · Cash"};
  const std::vector<std::string> classes = {"",           "East",       "West",
                                            "West:North", "West:South", "Western"};
  std::string text = kHeader;
  for (int i = 0; i < 400; ++i) {
    std::vector<std::string> amounts;
    for (int m = 0; m < 12; ++m) amounts.push_back(std::to_string(pick(-500, 5000)) + ".25");
    int year = pick(2010, 2014), month = pick(1, 12);
    // Half the lines start on the 1st and half on a random day of their month, so both the
    // month-start and mid-month cases get exercised.
    int day = pick(0, 1) ? 1 : pick(1, Date::DaysInMonth(year, month));
    text += Bud(accounts[static_cast<std::size_t>(pick(0, 3))], amounts,
                std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year),
                classes[static_cast<std::size_t>(pick(0, 5))]);
  }
  smBudget budget = LoadText(text);
  ASSERT_TRUE(budget.BudgetValid());
  const std::vector<std::string> classCodes = {
      "", "East", "West", "West:", "West:North", ":", "Wes:", "x"};
  for (int q = 0; q < 500; ++q) {
    const std::string& account = accounts[static_cast<std::size_t>(pick(0, 3))];
    const std::string& classCode = classCodes[static_cast<std::size_t>(pick(0, 7))];
    Date start = Date::FromYmd(2009, 6, 1).AddDays(pick(0, 2400));
    // The end can fall up to 40 days before the start, which covers empty ranges, or up to 900
    // days after it.
    Date end = start.AddDays(pick(-40, 900));
    SCOPED_TRACE(account + " " + start.ToMmDdYyyy() + "-" + end.ToMmDdYyyy() + " [" + classCode +
                 "]");
    // ASSERT stops at the first mismatch, so the trace names the one failing query.
    ASSERT_EQ(budget.GLBudget(account, start, end, classCode),
              NaiveBudget(budget, account, start, end, classCode));
  }
}

}  // namespace
}  // namespace sumora::company
