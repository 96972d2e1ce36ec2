#include "platform/excel/engine/AutomationHost.h"

#include "base/AppError.h"

namespace sumora::excel::engine {

std::string AutomationHost::ExcelKey(std::string_view version) {
  return "HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\" + std::string(version) + "\\Excel";
}

std::string AutomationHost::OptionsKey(std::string_view version) {
  return ExcelKey(version) + "\\Options";
}

std::optional<std::string> AutomationHost::AutomationProgId(std::string_view data) {
  data = base::Trim(data);
  if (!base::StartsWithIgnoreCase(data, "/A")) return std::nullopt;
  data = base::Trim(data.substr(2));
  if (data.size() < 3 || data.front() != '"' || data.back() != '"') return std::nullopt;
  std::string_view progId = data.substr(1, data.size() - 2);
  if (progId.empty() || progId.find('"') != std::string_view::npos) return std::nullopt;
  return std::string(progId);
}

AutomationHost::AutomationHost(registry::Registry& registry, const AutomationClassTable& classes,
                               std::string_view version) {
  std::string options = OptionsKey(version);
  if (!registry.KeyExists(options)) registry.CreateKey(options);
  auto values = registry.Values(options);
  if (!values) return;
  for (const registry::RegistryValue& value : *values) {
    bool isText = value.type == registry::ValueType::String ||
                  value.type == registry::ValueType::ExpandString;
    if (!isText || !base::StartsWithIgnoreCase(value.name, "OPEN")) continue;
    auto progId = AutomationProgId(value.data);
    if (!progId) continue;
    if (const AutomationClass* automationClass = classes.Find(*progId)) {
      Load(*progId, *automationClass);
    }
  }
}

void AutomationHost::Load(std::string progId, const AutomationClass& automationClass) {
  for (const std::string& loaded : progIds_) {
    if (base::EqualsIgnoreCase(loaded, progId)) return;  // named twice: loaded once
  }
  progIds_.push_back(std::move(progId));
  loaded_.push_back({automationClass, nullptr});
  for (const std::string& method : automationClass.methods) {
    methods_.try_emplace(method, Method{loaded_.size() - 1, method});
  }
}

std::optional<base::Variant> AutomationHost::Call(std::string_view name,
                                                  const std::vector<base::Variant>& args) {
  auto found = methods_.find(name);
  if (found == methods_.end()) return std::nullopt;
  Loaded& loaded = loaded_[found->second.loaded];
  try {
    if (!loaded.object && loaded.automationClass.create) {
      loaded.object = loaded.automationClass.create();
    }
    if (!loaded.object) return base::Variant(base::ErrorValue::Value);
    return loaded.object->Invoke(found->second.spelling, args);
  } catch (const std::exception&) {
    return base::Variant(base::ErrorValue::Value);
  }
}

}  // namespace sumora::excel::engine
