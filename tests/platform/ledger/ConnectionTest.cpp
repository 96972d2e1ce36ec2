#include <gtest/gtest.h>

#include "base/AppError.h"
#include "base/Files.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/LedgerErrors.h"
#include "platform/ledger/QBConnection.h"
#include "tests/platform/ledger/LedgerTestSupport.h"

namespace sumora::ledger::test {
namespace {

// Runs `action` and returns the AppError it raises.
template <typename Action>
base::AppError ErrorOf(Action action) {
  try {
    action();
  } catch (const base::AppError& error) {
    return error;
  }
  ADD_FAILURE() << "no error";
  return base::AppError(0, "", "");
}

class Connection : public ::testing::Test {
 protected:
  SimulatedLedger ledger_;
  const std::string sample_ = SampleFile("sample-company.iif");
  const std::string second_ = SampleFile("second-company.iif");
};

TEST_F(Connection, OpensClosesAndSwitchesFiles) {
  EXPECT_EQ(ledger_.connection().CompanyFilePath(), "");
  ledger_.Open(sample_);
  EXPECT_EQ(ledger_.connection().CompanyFilePath(), sample_);
  ledger_.Open(second_);  // the first file is closed on the way
  EXPECT_EQ(ledger_.connection().CompanyFilePath(), second_);
  EXPECT_EQ(ledger_.context.Company().CompanyName(), "Maple Street Bakery");
  ledger_.connection().CloseConnection();
  EXPECT_EQ(ledger_.connection().CompanyFilePath(), "");
  ledger_.connection().CloseConnection();  // closing twice is harmless

  // The program keeps its own file: an empty path opens it, in this process
  // and in the next.
  ledger_.Open("");
  EXPECT_EQ(ledger_.connection().CompanyFilePath(), second_);
  LedgerContext nextProcess(sim::MakeSimulatedBackend(ledger_.folder.str()),
                            ledger_.folder.str() + "/");
  EXPECT_EQ(nextProcess.DataFolder(), ledger_.folder.str());
  nextProcess.Connection().OpenCompanyFile("", "Sumora", 2, "0060851953", "");
  EXPECT_EQ(nextProcess.Connection().CompanyFilePath(), second_);
  EXPECT_EQ(ledger_.control.State().openFile, second_);
}

TEST_F(Connection, ProgramStatesGiveTheirErrors) {
  ledger_.control.CloseFile();
  auto error = ErrorOf([&] { ledger_.Open(""); });
  EXPECT_EQ(error.number(), kErrNoCompanyFileOpen);
  EXPECT_EQ(error.description(), "No company file is open in QuickBooks.");
  EXPECT_EQ(error.source(), "LedgerLink60");

  ledger_.control.Quit();
  error = ErrorOf([&] { ledger_.Open(sample_); });
  EXPECT_EQ(error.number(), kErrQuickBooksNotRunning);
  EXPECT_EQ(error.description(), "QuickBooks is not running.");

  ledger_.control.Start();
  error = ErrorOf([&] { ledger_.Open("/nowhere/shop.iif"); });
  EXPECT_EQ(error.number(), kErrCannotOpenCompanyFile);
  EXPECT_EQ(error.description(), "The company file /nowhere/shop.iif could not be found.");

  auto broken = ledger_.WriteFile("broken.iif", "!ACCNT\tNAME\tACCNTTYPE\nACCNT\tBank\tVAULT\n");
  error = ErrorOf([&] { ledger_.Open(broken); });
  EXPECT_EQ(error.number(), kErrCannotOpenCompanyFile);
  EXPECT_EQ(error.description(),
            "Error in company file " + broken + ", line 2: unknown account type 'VAULT'");
  EXPECT_EQ(ledger_.connection().CompanyFilePath(), "");
}

TEST_F(Connection, FirstAccessToAFileNeedsTheAdministrator) {
  ledger_.control.LogIn(false);
  auto error = ErrorOf([&] { ledger_.Open(sample_); });
  EXPECT_EQ(error.number(), kErrApplicationNotAuthorised);
  ledger_.control.LogIn(true);
  ledger_.Open(sample_);  // granted now, and remembered
  ledger_.control.LogIn(false);
  ledger_.Open(sample_);
  EXPECT_EQ(ledger_.connection().CompanyFilePath(), sample_);
}

TEST_F(Connection, FaultPlanProducesEveryCode) {
  const std::uint32_t codes[] = {0x80040408, 0x80040409, 0x8004040B, 0x80040414, 0x80040416,
                                 0x80040417, 0x80040418, 0x8004041A, 0x8004041C, 0x8004041D,
                                 0x80040420, 0x80010108, 0x800586A0};
  for (auto code : codes) {
    SCOPED_TRACE(code);
    ledger_.control.PlanFault(code, 2);
    for (int attempt = 0; attempt < 2; ++attempt) {
      auto error = ErrorOf([&] { ledger_.Open(sample_); });
      EXPECT_EQ(error.number(), code);
      EXPECT_EQ(error.description(), DefaultErrorDescription(code));
      EXPECT_FALSE(error.description().empty());
    }
    ledger_.Open(sample_);  // the plan is used up
  }
  ledger_.control.PlanFault(0x8004041C, 1, "Busy printing cheques.");
  auto error = ErrorOf([&] { ledger_.Open(sample_); });
  EXPECT_EQ(error.number(), 0x8004041Cu);
  EXPECT_EQ(error.description(), "Busy printing cheques.");
}

TEST_F(Connection, RequestsNeedAnOpenFileAndARunningProgram) {
  auto error =
      ErrorOf([&] { ledger_.Run(kProfitAndLossReport, Ymd(2013, 1, 1), Ymd(2013, 1, 31)); });
  EXPECT_EQ(error.number(), kErrNoCompanyFileOpen);
  EXPECT_EQ(error.description(), "No company file is open on this connection.");
  EXPECT_EQ(ErrorOf([&] { ledger_.context.Company(); }).number(), kErrNoCompanyFileOpen);

  ledger_.Open(sample_);
  ledger_.control.Quit();  // from another process
  error = ErrorOf([&] { ledger_.Run(kProfitAndLossReport, Ymd(2013, 1, 1), Ymd(2013, 1, 31)); });
  EXPECT_EQ(error.number(), kErrObjectDisconnected);
  EXPECT_EQ(error.description(), "The object invoked has disconnected from its clients.");
}

TEST_F(Connection, RefusedParametersAreRejected) {
  ledger_.Open(sample_);
  auto run = [&](std::int32_t baseReport, base::Date from, base::Date to, std::string className) {
    GLReport report(ledger_.connection());
    report.SetBaseReport(baseReport);
    report.SetFromDate(from);
    report.SetToDate(to);
    report.Filters().ClassFilter().Names().Add(std::move(className));
    return ErrorOf([&] { report.Refresh(); });
  };
  struct Case {
    base::AppError error;
    std::string description;
  };
  const Case cases[] = {
      {run(kProfitAndLossReport, Ymd(2013, 1, 1), Ymd(2013, 2, 1), "Nowhere"),
       "There is no class named 'Nowhere'."},
      {run(12, Ymd(2013, 1, 1), Ymd(2013, 2, 1), ""), "QuickBooks has no report 12."},
      {run(kProfitAndLossReport, Ymd(2013, 2, 2), Ymd(2013, 2, 1), ""),
       "The report period ends before it starts."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.number(), kErrRequestRejected);
    EXPECT_EQ(c.error.description(), c.description);
  }
}

TEST_F(Connection, VersionIsConfigurable) {
  EXPECT_FLOAT_EQ(ledger_.connection().QBVersion(), 13.0f);
  ledger_.control.SetVersion(1.5f);
  EXPECT_FLOAT_EQ(ledger_.connection().QBVersion(), 1.5f);
  EXPECT_EQ(ledger_.connection().AccountTypes().size(), 16u);
}

TEST_F(Connection, XmlLogFileRecordsRequestAndResponse) {
  ledger_.Open(sample_);
  auto log = (ledger_.folder.path() / "P&LReport.xml").string();
  ledger_.connection().SetXMLLogFile(log);
  EXPECT_EQ(ledger_.connection().XMLLogFile(), log);
  ledger_.Run(kProfitAndLossReport, Ymd(2013, 1, 1), Ymd(2013, 1, 31));
  auto text = base::ReadWholeFile(log);
  EXPECT_NE(text.find("<QBXMLLog>"), std::string::npos);
  EXPECT_NE(text.find("<BaseReport>52</BaseReport>"), std::string::npos);
  EXPECT_NE(text.find("<ReportTitle>Profit &amp; Loss</ReportTitle>"), std::string::npos);
  EXPECT_NE(text.find("Net Income"), std::string::npos);

  ledger_.connection().SetXMLLogFile("");
  std::filesystem::remove(log);
  ledger_.Run(kProfitAndLossReport, Ymd(2013, 1, 1), Ymd(2013, 1, 31));
  EXPECT_FALSE(std::filesystem::exists(log));

  ledger_.connection().SetXMLLogFile("/nonexistent/folder/trace.xml");  // the report still runs
  EXPECT_GT(ledger_.Run(kProfitAndLossReport, Ymd(2013, 1, 1), Ymd(2013, 1, 31)).Rows().Count(), 0);
}

TEST_F(Connection, StatusTextSaysWhatTheProgramIsDoing) {
  ledger_.control.OpenFile(sample_);
  ledger_.control.PlanFault(0x80040414, 3);
  EXPECT_EQ(
      ledger_.control.StatusText(),
      "QuickBooks is running, logged in as the administrator.\nCompany file: " + sample_ +
          "\nVersion: 13.0\nThe next 3 open(s) fail with 80040414: A dialog box is showing in "
          "QuickBooks. Close it and try again.\n");
  ledger_.control.Quit();
  ledger_.control.LogIn(false);
  ledger_.control.PlanFault(0, 0);
  EXPECT_EQ(ledger_.control.StatusText(),
            "QuickBooks is not running.\nCompany file: (none)\nVersion: 13.0\n");
  EXPECT_THROW(ledger_.control.OpenFile("/nowhere.iif"), base::AppError);
  EXPECT_FALSE(ledger_.control.State().running);
}

}  // namespace
}  // namespace sumora::ledger::test
