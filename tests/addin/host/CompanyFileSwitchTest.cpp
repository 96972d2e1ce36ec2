/*
 * Tests the company-file switching functions EnsureQBCompanyOpen, SelectQBCompany and
 * OpenQBCompany against a scripted backend and a fake clock. The backend records each opened path,
 * the close count and the last open request, and fails open or close calls with codes queued in
 * advance. The fake clock records each sleep in milliseconds, so the tests check exactly how long
 * each path waits, how many retries it makes, and which warning or error text it leaves. The
 * fixture attaches a ledger context over the backend after building the process.
 */
#include <gtest/gtest.h>

#include "addin/host/CompanyFileSwitch.h"
#include "base/FakeClock.h"
#include "base/StandardLocale.h"
#include "platform/forms/RecordingUiServices.h"
#include "platform/ledger/LedgerContext.h"
#include "platform/log/MemoryLogWriter.h"
#include "tests/support/ScriptedLedgerBackend.h"

namespace sumora::host {
namespace {

using Sleeps = std::vector<std::int64_t>;

// Turns each wait of n seconds into n sleeps of 1000 ms, since the expected waits are taken in
// one-second steps; {10, 10} becomes twenty entries.
Sleeps Seconds(std::initializer_list<int> waits) {
  Sleeps sleeps;
  for (int seconds : waits) sleeps.insert(sleeps.end(), static_cast<std::size_t>(seconds), 1000);
  return sleeps;
}

class CompanyFileSwitchTest : public ::testing::Test {
 protected:
  // clock and ui are declared before process, so they exist when the process is built holding
  // references to them.
  CompanyFileSwitchTest()
      : backend(std::make_shared<test::ScriptedLedgerBackend>()),
        process({clock, base::UsEnglishLocale(), ui, "/data", "/addin",
                 std::make_unique<log::MemoryLogWriter>()}) {
    process.ledger = std::make_shared<ledger::LedgerContext>(backend, "/data");
  }

  // Opens `path` as the connection's file and forgets the calls that took.
  void StartWith(const std::string& path) {
    process.Connection().OpenCompanyFile("", "Sumora", 2, "0060851953", path);
    backend->opened.clear();
  }
  ledger::QBConnection& connection() { return process.Connection(); }

  base::FakeClock clock;
  forms::RecordingUiServices ui;
  std::shared_ptr<test::ScriptedLedgerBackend> backend;
  AddinProcess process;
};

// Paths are compared without regard to case, so no close, open or sleep happens.
TEST_F(CompanyFileSwitchTest, TheOpenFileInAnyCaseNeedsNoSwitch) {
  StartWith("C:\\Books\\A.QBW");
  std::string path = "c:\\books\\a.qbw";
  EXPECT_EQ(EnsureQBCompanyOpen(process, path, true), 0u);
  EXPECT_EQ(SelectQBCompany(process, path), 0u);
  EXPECT_TRUE(backend->opened.empty());
  EXPECT_EQ(backend->closes, 0);
  EXPECT_TRUE(clock.sleeps().empty());

  EXPECT_TRUE(OpenQBCompany(process, path));  // always reopens
  EXPECT_EQ(backend->opened, std::vector<std::string>{path});
  // The reopen waits twice for 10 seconds.
  EXPECT_EQ(clock.sleeps(), Seconds({10, 10}));
}

// Each case switches from A to B with one close and one open; only the wait differs: 10 + 10
// seconds for Open, 60 for Ensure, 30 for Select.
TEST_F(CompanyFileSwitchTest, EachOperationSwitchesWithItsOwnWait) {
  struct Case {
    const char* name;
    std::function<void(AddinProcess&, std::string&)> run;
    Sleeps waits;
  };
  const Case cases[] = {
      {"OpenQBCompany",
       [](AddinProcess& p, std::string& path) { EXPECT_TRUE(OpenQBCompany(p, path)); },
       Seconds({10, 10})},
      {"EnsureQBCompanyOpen",
       [](AddinProcess& p, std::string& path) {
         EXPECT_EQ(EnsureQBCompanyOpen(p, path, true), 0u);
       },
       Seconds({60})},
      {"SelectQBCompany",
       [](AddinProcess& p, std::string& path) { EXPECT_EQ(SelectQBCompany(p, path), 0u); },
       Seconds({30})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartWith("C:\\Books\\A.QBW");
    clock.ClearSleeps();
    // Closes are counted relative to the start of each case, since the backend's count runs on
    // across cases.
    int closes = backend->closes;
    std::string path = "C:\\Books\\B.QBW";
    c.run(process, path);
    EXPECT_EQ(backend->closes, closes + 1);
    EXPECT_EQ(backend->opened, std::vector<std::string>{"C:\\Books\\B.QBW"});
    EXPECT_EQ(connection().CompanyFilePath(), "C:\\Books\\B.QBW");
    EXPECT_EQ(backend->lastRequest.appName, "Sumora");
    EXPECT_EQ(backend->lastRequest.openMode, 2);
    EXPECT_EQ(backend->lastRequest.appId, "0060851953");
    EXPECT_EQ(clock.sleeps(), c.waits);
  }
}

// When nothing is open, an empty path opens the program's own file and writes that path back; once
// open, it only fills the path in.
TEST_F(CompanyFileSwitchTest, EnsureWithAnEmptyPathTakesTheProgramsFile) {
  std::string path;
  EXPECT_EQ(EnsureQBCompanyOpen(process, path, true),
            0u);  // nothing open: opens the program's file
  EXPECT_EQ(path, backend->programFile);
  backend->opened.clear();
  std::string again;
  EXPECT_EQ(EnsureQBCompanyOpen(process, again, true), 0u);  // open: only fills the path in
  EXPECT_EQ(again, backend->programFile);
  EXPECT_TRUE(backend->opened.empty());
  EXPECT_TRUE(clock.sleeps().empty());
}

// Even when the open fails, an empty path yields 0; the path stays empty and the failure is
// recorded in lastErrorText.
TEST_F(CompanyFileSwitchTest, EnsureWithAnEmptyPathThatFailsReturnsZero) {
  backend->openFailures = {ledger::kErrQuickBooksNotRunning};
  std::string path;
  EXPECT_EQ(EnsureQBCompanyOpen(process, path, true), 0u);
  EXPECT_EQ(path, "");
  EXPECT_EQ(process.lastErrorText,
            "Open failed " + std::to_string(ledger::kErrQuickBooksNotRunning));
}

// Transient codes are retried with a 15-second wait each time, up to five times: five busy
// failures then succeed, a sixth returns the code. No retry happens when retries are disallowed or
// the code is not transient.
TEST_F(CompanyFileSwitchTest, TransientFailuresAreRetriedFiveTimes) {
  struct Case {
    const char* name;
    std::uint32_t code;
    int failures;
    bool allowRetry;
    std::uint32_t result;
    Sleeps waits;
  };
  const Case cases[] = {
      {"busy five times", ledger::kErrConnectionBusy, 5, true, 0, Seconds({15, 15, 15, 15, 15})},
      {"busy six times", ledger::kErrConnectionBusy, 6, true, ledger::kErrConnectionBusy,
       Seconds({15, 15, 15, 15, 15})},
      {"disconnected", ledger::kErrObjectDisconnected, 1, true, 0, Seconds({15})},
      {"no retry allowed", ledger::kErrCannotConnect, 1, false, ledger::kErrCannotConnect, {}},
      {"not transient", ledger::kErrPermissionDenied, 1, true, ledger::kErrPermissionDenied, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clock.ClearSleeps();
    // Each open attempt takes one code from this queue; once it is empty, opens succeed.
    backend->openFailures.assign(static_cast<std::size_t>(c.failures), c.code);
    std::string path = std::string("C:\\") + c.name + ".QBW";
    EXPECT_EQ(EnsureQBCompanyOpen(process, path, c.allowRetry), c.result);
    EXPECT_EQ(clock.sleeps(), c.waits);
    if (c.result != 0) {
      EXPECT_EQ(process.lastErrorText, "Open failed " + std::to_string(c.code));
    }
    backend->openFailures.clear();
    // Closes the connection so the next case starts with no file open.
    connection().CloseConnection();
  }
}

// Select retries cannot-connect five times, then returns the code and records it in lastErrorText.
TEST_F(CompanyFileSwitchTest, SelectRetriesAndReportsThePathAsTheProgramHasIt) {
  backend->openFailures.assign(6, ledger::kErrCannotConnect);
  std::string path = "C:\\Books\\B.QBW";
  EXPECT_EQ(SelectQBCompany(process, path), ledger::kErrCannotConnect);
  EXPECT_EQ(clock.sleeps(), Seconds({15, 15, 15, 15, 15}));
  EXPECT_EQ(process.lastErrorText, "Open failed " + std::to_string(ledger::kErrCannotConnect));

  backend->openFailures = {ledger::kErrCannotConnect};
  path = "";
  clock.ClearSleeps();
  // No sleep follows, so the queued failure is still there for the B path below, which retries
  // once and succeeds.
  EXPECT_EQ(SelectQBCompany(process, path), 0u);  // empty equals the empty path: nothing to do
  path = "C:\\Books\\B.QBW";
  EXPECT_EQ(SelectQBCompany(process, path), 0u);
  EXPECT_EQ(path, "C:\\Books\\B.QBW");
  EXPECT_EQ(clock.sleeps(), Seconds({15}));
}

// reportedAs makes the backend give the path in the program's spelling; Ensure keeps the caller's
// spelling, while Select writes the reported one back.
TEST_F(CompanyFileSwitchTest, OnlySelectTakesThePathAsTheProgramReportsIt) {
  backend->reportedAs["c:\\books\\b.qbw"] = "C:\\Books\\B.QBW";
  std::string path = "c:\\books\\b.qbw";
  EXPECT_EQ(EnsureQBCompanyOpen(process, path, true), 0u);
  EXPECT_EQ(path, "c:\\books\\b.qbw");
  connection().CloseConnection();
  EXPECT_EQ(SelectQBCompany(process, path), 0u);
  EXPECT_EQ(path, "C:\\Books\\B.QBW");
}

// A failing close on the way to B is thrown to the caller as AppError, before any wait or open.
TEST_F(CompanyFileSwitchTest, SelectLeavesAFailedCloseToTheCaller) {
  StartWith("C:\\Books\\A.QBW");
  backend->closeFailures = {ledger::kErrConnectionBusy};
  std::string path = "C:\\Books\\B.QBW";
  try {
    SelectQBCompany(process, path);
    FAIL() << "the close failure was swallowed";
  } catch (const base::AppError& error) {
    EXPECT_EQ(error.number(), ledger::kErrConnectionBusy);
  }
  EXPECT_TRUE(clock.sleeps().empty());
  EXPECT_TRUE(backend->opened.empty());
}

// Each failed open shows one "Warning" message. Not running, no file, and cannot start without a
// path give the must-have-open text; cannot start with a path gives up after three 10-second
// attempts and names the file; other codes give their own text.
TEST_F(CompanyFileSwitchTest, OpenShowsOneWarningPerFailure) {
  const std::string mustHaveOpen(kMustHaveCompanyFileOpenText);
  struct Case {
    const char* name;
    std::string path;
    std::deque<std::uint32_t> failures;
    bool opened;
    std::string warning;
    Sleeps waits;
  };
  // Builds the text used for a failure code, as in "Open failed " followed by the number.
  auto described = [](std::uint32_t code) { return "Open failed " + std::to_string(code); };
  const Case cases[] = {
      {"permission",
       "C:\\A.QBW",
       {ledger::kErrPermissionDenied},
       false,
       described(ledger::kErrPermissionDenied),
       Seconds({10})},
      {"not running",
       "C:\\A.QBW",
       {ledger::kErrQuickBooksNotRunning},
       false,
       mustHaveOpen,
       Seconds({10})},
      {"no file", "C:\\A.QBW", {ledger::kErrNoCompanyFileOpen}, false, mustHaveOpen, Seconds({10})},
      {"cannot start, no path",
       "",
       {ledger::kErrCouldNotStartQuickBooks},
       false,
       mustHaveOpen,
       Seconds({10})},
      {"cannot start, with path", "C:\\A.QBW",
       std::deque<std::uint32_t>(3, ledger::kErrCouldNotStartQuickBooks), false,
       "Error " + described(ledger::kErrCouldNotStartQuickBooks) + " Processing file: C:\\A.QBW",
       Seconds({10, 10, 10})},
      {"busy twice",
       "C:\\A.QBW",
       {ledger::kErrConnectionBusy, ledger::kErrConnectionBusy},
       true,
       "",
       Seconds({10, 10, 10})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clock.ClearSleeps();
    std::size_t messages = ui.messages().size();
    backend->openFailures = c.failures;
    // Two busy failures then succeed after three 10-second waits, with no message.
    EXPECT_EQ(OpenQBCompany(process, c.path), c.opened);
    EXPECT_EQ(clock.sleeps(), c.waits);
    if (c.opened) {
      EXPECT_EQ(ui.messages().size(), messages);
      connection().CloseConnection();
    } else {
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().prompt, c.warning);
      EXPECT_EQ(ui.messages().back().title, "Warning");
    }
  }
}

}  // namespace
}  // namespace sumora::host
