#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Text.h"
#include "platform/ledger/GLAccountList.h"

namespace sumora::company {

// An account of a loaded chart and its position in chart order.
struct AccountRef {
  const ledger::GLAccount* account = nullptr;
  std::size_t position = 0;
};

// Finds the account an account text denotes in a loaded chart of accounts: by
// full name (the list's key, any letter case), else by name or display name,
// else by number (both exact), else, for a text ending in " - Other", the
// same for the text without it. The indexes are built once per loaded list and
// give the answers of a walk over the chart in order: a text that two accounts
// answer to is ambiguous.
class AccountIndex {
 public:
  // `accounts` must stay loaded, unchanged and in place while the index is used.
  explicit AccountIndex(const ledger::GLAccountList& accounts);

  // The account, or nothing; `ambiguous` tells the two kinds of nothing apart.
  std::optional<AccountRef> Find(std::string_view text, bool& ambiguous) const;
  std::size_t Count() const { return accounts_.size(); }

 private:
  // The first account that answers to a text, and whether another one does.
  struct Match {
    std::size_t position = 0;
    bool ambiguous = false;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
      return std::hash<std::string_view>{}(text);
    }
  };
  using Matches = std::unordered_map<std::string, Match, Hash, std::equal_to<>>;
  using Keys = std::unordered_map<std::string, std::size_t, base::CaseInsensitiveHash,
                                  base::CaseInsensitiveEqual>;

  static void Add(Matches& matches, const std::string& text, std::size_t position);
  // Looks the text up by name or display name, then by number.
  const Match* Lookup(std::string_view text) const;
  AccountRef At(std::size_t position) const { return {accounts_[position], position}; }

  std::vector<const ledger::GLAccount*> accounts_;  // chart order
  Keys byKey_;                                      // full names, as the list keys them
  Matches byName_;                                  // names and display names
  Matches byNumber_;                                // account numbers
};

}  // namespace sumora::company
