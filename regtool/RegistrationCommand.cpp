#include "regtool/RegistrationCommand.h"

#include <memory>

#include "base/AppError.h"
#include "base/Text.h"
#include "platform/registry/FileRegistry.h"

namespace sumora::regtool {
namespace {

constexpr std::string_view kOpenPrefix = "OPEN";
constexpr int kNewestVersion = 16;
constexpr int kOldestVersion = 11;
// Digits after "OPEN" that stand for more than this are taken as no number.
constexpr std::uint64_t kLargestNumber = 1'000'000'000'000'000;

void ShowMessage(std::ostream& messages, std::string_view text) {
  messages << kProgramTitle << ": " << text << '\n';
}

[[noreturn]] void Fail(std::string description) {
  throw base::AppError(base::kErrApplicationDefined, std::string(kProgramTitle),
                       std::move(description));
}

// The caller owns the handles it opens; this closes one when its work is done.
class KeyHandle {
 public:
  KeyHandle(RegistryFunctions& functions, std::uint32_t handle)
      : functions_(functions), handle_(handle) {}
  ~KeyHandle() {
    if (handle_ != 0) functions_.CloseKey(handle_);
  }
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  std::uint32_t get() const { return handle_; }

 private:
  RegistryFunctions& functions_;
  std::uint32_t handle_;
};

// The name in an enumerated name buffer, up to its null.
std::string_view NameIn(const std::string& buffer) {
  return std::string_view(buffer).substr(0, buffer.find('\0'));
}

bool IsOpenEntry(const NamedData& item) {
  auto text = std::get_if<std::string>(&item.data);
  return base::StartsWith(NameIn(item.name), kOpenPrefix) && text != nullptr && *text == kEntryData;
}

struct OpenWalk {
  bool entryFound = false;
  std::string greatestName;  // in character-code order
};

// Walks the values in registry order; names must start with "OPEN" exactly.
OpenWalk WalkOpenValues(const std::vector<NamedData>& items) {
  OpenWalk walk;
  for (const auto& item : items) {
    std::string_view name = NameIn(item.name);
    if (!base::StartsWith(name, kOpenPrefix)) continue;
    if (IsOpenEntry(item)) {
      walk.entryFound = true;
      break;
    }
    if (name > walk.greatestName) walk.greatestName = std::string(name);
  }
  return walk;
}

// One more than the number formed by every character after "OPEN" in the
// greatest name; 1 when they form none, 0 (for "OPEN" itself) with no name.
std::uint64_t ComputedNumber(std::string_view greatestName) {
  if (greatestName.empty()) return 0;
  std::string_view digits = greatestName.substr(kOpenPrefix.size());
  std::uint64_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9' || number > kLargestNumber) return 1;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return digits.empty() ? 1 : number + 1;
}

std::string OpenName(std::uint64_t number) {
  return number == 0 ? std::string(kOpenPrefix) : std::string(kOpenPrefix) + std::to_string(number);
}

bool IsTaken(const std::vector<NamedData>& items, std::string_view name) {
  for (const auto& item : items) {
    if (base::EqualsIgnoreCase(NameIn(item.name), name)) return true;
  }
  return false;
}

// Ranking names as text can compute a name that is taken (OPEN9 ranks above
// OPEN10); another add-in's value is never replaced, the next number is taken.
std::string NewEntryName(const std::vector<NamedData>& items, std::string_view greatestName) {
  std::uint64_t number = ComputedNumber(greatestName);
  while (IsTaken(items, OpenName(number))) ++number;
  return OpenName(number);
}

}  // namespace

std::string CommandLineText(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& arg : args) {
    if (!text.empty()) text += ' ';
    text += arg;
  }
  return text;
}

RegistrationCommand::RegistrationCommand(RegistryFunctions& functions, std::ostream& messages)
    : functions_(functions), messages_(messages) {}

int RegistrationCommand::Run(std::string_view commandLine) {
  try {
    functions_.SetMainKeyName(kHkeyCurrentUser);
    FindOptionsKey();
    std::string option = base::ToUpperAscii(commandLine);
    if (option == "/REGISTER") {
      Register();
    } else if (option == "/UNREGISTER") {
      Unregister();
    } else {
      ShowMessage(messages_, kUnknownOption);
      return kExitUsage;
    }
    return kExitSuccess;
  } catch (const base::AppError& error) {
    ShowMessage(messages_, "Error: " + error.description());
    return kExitError;
  }
}

void RegistrationCommand::FindOptionsKey() {
  optionsKey_.clear();
  for (int version = kNewestVersion; version >= kOldestVersion; --version) {
    std::string path =
        "\\Software\\Microsoft\\Office\\" + std::to_string(version) + ".0\\Excel\\Options";
    if (functions_.KeyExists(path)) {
      optionsKey_ = path;
      return;
    }
  }
}

// Without an options key there is nowhere to register: nothing is written,
// least of all into the root key that an empty path would open.
void RegistrationCommand::Register() {
  if (optionsKey_.empty()) {
    Fail("No Excel options key was found for versions 11 to 16; nothing was registered.");
  }
  KeyHandle key(functions_, functions_.OpenKey(optionsKey_));
  if (key.get() == 0) Fail("The key HKEY_CURRENT_USER" + optionsKey_ + " cannot be opened.");
  std::vector<NamedData> items = functions_.EnumerateValues(key.get());
  OpenWalk walk = WalkOpenValues(items);
  if (walk.entryFound) return;
  std::string name = NewEntryName(items, walk.greatestName);
  if (!functions_.SetValue(key.get(), name, std::string(kEntryData), kRegSz)) {
    Fail("The value " + name + " cannot be written to the key HKEY_CURRENT_USER" + optionsKey_ +
         ".");
  }
}

// Removes every OPEN value that holds exactly the entry, and nothing else.
void RegistrationCommand::Unregister() {
  if (optionsKey_.empty()) return;
  KeyHandle key(functions_, functions_.OpenKey(optionsKey_));
  if (key.get() == 0) Fail("The key HKEY_CURRENT_USER" + optionsKey_ + " cannot be opened.");
  for (const auto& item : functions_.EnumerateValues(key.get())) {
    if (!IsOpenEntry(item)) continue;
    std::string name(NameIn(item.name));
    if (functions_.DeleteValue(key.get(), name) != kErrorSuccess) {
      Fail("The value " + name + " cannot be removed from the key HKEY_CURRENT_USER" + optionsKey_ +
           ".");
    }
  }
}

int RunSumoraReg(const std::vector<std::string>& args, const base::EnvLookup& env,
                 std::ostream& messages) {
  std::unique_ptr<registry::FileRegistry> registry;
  try {
    registry = std::make_unique<registry::FileRegistry>(registry::RegistryFilePath(env));
  } catch (const base::AppError& error) {
    ShowMessage(messages, "Error: " + error.description());
    return kExitError;
  }
  RegistryFunctions functions(*registry, env);
  return RegistrationCommand(functions, messages).Run(CommandLineText(args));
}

}  // namespace sumora::regtool
