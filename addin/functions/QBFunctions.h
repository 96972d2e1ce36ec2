#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Variant.h"
#include "platform/excel/Automation.h"

namespace sumora::host {
class AddinProcess;
}
namespace sumora::company {
class smCompany;
}

namespace sumora::functions {

inline constexpr std::string_view kQBFunctionsProgId = "Sumora.QBFunctions";

// The worksheet functions. Every argument arrives as text; an amount comes
// back as a currency value, a failure the function recognises as an error text
// that the cell shows. GLActual also turns any failure inside it into
// "#ERROR " and the description; the others let failures reach the host, which
// shows its own error value.
class QBFunctions final : public excel::AutomationObject {
 public:
  // Creating the object runs the add-in's once-per-process initialisation.
  explicit QBFunctions(host::AddinProcess& process);

  base::Variant GLEcho(const std::string& s);
  base::Variant GLBalance(std::string account, const std::string& endDate, std::string company = {});
  base::Variant GLActual(std::string account, std::string startDate, std::string endDate,
                         std::string company = {}, std::string classCode = {});
  base::Variant GLBudget(const std::string& account, const std::string& startDate,
                         const std::string& endDate, std::string company = {},
                         const std::string& classCode = {});
  base::Variant GLBudgetDate(std::string company = {});

  base::Variant Invoke(std::string_view method, const std::vector<base::Variant>& arguments) override;

 private:
  base::Variant Actual(std::string account, std::string startDate, std::string endDate,
                       std::string company, std::string classCode);
  // The configured company to ask, resolved against the file open in the
  // accounting program; nothing when it cannot be resolved ("#Company").
  std::optional<std::string> ResolveCompany(std::string company);
  company::smCompany* CompanyOfOpenFile();

  host::AddinProcess& process_;
};

// Enters the class in the spreadsheet's class table under its ProgID; each
// object the spreadsheet creates works on `process`.
void RegisterQBFunctionsClass(excel::AutomationClassTable& table, host::AddinProcess& process);

}  // namespace sumora::functions
