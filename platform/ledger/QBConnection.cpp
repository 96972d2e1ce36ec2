/*
 * QBConnection is a thin handle over a shared detail::ConnectionCore, which holds the backend, the
 * session, the open path and the trace-file setting. Each method forwards to that core. Company
 * hands the same core to the QBCompany it returns, so that object and the class lists it makes
 * reach the program through this connection's session.
 */
#include "platform/ledger/QBConnection.h"

#include "base/AppError.h"
#include "platform/ledger/LedgerErrors.h"
#include "platform/ledger/detail/ConnectionCore.h"
#include "platform/ledger/qbxml/QbxmlResponse.h"

namespace sumora::ledger {

QBConnection::QBConnection(std::shared_ptr<LedgerBackend> backend)
    : core_(std::make_shared<detail::ConnectionCore>(std::move(backend))) {}

QBConnection::~QBConnection() {
  // An exception leaving a destructor would terminate the program, so the AppError that Close can
  // raise is caught here.
  try {
    core_->Close();
  } catch (const base::AppError&) {
    // The program may be gone already; nothing is left to close then.
  }
}

void QBConnection::OpenCompanyFile(std::string_view connectionText, std::string_view appName,
                                   std::int32_t openMode, std::string_view appId,
                                   std::string_view filePath) {
  // The arguments are copied into an OpenFileRequest in the backend's field order.
  core_->Open({std::string(connectionText), std::string(appName), openMode, std::string(appId),
               std::string(filePath)});
}

const std::string& QBConnection::CompanyFilePath() const {
  return core_->path();
}

QBCompany QBConnection::Company() const {
  // Nothing is cached: each call makes a new company-list exchange, so the name and the sample
  // flag are read afresh from the file now open.
  auto info = qbxml::ParseCompanyResponse(
      core_->Exchange(qbxml::WriteListRequest(qbxml::RequestKind::Company)));
  return QBCompany(core_, std::move(info.name), info.isSample);
}

void QBConnection::SetXMLLogFile(std::string path) {
  // The path is kept on the shared core, so every exchange through any object holding that core
  // uses the new path.
  core_->xmlLogFile = std::move(path);
}

const std::string& QBConnection::XMLLogFile() const {
  return core_->xmlLogFile;
}

float QBConnection::QBVersion() const {
  return core_->backend().QBVersion();
}

void QBConnection::CloseConnection() {
  core_->Close();
}

std::string QBConnection::ProcessRequest(const std::string& requestXml) {
  return core_->Exchange(requestXml);
}

}  // namespace sumora::ledger
