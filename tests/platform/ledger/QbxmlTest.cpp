#include <gtest/gtest.h>

#include "base/AppError.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/LedgerErrors.h"
#include "platform/ledger/qbxml/QbxmlRequest.h"
#include "platform/ledger/qbxml/QbxmlResponse.h"
#include "platform/ledger/sim/ReportEngine.h"

namespace sumora::ledger::qbxml {
namespace {

TEST(Qbxml, ReportResponseRoundTrips) {
  ReportData report{
      "Profit & Loss",
      "January <all>",
      "\"Accrual\" Basis",
      {{1, kLabelColumnCode, kTextColumn, {"", ""}, ""},
       {2, kAmountColumnCode, kAmountColumn, {"Jan 13", "Amount"}, "Amount"}},
      {{kHeadingRow, 0, "", "Ordinary Income/Expense", {}},
       {kHeadingRow, 2, "4000 · Sales", "4000 · Sales", {}},
       {kDataRow, 3, "4000 · Sales:4010 · A&B", "4010 · A&B", {{1, "4010 · A&B"}, {2, "-1234.50"}}},
       {kSubtotalRow,
        2,
        "4000 · Sales",
        "Total 4000 · Sales",
        {{1, "Total 4000 · Sales"}, {2, "1.00"}}},
       {kTotalRow, 0, "", "Net Income", {{1, "Net Income"}, {2, "0.00"}}},
       {kDataRow, 0, "", "2013-01-05", {{2, "2013-01-05"}}}}};  // label: the first cell
  EXPECT_EQ(ParseReportResponse(WriteReportResponse(kProfitAndLossReport, report)), report);
  EXPECT_EQ(ParseReportResponse(WriteReportResponse(kTransactionDetailReport, report)), report);
}

TEST(Qbxml, RequestRoundTrips) {
  ReportRequest request{kTransactionDetailReport,
                        25,
                        3,
                        base::Date::FromYmd(2013, 1, 1),
                        base::Date::FromYmd(2013, 12, 31),
                        {{"", "West:"}, true},
                        {{"Sales"}, true},
                        true,
                        {58, 16, 87}};
  EXPECT_EQ(ParseReportRequest(WriteReportRequest(request)), request);
  for (auto kind : {RequestKind::Accounts, RequestKind::Classes, RequestKind::Company}) {
    EXPECT_EQ(ParseRequest(WriteListRequest(kind)).kind, kind);
  }
}

TEST(Qbxml, FailedStatusAndMalformedResponsesRaise) {
  Request request;
  request.kind = RequestKind::Accounts;
  struct Case {
    std::string xml;
    std::string description;
  };
  const Case cases[] = {
      {WriteErrorResponse(request, 3000, "There is no class named 'X'."),
       "There is no class named 'X'."},
      {"<QBXML/>", "Malformed response: no QBXML/QBXMLMsgsRs message"},
      {"<QBXML><QBXMLMsgsRs><ClassQueryRs/></QBXMLMsgsRs></QBXML>",
       "Malformed response: expected AccountQueryRs, found ClassQueryRs"},
      {"<QBXML><QBXMLMsgsRs><AccountQueryRs><AccountRet><Sublevel>99999</Sublevel></AccountRet>"
       "</AccountQueryRs></QBXMLMsgsRs></QBXML>",
       "Malformed response: number out of range: 99999"},
      {"<QBXML", "Malformed response: Error parsing start element tag at offset 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    try {
      ParseAccountsResponse(c.xml);
      ADD_FAILURE() << "no error";
    } catch (const base::AppError& error) {
      EXPECT_EQ(error.number(), kErrRequestRejected);
      EXPECT_EQ(error.description(), c.description);
    }
  }
}

TEST(Qbxml, AmountsReadAsThePointDecimalWithTwoToFourPlaces) {
  const std::pair<std::int64_t, const char*> cases[] = {{0, "0.00"},
                                                        {12'345'000, "1234.50"},
                                                        {-500, "-0.05"},
                                                        {123'456, "12.3456"},
                                                        {-10'000, "-1.00"}};
  for (auto [ticks, text] : cases) EXPECT_EQ(sim::FormatAmount(ticks), text);
}

}  // namespace
}  // namespace sumora::ledger::qbxml
