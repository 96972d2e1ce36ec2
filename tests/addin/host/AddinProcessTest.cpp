#include "addin/host/AddinProcess.h"

#include <gtest/gtest.h>

#include "base/FakeClock.h"
#include "base/StandardLocale.h"
#include "platform/forms/RecordingUiServices.h"
#include "platform/log/MemoryLogWriter.h"

namespace sumora::host {
namespace {

TEST(AddinProcess, LoadSetsTheProcessWideValues) {
  base::FakeClock clock;
  forms::RecordingUiServices ui;
  auto log = std::make_unique<log::MemoryLogWriter>();
  auto* logView = log.get();
  AddinProcess process({clock, base::UsEnglishLocale(), ui, "/data", "/opt/sumora", std::move(log)});
  EXPECT_EQ(process.helpFile, "/opt/sumora/Help/Sumora.chm");
  EXPECT_EQ(process.closeWaitSeconds, 60);
  EXPECT_FALSE(process.diagnosticsEnabled);
  EXPECT_EQ(&process.Log(), logView);
}

}  // namespace
}  // namespace sumora::host
