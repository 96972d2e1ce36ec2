#include "platform/ledger/GLAccountList.h"

#include "platform/ledger/LedgerErrors.h"
#include "platform/ledger/QBConnection.h"
#include "platform/ledger/detail/ConnectionCore.h"
#include "platform/ledger/detail/FullNames.h"
#include "platform/ledger/qbxml/QbxmlResponse.h"

namespace sumora::ledger {
GLAccount::GLAccount(Fields fields) : fields_(std::move(fields)) {
  displayName_ = fields_.number.empty() ? fields_.name : fields_.number + " · " + fields_.name;
}

GLAccountList::GLAccountList(const QBConnection& connection) : core_(connection.core_) {}

GLAccountList::GLAccountList(std::shared_ptr<detail::ConnectionCore> core)
    : core_(std::move(core)) {}

void GLAccountList::Load(std::int32_t option, std::string_view filter, std::int32_t& result) {
  auto data = qbxml::ParseAccountsResponse(
      core_->Exchange(qbxml::WriteListRequest(qbxml::RequestKind::Accounts)));
  accounts_.clear();
  index_.clear();
  for (auto& entry : data) {
    if (option == kLoadActiveOnly && !entry.active) continue;
    if (!filter.empty() && !detail::IsSameOrBelow(entry.fullName, filter)) continue;
    index_.emplace(entry.fullName, accounts_.size());
    accounts_.emplace_back(GLAccount::Fields{std::move(entry.name), std::move(entry.fullName),
                                             std::move(entry.number), std::move(entry.description),
                                             entry.type, entry.level, entry.active});
  }
  for (const auto& account : accounts_) {
    auto parent = index_.find(detail::ParentName(account.FullName()));
    if (parent != index_.end())
      accounts_[parent->second].subAccounts_.push_back(account.FullName());
  }
  result = Count();
}

bool GLAccountList::Exists(std::string_view fullName) const {
  return index_.find(fullName) != index_.end();
}

const GLAccount& GLAccountList::Item(std::string_view fullName) const {
  auto found = index_.find(fullName);
  if (found == index_.end()) {
    throw LedgerError(kErrSubscriptOutOfRange, "No account named '" + std::string(fullName) + "'.");
  }
  return accounts_[found->second];
}

}  // namespace sumora::ledger
