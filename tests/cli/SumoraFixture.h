#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/SumoraRun.h"
#include "tests/support/TempFolder.h"

namespace sumora::test {

inline constexpr const char* kSampleName = "Harbor Lane Cycles";

// A fresh data folder and working folder for runs of the built program.
class SumoraFixture : public ::testing::Test {
 protected:
  SumoraFixture() { std::filesystem::create_directories(scratch_); }

  RunResult Run(const std::vector<std::string>& args) {
    return RunSumora(args, Home(), scratch_, folder_.path());
  }
  // A run that has to succeed for the test to mean anything.
  RunResult Must(const std::vector<std::string>& args) {
    RunResult result = Run(args);
    EXPECT_EQ(result.status, 0) << "sumora " << Joined(args) << "\n" << result.err;
    return result;
  }

  std::filesystem::path Home() const { return folder_.path() / "home"; }
  std::string File(const std::string& name) const { return (folder_.path() / name).string(); }
  static std::string Sample(const std::string& name) {
    return (std::filesystem::path(SUMORA_SOURCE_DIR) / "data" / "sample" / name).string();
  }

  // The program running with the sample company open, configured with its budget.
  void ConfigureSampleCompany() {
    Must({"qb", "open", Sample("sample-company.iif")});
    Must({"companies", "add", kSampleName, Sample("sample-company.iif"), "--budget",
          Sample("sample-budget-2013.iif")});
  }

  static std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const auto& arg : args) text += (text.empty() ? "" : " ") + arg;
    return text;
  }

  // The last line of a program's output.
  static std::string LastLine(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.find_last_of('\n') + 1);
  }

  TempFolder folder_;
  std::filesystem::path scratch_ = folder_.path() / ".run";
};

}  // namespace sumora::test
