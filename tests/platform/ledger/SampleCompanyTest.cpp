// The sample company's 2013 reports against sums taken straight from its
// transactions by a reader of its own, account by account.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "base/Text.h"
#include "platform/ledger/LedgerCodes.h"
#include "tests/platform/ledger/LedgerTestSupport.h"

namespace sumora::ledger::test {
namespace {

// The company file read as plainly as possible: account types and every split.
struct Oracle {
  // One TRNS or SPL row; ticks keep the file's sign, with credits negative.
  struct Split {
    base::Date date;
    std::string account;
    std::int64_t ticks;
  };
  // Filled only by ACCNT rows; the at() lookups below throw std::out_of_range for a split account
  // missing here.
  std::map<std::string, std::string> typeOf;  // full name -> ACCNTTYPE
  std::vector<Split> splits;

  // One pass over tab-separated rows: ACCNT rows record types, and TRNS and SPL rows become splits
  // with the account in field 3 and the amount in field 5.
  explicit Oracle(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    base::Date txnDate;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::vector<std::string> f;
      std::stringstream fields(line);
      for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
      if (f.empty()) continue;
      if (f[0] == "ACCNT") typeOf[f[1]] = f[2];
      if (f[0] == "TRNS") {
        int m = 0, d = 0, y = 0;
        std::sscanf(f[2].c_str(), "%d/%d/%d", &m, &d, &y);
        txnDate = base::Date::FromYmd(y, m, d);
      }
      // An SPL row has no date of its own and takes txnDate from the nearest TRNS row above it.
      if (f[0] == "TRNS" || f[0] == "SPL") {
        splits.push_back({txnDate, f[3], base::Currency::ParsePlain(f[5])->ticks()});
      }
    }
  }

  // Credit-balance types; Sum flips the stored sign for them so their balances read positive.
  bool CreditSide(const std::string& account) const {
    static const std::set<std::string> kCredit = {"AP",     "CCARD", "OCLIAB", "LTLIAB",
                                                  "EQUITY", "INC",   "EXINC"};
    return kCredit.count(typeOf.at(account)) > 0;
  }
  bool ProfitAndLoss(const std::string& account) const {
    static const std::set<std::string> kTypes = {"INC", "COGS", "EXP", "EXINC", "EXEXP"};
    return kTypes.count(typeOf.at(account)) > 0;
  }

  // The account's own splits (or with its sub-accounts) in the period, on
  // the account's own side.
  base::Currency Sum(const std::string& account, bool withSubAccounts, base::Date from,
                     base::Date to) const {
    std::int64_t sum = 0;
    for (const auto& split : splits) {
      // The prefix must include the colon, so "Sales" takes "Sales:Retail" but not "Sales2"; both
      // period ends are inclusive.
      bool mine = split.account == account ||
                  (withSubAccounts && split.account.rfind(account + ":", 0) == 0);
      if (mine && split.date >= from && split.date <= to) sum += split.ticks;
    }
    // The sign follows the named account's type, not each sub-account's: income splits of -500 and
    // -250 ticks return 750.
    return base::Currency::FromTicks(CreditSide(account) ? -sum : sum);
  }

  // Net income (credit positive) of all P&L accounts in the period.
  base::Currency Profit(base::Date from, base::Date to) const {
    std::int64_t sum = 0;
    for (const auto& split : splits) {
      // Income credits are stored negative, so subtracting every P&L split gives income minus
      // expenses: -1000 and 300 give 700.
      if (ProfitAndLoss(split.account) && split.date >= from && split.date <= to)
        sum -= split.ticks;
    }
    return base::Currency::FromTicks(sum);
  }
};

// "4000 · Sales:4010 · Retail" -> "Sales:Retail".
std::string PlainFullName(const std::string& rowAccount) {
  std::string plain;
  std::stringstream segments(rowAccount);
  // Each segment keeps only what follows its last "· ", so "Checking", with no number prefix,
  // passes through unchanged.
  for (std::string segment; std::getline(segments, segment, ':');) {
    auto dot = segment.rfind("· ");
    if (!plain.empty()) plain += ':';
    plain += dot == std::string::npos ? segment : segment.substr(dot + std::string("· ").size());
  }
  return plain;
}

// The ledger opens the sample file in SetUp; oracle_ reads the same file on its own when the
// fixture is constructed.
class SampleCompany : public ::testing::Test {
 protected:
  void SetUp() override { ledger_.Open(SampleFile("sample-company.iif")); }

  // Every account row of a report agrees with the oracle; returns the
  // accounts seen.
  std::set<std::string> CheckAccountRows(const GLReport& report, base::Date from, base::Date to) {
    std::set<std::string> seen;
    for (const auto& row : report.Rows()) {
      if (row.RowAccount().empty() || row.RowKind() == kHeadingRow) continue;
      auto account = PlainFullName(row.RowAccount());
      // A "... - Other" row holds only the parent's own splits, so it is summed without
      // sub-accounts.
      bool ownOnly = row.Label().ends_with(" - Other");
      SCOPED_TRACE(row.Label());
      auto expected = oracle_.Sum(account, !ownOnly, from, to);
      // Retained Earnings also holds all profit from the open start to the last day of the year
      // before the period's end.
      if (account == "Retained Earnings")
        expected += oracle_.Profit(Ymd(1900, 1, 1), Ymd(to.Year() - 1, 12, 31));
      EXPECT_EQ(Amount(row), expected);
      seen.insert(account);
    }
    return seen;
  }

  SimulatedLedger ledger_;
  Oracle oracle_{SampleFile("sample-company.iif")};
};

TEST_F(SampleCompany, ProfitAndLossAgreesWithTheTransactions) {
  // The full year and a window inside it, so both whole-year totals and mid-year cut-offs are
  // compared.
  for (auto [from, to] : {std::pair{Ymd(2013, 1, 1), Ymd(2013, 12, 31)},
                          std::pair{Ymd(2013, 4, 15), Ymd(2013, 5, 20)}}) {
    SCOPED_TRACE(from.ToIso());
    auto report = ledger_.Run(kProfitAndLossReport, from, to);
    auto seen = CheckAccountRows(report, from, to);
    // Each P&L account with a split in the window needs its own row; inactive accounts may be
    // omitted.
    for (const auto& [account, type] : oracle_.typeOf) {
      bool moved = false;
      for (const auto& split : oracle_.splits)
        moved = moved || (split.account == account && split.date >= from && split.date <= to);
      if (oracle_.ProfitAndLoss(account) && moved) {
        EXPECT_TRUE(seen.count(account)) << account;
      }
    }
    EXPECT_EQ(Amount(*FindRow(report, "Net Income")), oracle_.Profit(from, to));
    EXPECT_EQ(Amount(*FindRow(report, "Total Income")),
              oracle_.Sum("Sales", true, from, to) + oracle_.Sum("Service Income", true, from, to));
  }
}

TEST_F(SampleCompany, BalanceSheetBalancesAtEveryMonthEnd) {
  for (int month = 1; month <= 12; ++month) {
    // LastOfMonth of the month's first day is its end, so month 4 gives day 30.
    auto monthEnd = Ymd(2013, month, 1).LastOfMonth();
    SCOPED_TRACE(monthEnd.ToIso());
    auto balanceSheet = ledger_.Run(kBalanceSheetReport, Ymd(1990, 1, 1), monthEnd);
    EXPECT_EQ(Amount(*FindRow(balanceSheet, "TOTAL ASSETS")),
              Amount(*FindRow(balanceSheet, "TOTAL LIABILITIES & EQUITY")));
    auto seen = CheckAccountRows(balanceSheet, Ymd(1900, 1, 1), monthEnd);
    // Required so that the prior-year roll-up and a sub-account row are really compared.
    EXPECT_TRUE(seen.count("Retained Earnings"));
    EXPECT_TRUE(seen.count("Payroll Liabilities:Federal Withholding"));

    // Year-to-date P&L net income must equal the balance sheet's Net Income line.
    auto profitAndLoss = ledger_.Run(kProfitAndLossReport, Ymd(2013, 1, 1), monthEnd);
    EXPECT_EQ(Amount(*FindRow(profitAndLoss, "Net Income")),
              Amount(*FindRow(balanceSheet, "Net Income")));
  }
}

TEST_F(SampleCompany, TrialBalanceBalances) {
  auto report = ledger_.Run(kTrialBalanceReport, Ymd(2013, 1, 1), Ymd(2013, 12, 31));
  EXPECT_EQ(report.Title(), "Trial Balance");
  // Items are numbered from 1, so Item(Count()) below is the last row.
  ASSERT_EQ(report.Columns().Count(), 3);
  EXPECT_EQ(report.Columns().Item(2).TitleLineCount(), 2);
  EXPECT_EQ(report.Columns().Item(2).TitleLine(1), "Dec 31, 13");
  EXPECT_EQ(report.Columns().Item(3).TitleLine(2), "Credit");
  const auto& total = report.Rows().Item(report.Rows().Count());
  EXPECT_EQ(total.RowKind(), kTotalRow);
  EXPECT_EQ(total.Cells().Item(2).Value(), total.Cells().Item(3).Value());
  // Only Checking's own splits, from the open start through the year end.
  EXPECT_EQ(Amount(*FindRow(report, "1000 · Checking")),
            oracle_.Sum("Checking", false, Ymd(1900, 1, 1), Ymd(2013, 12, 31)));
}

// Every budget line names an account and a class of the sample company and
// has the twelve amounts and the start date where the budget reader takes them.
TEST_F(SampleCompany, BudgetLinesMatchTheCompany) {
  auto accounts = ledger_.context.Accounts();
  auto classes = ledger_.context.Company().Classes();
  std::int32_t result = 0;
  accounts.Load(kLoadAll, "", result);
  classes.Load(kLoadAll, "", result);
  std::ifstream in(SampleFile("sample-budget-2013.iif"), std::ios::binary);
  int budgetLines = 0;
  for (std::string line; std::getline(in, line);) {
    // Lines must end in CRLF; the first that does not stops the test.
    ASSERT_TRUE(line.ends_with("\r"));
    line.pop_back();
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
    if (f[0] == "HDR") {
      EXPECT_EQ(f[5], "12/15/2012");
    }
    if (f[0] != "BUD") continue;
    ++budgetLines;
    SCOPED_TRACE(line);
    EXPECT_TRUE(accounts.Exists(f[1]));
    // Twelve monthly amounts sit in fields 3 to 14 and the start date in field 15; a class in
    // field 16 is optional.
    ASSERT_GE(f.size(), 16u);
    EXPECT_EQ(f[15], "1/1/2013");
    for (int month = 3; month <= 14; ++month)
      EXPECT_TRUE(base::Currency::ParsePlain(f[static_cast<std::size_t>(month)]));
    if (f.size() > 16) {
      EXPECT_TRUE(classes.Exists(f[16]));
    }
  }
  // Exactly twenty BUD lines, so missing or extra lines fail even when every line read is valid.
  EXPECT_EQ(budgetLines, 20);
}

// Reopening on the same ledger replaces the company, and the sample flag follows the file.
TEST_F(SampleCompany, IsTheSampleCompanyAndTheSecondIsNot) {
  auto company = ledger_.context.Company();
  EXPECT_EQ(company.CompanyName(), "Harbor Lane Cycles");
  EXPECT_TRUE(company.IsSampleCompany());
  ledger_.Open(SampleFile("second-company.iif"));
  EXPECT_EQ(ledger_.context.Company().CompanyName(), "Maple Street Bakery");
  EXPECT_FALSE(ledger_.context.Company().IsSampleCompany());
}

}  // namespace
}  // namespace sumora::ledger::test
