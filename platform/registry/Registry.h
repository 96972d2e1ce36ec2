#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sumora::registry {

// Value types, numbered as the platform numbers them.
enum class ValueType : std::uint32_t {
  String = 1,
  ExpandString = 2,
  Binary = 3,
  Dword = 4,
  MultiString = 7,
};

// One named value of a key. `data` holds the text of the string types (for
// MultiString the strings separated by '\0'), the raw bytes of Binary, and the
// four little-endian bytes of Dword.
struct RegistryValue {
  std::string name;
  ValueType type = ValueType::String;
  std::string data;

  static RegistryValue Text(std::string name, std::string text) {
    return {std::move(name), ValueType::String, std::move(text)};
  }
  static RegistryValue Number(std::string name, std::uint32_t number);
  // A value of a string type from its data as the platform stores it, each
  // string ended by a null and a list by one more: String and ExpandString
  // lose one final null, MultiString up to two.
  static RegistryValue FromStoredText(std::string name, ValueType type, std::string stored);
  std::uint32_t AsNumber() const;  // the Dword's value (0 when not four bytes)

  bool operator==(const RegistryValue&) const = default;
};

// The registry as the add-in and the registration tool use it. Keys are named
// by full path with the root key's full name,
// "HKEY_CURRENT_USER\Software\Microsoft\Office\16.0\Excel\Options"; any number
// of leading backslashes is ignored, and key and value names compare without
// regard to letter case, as the platform's registry does. Values keep the
// order in which they were first written: the registry order that callers walk.
class Registry {
 public:
  virtual ~Registry() = default;

  virtual bool KeyExists(std::string_view keyPath) const = 0;
  // Creates the key and any missing parents; true when it exists afterwards.
  virtual bool CreateKey(std::string_view keyPath) = 0;
  // Deletes a key that has no sub-keys; false when it is missing or has some.
  virtual bool DeleteKey(std::string_view keyPath) = 0;
  virtual std::vector<std::string> SubKeyNames(std::string_view keyPath) const = 0;

  // The key's values in registry order; nothing when the key does not exist.
  virtual std::optional<std::vector<RegistryValue>> Values(std::string_view keyPath) const = 0;
  virtual std::optional<RegistryValue> Value(std::string_view keyPath,
                                             std::string_view name) const = 0;
  // Writes a value: one of the same name is replaced where it stands, a new one
  // goes last. False when the key does not exist or the write fails.
  virtual bool SetValue(std::string_view keyPath, const RegistryValue& value) = 0;
  virtual bool DeleteValue(std::string_view keyPath, std::string_view name) = 0;
};

}  // namespace sumora::registry
