/*
 * Builds the process-wide entry point: one backend shared by the context's own connection and any
 * connection it hands out, plus the data folder without trailing separators.
 */
#include "platform/ledger/LedgerContext.h"

namespace sumora::ledger {
namespace {

std::string WithoutTrailingSeparator(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

}  // namespace

// backend_ is declared before connection_, so it copies the pointer before connection_ takes it by
// move.
LedgerContext::LedgerContext(std::shared_ptr<LedgerBackend> backend, std::string dataFolder)
    : backend_(backend),
      connection_(std::move(backend)),
      dataFolder_(WithoutTrailingSeparator(std::move(dataFolder))) {}

std::unique_ptr<QBConnection> LedgerContext::NewConnection() const {
  return std::make_unique<QBConnection>(backend_);
}

}  // namespace sumora::ledger
