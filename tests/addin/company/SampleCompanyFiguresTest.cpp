// The figures of the bundled companies, asked of the ledger queries for every
// account, against sums taken straight from the company files' transactions
// and the budget file's lines.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "addin/company/smCompany.h"
#include "base/Text.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/sim/IifReader.h"
#include "tests/support/SimulatedLedger.h"

namespace sumora::company {
namespace {

using base::Currency;
using base::Date;
using ledger::sim::CompanyFile;

// Asset, cost and expense types show their debit-positive sums as they are. Shown negates the sums
// of every other type, so credit balances come out positive.
bool DebitSide(std::int16_t type) {
  switch (type) {
    case ledger::kBank:
    case ledger::kAccountsReceivable:
    case ledger::kOtherCurrentAsset:
    case ledger::kFixedAsset:
    case ledger::kOtherAsset:
    case ledger::kCostOfGoodsSold:
    case ledger::kExpense:
    case ledger::kOtherExpense:
      return true;
    default:
      return false;
  }
}

// Breadth-first: the vector grows while it is walked by index, so children added by push_back are
// visited in turn. The order is the account, then its children, then their children.
std::vector<std::size_t> WithDescendants(const CompanyFile& company, std::size_t account) {
  std::vector<std::size_t> all = {account};
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (auto child : company.accounts[all[i]].children)
      all.push_back(static_cast<std::size_t>(child));
  }
  return all;
}

// Sums of the company file's splits, debit positive, per account.
class Ledger {
 public:
  explicit Ledger(const std::string& path) : company_(ledger::sim::ReadIifCompany(path)) {}

  const CompanyFile& company() const { return company_; }

  // Splits dated from..to whose class passes: "" every class, "X" exactly X,
  // "X:" X and the classes below it.
  std::vector<std::int64_t> Sums(Date from, Date to, const std::string& classCode) const {
    // One total per account index, in ticks. Each split adds only to its own account, so
    // sub-accounts are summed later in Shown.
    std::vector<std::int64_t> sums(company_.accounts.size(), 0);
    auto allowed = AllowedClasses(classCode);
    const auto& splits = company_.splits;
    for (std::size_t i = 0; i < splits.size(); ++i) {
      // Both ends of the period are inclusive and compared as date serials.
      if (splits.date[i] < from.serial() || splits.date[i] > to.serial()) continue;
      // An empty code skips the class filter, so splits of every class count, including classRef
      // 0. Slot 0 of allowed is always false, so with any class asked, a split with classRef 0 is
      // left out.
      if (!classCode.empty() && !allowed[splits.classRef[i]]) continue;
      sums[splits.account[i]] += splits.amount[i];
    }
    return sums;
  }

  // The account's amount as its side shows it, with or without sub-accounts.
  Currency Shown(const std::vector<std::int64_t>& sums, std::size_t account,
                 bool withSubAccounts) const {
    // Example: an expense with 300 of its own and 200 in a child shows 500 with sub-accounts and
    // 300 without. An income account whose sums total -500 shows 500.
    std::int64_t total = 0;
    for (auto i :
         withSubAccounts ? WithDescendants(company_, account) : std::vector<std::size_t>{account}) {
      total += sums[i];
    }
    return Currency::FromTicks(DebitSide(company_.accounts[account].type) ? total : -total);
  }

 private:
  // Class c sits at slot c + 1. "West:" allows "West" and "West:North" but not "Western", because
  // the prefix checked includes the colon.
  std::vector<bool> AllowedClasses(const std::string& classCode) const {
    std::vector<bool> allowed(company_.classes.size() + 1, false);
    if (classCode.empty()) return allowed;
    bool withSubClasses = classCode.back() == ':';
    std::string name = withSubClasses ? classCode.substr(0, classCode.size() - 1) : classCode;
    for (std::size_t c = 0; c < company_.classes.size(); ++c) {
      const std::string& fullName = company_.classes[c].fullName;
      allowed[c + 1] =
          fullName == name || (withSubClasses && base::StartsWith(fullName, name + ":"));
    }
    return allowed;
  }

  CompanyFile company_;
};

struct Period {
  Date from;
  Date to;
};

// A whole year, a quarter, a period that starts and ends mid-month, the preceding month and an
// earlier year.
const Period kPeriods[] = {
    {Date::FromYmd(2013, 1, 1), Date::FromYmd(2013, 12, 31)},
    {Date::FromYmd(2013, 1, 1), Date::FromYmd(2013, 3, 31)},
    {Date::FromYmd(2013, 2, 15), Date::FromYmd(2013, 5, 10)},
    {Date::FromYmd(2012, 12, 1), Date::FromYmd(2012, 12, 31)},
    {Date::FromYmd(2011, 1, 1), Date::FromYmd(2011, 12, 31)},
};

const Date kBalanceDates[] = {Date::FromYmd(2012, 12, 31), Date::FromYmd(2013, 1, 15),
                              Date::FromYmd(2013, 6, 30), Date::FromYmd(2013, 12, 31),
                              Date::FromYmd(2014, 12, 31)};

// Members initialize in declaration order: books reads file, and company takes ledger.process, so
// file must come before books and ledger before company.
class SampleCompanyFiguresTest : public ::testing::TestWithParam<const char*> {
 protected:
  SampleCompanyFiguresTest()
      : file(test::SimulatedLedger::SampleFile(GetParam())), books(file), company(ledger.process) {
    company.SetName("Sample");
    company.SetQBWPath(file);
  }

  // "" for no filter, then each class both alone and with its sub-classes.
  std::vector<std::string> ClassCodes() const {
    std::vector<std::string> codes = {""};
    for (const auto& entry : books.company().classes) {
      codes.push_back(entry.fullName);
      codes.push_back(entry.fullName + ":");
    }
    return codes;
  }

  std::string file;
  Ledger books;
  test::SimulatedLedger ledger;
  smCompany company;
};

// GLActual must equal the summed splits for profit-and-loss accounts and be zero for every other
// account, over each period and class code. Net income is checked at the end of each pass.
TEST_P(SampleCompanyFiguresTest, ActivityOfEveryAccountEqualsItsSplits) {
  const auto& accounts = books.company().accounts;
  for (const auto& period : kPeriods) {
    for (const auto& classCode : ClassCodes()) {
      SCOPED_TRACE(period.from.ToIso() + " to " + period.to.ToIso() + ", class '" + classCode +
                   "'");
      auto sums = books.Sums(period.from, period.to, classCode);
      std::int64_t profit = 0;
      for (std::size_t a = 0; a < accounts.size(); ++a) {
        bool profitAndLoss = ledger::IsProfitAndLossType(accounts[a].type);
        // Sums are debit-positive, so subtracting each profit-and-loss account's own sum adds
        // income and takes away expenses. Using only the account's own sum counts every split
        // once, even with nested accounts.
        if (profitAndLoss) profit -= sums[a];
        for (bool withSubAccounts : {true, false}) {
          SCOPED_TRACE(accounts[a].fullName + (withSubAccounts ? " with" : " without") +
                       " sub-accounts");
          Currency expected = profitAndLoss ? books.Shown(sums, a, withSubAccounts) : Currency();
          EXPECT_EQ(company
                        .GLActual(accounts[a].fullName, period.from, period.to, classCode,
                                  withSubAccounts)
                        .ToPlainString(),
                    expected.ToPlainString());
        }
      }
      EXPECT_EQ(
          company.GLActual("Net Income", period.from, period.to, classCode, true).ToPlainString(),
          Currency::FromTicks(profit).ToPlainString());
    }
  }
}

TEST_P(SampleCompanyFiguresTest, BalanceOfEveryAccountEqualsItsSplits) {
  const auto& accounts = books.company().accounts;
  for (Date date : kBalanceDates) {
    SCOPED_TRACE("as of " + date.ToIso());
    // A balance covers every split up to and including the date.
    auto sums = books.Sums(Date::FromYmd(1900, 1, 1), date, "");
    // The profit of the years before this one belongs to retained earnings.
    auto earlier =
        books.Sums(Date::FromYmd(1900, 1, 1), Date::FromYmd(date.Year(), 1, 1).AddDays(-1), "");
    for (std::size_t a = 0; a < accounts.size(); ++a) {
      // The equity account named Retained Earnings takes in the profit-and-loss sums of all
      // earlier years. Being debit-positive, a profit adds a negative amount, which Shown turns
      // positive for this credit-side type.
      if (accounts[a].type == ledger::kEquity && accounts[a].name == "Retained Earnings") {
        for (std::size_t p = 0; p < accounts.size(); ++p) {
          if (ledger::IsProfitAndLossType(accounts[p].type)) sums[a] += earlier[p];
        }
      }
    }
    for (std::size_t a = 0; a < accounts.size(); ++a) {
      for (bool withSubAccounts : {true, false}) {
        SCOPED_TRACE(accounts[a].fullName + (withSubAccounts ? " with" : " without") +
                     " sub-accounts");
        // A profit-and-loss account is expected to have a zero balance; the current year's profit
        // is added to no account.
        Currency expected = ledger::IsBalanceSheetType(accounts[a].type)
                                ? books.Shown(sums, a, withSubAccounts)
                                : Currency();
        EXPECT_EQ(company.GLBalance(accounts[a].fullName, date, withSubAccounts).ToPlainString(),
                  expected.ToPlainString());
      }
    }
  }
}

// Every test of the fixture runs once per bundled company file.
INSTANTIATE_TEST_SUITE_P(BundledCompanies, SampleCompanyFiguresTest,
                         ::testing::Values("sample-company.iif", "second-company.iif"));

// One BUD line as the budget file has it.
struct BudgetLine {
  std::string account;
  // In ticks; index 0 is the line's first month.
  std::int64_t amounts[12];
  int firstMonth;  // year * 12 + month - 1
  std::string className;
};

// Reads the budget file independently of smBudget. Of the tab-separated fields, only lines whose
// first field is BUD are kept: field 1 is the account, fields 3 to 14 the amounts, field 15 the
// start date and field 16, when present, the class.
std::vector<BudgetLine> ReadBudgetLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<BudgetLine> lines;
  std::string text;
  // Lines split on LF with a trailing CR removed, so this reader handles LF and CR LF files.
  while (std::getline(in, text, '\n')) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::vector<std::string> fields;
    std::stringstream split(text);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    if (fields.empty() || fields[0] != "BUD") continue;
    BudgetLine line{fields[1], {}, 0, fields.size() > 16 ? fields[16] : ""};
    for (int m = 0; m < 12; ++m) {
      line.amounts[m] = Currency::ParsePlain(fields[static_cast<std::size_t>(3 + m)])->ticks();
    }
    int month = 0, day = 0, year = 0;
    char slash = 0;
    // A date such as 3/1/2013 reads as month 3, day 1, year 2013; each slash is consumed into a
    // char. That gives firstMonth 2013 * 12 + 2 = 24158.
    std::stringstream(fields[15]) >> month >> slash >> day >> slash >> year;
    line.firstMonth = year * 12 + month - 1;
    lines.push_back(line);
  }
  return lines;
}

TEST(SampleBudgetFigures, BudgetOfEveryAccountEqualsTheFilesLines) {
  test::SimulatedLedger ledger;
  smCompany company(ledger.process);
  company.SetBudgetPath(test::SimulatedLedger::SampleFile("sample-budget-2013.iif"));
  ASSERT_TRUE(company.Budget().BudgetValid());
  auto lines = ReadBudgetLines(test::SimulatedLedger::SampleFile("sample-budget-2013.iif"));
  // A fixed line count shows the reader found every BUD line before the line sums are trusted.
  ASSERT_EQ(lines.size(), 20u);
  auto books = ledger::sim::ReadIifCompany(test::SimulatedLedger::SampleFile("sample-company.iif"));

  std::vector<std::string> classCodes = {""};
  for (const auto& entry : books.classes) {
    classCodes.push_back(entry.fullName);
    classCodes.push_back(entry.fullName + ":");
  }
  const Period periods[] = {
      {Date::FromYmd(2013, 1, 1), Date::FromYmd(2013, 12, 31)},
      {Date::FromYmd(2013, 3, 15), Date::FromYmd(2013, 7, 10)},  // whole months: March to July
      {Date::FromYmd(2013, 12, 31), Date::FromYmd(2014, 1, 31)},
      {Date::FromYmd(2012, 1, 1), Date::FromYmd(2012, 12, 31)},
  };
  for (const auto& period : periods) {
    // Months are numbered the same way as firstMonth, so only the month, not the day, limits a
    // period.
    int first = period.from.Year() * 12 + period.from.Month() - 1;
    int last = period.to.Year() * 12 + period.to.Month() - 1;
    for (const auto& classCode : classCodes) {
      for (const auto& account : books.accounts) {
        SCOPED_TRACE(account.fullName + " / '" + classCode + "' / " + period.from.ToIso());
        std::int64_t expected = 0;
        for (const auto& line : lines) {
          // "X:" passes class X itself and classes whose name starts with "X:".
          bool classPasses =
              classCode.empty() || line.className == classCode ||
              (classCode.back() == ':' &&
               (line.className + ":" == classCode || base::StartsWith(line.className, classCode)));
          if (line.account != account.fullName || !classPasses) continue;
          for (int m = 0; m < 12; ++m) {
            // Month m of a line is firstMonth + m. Example: a line starting January 2013 asked for
            // March through July counts m = 2 to 6.
            if (line.firstMonth + m >= first && line.firstMonth + m <= last)
              expected += line.amounts[m];
          }
        }
        EXPECT_EQ(company.Budget().GLBudget(account.fullName, period.from, period.to, classCode),
                  Currency::FromTicks(expected));
      }
    }
  }
}

}  // namespace
}  // namespace sumora::company
