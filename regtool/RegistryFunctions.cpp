/*
 * Gives a handle-based registry interface on top of a registry port that works by full key paths.
 * A key name is joined onto a root and the default path to make a full path. Each opened key gets
 * a small number that handles_ maps back to that path, and every value call resolves that number,
 * checking that the key still exists. Each port call goes through Safely, so an AppError becomes a
 * failure result instead of propagating. Values convert between RegistryData and the port's
 * RegistryValue by type in both directions. Until SetMainKeyName names a predefined root or an
 * open handle, FullPath yields nothing and every key call fails.
 */
#include "regtool/RegistryFunctions.h"

#include <algorithm>
#include <charconv>

#include "base/AppError.h"

namespace sumora::regtool {
namespace {

using registry::RegistryValue;
using registry::ValueType;

// Names the five predefined roots, which become the first part of every full path. Any other
// number yields nothing, and callers then look it up among the open handles.
std::optional<std::string_view> PredefinedRootName(std::uint32_t handle) {
  switch (handle) {
    case kHkeyClassesRoot:
      return "HKEY_CLASSES_ROOT";
    case kHkeyCurrentUser:
      return "HKEY_CURRENT_USER";
    case kHkeyLocalMachine:
      return "HKEY_LOCAL_MACHINE";
    case kHkeyUsers:
      return "HKEY_USERS";
    case kHkeyCurrentConfig:
      return "HKEY_CURRENT_CONFIG";
    default:
      return std::nullopt;
  }
}

// Runs a registry call; an error it raises is a failed call.
template <typename Call, typename Result>
Result Safely(Call call, Result failed) {
  // Only AppError is turned into `failed`; any other exception still propagates. The result type
  // comes from `failed`, which is why callers pass a typed empty optional, such as
  // std::optional<RegistryValue>(), as the failure value.
  try {
    return call();
  } catch (const base::AppError&) {
    return failed;
  }
}

// Each of the variant's four alternatives gives a text: nothing gives "", a number gives its
// decimal text (-5 gives "-5"), and bytes give one character per byte.
std::optional<std::string> AsText(const RegistryData& value) {
  if (std::holds_alternative<std::monostate>(value)) return std::string();
  if (auto text = std::get_if<std::string>(&value)) return *text;
  if (auto number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
  const auto& bytes = std::get<std::vector<std::uint8_t>>(value);
  return std::string(bytes.begin(), bytes.end());
}

// Nothing reads as 0 and a number as itself. A text must parse completely as a decimal 32-bit
// number, so "42" gives 42, while "", "42x" and out-of-range "3000000000" give nothing. Bytes
// never convert.
std::optional<std::int32_t> AsNumber(const RegistryData& value) {
  if (std::holds_alternative<std::monostate>(value)) return 0;
  if (auto number = std::get_if<std::int32_t>(&value)) return *number;
  auto text = std::get_if<std::string>(&value);
  if (text == nullptr || text->empty()) return std::nullopt;
  std::int32_t number = 0;
  const char* end = text->data() + text->size();
  auto [stop, error] = std::from_chars(text->data(), end, number);
  if (error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// The value as the registry port keeps it (see RegistryValue).
std::optional<RegistryValue> ToRegistryValue(std::string name, const RegistryData& value,
                                             std::uint32_t type) {
  // Every text type goes through AsText, so a number written as type 1 is stored as its decimal
  // digits.
  if (type == kRegSz || type == kRegExpandSz || type == kRegMultiSz) {
    auto text = AsText(value);
    if (!text) return std::nullopt;
    // The written data is the text and a terminating null; for type 7 the
    // text's own nulls end its strings.
    return RegistryValue::FromStoredText(std::move(name), static_cast<ValueType>(type),
                                         *text + '\0');
  }
  // Only the bytes alternative is accepted for type 3; a text or nothing fails the write.
  if (type == kRegBinary) {
    auto bytes = std::get_if<std::vector<std::uint8_t>>(&value);
    if (bytes == nullptr) return std::nullopt;
    return RegistryValue{std::move(name), ValueType::Binary,
                         std::string(bytes->begin(), bytes->end())};
  }
  // Any other type reaching here (SetValue lets only 4 through) is stored as a number. The cast
  // keeps the bit pattern, so -1 is written as 0xFFFFFFFF.
  auto number = AsNumber(value);
  if (!number) return std::nullopt;
  return RegistryValue::Number(std::move(name), static_cast<std::uint32_t>(*number));
}

// Example: "Cash" becomes "Cash", a null, then 255 blanks, for 260 characters in all. A
// 259-character name gets only the null, and a name of 260 or more comes back unchanged.
std::string NameBuffer(const std::string& name) {
  if (name.size() >= kNameBufferLength) return name;  // no room for the null: the whole name
  std::string buffer = name;
  buffer.push_back('\0');
  buffer.resize(kNameBufferLength, ' ');
  return buffer;
}

}  // namespace

RegistryFunctions::RegistryFunctions(registry::Registry& registry, base::EnvLookup env)
    : registry_(registry), env_(std::move(env)) {}

// The root is either a predefined root, given by its name, or an open handle, given by its stored
// full path, so names can be relative to a key already opened. 0 is never issued as a handle and
// so resolves to nothing.
std::optional<std::string> RegistryFunctions::RootPath() const {
  if (auto root = PredefinedRootName(mainKeyName_)) return std::string(*root);
  auto open = handles_.find(mainKeyName_);
  if (open == handles_.end()) return std::nullopt;
  return open->second;
}

// Root + "\" + DefaultPath + "\" + name. Callers put a backslash in front of
// their names and the default path adds another; at each join any number of
// them counts as one.
std::optional<std::string> RegistryFunctions::FullPath(std::string_view name) const {
  // Example: HKEY_CURRENT_USER with default path "\Software\X\" and name "\Key" gives
  // "HKEY_CURRENT_USER\Software\X\Key". An empty or all-backslash part is skipped, so an empty
  // name addresses the default-path key itself. Trailing backslashes of the name are kept.
  auto path = RootPath();
  if (!path) return std::nullopt;
  auto withoutLeading = [](std::string_view text) {
    // For an all-backslash text, find_first_not_of gives npos; min clamps it to the size so substr
    // returns empty instead of throwing.
    return text.substr(std::min(text.size(), text.find_first_not_of('\\')));
  };
  std::string_view prefix = withoutLeading(defaultPath_);
  // find_last_not_of gives npos for an empty or all-backslash prefix, and npos + 1 wraps to 0,
  // which leaves the prefix empty.
  prefix = prefix.substr(0, prefix.find_last_not_of('\\') + 1);
  for (std::string_view part : {prefix, withoutLeading(name)}) {
    if (!part.empty()) *path += "\\" + std::string(part);
  }
  return path;
}

// Predefined roots pass without an existence check. An unknown handle gives kErrorInvalidHandle. A
// handle whose key has gone since it was opened, or whose check raised, gives kErrorKeyDeleted.
RegistryFunctions::Resolved RegistryFunctions::ResolveHandle(std::uint32_t handle) const {
  if (auto root = PredefinedRootName(handle)) return {std::string(*root)};
  auto open = handles_.find(handle);
  if (open == handles_.end()) return {"", kErrorInvalidHandle};
  bool exists = Safely([&] { return registry_.KeyExists(open->second); }, false);
  if (!exists) return {"", kErrorKeyDeleted};
  return {open->second};
}

// Issued handles run 1, 2, 3 and so on. At 0x80000000 the counter wraps to 1 and moves past
// numbers still in use, so a handle never collides with a root or an open handle.
std::uint32_t RegistryFunctions::NewHandle(std::string path) {
  // Handles stay below the predefined root handles and are never 0.
  while (nextHandle_ == 0 || nextHandle_ >= kHkeyClassesRoot || handles_.count(nextHandle_) != 0) {
    nextHandle_ = nextHandle_ >= kHkeyClassesRoot ? 1 : nextHandle_ + 1;
  }
  std::uint32_t handle = nextHandle_++;
  handles_.emplace(handle, std::move(path));
  return handle;
}

// The handle records only the full path, not a live key. Later calls look the path up again, which
// is how ResolveHandle notices a key deleted in the meantime.
std::uint32_t RegistryFunctions::CreateKey(std::string_view name) {
  auto path = FullPath(name);
  if (!path || !Safely([&] { return registry_.CreateKey(*path); }, false)) return 0;
  return NewHandle(*path);
}

// KeyExists is true only when FullPath produced a path, so the dereference has a value. Opening
// the same key twice gives two handles, and each must be closed.
std::uint32_t RegistryFunctions::OpenKey(std::string_view name) {
  if (!KeyExists(name)) return 0;
  return NewHandle(*FullPath(name));
}

// Erasing an unknown handle or a root does nothing, since roots never enter the map.
void RegistryFunctions::CloseKey(std::uint32_t handle) {
  handles_.erase(handle);
}

bool RegistryFunctions::KeyExists(std::string_view name) const {
  auto path = FullPath(name);
  return path && Safely([&] { return registry_.KeyExists(*path); }, false);
}

// The checks run in this order: no root gives kErrorInvalidHandle, a missing key gives
// kErrorFileNotFound, and a refusal or raised error gives kErrorAccessDenied.
std::int32_t RegistryFunctions::DeleteKey(std::string_view name) {
  auto path = FullPath(name);
  if (!path) return kErrorInvalidHandle;
  if (!KeyExists(name)) return kErrorFileNotFound;
  bool deleted = Safely([&] { return registry_.DeleteKey(*path); }, false);
  return deleted ? kErrorSuccess : kErrorAccessDenied;
}

std::int32_t RegistryFunctions::DeleteValue(std::uint32_t handle, std::string_view name) {
  Resolved key = ResolveHandle(handle);
  if (key.error != kErrorSuccess) return key.error;
  // Reading the value first separates a missing value (kErrorFileNotFound) from a delete the port
  // refuses (kErrorAccessDenied).
  bool exists = Safely([&] { return registry_.Value(key.path, name).has_value(); }, false);
  if (!exists) return kErrorFileNotFound;
  bool deleted = Safely([&] { return registry_.DeleteValue(key.path, name); }, false);
  return deleted ? kErrorSuccess : kErrorAccessDenied;
}

bool RegistryFunctions::SetValue(std::uint32_t handle, std::string_view name,
                                 const RegistryData& value, std::uint32_t type) {
  bool known = type == kRegSz || type == kRegExpandSz || type == kRegBinary || type == kRegDword ||
               type == kRegMultiSz;
  // An unknown type answers true before the handle is even checked, so a write of type 0 on a bad
  // handle still reports success.
  if (!known) return true;
  Resolved key = ResolveHandle(handle);
  if (key.error != kErrorSuccess) return false;
  auto converted = ToRegistryValue(std::string(name), value, type);
  return converted && Safely([&] { return registry_.SetValue(key.path, *converted); }, false);
}

RegistryData RegistryFunctions::ReadValue(std::uint32_t handle, std::string_view name,
                                          std::uint32_t& type) const {
  // The type is reset first so that every early return reports kRegNone.
  type = kRegNone;
  Resolved key = ResolveHandle(handle);
  if (key.error != kErrorSuccess) return {};
  auto value =
      Safely([&] { return registry_.Value(key.path, name); }, std::optional<RegistryValue>());
  if (!value) return {};
  type = static_cast<std::uint32_t>(value->type);
  return Convert(*value);
}

std::uint32_t RegistryFunctions::ConnectRemote(std::string_view, std::uint32_t) {
  return 0;
}

// A bad handle or a failed read gives an empty list, the same result as a key that has no values.
std::vector<NamedData> RegistryFunctions::EnumerateValues(std::uint32_t handle) const {
  std::vector<NamedData> items;
  Resolved key = ResolveHandle(handle);
  if (key.error != kErrorSuccess) return items;
  auto values = Safely([&] { return registry_.Values(key.path); },
                       std::optional<std::vector<RegistryValue>>());
  if (!values) return items;
  for (const auto& value : *values) items.push_back({NameBuffer(value.name), Convert(value)});
  return items;
}

// Text types come back as stored, and type 2 with its variables expanded. Empty binary data
// becomes nothing. A number needs at least 4 bytes: only the first 4 are read, and the unsigned
// result is cast to signed, so 0xFFFFFFFF reads as -1.
RegistryData RegistryFunctions::Convert(const RegistryValue& value) const {
  switch (value.type) {
    case ValueType::String:
    case ValueType::MultiString:
      return value.data;
    case ValueType::ExpandString:
      return ExpandEnvironmentStrings(value.data);
    case ValueType::Binary:
      if (value.data.empty()) return {};
      return std::vector<std::uint8_t>(value.data.begin(), value.data.end());
    case ValueType::Dword:
      if (value.data.size() < 4) return {};
      return static_cast<std::int32_t>(
          RegistryValue{"", ValueType::Dword, value.data.substr(0, 4)}.AsNumber());
  }
  // Reached only for a ValueType outside the listed cases.
  return {};
}

// %NAME% becomes the variable's value; an undefined name stays as written.
// The result is as long as it needs to be.
std::string RegistryFunctions::ExpandEnvironmentStrings(std::string_view text) const {
  // Traced examples with HOME=/u: "%HOME%\x" gives "/u\x", "%NOPE%%HOME%" gives "%NOPE%/u", and
  // "50%" stays "50%". With no lookup set, every name stays as written.
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] != '%') {
      out.push_back(text[at++]);
      continue;
    }
    std::size_t close = text.find('%', at + 1);
    if (close == std::string_view::npos) {
      out.append(text.substr(at));
      break;
    }
    std::string name(text.substr(at + 1, close - at - 1));
    // An empty name, as in "%%", is treated as undefined, so both percent signs are kept.
    auto value = name.empty() || !env_ ? std::nullopt : env_(name.c_str());
    if (value) {
      out += *value;
      at = close + 1;
    } else {
      out.append(text.substr(at, close - at));  // "%NAME"; the closing % may open the next
      at = close;
    }
  }
  return out;
}

}  // namespace sumora::regtool
