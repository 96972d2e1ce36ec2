/*
 * Checks FileRegistry, a registry hive kept as a text file in the registry export format. A
 * missing file reads as empty and is created by the first change. After each change the file holds
 * the whole hive with the version header and CRLF endings, and a fresh FileRegistry reads it back
 * unchanged. Malformed files throw AppError naming the line and stay untouched. A change that
 * cannot be stored or written returns false and is undone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "base/AppError.h"
#include "base/Files.h"
#include "platform/registry/FileRegistry.h"
#include "platform/registry/RegFile.h"
#include "tests/support/TempFolder.h"

namespace sumora::registry {
namespace {

constexpr const char* kKey = "HKEY_CURRENT_USER\\Software\\Quenlark";
constexpr const char* kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

// Writes the bytes unchanged, so tests can plant BOMs, bare LF endings or UTF-16 text.
void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

RegistryValue Typed(std::string name, ValueType type, std::string data) {
  return {std::move(name), type, std::move(data)};
}

class FileRegistryTest : public testing::Test {
 protected:
  std::filesystem::path File() const { return folder_.path() / "registry.reg"; }
  std::string FileText() const { return base::ReadWholeFile(File()); }
  // Reads through a fresh FileRegistry, so checks see what the file holds, not in-memory state; a
  // missing key gives an empty list.
  std::vector<RegistryValue> ReloadedValues() const {
    FileRegistry reloaded(File());
    return reloaded.Values(kKey).value_or(std::vector<RegistryValue>{});
  }

  test::TempFolder folder_;
};

TEST_F(FileRegistryTest, MissingFileIsAnEmptyHiveCreatedByTheFirstChange) {
  // The folder does not exist yet; the first change must create it as well as the file.
  auto file = folder_.path() / "new" / "registry.reg";
  FileRegistry registry(file);
  EXPECT_FALSE(registry.KeyExists("HKEY_CURRENT_USER"));
  EXPECT_FALSE(std::filesystem::exists(file));
  ASSERT_TRUE(registry.CreateKey("\\HKEY_CURRENT_USER\\Software"));
  EXPECT_EQ(base::ReadWholeFile(file), std::string(kHeader) +
                                           "[HKEY_CURRENT_USER]\r\n\r\n"
                                           "[HKEY_CURRENT_USER\\Software]\r\n\r\n");
}

TEST_F(FileRegistryTest, EveryValueTypeIsWrittenInExportFormatInRegistryOrder) {
  FileRegistry registry(File());
  ASSERT_TRUE(registry.CreateKey(kKey));
  // Set in this order and expected back in it, unsorted; the empty name is the default value,
  // written as @.
  const std::vector<RegistryValue> values = {
      RegistryValue::Text("Zeta", "C:\\Program Files\\\"Q\""),
      RegistryValue::Text("", "default"),
      RegistryValue::Number("Count", 42),
      Typed("Bytes", ValueType::Binary, std::string("\x00\x7f\xff", 3)),
      Typed("Path", ValueType::ExpandString, "%A%\xC3\xA9"),
      Typed("List", ValueType::MultiString, std::string("a\0b", 3)),
      RegistryValue::Text("Alpha", ""),
  };
  for (const auto& value : values) ASSERT_TRUE(registry.SetValue(kKey, value));
  // Quoted texts double backslashes and escape quotes, and a dword is eight lowercase hex digits,
  // 42 giving 0000002a. hex(2) and hex(7) hold the text as 16-bit little-endian units with a
  // closing zero unit, and a multi string also ends each item with one.
  EXPECT_EQ(FileText(), std::string(kHeader) +
                            "[HKEY_CURRENT_USER]\r\n\r\n"
                            "[HKEY_CURRENT_USER\\Software]\r\n\r\n"
                            "[HKEY_CURRENT_USER\\Software\\Quenlark]\r\n"
                            "\"Zeta\"=\"C:\\\\Program Files\\\\\\\"Q\\\"\"\r\n"
                            "@=\"default\"\r\n"
                            "\"Count\"=dword:0000002a\r\n"
                            "\"Bytes\"=hex:00,7f,ff\r\n"
                            "\"Path\"=hex(2):25,00,41,00,25,00,e9,00,00,00\r\n"
                            "\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
                            "\"Alpha\"=\"\"\r\n"
                            "\r\n");
  EXPECT_EQ(ReloadedValues(), values);
}

TEST_F(FileRegistryTest, TextsThatCannotBeQuotedAndLongDataRoundTrip) {
  FileRegistry registry(File());
  ASSERT_TRUE(registry.CreateKey(kKey));
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes.push_back(static_cast<char>(i));
  // An empty multi string, one holding a single empty item, and empty binary data must each reload
  // as themselves.
  const std::vector<RegistryValue> values = {
      RegistryValue::Text("Lines", "one\r\ntwo"),
      RegistryValue::Text("Null", std::string("a\0b\0", 4)),
      Typed("Long", ValueType::Binary, bytes),
      Typed("Empty list", ValueType::MultiString, ""),
      Typed("Empty bytes", ValueType::Binary, ""),
      Typed("Two empties", ValueType::MultiString, std::string("\0", 1)),
      RegistryValue::Text("Astral \xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"),
  };
  for (const auto& value : values) ASSERT_TRUE(registry.SetValue(kKey, value));
  std::string text = FileText();
  // Text with a line break cannot be quoted, so it is stored as hex(1), each character here a byte
  // followed by 00.
  EXPECT_NE(text.find("\"Lines\"=hex(1):6f,00,6e,00,65,00,0d,00,0a,00,74,00"), std::string::npos);
  std::size_t start = 0;
  // Every line must fit in 80 characters, so the 100 bytes of Long, about 300 characters as hex,
  // must be split across lines.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
  }
  EXPECT_EQ(ReloadedValues(), values);
}

TEST_F(FileRegistryTest, ReadsWhatOtherWritersOfTheFormatProduce) {
  // A UTF-8 BOM, bare LF endings, a comment, a lower-case key, DWORD with an unpadded digit,
  // spaces around =, a one-digit byte and a backslash continuation must all be read.
  std::string text =
      "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n"
      "\n"
      "; written by hand\n"
      "[hkey_current_user\\Software\\Quenlark]\n"
      "\"Flags\"=DWORD:A\n"
      "\"Bytes\" = hex:01, 2,\\\n"
      "    ff\n"
      "\"Four\"=hex(4):01,00,00,00\n"
      "\"Plain\"=hex(3):\n"
      "\"@\"=\"at\"\n"
      "[HKEY_CURRENT_USER\\Software\\Quenlark]\n"
      "\"Flags\"=dword:0000000b\n";
  WriteFile(File(), text);
  // The second section names the same key in other case, so it merges and its Flags replaces the
  // first in place, 0xb giving 11. hex(4) bytes read as a number, an empty hex(3) as empty binary,
  // and a quoted "@" as an ordinary name.
  EXPECT_EQ(ReloadedValues(), (std::vector<RegistryValue>{
                                  RegistryValue::Number("Flags", 11),
                                  Typed("Bytes", ValueType::Binary, "\x01\x02\xff"),
                                  RegistryValue::Number("Four", 1),
                                  Typed("Plain", ValueType::Binary, ""),
                                  RegistryValue::Text("@", "at"),
                              }));

  // A UTF-16LE file built by hand: the FF FE byte order mark, then each ASCII character followed
  // by a zero byte.
  std::string utf16 = "\xFF\xFE";
  for (char c :
       std::string_view("Windows Registry Editor Version "
                        "5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quenlark]\r\n@=\"x\"\r\n")) {
    utf16 += c;
    utf16 += '\0';
  }
  WriteFile(File(), utf16);
  EXPECT_EQ(ReloadedValues(), std::vector<RegistryValue>{RegistryValue::Text("", "x")});
}

TEST_F(FileRegistryTest, MalformedFileIsRefusedNamingTheLineAndNeverOverwritten) {
  const std::string key = "[HKEY_CURRENT_USER\\Software]\r\n";
  struct Case {
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"REGEDIT4\r\n\r\n" + key,
       "line 1: the first line must be \"Windows Registry Editor Version 5.00\""},
      {std::string(kHeader) + "\"a\"=\"b\"\r\n", "line 3: a value must follow a [key] line"},
      {std::string(kHeader) + key + "\"a\"=\"b\r\n",
       "line 4: a quoted text has no closing quotation mark"},
      {std::string(kHeader) + key + "\"a\"=\"b\\n\"\r\n",
       "line 4: a backslash in quotation marks must be followed by \\ or \""},
      {std::string(kHeader) + key + "\"a\"=\"b\" x\r\n",
       "line 4: nothing may follow the closing quotation mark"},
      {std::string(kHeader) + key + "\"a\"\r\n", "line 4: expected \"=\" after the value name"},
      {std::string(kHeader) + key + "\"a\"=dword:123456789\r\n",
       "line 4: dword: takes one to eight hexadecimal digits"},
      {std::string(kHeader) + key + "\r\n\"a\"=hex:01,\\\r\n  0g\r\n",
       "line 5: hex data must be hexadecimal bytes separated by commas"},
      {std::string(kHeader) + key + "\"a\"=hex:01,\r\n",
       "line 4: hex data must be hexadecimal bytes separated by commas"},
      {std::string(kHeader) + key + "\"a\"=hex(b):00,00,00,00,00,00,00,00\r\n",
       "line 4: value type hex(b) is not supported"},
      {std::string(kHeader) + key + "\"a\"=hex(2):41\r\n",
       "line 4: text data must have an even number of bytes"},
      {std::string(kHeader) + key + "\"a\"=-\r\n",
       "line 4: value deletions (=-) do not belong in a registry file"},
      {std::string(kHeader) + key + "\"a\"=1\r\n",
       "line 4: expected a quoted text, dword: or hex data after \"=\""},
      {std::string(kHeader) + "[-HKEY_CURRENT_USER\\Software]\r\n",
       "line 3: key deletions ([-...]) do not belong in a registry file"},
      {std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\Software]\r\n",
       "line 3: keys must lie under HKEY_CURRENT_USER"},
      {std::string(kHeader) + "[HKEY_CURRENT_USER\\Software\r\n",
       "line 3: a key line must end with \"]\""},
      {std::string(kHeader) + key + "junk\r\n",
       "line 4: expected a [key] line or a \"name\"=value line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    WriteFile(File(), c.text);
    try {
      FileRegistry registry(File());
      ADD_FAILURE() << "no error";
    } catch (const base::AppError& error) {
      EXPECT_EQ(error.number(), base::kErrBadFileFormat);
      EXPECT_EQ(error.description(), File().string() + " " + c.reason);
    }
    EXPECT_EQ(FileText(), c.text);
  }
}

// A name containing a line break and a key outside HKEY_CURRENT_USER cannot be stored, so both
// calls return false, leave nothing in memory, and the file keeps its earlier text.
TEST_F(FileRegistryTest, ChangeThatCannotBeWrittenIsUndone) {
  FileRegistry registry(File());
  ASSERT_TRUE(registry.CreateKey(kKey));
  const std::string before = FileText();
  EXPECT_FALSE(registry.SetValue(kKey, RegistryValue::Text("two\nlines", "x")));
  EXPECT_FALSE(registry.Value(kKey, "two\nlines"));
  EXPECT_FALSE(registry.CreateKey("HKEY_LOCAL_MACHINE\\Software"));
  EXPECT_FALSE(registry.KeyExists("HKEY_LOCAL_MACHINE\\Software"));
  EXPECT_EQ(FileText(), before);

  // A regular file where the folder must be makes the write fail; the key must then be absent, so
  // the failed change is undone rather than just unsaved.
  WriteFile(folder_.path() / "plain", "not a folder");
  FileRegistry unwritable(folder_.path() / "plain" / "registry.reg");
  EXPECT_FALSE(unwritable.CreateKey(kKey));
  EXPECT_FALSE(unwritable.KeyExists(kKey));
}

TEST_F(FileRegistryTest, DeletionsAreWrittenThrough) {
  FileRegistry registry(File());
  ASSERT_TRUE(registry.CreateKey(std::string(kKey) + "\\Sub"));
  ASSERT_TRUE(registry.SetValue(kKey, RegistryValue::Text("a", "1")));
  ASSERT_TRUE(registry.SetValue(kKey, RegistryValue::Text("b", "2")));
  // Value names match ignoring case: "A" removes "a".
  EXPECT_TRUE(registry.DeleteValue(kKey, "A"));
  EXPECT_FALSE(registry.DeleteKey(kKey));  // it has a sub-key
  EXPECT_TRUE(registry.DeleteKey(std::string(kKey) + "\\Sub"));
  EXPECT_EQ(FileText(), std::string(kHeader) +
                            "[HKEY_CURRENT_USER]\r\n\r\n"
                            "[HKEY_CURRENT_USER\\Software]\r\n\r\n"
                            "[HKEY_CURRENT_USER\\Software\\Quenlark]\r\n\"b\"=\"2\"\r\n\r\n");
}

TEST(RegistryFilePath, RegistryVariableThenDataFolder) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string path;
  };
  // SUMORA_REGISTRY wins when non-empty. An empty one falls through to SUMORA_HOME, then
  // XDG_DATA_HOME/sumora, then HOME/.local/share/sumora, each ending in registry.reg.
  const Case cases[] = {
      {{{"SUMORA_REGISTRY", "/r/hive.reg"}, {"SUMORA_HOME", "/s"}}, "/r/hive.reg"},
      {{{"SUMORA_REGISTRY", ""}, {"SUMORA_HOME", "/s"}}, "/s/registry.reg"},
      {{{"XDG_DATA_HOME", "/x"}}, "/x/sumora/registry.reg"},
      {{{"HOME", "/h"}}, "/h/.local/share/sumora/registry.reg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto lookup = [&](const char* name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(RegistryFilePath(lookup).string(), c.path);
  }
  // With none of them set there is no place for the file, and RegistryFilePath throws AppError.
  EXPECT_THROW(RegistryFilePath([](const char*) { return std::optional<std::string>(); }),
               base::AppError);
}

}  // namespace
}  // namespace sumora::registry
