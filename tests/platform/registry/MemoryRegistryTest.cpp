/*
 * Checks MemoryRegistry's key and value rules. Key paths and value names compare ignoring case and
 * leading backslashes, and a value can be set only under an existing key. Creating a key creates
 * its parents, and setting an existing name replaces the value in place under the new spelling.
 * Only keys without sub-keys can be deleted, and deleting one leaves its parent.
 */
#include "platform/registry/MemoryRegistry.h"

#include <gtest/gtest.h>

namespace sumora::registry {
namespace {

constexpr const char* kOptions = "HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\16.0\\Excel\\Options";

TEST(MemoryRegistry, KeysAndValuesIgnoreCaseAndKeepOrder) {
  MemoryRegistry registry;
  EXPECT_FALSE(registry.SetValue(kOptions, RegistryValue::Text("OPEN", "x")));  // no key yet
  ASSERT_TRUE(registry.CreateKey(kOptions));
  EXPECT_TRUE(registry.KeyExists("\\\\hkey_current_user\\SOFTWARE\\microsoft\\Office\\16.0\\Excel"));
  registry.SetValue(kOptions, RegistryValue::Text("OPEN", "/A \"One\""));
  registry.SetValue(kOptions, RegistryValue::Number("Flags", 0x12345678));
  registry.SetValue(kOptions, RegistryValue::Text("open", "/A \"Two\""));  // replaced in place
  auto values = registry.Values(kOptions);
  ASSERT_TRUE(values);
  ASSERT_EQ(values->size(), 2u);
  EXPECT_EQ((*values)[0], RegistryValue::Text("open", "/A \"Two\""));
  EXPECT_EQ((*values)[1].AsNumber(), 0x12345678u);
  EXPECT_TRUE(registry.DeleteValue(kOptions, "OPEN"));
  EXPECT_FALSE(registry.Value(kOptions, "open"));
  // A missing key gives no list at all, which differs from a key that has no values.
  EXPECT_FALSE(registry.Values("HKEY_CURRENT_USER\\Missing"));
}

TEST(MemoryRegistry, DeletesOnlyLeafKeys) {
  MemoryRegistry registry;
  registry.CreateKey(kOptions);
  EXPECT_FALSE(registry.DeleteKey("HKEY_CURRENT_USER\\Software"));
  EXPECT_TRUE(registry.DeleteKey(kOptions));
  EXPECT_FALSE(registry.KeyExists(kOptions));
  EXPECT_EQ(registry.SubKeyNames("HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\16.0"),
            std::vector<std::string>{"Excel"});
}

}  // namespace
}  // namespace sumora::registry
