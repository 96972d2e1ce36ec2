#pragma once

#include <cstdint>
#include <string>

// The port through which the access library reaches the accounting program. A
// binding to the real program or the simulation in sim/ implements it; the
// library's objects (QBConnection, GLReport, the lists) only ever talk qbXML
// through it.
namespace sumora::ledger {

// The arguments of `QBConnection::OpenCompanyFile`, in its order.
struct OpenFileRequest {
  std::string connectionText;  // always empty in this system
  std::string appName;         // "Sumora"
  std::int32_t openMode = 0;   // 2
  std::string appId;           // "0060851953"
  std::string filePath;        // empty: the file the program itself has open
};

// A file opened for one connection: the ticket of the session and the path as
// the program reports it.
struct OpenedFile {
  std::uint64_t ticket = 0;
  std::string path;
};

class LedgerBackend {
 public:
  virtual ~LedgerBackend() = default;

  // Opens a session on a company file. Failures are base::AppError with the
  // library's codes (LedgerErrors.h).
  virtual OpenedFile OpenCompanyFile(const OpenFileRequest& request) = 0;
  // Ends a session; an unknown ticket is ignored.
  virtual void CloseCompanyFile(std::uint64_t ticket) = 0;
  // One qbXML exchange within a session: a request document in, a response
  // document out. A failed request comes back as a response with a non-zero
  // status; a session the program no longer serves raises AppError.
  virtual std::string ProcessRequest(std::uint64_t ticket, const std::string& requestXml) = 0;
  // The program's version number.
  virtual float QBVersion() = 0;
};

}  // namespace sumora::ledger
