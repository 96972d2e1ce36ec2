#pragma once

#include "platform/ledger/qbxml/QbxmlRequest.h"
#include "platform/ledger/qbxml/QbxmlResponse.h"
#include "platform/ledger/sim/CompanyFile.h"

// The simulated program's reports, laid out as the program lays them out.
//
// Profit & Loss (52) over FromDate..ToDate: "Ordinary Income/Expense" with the
// sections "Income", "Cost of Goods Sold" and "Expense" (each closed by its
// "Total ..." subtotal), "Gross Profit" and "Net Ordinary Income"; "Other
// Income/Expense" with "Other Income" and "Other Expense" and "Net Other
// Income"; last "Net Income". Balance Sheet (39) as of ToDate: "ASSETS" down to
// "TOTAL ASSETS", "LIABILITIES & EQUITY" down to "TOTAL LIABILITIES & EQUITY",
// with "Retained Earnings" holding the profit of earlier fiscal years (the
// year starts in January) and a "Net Income" row for the current one. Trial
// Balance (89) as of ToDate: one row per account with its debit or credit
// balance and a "TOTAL" row. Transaction detail (88) over FromDate..ToDate:
// one row per split with the columns asked for by code (a label column first)
// and a "TOTAL" row; amounts there are debit positive.
//
// In the summary reports a parent account with shown sub-accounts is a
// heading row, its sub-accounts one level deeper, a "<parent> - Other" row for
// its own postings when it has any, and a "Total <parent>" subtotal. A section
// or account without postings in the report's range is left out; with
// OnlyActiveAccounts, one whose amounts are all zero is left out too. Amounts
// show with the sign of the account's side: assets and expenses debit
// positive, liabilities, equity and income credit positive.
namespace sumora::ledger::sim {

// Raises AppError kErrRequestRejected for parameters the program refuses (an
// unknown report, class or account, a start after the end) and kErrOverflow
// when a total does not fit.
qbxml::ReportData RunReport(const CompanyFile& company, const qbxml::ReportRequest& request);

// "1234.50", "-0.05", "12.3456": a point, no grouping, two to four decimals.
std::string FormatAmount(std::int64_t ticks);

}  // namespace sumora::ledger::sim
