#include "platform/ledger/detail/ConnectionCore.h"

#include "base/AppError.h"
#include "base/Files.h"
#include "platform/ledger/LedgerErrors.h"

namespace sumora::ledger::detail {
namespace {

// The document without its XML declaration and processing instructions.
std::string_view DocumentBody(std::string_view document) {
  auto at = document.find("<QBXML");
  return at == std::string_view::npos ? document : document.substr(at);
}

}  // namespace

void ConnectionCore::Open(const OpenFileRequest& request) {
  Close();
  auto opened = backend_->OpenCompanyFile(request);
  ticket_ = opened.ticket;
  path_ = std::move(opened.path);
}

void ConnectionCore::Close() {
  if (!ticket_) return;
  auto ticket = *ticket_;
  ticket_.reset();
  path_.clear();
  backend_->CloseCompanyFile(ticket);
}

std::string ConnectionCore::Exchange(const std::string& request) {
  if (!ticket_)
    throw LedgerError(kErrNoCompanyFileOpen, "No company file is open on this connection.");
  auto response = backend_->ProcessRequest(*ticket_, request);
  WriteTrace(request, response);
  return response;
}

void ConnectionCore::WriteTrace(const std::string& request, const std::string& response) const {
  if (xmlLogFile.empty()) return;
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<QBXMLLog>\n<Request>\n";
  text += DocumentBody(request);
  text += "</Request>\n<Response>\n";
  text += DocumentBody(response);
  text += "</Response>\n</QBXMLLog>\n";
  try {
    base::WriteFileAtomically(xmlLogFile, text);
  } catch (const base::AppError&) {
    // A trace that cannot be written must not cost the user the report.
  }
}

}  // namespace sumora::ledger::detail
