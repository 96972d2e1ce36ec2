#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sumora::ledger {

// One account of the chart of accounts.
class GLAccount {
 public:
  struct Fields {
    std::string name;      // own name: "Retail"
    std::string fullName;  // colon-separated names from the top: "Sales:Retail"
    std::string number;    // "4010", or empty
    std::string description;
    std::int16_t type = 0;   // LedgerCodes.h
    std::int16_t level = 0;  // 0 at the top
    bool active = true;
  };

  explicit GLAccount(Fields fields);

  const std::string& Name() const { return fields_.name; }
  // As reports show it: number, " · ", name for a numbered account, else the name.
  const std::string& DisplayName() const { return displayName_; }
  // The key of the account list.
  const std::string& FullName() const { return fields_.fullName; }
  const std::string& AccountNumber() const { return fields_.number; }
  const std::string& Description() const { return fields_.description; }
  std::int16_t AccountType() const { return fields_.type; }
  // The full names of the direct sub-accounts, in chart order.
  const std::vector<std::string>& SubAccounts() const { return subAccounts_; }
  std::int16_t Level() const { return fields_.level; }
  // False for an account the company has made inactive (hidden).
  bool IsActive() const { return fields_.active; }

 private:
  friend class GLAccountList;
  Fields fields_;
  std::string displayName_;
  std::vector<std::string> subAccounts_;
};

}  // namespace sumora::ledger
