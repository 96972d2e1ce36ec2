#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Text.h"
#include "platform/ledger/GLAccount.h"
#include "platform/ledger/LedgerCodes.h"

namespace sumora::ledger {

namespace detail {
class ConnectionCore;
}
class QBConnection;

// The chart of accounts of the file a connection has open, keyed by full name
// (without regard to letter case) and enumerated in chart order.
class GLAccountList {
 public:
  explicit GLAccountList(const QBConnection& connection);
  explicit GLAccountList(std::shared_ptr<detail::ConnectionCore> core);

  // Fills the list from the open file, replacing what it held. `option` is
  // kLoadAll or kLoadActiveOnly; a non-empty `filter` keeps only that account
  // and its sub-accounts. `result` receives the number of accounts loaded.
  // Fails with kErrNoCompanyFileOpen when the connection has no file open.
  void Load(std::int32_t option, std::string_view filter, std::int32_t& result);

  bool Exists(std::string_view fullName) const;
  // Raises AppError kErrSubscriptOutOfRange for a name the list does not hold.
  const GLAccount& Item(std::string_view fullName) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(accounts_.size()); }

  auto begin() const { return accounts_.cbegin(); }
  auto end() const { return accounts_.cend(); }

 private:
  std::shared_ptr<detail::ConnectionCore> core_;
  std::vector<GLAccount> accounts_;
  std::unordered_map<std::string, std::size_t, base::CaseInsensitiveHash,
                     base::CaseInsensitiveEqual>
      index_;
};

}  // namespace sumora::ledger
