#include "addin/host/RegisterFunctions.h"

#include <vector>

#include "addin/host/modGeneral.h"
#include "base/AppError.h"
#include "base/Text.h"
#include "platform/registry/Registry.h"

namespace sumora::host {
namespace {

constexpr std::string_view kSource = "Sumora:RegisterQBFunctions";
constexpr std::string_view kOfficeKeyPath = "\\HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\";
constexpr std::string_view kOpenPrefix = "OPEN";
constexpr int kNewestVersion = 14;
constexpr int kOldestVersion = 11;

bool IsText(registry::ValueType type) {
  return type == registry::ValueType::String || type == registry::ValueType::ExpandString ||
         type == registry::ValueType::MultiString;
}

struct OpenWalk {
  bool entryFound = false;
  std::string greatestName;  // in character-code order
};

// Walks the values in registry order; names must start with "OPEN" exactly.
OpenWalk WalkOpenValues(const std::vector<registry::RegistryValue>& values) {
  OpenWalk walk;
  for (const auto& value : values) {
    if (!base::StartsWith(value.name, kOpenPrefix)) continue;
    if (IsText(value.type) && value.data == kQBFunctionsEntry) {
      walk.entryFound = true;
      break;
    }
    if (value.name > walk.greatestName) walk.greatestName = value.name;
  }
  return walk;
}

std::string OpenName(int number) {
  return number == 0 ? std::string(kOpenPrefix) : std::string(kOpenPrefix) + std::to_string(number);
}

// One more than the number in the fifth and sixth characters of the greatest
// name (0 when they hold none); 0, for "OPEN" itself, when there is no name.
int ComputedNumber(std::string_view greatestName) {
  if (greatestName.empty()) return 0;
  int number = 0;
  for (char c : greatestName.substr(kOpenPrefix.size(), 2)) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
  }
  return number + 1;
}

// Ranking names as text can compute a name that is taken (OPEN9 ranks above
// OPEN10); another add-in's value is never replaced, the next number is taken.
std::string NewEntryName(const registry::Registry& registry, std::string_view optionsKey,
                         std::string_view greatestName) {
  int number = ComputedNumber(greatestName);
  while (registry.Value(optionsKey, OpenName(number))) ++number;
  return OpenName(number);
}

[[noreturn]] void Fail(std::string description) {
  throw base::AppError(base::kErrApplicationDefined, std::string(kSource), std::move(description));
}

void AddEntry(const AddinProcess& process, const std::string& optionsKeyPath) {
  auto key = OpenRegistryKey(process, optionsKeyPath);
  if (!key) Fail("The key " + optionsKeyPath + " cannot be opened.");
  registry::Registry& registry = *process.registry;
  auto values = registry.Values(*key);
  if (!values) Fail("The values of " + *key + " cannot be read.");
  OpenWalk walk = WalkOpenValues(*values);
  if (walk.entryFound) return;
  std::string name = NewEntryName(registry, *key, walk.greatestName);
  if (!registry.SetValue(*key,
                         registry::RegistryValue::Text(name, std::string(kQBFunctionsEntry)))) {
    Fail("The value " + name + " cannot be written to " + *key + ".");
  }
}

}  // namespace

std::string ExcelKeyPath(std::string_view version) {
  return std::string(kOfficeKeyPath) + std::string(version) + "\\Excel";
}

std::string ExcelOptionsKeyPath(std::string_view version) {
  return ExcelKeyPath(version) + "\\Options";
}

std::string FindExcelVersion(const AddinProcess& process) {
  for (int n = kNewestVersion; n >= kOldestVersion; --n) {
    std::string version = std::to_string(n) + ".0";
    if (OpenRegistryKey(process, ExcelKeyPath(version))) return version;
  }
  return "";
}

std::optional<std::string> OpenRegistryKey(const AddinProcess& process, std::string_view keyPath) {
  if (!process.registry) return std::nullopt;
  try {
    if (process.registry->KeyExists(keyPath)) return std::string(keyPath);
  } catch (const base::AppError&) {
    // a key that cannot be opened is no key
  }
  return std::nullopt;
}

void RegisterQBFunctions(AddinProcess& process) {
  std::string version = FindExcelVersion(process);
  if (version.empty()) {
    process.Log().WriteLine(false, kNoExcelLogLine);
    return;
  }
  try {
    AddEntry(process, ExcelOptionsKeyPath(version));
  } catch (const base::AppError&) {
    process.ui().MsgBox(kRegisterFailedMessage, forms::kOkOnly, kAddinTitle);
  }
}

}  // namespace sumora::host
