#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ledger/LedgerBackend.h"
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/QBCompany.h"

namespace sumora::ledger {

namespace detail {
class ConnectionCore;
}

// A connection to the accounting program with at most one company file open.
// The context holds the shared one; a dialog may make its own.
class QBConnection {
 public:
  explicit QBConnection(std::shared_ptr<LedgerBackend> backend);
  // Ends the session if one is open (failures ignored).
  ~QBConnection();
  QBConnection(const QBConnection&) = delete;
  QBConnection& operator=(const QBConnection&) = delete;

  // Opens `filePath`, or the file the program itself has open when it is
  // empty; a file this connection already had open is closed first. Fails
  // with kErrQuickBooksNotRunning when the program is not running, and with
  // the other codes of LedgerErrors.h and a description otherwise.
  void OpenCompanyFile(std::string_view connectionText, std::string_view appName,
                       std::int32_t openMode, std::string_view appId, std::string_view filePath);
  // The open file as the program reports it; empty when none is open.
  const std::string& CompanyFilePath() const;
  // The open file's company; kErrNoCompanyFileOpen when none is open.
  QBCompany Company() const;
  // A trace file: each exchange replaces it with a <QBXMLLog> document holding
  // the request and the response. Empty for none; a trace that cannot be
  // written is skipped.
  void SetXMLLogFile(std::string path);
  const std::string& XMLLogFile() const;
  float QBVersion() const;
  // Every account type the library knows, in code order.
  const std::array<AccountTypeEntry, 16>& AccountTypes() const { return AllAccountTypes(); }
  // Ends the session; afterwards CompanyFilePath is empty.
  void CloseConnection();

  // One raw qbXML exchange on the open file, traced like every other.
  std::string ProcessRequest(const std::string& requestXml);

 private:
  friend class GLReport;
  friend class GLAccountList;
  friend class ClassList;
  std::shared_ptr<detail::ConnectionCore> core_;
};

}  // namespace sumora::ledger
