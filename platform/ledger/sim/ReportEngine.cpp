#include "platform/ledger/sim/ReportEngine.h"

#include <array>
#include <initializer_list>
#include <limits>
#include <optional>

#include "base/AppError.h"
#include "base/Currency.h"
#include "base/Date.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/LedgerErrors.h"

namespace sumora::ledger::sim {
namespace {

using qbxml::CellData;
using qbxml::ColumnDesc;
using qbxml::ReportData;
using qbxml::ReportRequest;
using qbxml::RowData;
using Types = std::initializer_list<std::int16_t>;

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

[[noreturn]] void Reject(const std::string& why) {
  throw LedgerError(kErrRequestRejected, why);
}
[[noreturn]] void Overflow() {
  throw base::AppError(base::kErrOverflow, std::string(kLibrarySource), "Overflow");
}

std::int64_t Add(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) Overflow();
  return sum;
}

std::int64_t Negate(std::int64_t a) {
  if (a == std::numeric_limits<std::int64_t>::min()) Overflow();
  return -a;
}

bool DebitSide(std::int16_t type) {
  switch (type) {
    case kBank:
    case kAccountsReceivable:
    case kOtherCurrentAsset:
    case kFixedAsset:
    case kOtherAsset:
    case kCostOfGoodsSold:
    case kExpense:
    case kOtherExpense:
      return true;
    default:
      return false;
  }
}

// --- Dates as the report headings write them ---

std::string MonthName(const base::Date& date) {
  return kMonthNames[static_cast<std::size_t>(date.Month() - 1)];
}
std::string MonthAbbrev(const base::Date& date) {
  return MonthName(date).substr(0, 3);
}
std::string ShortYear(const base::Date& date) {
  auto year = date.Year() % 100;
  return (year < 10 ? "0" : "") + std::to_string(year);
}
std::string LongDate(const base::Date& date) {
  return MonthName(date) + " " + std::to_string(date.Day()) + ", " + std::to_string(date.Year());
}
bool WholeMonths(const base::Date& from, const base::Date& to) {
  return from.Day() == 1 && to == to.LastOfMonth();
}

std::string PeriodSubtitle(const base::Date& from, const base::Date& to) {
  bool sameYear = from.Year() == to.Year();
  if (WholeMonths(from, to) && sameYear) {
    if (from.Month() == to.Month()) return MonthName(from) + " " + std::to_string(from.Year());
    return MonthName(from) + " through " + MonthName(to) + " " + std::to_string(to.Year());
  }
  if (sameYear) {
    return MonthName(from) + " " + std::to_string(from.Day()) + " through " + LongDate(to);
  }
  return LongDate(from) + " through " + LongDate(to);
}

std::string PeriodColumnTitle(const base::Date& from, const base::Date& to) {
  bool sameYear = from.Year() == to.Year();
  if (WholeMonths(from, to)) {
    if (sameYear && from.Month() == to.Month()) return MonthAbbrev(from) + " " + ShortYear(from);
    if (sameYear) return MonthAbbrev(from) + " - " + MonthAbbrev(to) + " " + ShortYear(to);
    return MonthAbbrev(from) + " " + ShortYear(from) + " - " + MonthAbbrev(to) + " " +
           ShortYear(to);
  }
  auto day = [](const base::Date& d) { return MonthAbbrev(d) + " " + std::to_string(d.Day()); };
  if (sameYear) return day(from) + " - " + day(to) + ", " + ShortYear(to);
  return day(from) + ", " + ShortYear(from) + " - " + day(to) + ", " + ShortYear(to);
}

std::string AsOfColumnTitle(const base::Date& to) {
  return MonthAbbrev(to) + " " + std::to_string(to.Day()) + ", " + ShortYear(to);
}

// --- Filters ---

std::string_view WithoutTrailingColon(std::string_view name) {
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  return name;
}

// Which classes and accounts a report counts (empty vectors: all of them).
struct Filters {
  std::vector<std::uint8_t> classAllowed;    // by class reference (0: no class)
  std::vector<std::uint8_t> accountAllowed;  // by account index
};

template <typename Entry>
void MarkSubtree(const std::vector<Entry>& entries, std::int32_t at, bool withChildren,
                 std::vector<std::uint8_t>& mask, std::size_t offset) {
  mask[static_cast<std::size_t>(at) + offset] = 1;
  if (!withChildren) return;
  for (auto child : entries[static_cast<std::size_t>(at)].children)
    MarkSubtree(entries, child, true, mask, offset);
}

Filters BuildFilters(const CompanyFile& company, const ReportRequest& request) {
  Filters filters;
  for (const auto& raw : request.classFilter.names) {
    auto name = WithoutTrailingColon(raw);
    if (name.empty()) continue;
    auto at = company.FindClass(name);
    if (at < 0) Reject("There is no class named '" + std::string(name) + "'.");
    if (filters.classAllowed.empty()) filters.classAllowed.assign(company.classes.size() + 1, 0);
    MarkSubtree(company.classes, at, request.classFilter.includeChildren, filters.classAllowed, 1);
  }
  for (const auto& raw : request.accountFilter.names) {
    auto name = WithoutTrailingColon(raw);
    if (name.empty()) continue;
    auto at = company.FindAccount(name);
    if (at < 0) Reject("There is no account named '" + std::string(name) + "'.");
    if (filters.accountAllowed.empty()) filters.accountAllowed.assign(company.accounts.size(), 0);
    MarkSubtree(company.accounts, at, request.accountFilter.includeChildren, filters.accountAllowed,
                0);
  }
  return filters;
}

bool Passes(const Filters& filters, const SplitColumns& splits, std::size_t i) {
  if (!filters.classAllowed.empty() && !filters.classAllowed[splits.classRef[i]]) return false;
  return filters.accountAllowed.empty() || filters.accountAllowed[splits.account[i]];
}

// --- One pass over a date range ---

// Per account: the sum of its splits (debit positive) and their number.
struct Figures {
  std::vector<std::int64_t> own;
  std::vector<std::uint32_t> count;
};

Figures Accumulate(const CompanyFile& company, std::size_t begin, std::size_t end,
                   const Filters& filters) {
  Figures figures{std::vector<std::int64_t>(company.accounts.size(), 0),
                  std::vector<std::uint32_t>(company.accounts.size(), 0)};
  const auto& splits = company.splits;
  const bool filtered = !filters.classAllowed.empty() || !filters.accountAllowed.empty();
  bool overflow = false;
  for (std::size_t i = begin; i < end; ++i) {
    if (filtered && !Passes(filters, splits, i)) continue;
    auto account = splits.account[i];
    overflow |=
        __builtin_add_overflow(figures.own[account], splits.amount[i], &figures.own[account]);
    ++figures.count[account];
  }
  if (overflow) Overflow();
  return figures;
}

std::size_t RangeStart(const CompanyFile& company, const base::Date& from) {
  return company.SplitsBefore(from.serial());
}
std::size_t RangeEnd(const CompanyFile& company, const base::Date& to) {
  return to.serial() == base::Date::kMaxSerial ? company.splits.size()
                                               : company.SplitsBefore(to.serial() + 1);
}

// --- Rows ---

class RowWriter {
 public:
  explicit RowWriter(ReportData& report) : report_(report) {}

  void Heading(std::int16_t level, std::string label, std::string account = {}) {
    report_.rows.push_back({kHeadingRow, level, std::move(account), std::move(label), {}});
  }
  void Amount(std::int16_t kind, std::int16_t level, std::string label, std::string account,
              std::int64_t amount) {
    RowData row{kind, level, std::move(account), label, {}};
    row.cells.push_back({1, std::move(label)});
    row.cells.push_back({2, FormatAmount(amount)});
    report_.rows.push_back(std::move(row));
  }
  void Push(RowData row) { report_.rows.push_back(std::move(row)); }

 private:
  ReportData& report_;
};

// Account trees and sections of the summary reports over one set of figures.
class SummaryLayout {
 public:
  SummaryLayout(const CompanyFile& company, const Figures& figures, bool onlyActive,
                RowWriter& rows)
      : company_(company), figures_(figures), onlyActive_(onlyActive), rows_(rows) {
    Prepare();
  }

  bool Shows(std::int16_t type) const {
    for (auto top : company_.topAccounts) {
      if (Type(top) == type && visible_[Index(top)]) return true;
    }
    return false;
  }
  bool ShowsAny(Types types) const {
    for (auto type : types) {
      if (Shows(type)) return true;
    }
    return false;
  }

  // The top accounts of these types at `level`, with their sub-accounts; the
  // sum of their amounts.
  std::int64_t Accounts(Types types, std::int16_t level) {
    std::int64_t total = 0;
    for (auto type : types) {
      for (auto top : company_.topAccounts) {
        if (Type(top) != type || !visible_[Index(top)]) continue;
        Emit(top, level);
        total = Add(total, subtree_[Index(top)]);
      }
    }
    return total;
  }

  // A heading, the accounts one level deeper and the closing subtotal; nothing
  // when no account of these types shows.
  std::int64_t Section(Types types, std::int16_t level, const char* heading,
                       const char* totalLabel) {
    if (!ShowsAny(types)) return 0;
    rows_.Heading(level, heading);
    auto total = Accounts(types, static_cast<std::int16_t>(level + 1));
    rows_.Amount(kSubtotalRow, level, totalLabel, "", total);
    return total;
  }

  // Whether a row of this amount and number of postings shows.
  bool ShowsFigure(std::int64_t amount, std::uint32_t count) const {
    return onlyActive_ ? amount != 0 : count > 0;
  }

 private:
  static std::size_t Index(std::int32_t at) { return static_cast<std::size_t>(at); }
  std::int16_t Type(std::int32_t at) const { return company_.accounts[Index(at)].type; }

  // Amounts on the account's own side, subtree sums and visibility, children
  // first (chart order puts every account before its sub-accounts).
  void Prepare() {
    auto size = company_.accounts.size();
    displayOwn_.assign(size, 0);
    subtree_.assign(size, 0);
    ownVisible_.assign(size, 0);
    visible_.assign(size, 0);
    for (std::size_t i = 0; i < size; ++i) {
      displayOwn_[i] =
          DebitSide(company_.accounts[i].type) ? figures_.own[i] : Negate(figures_.own[i]);
      ownVisible_[i] = ShowsFigure(displayOwn_[i], figures_.count[i]);
    }
    for (std::size_t i = size; i-- > 0;) {
      subtree_[i] = Add(subtree_[i], displayOwn_[i]);
      visible_[i] = static_cast<std::uint8_t>(visible_[i] | ownVisible_[i]);
      auto parent = company_.accounts[i].parent;
      if (parent < 0) continue;
      subtree_[Index(parent)] = Add(subtree_[Index(parent)], subtree_[i]);
      visible_[Index(parent)] = static_cast<std::uint8_t>(visible_[Index(parent)] | visible_[i]);
    }
  }

  void Emit(std::int32_t at, std::int16_t level) {
    const auto& account = company_.accounts[Index(at)];
    bool childShows = false;
    for (auto child : account.children) childShows = childShows || visible_[Index(child)];
    if (!childShows) {
      rows_.Amount(kDataRow, level, account.label, account.rowText, subtree_[Index(at)]);
      return;
    }
    rows_.Heading(level, account.label, account.rowText);
    auto below = static_cast<std::int16_t>(level + 1);
    for (auto child : account.children) {
      if (visible_[Index(child)]) Emit(child, below);
    }
    if (ownVisible_[Index(at)]) {
      rows_.Amount(kDataRow, below, account.label + " - Other", account.rowText,
                   displayOwn_[Index(at)]);
    }
    rows_.Amount(kSubtotalRow, level, "Total " + account.label, account.rowText,
                 subtree_[Index(at)]);
  }

  const CompanyFile& company_;
  const Figures& figures_;
  bool onlyActive_;
  RowWriter& rows_;
  std::vector<std::int64_t> displayOwn_;
  std::vector<std::int64_t> subtree_;
  std::vector<std::uint8_t> ownVisible_;
  std::vector<std::uint8_t> visible_;
};

std::vector<ColumnDesc> LabelAndAmountColumns(std::string title) {
  return {{1, kLabelColumnCode, kTextColumn, {""}, ""},
          {2, kAmountColumnCode, kAmountColumn, {title}, title}};
}

// --- Profit & Loss ---

ReportData ProfitAndLoss(const CompanyFile& company, const ReportRequest& request,
                         const Filters& filters) {
  ReportData report{"Profit & Loss",
                    PeriodSubtitle(request.fromDate, request.toDate),
                    "Accrual Basis",
                    LabelAndAmountColumns(PeriodColumnTitle(request.fromDate, request.toDate)),
                    {}};
  auto figures = Accumulate(company, RangeStart(company, request.fromDate),
                            RangeEnd(company, request.toDate), filters);
  RowWriter rows(report);
  SummaryLayout layout(company, figures, request.onlyActiveAccounts, rows);
  std::int64_t ordinary = 0, other = 0;
  if (layout.ShowsAny({kIncome, kCostOfGoodsSold, kExpense})) {
    rows.Heading(0, "Ordinary Income/Expense");
    auto income = layout.Section({kIncome}, 1, "Income", "Total Income");
    auto cogs = layout.Section({kCostOfGoodsSold}, 1, "Cost of Goods Sold", "Total COGS");
    auto grossProfit = Add(income, Negate(cogs));
    if (layout.ShowsAny({kIncome, kCostOfGoodsSold}))
      rows.Amount(kTotalRow, 1, "Gross Profit", "", grossProfit);
    auto expense = layout.Section({kExpense}, 1, "Expense", "Total Expense");
    ordinary = Add(grossProfit, Negate(expense));
    rows.Amount(kTotalRow, 0, "Net Ordinary Income", "", ordinary);
  }
  if (layout.ShowsAny({kOtherIncome, kOtherExpense})) {
    rows.Heading(0, "Other Income/Expense");
    auto otherIncome = layout.Section({kOtherIncome}, 1, "Other Income", "Total Other Income");
    auto otherExpense = layout.Section({kOtherExpense}, 1, "Other Expense", "Total Other Expense");
    other = Add(otherIncome, Negate(otherExpense));
    rows.Amount(kTotalRow, 0, "Net Other Income", "", other);
  }
  rows.Amount(kTotalRow, 0, "Net Income", "", Add(ordinary, other));
  return report;
}

// --- Balance Sheet and Trial Balance: balances as of ToDate ---

// Balance-sheet accounts to date; profit-and-loss accounts for the fiscal year
// to date; the profit of earlier years apart (and added to the retained
// earnings account when the company has one).
struct Balances {
  Figures figures;
  std::int64_t priorProfit = 0;  // debit positive, like the figures
  std::uint32_t priorCount = 0;
  std::int64_t currentProfit = 0;
  std::uint32_t currentCount = 0;
  std::int32_t retainedEarnings = -1;
};

std::int32_t FindRetainedEarnings(const CompanyFile& company) {
  for (std::size_t i = 0; i < company.accounts.size(); ++i) {
    const auto& account = company.accounts[i];
    if (account.type == kEquity && base::EqualsIgnoreCase(account.name, "Retained Earnings")) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

Balances BalancesAsOf(const CompanyFile& company, const base::Date& to, const Filters& filters) {
  auto yearStart = company.SplitsBefore(base::Date::FromYmd(to.Year(), 1, 1).serial());
  auto end = RangeEnd(company, to);
  auto prior = Accumulate(company, 0, std::min(yearStart, end), filters);
  Balances balances{Accumulate(company, std::min(yearStart, end), end, filters)};
  auto& figures = balances.figures;
  for (std::size_t i = 0; i < figures.own.size(); ++i) {
    auto type = company.accounts[i].type;
    if (IsBalanceSheetType(type)) {
      figures.own[i] = Add(figures.own[i], prior.own[i]);
      figures.count[i] += prior.count[i];
    } else if (IsProfitAndLossType(type)) {
      balances.priorProfit = Add(balances.priorProfit, prior.own[i]);
      balances.priorCount += prior.count[i];
      balances.currentProfit = Add(balances.currentProfit, figures.own[i]);
      balances.currentCount += figures.count[i];
    }
  }
  balances.retainedEarnings = FindRetainedEarnings(company);
  if (balances.retainedEarnings >= 0) {
    auto at = static_cast<std::size_t>(balances.retainedEarnings);
    figures.own[at] = Add(figures.own[at], balances.priorProfit);
    figures.count[at] += balances.priorCount;
  }
  return balances;
}

// The P&L accounts stay out of the balance sheet's layout.
Figures BalanceSheetFigures(const CompanyFile& company, Figures figures) {
  for (std::size_t i = 0; i < figures.own.size(); ++i) {
    if (!IsBalanceSheetType(company.accounts[i].type)) figures.own[i] = 0, figures.count[i] = 0;
  }
  return figures;
}

std::int64_t Assets(SummaryLayout& layout, RowWriter& rows) {
  rows.Heading(0, "ASSETS");
  std::int64_t total = 0;
  if (layout.ShowsAny({kBank, kAccountsReceivable, kOtherCurrentAsset})) {
    rows.Heading(1, "Current Assets");
    auto current = layout.Section({kBank}, 2, "Checking/Savings", "Total Checking/Savings");
    current = Add(current, layout.Section({kAccountsReceivable}, 2, "Accounts Receivable",
                                          "Total Accounts Receivable"));
    current = Add(current, layout.Section({kOtherCurrentAsset}, 2, "Other Current Assets",
                                          "Total Other Current Assets"));
    rows.Amount(kSubtotalRow, 1, "Total Current Assets", "", current);
    total = current;
  }
  total = Add(total, layout.Section({kFixedAsset}, 1, "Fixed Assets", "Total Fixed Assets"));
  total = Add(total, layout.Section({kOtherAsset}, 1, "Other Assets", "Total Other Assets"));
  rows.Amount(kTotalRow, 0, "TOTAL ASSETS", "", total);
  return total;
}

std::int64_t Liabilities(SummaryLayout& layout, RowWriter& rows) {
  if (!layout.ShowsAny({kAccountsPayable, kCreditCard, kOtherCurrentLiability, kLongTermLiability}))
    return 0;
  rows.Heading(1, "Liabilities");
  std::int64_t total = 0;
  if (layout.ShowsAny({kAccountsPayable, kCreditCard, kOtherCurrentLiability})) {
    rows.Heading(2, "Current Liabilities");
    auto current =
        layout.Section({kAccountsPayable}, 3, "Accounts Payable", "Total Accounts Payable");
    current = Add(current, layout.Section({kCreditCard}, 3, "Credit Cards", "Total Credit Cards"));
    current = Add(current, layout.Section({kOtherCurrentLiability}, 3, "Other Current Liabilities",
                                          "Total Other Current Liabilities"));
    rows.Amount(kSubtotalRow, 2, "Total Current Liabilities", "", current);
    total = current;
  }
  total = Add(total, layout.Section({kLongTermLiability}, 2, "Long Term Liabilities",
                                    "Total Long Term Liabilities"));
  rows.Amount(kSubtotalRow, 1, "Total Liabilities", "", total);
  return total;
}

std::int64_t Equity(SummaryLayout& layout, RowWriter& rows, const Balances& balances) {
  bool retainedRow = balances.retainedEarnings < 0 &&
                     layout.ShowsFigure(balances.priorProfit, balances.priorCount);
  bool netIncomeRow = layout.ShowsFigure(balances.currentProfit, balances.currentCount);
  if (!layout.Shows(kEquity) && !retainedRow && !netIncomeRow) return 0;
  rows.Heading(1, "Equity");
  auto total = layout.Accounts({kEquity}, 2);
  if (retainedRow) {
    rows.Amount(kDataRow, 2, "Retained Earnings", "", Negate(balances.priorProfit));
    total = Add(total, Negate(balances.priorProfit));
  }
  if (netIncomeRow) {
    rows.Amount(kDataRow, 2, "Net Income", "", Negate(balances.currentProfit));
    total = Add(total, Negate(balances.currentProfit));
  }
  rows.Amount(kSubtotalRow, 1, "Total Equity", "", total);
  return total;
}

ReportData BalanceSheet(const CompanyFile& company, const ReportRequest& request,
                        const Filters& filters) {
  ReportData report{"Balance Sheet",
                    "As of " + LongDate(request.toDate),
                    "Accrual Basis",
                    LabelAndAmountColumns(AsOfColumnTitle(request.toDate)),
                    {}};
  auto balances = BalancesAsOf(company, request.toDate, filters);
  auto figures = BalanceSheetFigures(company, balances.figures);
  RowWriter rows(report);
  SummaryLayout layout(company, figures, request.onlyActiveAccounts, rows);
  Assets(layout, rows);
  rows.Heading(0, "LIABILITIES & EQUITY");
  auto liabilities = Liabilities(layout, rows);  // written before the equity section
  auto total = Add(liabilities, Equity(layout, rows, balances));
  rows.Amount(kTotalRow, 0, "TOTAL LIABILITIES & EQUITY", "", total);
  return report;
}

RowData DebitCreditRow(std::int16_t kind, std::string label, std::string account,
                       std::int64_t debit, std::int64_t credit) {
  RowData row{kind, 0, std::move(account), label, {{1, label}}};
  if (debit != 0 || credit == 0) row.cells.push_back({2, FormatAmount(debit)});
  if (credit != 0) row.cells.push_back({3, FormatAmount(credit)});
  return row;
}

ReportData TrialBalance(const CompanyFile& company, const ReportRequest& request,
                        const Filters& filters) {
  auto title = AsOfColumnTitle(request.toDate);
  ReportData report{"Trial Balance",
                    "As of " + LongDate(request.toDate),
                    "Accrual Basis",
                    {{1, kLabelColumnCode, kTextColumn, {"", ""}, ""},
                     {2, kDebitColumnCode, kAmountColumn, {title, "Debit"}, "Debit"},
                     {3, kCreditColumnCode, kAmountColumn, {title, "Credit"}, "Credit"}},
                    {}};
  auto balances = BalancesAsOf(company, request.toDate, filters);
  const auto& figures = balances.figures;
  RowWriter rows(report);
  std::int64_t debits = 0, credits = 0;
  auto add = [&](std::string label, std::string account, std::int64_t net, std::uint32_t count) {
    if (request.onlyActiveAccounts ? net == 0 : count == 0) return;
    auto debit = net > 0 ? net : 0;
    auto credit = net < 0 ? Negate(net) : 0;
    debits = Add(debits, debit);
    credits = Add(credits, credit);
    rows.Push(DebitCreditRow(kDataRow, std::move(label), std::move(account), debit, credit));
  };
  for (std::size_t i = 0; i < company.accounts.size(); ++i) {
    const auto& account = company.accounts[i];
    if (account.type != kNonPosting)
      add(account.rowText, account.rowText, figures.own[i], figures.count[i]);
  }
  if (balances.retainedEarnings < 0)
    add("Retained Earnings", "", balances.priorProfit, balances.priorCount);
  rows.Push(DebitCreditRow(kTotalRow, "TOTAL", "", debits, credits));
  return report;
}

// --- Transaction detail ---

std::vector<ColumnDesc> DetailColumns(const std::vector<std::int32_t>& requested) {
  static const std::vector<std::int32_t> kDefault = {
      kTypeColumnCode,    kDateColumnCode,  kNumColumnCode,   kMemoColumnCode,
      kAccountColumnCode, kClassColumnCode, kAmountColumnCode};
  std::vector<ColumnDesc> columns = {{1, kLabelColumnCode, kTextColumn, {""}, ""}};
  for (auto code : requested.empty() ? kDefault : requested) {
    auto kind = ColumnKindOf(code);
    std::string caption(kind.caption);
    columns.push_back(
        {static_cast<std::int32_t>(columns.size() + 1), code, kind.colType, {caption}, caption});
  }
  return columns;
}

// The cell of split i in a column of this code; nothing for a column the
// program has no figure for.
std::optional<std::string> DetailValue(const CompanyFile& company, std::size_t i, std::int32_t code,
                                       std::int64_t balance) {
  const auto& splits = company.splits;
  const auto& txn = company.transactions[splits.txn[i]];
  auto amount = splits.amount[i];
  switch (code) {
    case kTypeColumnCode:
      return std::string(company.Text(txn.type));
    case kDateColumnCode:
      return base::Date::FromSerial(splits.date[i]).ToIso();
    case kNumColumnCode:
      return std::string(company.Text(txn.docNum));
    case kMemoColumnCode:
      return std::string(company.Text(splits.memo[i]));
    case kAccountColumnCode:
      return company.accounts[splits.account[i]].rowText;
    case kClassColumnCode:
      return splits.classRef[i] == 0 ? std::string()
                                     : company.classes[splits.classRef[i] - 1u].fullName;
    case kAmountColumnCode:
      return FormatAmount(amount);
    case kBalanceColumnCode:
      return FormatAmount(balance);
    case kDebitColumnCode:
      return amount > 0 ? FormatAmount(amount) : std::string();
    case kCreditColumnCode:
      return amount < 0 ? FormatAmount(Negate(amount)) : std::string();
    default:
      return std::nullopt;
  }
}

RowData DetailTotal(const std::vector<ColumnDesc>& columns, std::int64_t total, std::int64_t debits,
                    std::int64_t credits) {
  RowData row{kTotalRow, 0, "", "TOTAL", {{1, "TOTAL"}}};
  for (const auto& column : columns) {
    if (column.code == kAmountColumnCode) row.cells.push_back({column.colId, FormatAmount(total)});
    if (column.code == kDebitColumnCode) row.cells.push_back({column.colId, FormatAmount(debits)});
    if (column.code == kCreditColumnCode)
      row.cells.push_back({column.colId, FormatAmount(credits)});
  }
  return row;
}

ReportData TransactionDetail(const CompanyFile& company, const ReportRequest& request,
                             const Filters& filters) {
  ReportData report{"Custom Transaction Detail Report",
                    PeriodSubtitle(request.fromDate, request.toDate),
                    "Accrual Basis",
                    DetailColumns(request.columns),
                    {}};
  RowWriter rows(report);
  std::int64_t balance = 0, debits = 0, credits = 0;
  const auto& splits = company.splits;
  for (auto i = RangeStart(company, request.fromDate), end = RangeEnd(company, request.toDate);
       i < end; ++i) {
    const auto& account = company.accounts[splits.account[i]];
    if (account.type == kNonPosting || !Passes(filters, splits, i)) continue;
    auto amount = splits.amount[i];
    balance = Add(balance, amount);
    if (amount > 0) {
      debits = Add(debits, amount);
    } else {
      credits = Add(credits, Negate(amount));
    }
    RowData row{kDataRow, 0, account.rowText, "", {}};
    for (std::size_t c = 1; c < report.columns.size(); ++c) {
      auto value = DetailValue(company, i, report.columns[c].code, balance);
      if (value) row.cells.push_back({report.columns[c].colId, std::move(*value)});
    }
    if (!row.cells.empty()) row.label = row.cells.front().value;
    rows.Push(std::move(row));
  }
  rows.Push(DetailTotal(report.columns, balance, debits, credits));
  return report;
}

}  // namespace

std::string FormatAmount(std::int64_t ticks) {
  auto text = base::Currency::FromTicks(ticks).ToPlainString();
  auto point = text.find('.');
  if (point == std::string::npos) return text + ".00";
  if (text.size() - point == 2) text += '0';
  return text;
}

qbxml::ReportData RunReport(const CompanyFile& company, const ReportRequest& request) {
  bool period =
      request.baseReport == kProfitAndLossReport || request.baseReport == kTransactionDetailReport;
  if (period && request.fromDate > request.toDate)
    Reject("The report period ends before it starts.");
  auto filters = BuildFilters(company, request);
  switch (request.baseReport) {
    case kProfitAndLossReport:
      return ProfitAndLoss(company, request, filters);
    case kBalanceSheetReport:
      return BalanceSheet(company, request, filters);
    case kTrialBalanceReport:
      return TrialBalance(company, request, filters);
    case kTransactionDetailReport:
      return TransactionDetail(company, request, filters);
    default:
      Reject("QuickBooks has no report " + std::to_string(request.baseReport) + ".");
  }
}

}  // namespace sumora::ledger::sim
