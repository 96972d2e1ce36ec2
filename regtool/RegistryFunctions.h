#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/DataFolder.h"
#include "platform/registry/Registry.h"

namespace sumora::regtool {

// Root key handles, valued as the platform values them.
inline constexpr std::uint32_t kHkeyClassesRoot = 0x80000000;
inline constexpr std::uint32_t kHkeyCurrentUser = 0x80000001;
inline constexpr std::uint32_t kHkeyLocalMachine = 0x80000002;
inline constexpr std::uint32_t kHkeyUsers = 0x80000003;
inline constexpr std::uint32_t kHkeyCurrentConfig = 0x80000005;

// Value types, numbered as the platform numbers them.
inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegMultiSz = 7;

// Result codes of the registry calls.
inline constexpr std::int32_t kErrorSuccess = 0;
inline constexpr std::int32_t kErrorFileNotFound = 2;
inline constexpr std::int32_t kErrorAccessDenied = 5;
inline constexpr std::int32_t kErrorInvalidHandle = 6;
inline constexpr std::int32_t kErrorKeyDeleted = 1018;

// EnumerateValues hands out each name in a buffer of this many characters.
inline constexpr std::size_t kNameBufferLength = 260;

// A value's data as SetValue takes it and ReadValue gives it: nothing, a text,
// bytes, or a 32-bit number.
using RegistryData =
    std::variant<std::monostate, std::string, std::vector<std::uint8_t>, std::int32_t>;

// One item of EnumerateValues: the name buffer and the converted data.
struct NamedData {
  std::string name;
  RegistryData data;
  bool operator==(const NamedData&) const = default;
};

// The registration tool's thin wrapper over the registry: a root key and a
// default path that key names are relative to, and 32-bit key handles that the
// caller owns and closes. No operation raises; failure shows in the result.
class RegistryFunctions {
 public:
  // `env` expands the environment variables of type-2 values.
  RegistryFunctions(registry::Registry& registry, base::EnvLookup env);

  std::uint32_t MainKeyName() const { return mainKeyName_; }
  void SetMainKeyName(std::uint32_t rootKey) { mainKeyName_ = rootKey; }
  const std::string& DefaultPath() const { return defaultPath_; }
  void SetDefaultPath(std::string path) { defaultPath_ = std::move(path); }

  // The key at DefaultPath + "\" + name (leading backslashes count as none),
  // created when missing; its new handle, 0 on failure.
  std::uint32_t CreateKey(std::string_view name);
  // The existing key's new handle, 0 when it does not exist.
  std::uint32_t OpenKey(std::string_view name);
  void CloseKey(std::uint32_t handle);
  // Whether the key exists; leaves no handle open.
  bool KeyExists(std::string_view name) const;
  // Deletes a key without sub-keys: kErrorSuccess, kErrorFileNotFound when it
  // is missing, kErrorAccessDenied when it has sub-keys or is refused.
  std::int32_t DeleteKey(std::string_view name);
  // kErrorSuccess, kErrorFileNotFound for a missing value, kErrorInvalidHandle
  // or kErrorKeyDeleted for a handle that names no key.
  std::int32_t DeleteValue(std::uint32_t handle, std::string_view name);

  // Writes a value of type 1, 2, 7 (the value as text; for 7 the strings each
  // end with a null), 3 (bytes) or 4 (a number, or a text holding one). Other
  // types write nothing and answer true. False when the value does not convert
  // or the write fails.
  bool SetValue(std::uint32_t handle, std::string_view name, const RegistryData& value,
                std::uint32_t type);
  // The value converted by its type (1 text, 2 text with environment variables
  // expanded, 3 bytes or nothing when empty, 4 number, 7 the strings separated
  // by nulls), and its type in `type`; nothing and kRegNone when unreadable.
  RegistryData ReadValue(std::uint32_t handle, std::string_view name, std::uint32_t& type) const;

  // There is no remote registry on this platform: always 0.
  std::uint32_t ConnectRemote(std::string_view machine, std::uint32_t rootKey);

  // The key's values in registry order. A name shorter than the buffer comes
  // as the platform fills the buffer: the name, a null, then blanks up to 260
  // characters. A longer name comes whole, neither cut nor padded.
  std::vector<NamedData> EnumerateValues(std::uint32_t handle) const;

  std::size_t OpenHandleCount() const { return handles_.size(); }

 private:
  struct Resolved {
    std::string path;
    std::int32_t error = kErrorSuccess;
  };
  std::optional<std::string> RootPath() const;
  std::optional<std::string> FullPath(std::string_view name) const;
  Resolved ResolveHandle(std::uint32_t handle) const;
  std::uint32_t NewHandle(std::string path);
  RegistryData Convert(const registry::RegistryValue& value) const;
  std::string ExpandEnvironmentStrings(std::string_view text) const;

  registry::Registry& registry_;
  base::EnvLookup env_;
  std::uint32_t mainKeyName_ = 0;
  std::string defaultPath_;
  std::map<std::uint32_t, std::string> handles_;  // open handle -> full key path
  std::uint32_t nextHandle_ = 1;
};

}  // namespace sumora::regtool
