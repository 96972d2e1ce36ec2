#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ledger/GLAccountList.h"

namespace sumora::company {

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

  // The account, or nullptr; `ambiguous` tells the two kinds of nothing apart.
  const ledger::GLAccount* Find(std::string_view text, bool& ambiguous) const;

 private:
  // The first account that answers to a text, and whether another one does.
  struct Match {
    const ledger::GLAccount* account = nullptr;
    bool ambiguous = false;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
      return std::hash<std::string_view>{}(text);
    }
  };
  using Matches = std::unordered_map<std::string, Match, Hash, std::equal_to<>>;

  static void Add(Matches& matches, const std::string& text, const ledger::GLAccount& account);
  // Looks the text up by name or display name, then by number.
  const Match* Lookup(std::string_view text) const;

  const ledger::GLAccountList& accounts_;
  Matches byName_;    // names and display names
  Matches byNumber_;  // account numbers
};

}  // namespace sumora::company
