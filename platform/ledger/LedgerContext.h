#pragma once

#include <memory>
#include <string>

#include "platform/ledger/GLAccountList.h"
#include "platform/ledger/LedgerBackend.h"
#include "platform/ledger/QBCompany.h"
#include "platform/ledger/QBConnection.h"

namespace sumora::ledger {

// The access library's entry point, one per process: the shared connection,
// the open file's company, new account lists, and the user's data folder.
class LedgerContext {
 public:
  // `dataFolder` is the user's application-data folder; a trailing separator
  // is dropped.
  LedgerContext(std::shared_ptr<LedgerBackend> backend, std::string dataFolder);

  QBConnection& Connection() { return connection_; }
  // The company of the file the shared connection has open;
  // kErrNoCompanyFileOpen when none is open.
  QBCompany Company() const { return connection_.Company(); }
  // A new, unloaded account list on the shared connection.
  GLAccountList Accounts() const { return GLAccountList(connection_); }
  // The user's application-data folder, without a trailing separator.
  const std::string& DataFolder() const { return dataFolder_; }
  // A connection of its own over the same program, for a dialog.
  std::unique_ptr<QBConnection> NewConnection() const;

 private:
  std::shared_ptr<LedgerBackend> backend_;
  QBConnection connection_;
  std::string dataFolder_;
};

}  // namespace sumora::ledger
