#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Text.h"
#include "base/Variant.h"
#include "platform/excel/Automation.h"
#include "platform/registry/Registry.h"

namespace sumora::excel::engine {

// The automation add-ins of one application run. At start it makes sure the
// application's own registry keys exist (the Excel key of its version under
// HKEY_CURRENT_USER\Software\Microsoft\Office, and its Options sub-key),
// then loads every
// class named by an Options value whose name starts with "OPEN" and whose
// data reads /A "<ProgID>". Each loaded class's object is created the first
// time a formula calls one of its methods.
class AutomationHost {
 public:
  AutomationHost(registry::Registry& registry, const AutomationClassTable& classes,
                 std::string_view version);

  static std::string ExcelKey(std::string_view version);
  static std::string OptionsKey(std::string_view version);
  // The ProgID of an OPEN value's data (/A "ProgID"), if it names one.
  static std::optional<std::string> AutomationProgId(std::string_view data);

  const std::vector<std::string>& LoadedProgIds() const { return progIds_; }
  bool HasFunction(std::string_view name) const { return methods_.contains(name); }
  // Calls a loaded class's method; nothing when no loaded class has one of
  // that name. A failure inside the method gives #VALUE!.
  std::optional<base::Variant> Call(std::string_view name, const std::vector<base::Variant>& args);

 private:
  struct Loaded {
    AutomationClass automationClass;
    std::shared_ptr<AutomationObject> object;
  };
  struct Method {
    std::size_t loaded;
    std::string spelling;
  };

  void Load(std::string progId, const AutomationClass& automationClass);

  std::vector<std::string> progIds_;
  std::vector<Loaded> loaded_;
  std::unordered_map<std::string, Method, base::CaseInsensitiveHash, base::CaseInsensitiveEqual>
      methods_;
};

}  // namespace sumora::excel::engine
