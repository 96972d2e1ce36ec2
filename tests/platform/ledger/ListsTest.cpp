#include <gtest/gtest.h>

#include "base/AppError.h"
#include "platform/ledger/ClassList.h"
#include "platform/ledger/GLAccountList.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/LedgerErrors.h"
#include "tests/platform/ledger/LedgerTestSupport.h"

namespace sumora::ledger::test {
namespace {

class Lists : public ::testing::Test {
 protected:
  void SetUp() override { ledger_.Open(SampleFile("sample-company.iif")); }
  SimulatedLedger ledger_;
};

TEST_F(Lists, AccountsInChartOrderByFullName) {
  auto accounts = ledger_.context.Accounts();
  EXPECT_EQ(accounts.Count(), 0);  // unloaded
  std::int32_t result = -1;
  accounts.Load(kLoadAll, "", result);
  EXPECT_EQ(result, 60);
  EXPECT_EQ(accounts.Count(), 60);

  std::vector<std::string> firstFive;
  for (const auto& account : accounts) {
    if (firstFive.size() < 5) firstFive.push_back(account.FullName());
  }
  EXPECT_EQ(firstFive, (std::vector<std::string>{"Checking", "Savings", "Petty Cash",
                                                 "Accounts Receivable", "Inventory Asset"}));

  ASSERT_TRUE(accounts.Exists("sales:retail"));
  const auto& retail = accounts.Item("Sales:Retail");
  EXPECT_EQ(retail.Name(), "Retail");
  EXPECT_EQ(retail.DisplayName(), "4010 · Retail");
  EXPECT_EQ(retail.AccountNumber(), "4010");
  EXPECT_EQ(retail.Description(), "Shop sales");
  EXPECT_EQ(retail.AccountType(), kIncome);
  EXPECT_EQ(retail.Level(), 1);
  EXPECT_EQ(accounts.Item("Sales").SubAccounts(),
            (std::vector<std::string>{"Sales:Retail", "Sales:Wholesale"}));
  EXPECT_EQ(accounts.Item("Owner's Equity:Owner's Draw").AccountType(), kEquity);
  EXPECT_FALSE(accounts.Item("Miscellaneous").IsActive());
  // Two accounts share a name under different parents.
  EXPECT_TRUE(accounts.Exists("Automobile:Repairs and Maintenance"));
  EXPECT_TRUE(accounts.Exists("Building:Repairs and Maintenance"));
  EXPECT_FALSE(accounts.Exists("Repairs and Maintenance"));
  try {
    accounts.Item("Repairs and Maintenance");
    FAIL() << "no error";
  } catch (const base::AppError& error) {
    EXPECT_EQ(error.number(), kErrSubscriptOutOfRange);
    EXPECT_EQ(error.description(), "No account named 'Repairs and Maintenance'.");
  }

  accounts.Load(kLoadActiveOnly, "", result);
  EXPECT_EQ(result, 59);
  accounts.Load(kLoadAll, "sales", result);
  EXPECT_EQ(result, 3);
}

TEST_F(Lists, EveryAccountTypeIsPresent) {
  auto accounts = ledger_.context.Accounts();
  std::int32_t result = 0;
  accounts.Load(kLoadAll, "", result);
  std::set<std::int16_t> types;
  for (const auto& account : accounts) types.insert(account.AccountType());
  EXPECT_EQ(types.size(), 16u);
}

TEST_F(Lists, ClassesNestedInListOrder) {
  auto classes = ledger_.context.Company().Classes();
  std::int32_t result = 0;
  classes.Load(kLoadAll, "", result);
  std::vector<std::string> entries;
  for (const auto& entry : classes)
    entries.push_back(entry.FullName() + "/" + entry.Name() + "/" + std::to_string(entry.Level()));
  EXPECT_EQ(entries, (std::vector<std::string>{
                         "Overhead/Overhead/0", "Retail/Retail/0", "Retail:Downtown/Downtown/1",
                         "Retail:Waterfront/Waterfront/1", "Retail:Waterfront:Kiosk/Kiosk/2",
                         "Wholesale/Wholesale/0"}));
  EXPECT_TRUE(classes.Exists("RETAIL:downtown"));
  EXPECT_EQ(classes.Item(3).FullName(), "Retail:Downtown");
  EXPECT_EQ(classes.Item("wholesale").Name(), "Wholesale");
  EXPECT_THROW(classes.Item(0), base::AppError);
  EXPECT_THROW(classes.Item(7), base::AppError);
  classes.Load(kLoadAll, "Retail:Waterfront", result);
  EXPECT_EQ(result, 2);
}

TEST_F(Lists, SecondCompanyHasNoNumbersAndNoClasses) {
  ledger_.Open(SampleFile("second-company.iif"));
  auto accounts = ledger_.context.Accounts();
  std::int32_t result = 0;
  accounts.Load(kLoadAll, "", result);
  const auto& gas = accounts.Item("Utilities:Gas");
  EXPECT_EQ(gas.AccountNumber(), "");
  EXPECT_EQ(gas.DisplayName(), "Gas");
  auto classes = ledger_.context.Company().Classes();
  classes.Load(kLoadAll, "", result);
  EXPECT_EQ(result, 0);
}

TEST(AccountTypes, CodesAndSides) {
  const auto& types = AllAccountTypes();
  EXPECT_EQ(types[0].Name(), "Accounts Payable");
  EXPECT_EQ(types[8].Name(), "Income");
  for (const auto& type : types) {
    SCOPED_TRACE(type.name);
    EXPECT_EQ(FindAccountType(type.code), &type);
    EXPECT_EQ(FindAccountTypeByImportName(base::ToLowerAscii(type.importName)), &type);
    bool balanceSheet = IsBalanceSheetType(type.code),
         profitAndLoss = IsProfitAndLossType(type.code);
    EXPECT_FALSE(balanceSheet && profitAndLoss);
    EXPECT_EQ(balanceSheet || profitAndLoss, type.code != kNonPosting);
  }
  std::vector<std::int16_t> profitAndLoss;
  for (std::int16_t code = 1; code <= 16; ++code) {
    if (IsProfitAndLossType(code)) profitAndLoss.push_back(code);
  }
  EXPECT_EQ(profitAndLoss, (std::vector<std::int16_t>{4, 7, 9, 14, 15}));
  EXPECT_EQ(FindAccountType(0), nullptr);
}

}  // namespace
}  // namespace sumora::ledger::test
