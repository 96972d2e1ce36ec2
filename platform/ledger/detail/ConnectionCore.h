#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ledger/LedgerBackend.h"

namespace sumora::ledger::detail {

// The state of one connection, shared by the connection object and every
// report and list made from it, so that these stay usable whatever outlives
// what.
class ConnectionCore {
 public:
  explicit ConnectionCore(std::shared_ptr<LedgerBackend> backend) : backend_(std::move(backend)) {}

  LedgerBackend& backend() const { return *backend_; }
  bool IsOpen() const { return ticket_.has_value(); }
  const std::string& path() const { return path_; }

  // Opens a file, closing the one this connection had open first.
  void Open(const OpenFileRequest& request);
  // Ends the session, if any; the program keeps its own file open.
  void Close();
  // One request/response exchange on the open file, recorded in the trace file
  // when one is set. Raises AppError kErrNoCompanyFileOpen when none is open.
  std::string Exchange(const std::string& request);

  std::string xmlLogFile;

 private:
  void WriteTrace(const std::string& request, const std::string& response) const;

  std::shared_ptr<LedgerBackend> backend_;
  std::optional<std::uint64_t> ticket_;
  std::string path_;
};

}  // namespace sumora::ledger::detail
