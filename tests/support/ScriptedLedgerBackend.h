#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ledger/LedgerBackend.h"
#include "platform/ledger/LedgerErrors.h"

namespace sumora::test {

// A backend whose opens and closes fail as a test scripts them and otherwise
// succeed; it records every call. Reports are not its business.
class ScriptedLedgerBackend final : public ledger::LedgerBackend {
 public:
  std::string programFile = "C:\\Company\\Open.QBW";  // what an empty path opens
  std::deque<std::uint32_t> openFailures;             // codes of the next opens to fail
  std::deque<std::uint32_t> closeFailures;
  // The description of the failures, when not "Open failed <code>".
  std::optional<std::string> failureDescription;
  std::vector<std::string> opened;  // the path of every successful open
  // The spelling the program reports for a path it opens, when not the one asked for.
  std::map<std::string, std::string> reportedAs;
  int closes = 0;

  ledger::OpenedFile OpenCompanyFile(const ledger::OpenFileRequest& request) override {
    lastRequest = request;
    if (!openFailures.empty()) {
      auto code = openFailures.front();
      openFailures.pop_front();
      throw base::AppError(code, "LedgerLink60",
                           failureDescription.value_or("Open failed " + std::to_string(code)));
    }
    std::string path = request.filePath.empty() ? programFile : request.filePath;
    if (auto alias = reportedAs.find(path); alias != reportedAs.end()) path = alias->second;
    opened.push_back(path);
    return {++ticket_, path};
  }
  void CloseCompanyFile(std::uint64_t) override {
    if (!closeFailures.empty()) {
      auto code = closeFailures.front();
      closeFailures.pop_front();
      throw ledger::LedgerError(code, "Close failed");
    }
    ++closes;
  }
  std::string ProcessRequest(std::uint64_t, const std::string&) override {
    throw ledger::LedgerError(ledger::kErrRequestRejected, "no reports here");
  }
  float QBVersion() override { return 13.0f; }

  ledger::OpenFileRequest lastRequest;

 private:
  std::uint64_t ticket_ = 0;
};

}  // namespace sumora::test
