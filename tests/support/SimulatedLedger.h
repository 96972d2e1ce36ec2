#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "addin/host/AddinProcess.h"
#include "base/FakeClock.h"
#include "base/StandardLocale.h"
#include "platform/forms/RecordingUiServices.h"
#include "platform/ledger/LedgerBackend.h"
#include "platform/ledger/LedgerContext.h"
#include "platform/ledger/sim/QuickBooksControl.h"
#include "platform/ledger/sim/SimulatedQuickBooks.h"
#include "platform/log/MemoryLogWriter.h"
#include "tests/support/TempFolder.h"

namespace sumora::test {

// Passes everything on to another backend and counts the report runs.
class CountingLedgerBackend final : public ledger::LedgerBackend {
 public:
  explicit CountingLedgerBackend(std::shared_ptr<ledger::LedgerBackend> inner)
      : inner_(std::move(inner)) {}

  ledger::OpenedFile OpenCompanyFile(const ledger::OpenFileRequest& request) override {
    return inner_->OpenCompanyFile(request);
  }
  void CloseCompanyFile(std::uint64_t ticket) override { inner_->CloseCompanyFile(ticket); }
  std::string ProcessRequest(std::uint64_t ticket, const std::string& requestXml) override {
    if (requestXml.find("ReportQueryRq") != std::string::npos) ++reports;
    return inner_->ProcessRequest(ticket, requestXml);
  }
  float QBVersion() override { return inner_->QBVersion(); }

  int reports = 0;

 private:
  std::shared_ptr<ledger::LedgerBackend> inner_;
};

// A fresh add-in process over a temporary data folder in which the simulated
// accounting program runs, on a clock that never sleeps.
class SimulatedLedger {
 public:
  SimulatedLedger()
      : backend(std::make_shared<CountingLedgerBackend>(
            std::make_shared<ledger::sim::SimulatedQuickBooks>(folder.path()))),
        program(folder.path()),
        process({clock, base::UsEnglishLocale(), ui, folder.str(), folder.str(),
                 std::make_unique<log::MemoryLogWriter>()}) {
    process.ledger = std::make_shared<ledger::LedgerContext>(backend, folder.str());
  }

  // Writes a company file in the data folder and returns its path.
  std::string WriteCompanyFile(const std::string& name, const std::string& text) const {
    auto path = folder.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // A file of the bundled sample data.
  static std::string SampleFile(const std::string& name) {
    return (std::filesystem::path(SUMORA_SOURCE_DIR) / "data" / "sample" / name).string();
  }

  TempFolder folder;
  base::FakeClock clock;
  forms::RecordingUiServices ui;
  std::shared_ptr<CountingLedgerBackend> backend;
  ledger::sim::QuickBooksControl program;
  host::AddinProcess process;
};

}  // namespace sumora::test
