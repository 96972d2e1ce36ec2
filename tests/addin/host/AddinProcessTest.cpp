/*
 * Checks how AddinProcess is set up from its construction values: the help file path from the
 * install folder, defaults such as the close wait and diagnostics flag, the log it takes ownership
 * of, and how the data folder and connection come from the ledger context once one is attached.
 */
#include <gtest/gtest.h>

#include "addin/host/AddinProcess.h"
#include "base/FakeClock.h"
#include "base/StandardLocale.h"
#include "platform/forms/RecordingUiServices.h"
#include "platform/ledger/LedgerContext.h"
#include "platform/log/MemoryLogWriter.h"
#include "tests/support/ScriptedLedgerBackend.h"

namespace sumora::host {
namespace {

TEST(AddinProcess, LoadSetsTheProcessWideValues) {
  base::FakeClock clock;
  forms::RecordingUiServices ui;
  auto log = std::make_unique<log::MemoryLogWriter>();
  auto* logView = log.get();
  AddinProcess process(
      {clock, base::UsEnglishLocale(), ui, "/data", "/opt/sumora", std::move(log)});
  // Built from the install folder "/opt/sumora" plus "/Help/Sumora.chm".
  EXPECT_EQ(process.helpFile, "/opt/sumora/Help/Sumora.chm");
  EXPECT_EQ(process.closeWaitSeconds, 60);
  EXPECT_FALSE(process.diagnosticsEnabled);
  EXPECT_EQ(&process.Log(), logView);
}

TEST(AddinProcess, TheLedgerContextIsTheSourceOfTheDataFolderAndConnection) {
  base::FakeClock clock;
  forms::RecordingUiServices ui;
  AddinProcess process({clock, base::UsEnglishLocale(), ui, "/host-data", "/opt/sumora",
                        std::make_unique<log::MemoryLogWriter>()});
  EXPECT_EQ(process.DataFolder(), "/host-data");
  // Without a ledger context, Connection throws AppError with kErrLedgerNotSet.
  try {
    process.Connection();
    FAIL() << "no context, yet a connection";
  } catch (const base::AppError& error) {
    EXPECT_EQ(error.number(), kErrLedgerNotSet);
    EXPECT_EQ(error.description(), "The accounting program's access library is not set up.");
  }

  process.ledger = std::make_shared<ledger::LedgerContext>(
      std::make_shared<test::ScriptedLedgerBackend>(), "/ledger-data/");
  // The context's folder "/ledger-data/" replaces "/host-data", and its trailing slash is dropped.
  EXPECT_EQ(process.DataFolder(), "/ledger-data");
  EXPECT_EQ(&process.Connection(), &process.ledger->Connection());
}

}  // namespace
}  // namespace sumora::host
