#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Text.h"
#include "platform/ledger/ClassEntry.h"
#include "platform/ledger/LedgerCodes.h"

namespace sumora::ledger {

namespace detail {
class ConnectionCore;
}
class QBConnection;

// The classes of the file a connection has open, keyed by full name (without
// regard to letter case) and enumerated in list order: each class followed by
// its sub-classes, siblings alphabetically.
class ClassList {
 public:
  explicit ClassList(const QBConnection& connection);
  explicit ClassList(std::shared_ptr<detail::ConnectionCore> core);

  // As GLAccountList::Load: option kLoadAll or kLoadActiveOnly, an optional
  // full-name filter, the number loaded in `result`.
  void Load(std::int32_t option, std::string_view filter, std::int32_t& result);

  bool Exists(std::string_view fullName) const;
  // By full name; raises AppError kErrSubscriptOutOfRange when absent.
  const ClassEntry& Item(std::string_view fullName) const;
  // By position from 1; raises AppError kErrSubscriptOutOfRange outside 1..Count.
  const ClassEntry& Item(std::int32_t position) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(classes_.size()); }

  auto begin() const { return classes_.cbegin(); }
  auto end() const { return classes_.cend(); }

 private:
  std::shared_ptr<detail::ConnectionCore> core_;
  std::vector<ClassEntry> classes_;
  std::unordered_map<std::string, std::size_t, base::CaseInsensitiveHash,
                     base::CaseInsensitiveEqual>
      index_;
};

}  // namespace sumora::ledger
