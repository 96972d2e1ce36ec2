/*
 * Tests RegistryFunctions over an in-memory registry. It checks that key names are joined to the
 * chosen root key name and default path, that handles from CreateKey and OpenKey are counted and
 * closed by the caller, that deletes return error codes, and that values are converted by type
 * when written and read. RecordingRegistry captures the full paths that RegistryFunctions passes
 * down. FailingRegistry throws from every call, which shows that errors become failure results.
 * TestEnv supplies HOME, the only variable used when strings are expanded.
 */
#include <gtest/gtest.h>

#include "base/AppError.h"
#include "platform/registry/MemoryRegistry.h"
#include "regtool/RegistryFunctions.h"

namespace sumora::regtool {
namespace {

using registry::RegistryValue;
using registry::ValueType;
using Bytes = std::vector<std::uint8_t>;

// The full path that "Software\\Quenlark" resolves to under the current-user root; tests read the
// backing registry through it to see what was actually stored.
constexpr const char* kKey = "HKEY_CURRENT_USER\\Software\\Quenlark";

// Remembers every key path it is asked about.
class RecordingRegistry : public registry::MemoryRegistry {
 public:
  bool KeyExists(std::string_view keyPath) const override {
    asked.emplace_back(keyPath);
    return MemoryRegistry::KeyExists(keyPath);
  }
  // Mutable because KeyExists is const; it holds each full path in the order asked.
  mutable std::vector<std::string> asked;
};

// Every call fails with an error.
class FailingRegistry : public registry::MemoryRegistry {
 public:
  // [[noreturn]] lets every override below, even those returning a value, end in this call without
  // a return statement.
  [[noreturn]] static void Fail() {
    throw base::AppError(base::kErrPathFileAccess, "test", "broken");
  }
  bool KeyExists(std::string_view) const override { Fail(); }
  bool CreateKey(std::string_view) override { Fail(); }
  bool DeleteKey(std::string_view) override { Fail(); }
  std::optional<std::vector<RegistryValue>> Values(std::string_view) const override { Fail(); }
  std::optional<RegistryValue> Value(std::string_view, std::string_view) const override { Fail(); }
  bool SetValue(std::string_view, const RegistryValue&) override { Fail(); }
  bool DeleteValue(std::string_view, std::string_view) override { Fail(); }
};

// Only HOME resolves; any other name gives nullopt, so %NOPE% stays unexpanded in the expand case.
std::optional<std::string> TestEnv(const char* name) {
  if (std::string_view(name) == "HOME") return std::string("/home/someone");
  return std::nullopt;
}

class RegistryFunctionsTest : public testing::Test {
 protected:
  // Every fixture test starts with the current-user root.
  RegistryFunctionsTest() { functions_.SetMainKeyName(kHkeyCurrentUser); }

  RecordingRegistry registry_;
  // Members are built in declaration order, so registry_ exists before functions_ is given it.
  RegistryFunctions functions_{registry_, TestEnv};
};

TEST_F(RegistryFunctionsTest, KeyNamesAreRelativeToTheRootKeyAndDefaultPath) {
  // The cases expect "Software" and "Software\\Microsoft" to exist as well, once this deeper key
  // has been created.
  registry_.CreateKey("HKEY_CURRENT_USER\\Software\\Microsoft\\Office");
  struct Case {
    std::uint32_t root;
    std::string defaultPath;
    std::string name;
    std::string asked;
    bool exists;
  };
  // A leading backslash on the name or default path adds no second separator: with root current
  // user, default "\\Software" and name "\\Microsoft\\Office", the one path asked is
  // "HKEY_CURRENT_USER\\Software\\Microsoft\\Office".
  const Case cases[] = {
      {kHkeyCurrentUser, "", "Software", "HKEY_CURRENT_USER\\Software", true},
      {kHkeyCurrentUser, "", "\\Software\\Microsoft", "HKEY_CURRENT_USER\\Software\\Microsoft",
       true},
      {kHkeyCurrentUser, "\\Software", "\\Microsoft\\Office",
       "HKEY_CURRENT_USER\\Software\\Microsoft\\Office", true},
      {kHkeyCurrentUser, "", "Microsoft", "HKEY_CURRENT_USER\\Microsoft", false},
      {kHkeyLocalMachine, "", "Software", "HKEY_LOCAL_MACHINE\\Software", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    // Cleared each round so the comparison sees only this case's single query.
    registry_.asked.clear();
    functions_.SetMainKeyName(c.root);
    functions_.SetDefaultPath(c.defaultPath);
    EXPECT_EQ(functions_.KeyExists(c.name), c.exists);
    EXPECT_EQ(registry_.asked, std::vector<std::string>{c.asked});
  }
  functions_.SetMainKeyName(0);  // no root: nothing is asked
  registry_.asked.clear();
  EXPECT_FALSE(functions_.KeyExists("Software"));
  EXPECT_TRUE(registry_.asked.empty());
  // KeyExists leaves no handle open.
  EXPECT_EQ(functions_.OpenHandleCount(), 0u);
}

// A missing key opens as 0. Creating and then opening the same key gives two distinct nonzero
// handles. A closed handle is then refused with kErrorInvalidHandle. After the key is deleted, the
// surviving handle gives kErrorKeyDeleted.
TEST_F(RegistryFunctionsTest, HandlesAreOwnedByTheCaller) {
  EXPECT_EQ(functions_.OpenKey("Software\\Quenlark"), 0u);
  std::uint32_t created = functions_.CreateKey("Software\\Quenlark");
  std::uint32_t opened = functions_.OpenKey("\\Software\\Quenlark");
  EXPECT_NE(created, 0u);
  EXPECT_NE(opened, 0u);
  EXPECT_NE(created, opened);
  EXPECT_EQ(functions_.OpenHandleCount(), 2u);
  EXPECT_TRUE(functions_.SetValue(opened, "a", std::string("1"), kRegSz));
  // The value written through `opened` lands at kKey, so the spellings with and without a leading
  // backslash name one key.
  EXPECT_EQ(registry_.Value(kKey, "a"), RegistryValue::Text("a", "1"));

  functions_.CloseKey(created);
  EXPECT_EQ(functions_.OpenHandleCount(), 1u);
  EXPECT_FALSE(functions_.SetValue(created, "b", std::string("2"), kRegSz));
  EXPECT_EQ(functions_.DeleteValue(created, "a"), kErrorInvalidHandle);

  EXPECT_EQ(functions_.DeleteKey("Software\\Quenlark"), kErrorSuccess);
  EXPECT_EQ(functions_.DeleteValue(opened, "a"), kErrorKeyDeleted);
  EXPECT_FALSE(functions_.SetValue(opened, "a", std::string("1"), kRegSz));
  EXPECT_FALSE(registry_.KeyExists(kKey));  // not brought back by the stale handle
}

TEST_F(RegistryFunctionsTest, DeleteResultCodes) {
  std::uint32_t key = functions_.CreateKey("Software\\Quenlark\\Sub");
  functions_.CloseKey(key);
  key = functions_.OpenKey("Software\\Quenlark");
  functions_.SetValue(key, "a", std::string("1"), kRegSz);
  EXPECT_EQ(functions_.DeleteKey("Software\\Missing"), kErrorFileNotFound);
  // A key with a sub-key is refused; deleting the sub-key first lets the parent go.
  EXPECT_EQ(functions_.DeleteKey("Software\\Quenlark"), kErrorAccessDenied);  // has a sub-key
  EXPECT_EQ(functions_.DeleteKey("Software\\Quenlark\\Sub"), kErrorSuccess);
  EXPECT_EQ(functions_.DeleteValue(key, "missing"), kErrorFileNotFound);
  // Value names match without regard to case: "A" deletes "a".
  EXPECT_EQ(functions_.DeleteValue(key, "A"), kErrorSuccess);
  EXPECT_EQ(registry_.Values(kKey)->size(), 0u);
}

// Each case writes, checks the stored value, then reads back. Text is stored as written, while the
// number 7 becomes "7". Expanding replaces %HOME% but keeps %NOPE% and a lone %. The DWORD -2 is
// stored as 0xFFFFFFFE and reads back as -2. Empty binary reads as monostate. The list drops its
// final NUL.
TEST_F(RegistryFunctionsTest, SetValueAndReadValueConvertByType) {
  struct Case {
    std::string name;
    std::uint32_t type;
    RegistryData written;
    RegistryValue stored;
    RegistryData read;
  };
  // The length 4 keeps both NULs; a plain char* constructor would stop at the first one.
  const std::string list("a\0b\0", 4);
  const Case cases[] = {
      {"Text", kRegSz, std::string("C:\\Data \"x\" \xC3\xA9"),
       RegistryValue::Text("Text", "C:\\Data \"x\" \xC3\xA9"),
       std::string("C:\\Data \"x\" \xC3\xA9")},
      {"Number as text", kRegSz, std::int32_t{7}, RegistryValue::Text("Number as text", "7"),
       std::string("7")},
      {"Empty", kRegSz, std::monostate{}, RegistryValue::Text("Empty", ""), std::string()},
      {"Expand",
       kRegExpandSz,
       std::string("%HOME%\\x%NOPE%%"),
       {"Expand", ValueType::ExpandString, "%HOME%\\x%NOPE%%"},
       std::string("/home/someone\\x%NOPE%%")},
      {"Bytes",
       kRegBinary,
       Bytes{0, 1, 255},
       {"Bytes", ValueType::Binary, std::string("\0\1\xff", 3)},
       Bytes{0, 1, 255}},
      {"No bytes", kRegBinary, Bytes{}, {"No bytes", ValueType::Binary, ""}, std::monostate{}},
      {"Negative", kRegDword, std::int32_t{-2}, RegistryValue::Number("Negative", 0xFFFFFFFE),
       std::int32_t{-2}},
      {"From text", kRegDword, std::string("42"), RegistryValue::Number("From text", 42),
       std::int32_t{42}},
      {"List",
       kRegMultiSz,
       list,
       {"List", ValueType::MultiString, std::string("a\0b", 3)},
       std::string("a\0b", 3)},
  };
  std::uint32_t key = functions_.CreateKey("Software\\Quenlark");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(functions_.SetValue(key, c.name, c.written, c.type));
    EXPECT_EQ(registry_.Value(kKey, c.name), c.stored);
    // Seeded with 99 so that a ReadValue leaving the type untouched shows up.
    std::uint32_t type = 99;
    EXPECT_EQ(functions_.ReadValue(key, c.name, type), c.read);
    EXPECT_EQ(type, c.type);
  }
}

// Text that is not bytes, "4x" and the out-of-range "99999999999" all make SetValue return false.
// Type 5 returns true, but no case stores anything. Reading "d" gives empty data typed kRegNone,
// and ConnectRemote gives handle 0.
TEST_F(RegistryFunctionsTest, ValuesThatDoNotConvertOrTypesNotHandled) {
  std::uint32_t key = functions_.CreateKey("Software\\Quenlark");
  EXPECT_FALSE(functions_.SetValue(key, "a", std::string("text"), kRegBinary));
  EXPECT_FALSE(functions_.SetValue(key, "b", std::string("4x"), kRegDword));
  EXPECT_FALSE(functions_.SetValue(key, "c", std::string("99999999999"), kRegDword));
  EXPECT_TRUE(functions_.SetValue(key, "d", std::string("link"), 5));
  EXPECT_TRUE(registry_.Values(kKey)->empty());
  std::uint32_t type = 99;
  EXPECT_EQ(functions_.ReadValue(key, "d", type), RegistryData{});
  EXPECT_EQ(type, kRegNone);
  EXPECT_EQ(functions_.ConnectRemote("\\\\server", kHkeyLocalMachine), 0u);
}

// Values come back in the order written. Each name is padded to 260 characters: the name, one NUL,
// then spaces. "OPEN" takes 4+1+255, and "Count" takes 5+1+254. The 300-character name is longer
// than that and comes back unpadded.
TEST_F(RegistryFunctionsTest, EnumerateValuesGivesNameBuffersInRegistryOrder) {
  std::uint32_t key = functions_.CreateKey("Software\\Quenlark");
  const std::string entry = "/A \"Sumora.QBFunctions\"";
  const std::string longName(300, 'n');
  functions_.SetValue(key, "OPEN", entry, kRegSz);
  functions_.SetValue(key, "Count", std::int32_t{3}, kRegDword);
  functions_.SetValue(key, longName, std::string("long"), kRegSz);
  std::string buffer = "OPEN";
  buffer.push_back('\0');
  buffer.resize(260, ' ');
  EXPECT_EQ(functions_.EnumerateValues(key),
            (std::vector<NamedData>{
                {buffer, entry},
                {"Count" + std::string(1, '\0') + std::string(254, ' '), std::int32_t{3}},
                {longName, std::string("long")},
            }));
  std::uint32_t type = 0;
  // The long name still reads back by its full 300 characters.
  EXPECT_EQ(functions_.ReadValue(key, longName, type), RegistryData(std::string("long")));
  // An unknown handle gives an empty list.
  EXPECT_TRUE(functions_.EnumerateValues(12345).empty());
}

// Every registry call throws. The expectations show each call ending in its failure value instead:
// false, handle 0, kErrorFileNotFound, or empty data or list. The root constant itself is used as
// a key handle.
TEST(RegistryFunctions, FailingRegistryCallsShowOnlyInTheResult) {
  FailingRegistry registry;
  RegistryFunctions functions(registry, TestEnv);
  functions.SetMainKeyName(kHkeyCurrentUser);
  EXPECT_FALSE(functions.KeyExists("Software"));
  EXPECT_EQ(functions.CreateKey("Software"), 0u);
  EXPECT_EQ(functions.OpenKey("Software"), 0u);
  EXPECT_EQ(functions.DeleteKey("Software"), kErrorFileNotFound);
  EXPECT_FALSE(functions.SetValue(kHkeyCurrentUser, "a", std::string("1"), kRegSz));
  std::uint32_t type = 0;
  EXPECT_EQ(functions.ReadValue(kHkeyCurrentUser, "a", type), RegistryData{});
  EXPECT_TRUE(functions.EnumerateValues(kHkeyCurrentUser).empty());
  EXPECT_EQ(functions.DeleteValue(kHkeyCurrentUser, "a"), kErrorFileNotFound);
}

}  // namespace
}  // namespace sumora::regtool
