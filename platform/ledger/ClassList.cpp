#include "platform/ledger/ClassList.h"

#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/LedgerErrors.h"
#include "platform/ledger/QBConnection.h"
#include "platform/ledger/detail/ConnectionCore.h"
#include "platform/ledger/detail/FullNames.h"
#include "platform/ledger/qbxml/QbxmlResponse.h"

namespace sumora::ledger {

ClassList::ClassList(const QBConnection& connection) : core_(connection.core_) {}

ClassList::ClassList(std::shared_ptr<detail::ConnectionCore> core) : core_(std::move(core)) {}

void ClassList::Load(std::int32_t option, std::string_view filter, std::int32_t& result) {
  auto data = qbxml::ParseClassesResponse(
      core_->Exchange(qbxml::WriteListRequest(qbxml::RequestKind::Classes)));
  classes_.clear();
  index_.clear();
  for (auto& entry : data) {
    if (option == kLoadActiveOnly && !entry.active) continue;
    if (!filter.empty() && !detail::IsSameOrBelow(entry.fullName, filter)) continue;
    index_.emplace(entry.fullName, classes_.size());
    classes_.emplace_back(std::move(entry.name), std::move(entry.fullName), entry.level,
                          entry.active);
  }
  result = Count();
}

bool ClassList::Exists(std::string_view fullName) const {
  return index_.find(fullName) != index_.end();
}

const ClassEntry& ClassList::Item(std::string_view fullName) const {
  auto found = index_.find(fullName);
  if (found == index_.end()) {
    throw LedgerError(kErrSubscriptOutOfRange, "No class named '" + std::string(fullName) + "'.");
  }
  return classes_[found->second];
}

const ClassEntry& ClassList::Item(std::int32_t position) const {
  if (position < 1 || position > Count()) {
    throw LedgerError(kErrSubscriptOutOfRange,
                      "No class at position " + std::to_string(position) + ".");
  }
  return classes_[static_cast<std::size_t>(position - 1)];
}

}  // namespace sumora::ledger
