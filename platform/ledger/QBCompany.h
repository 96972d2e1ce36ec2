#pragma once

#include <memory>
#include <string>

#include "platform/ledger/ClassList.h"

namespace sumora::ledger {

namespace detail {
class ConnectionCore;
}

// The company of the file a connection has open.
class QBCompany {
 public:
  QBCompany(std::shared_ptr<detail::ConnectionCore> core, std::string companyName,
            bool isSampleCompany)
      : core_(std::move(core)), companyName_(std::move(companyName)), isSample_(isSampleCompany) {}

  const std::string& CompanyName() const { return companyName_; }
  // True for the sample company the program ships with.
  bool IsSampleCompany() const { return isSample_; }
  // A new, unloaded list of the company's classes.
  ClassList Classes() const { return ClassList(core_); }

 private:
  std::shared_ptr<detail::ConnectionCore> core_;
  std::string companyName_;
  bool isSample_;
};

}  // namespace sumora::ledger
