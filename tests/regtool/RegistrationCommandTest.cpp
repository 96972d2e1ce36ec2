/*
 * Exercises RegistrationCommand, which adds or removes one entry, kEntryData, in the options key
 * of the highest version from 16.0 down to 11.0 that has one. It works through RegistryFunctions
 * over a counting in-memory registry. /REGISTER writes the entry under a free OPEN name unless
 * some OPEN name already holds it, and /UNREGISTER removes it. Each run must close every handle it
 * opened, print fixed messages, and return kExitSuccess, kExitUsage or kExitError.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/Files.h"
#include "platform/registry/MemoryRegistry.h"
#include "regtool/RegistrationCommand.h"
#include "tests/support/TempFolder.h"

namespace sumora::regtool {
namespace {

using registry::RegistryValue;
using ValueList = std::vector<RegistryValue>;

const std::string kEntry(kEntryData);

std::string Options(std::string_view version) {
  return "HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\" + std::string(version) +
         "\\Excel\\Options";
}

// An OPEN-style name whose data is not the entry: it takes the name without counting as
// registered.
RegistryValue Other(std::string name) {
  return RegistryValue::Text(std::move(name), "/A \"Other.Functions\"");
}

// Counts the changes asked of it; can refuse every change.
class CountingRegistry : public registry::MemoryRegistry {
 public:
  // Each override counts the attempt before delegating, so failed and refused calls count too;
  // refuse affects only SetValue and DeleteValue.
  bool CreateKey(std::string_view keyPath) override {
    ++changes;
    return MemoryRegistry::CreateKey(keyPath);
  }
  bool DeleteKey(std::string_view keyPath) override {
    ++changes;
    return MemoryRegistry::DeleteKey(keyPath);
  }
  bool SetValue(std::string_view keyPath, const RegistryValue& value) override {
    ++changes;
    return !refuse && MemoryRegistry::SetValue(keyPath, value);
  }
  bool DeleteValue(std::string_view keyPath, std::string_view name) override {
    ++changes;
    return !refuse && MemoryRegistry::DeleteValue(keyPath, name);
  }
  int changes = 0;
  bool refuse = false;
};

class RegistrationCommandTest : public testing::Test {
 protected:
  // Goes straight to MemoryRegistry, past the counting overrides, so changes counts only the
  // command's own calls.
  void AddOptions(std::string_view version, const ValueList& values) {
    registry_.MemoryRegistry::CreateKey(Options(version));
    for (const auto& value : values) registry_.MemoryRegistry::SetValue(Options(version), value);
  }
  // Each run gets fresh RegistryFunctions with an empty environment and must leave no handle open.
  int Run(std::string_view commandLine) {
    RegistryFunctions functions(registry_,
                                [](const char*) { return std::optional<std::string>(); });
    RegistrationCommand command(functions, messages_);
    int status = command.Run(commandLine);
    EXPECT_EQ(functions.OpenHandleCount(), 0u);
    return status;
  }
  ValueList Values(std::string_view version) const {
    return registry_.Values(Options(version)).value_or(ValueList{});
  }

  CountingRegistry registry_;
  std::ostringstream messages_;
};

TEST_F(RegistrationCommandTest, RegisterAddsTheEntryUnderANewOpenName) {
  struct Case {
    ValueList existing;
    std::string added;  // "" when nothing may be written
  };
  // Per the cases, all digits after OPEN count, a taken result is stepped past, and a non-numeric
  // or unreadably large suffix gives OPEN1. The entry under a non-OPEN name, or data differing in
  // case, is not registered.
  const Case cases[] = {
      {{}, "OPEN"},
      {{RegistryValue::Text("Firstrun", kEntry)}, "OPEN"},
      {{Other("OPEN")}, "OPEN1"},
      {{Other("OPEN"), Other("OPEN9")}, "OPEN10"},
      {{Other("OPEN"), Other("OPEN12")}, "OPEN13"},
      {{Other("OPEN123")}, "OPEN124"},                // every digit after OPEN counts
      {{Other("OPEN9"), Other("OPEN10")}, "OPEN11"},  // OPEN10 is computed but taken
      {{Other("OPEN"), Other("open1")}, "OPEN2"},
      {{Other("OPENX")}, "OPEN1"},
      {{Other("OPEN99999999999999999999999")}, "OPEN1"},
      {{Other("OPEN"), RegistryValue::Text("OPEN3", kEntry), Other("OPEN4")}, ""},
      {{RegistryValue::Text("OPEN", "/a \"sumora.qbfunctions\"")}, "OPEN1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.added);
    registry_ = CountingRegistry();
    AddOptions("16.0", c.existing);
    EXPECT_EQ(Run("/REGISTER"), kExitSuccess);
    ValueList expected = c.existing;
    if (!c.added.empty()) expected.push_back(RegistryValue::Text(c.added, kEntry));
    EXPECT_EQ(Values("16.0"), expected);
    // One change when the entry is written, and none when it is already there.
    EXPECT_EQ(registry_.changes, c.added.empty() ? 0 : 1);
  }
  EXPECT_EQ(messages_.str(), "");
}

// 16.0 has no options key, so 14.0 is the highest and alone gets the entry; the second run, in
// lower case, finds it and changes nothing.
TEST_F(RegistrationCommandTest, OnlyTheHighestOptionsKeyChangesAndOnlyOnce) {
  registry_.MemoryRegistry::CreateKey(
      "HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\16.0\\Excel");
  AddOptions("14.0", {Other("OPEN")});
  AddOptions("11.0", {Other("OPEN")});
  EXPECT_EQ(Run("/REGISTER"), kExitSuccess);
  EXPECT_EQ(Run("/register"), kExitSuccess);
  EXPECT_EQ(Values("14.0"), (ValueList{Other("OPEN"), RegistryValue::Text("OPEN1", kEntry)}));
  EXPECT_EQ(Values("11.0"), ValueList{Other("OPEN")});
  EXPECT_EQ(registry_.changes, 1);
}

TEST_F(RegistrationCommandTest, CommandLineMustBeOneOfTheTwoOptions) {
  struct Case {
    std::string commandLine;
    int status;
    std::size_t values;  // in the options afterwards
  };
  // Only "/register" or "/unregister" as the whole line, in any case, is accepted; extra words, a
  // leading space or a missing slash is a usage error that writes nothing.
  const Case cases[] = {
      {"/register", kExitSuccess, 1},   {"/Register", kExitSuccess, 1},
      {"/REGISTER x", kExitUsage, 0},   {"", kExitUsage, 0},
      {"REGISTER", kExitUsage, 0},      {" /REGISTER", kExitUsage, 0},
      {"/unregister", kExitSuccess, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commandLine);
    registry_ = CountingRegistry();
    messages_.str("");
    AddOptions("15.0", {});
    EXPECT_EQ(Run(c.commandLine), c.status);
    EXPECT_EQ(Values("15.0").size(), c.values);
    EXPECT_EQ(messages_.str(),
              c.status == kExitUsage
                  ? "SumoraReg: Unknown command option.  Use either /REGISTER or /UNREGISTER\n"
                  : "");
  }
  // CommandLineText joins arguments with single spaces, and no arguments give an empty line.
  EXPECT_EQ(CommandLineText({"/REGISTER", "x"}), "/REGISTER x");
  EXPECT_EQ(CommandLineText({}), "");
}

// 17.0 is outside the versions searched and 14.0 lacks an options key, so there is nowhere to
// register.
TEST_F(RegistrationCommandTest, WithoutOptionsKeyNothingIsWrittenAnywhere) {
  registry_.MemoryRegistry::CreateKey(
      "HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\17.0\\Excel\\Options");
  registry_.MemoryRegistry::CreateKey(
      "HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\14.0\\Excel");
  EXPECT_EQ(Run("/REGISTER"), kExitError);
  EXPECT_EQ(messages_.str(),
            "SumoraReg: Error: No Excel options key was found for versions 11 to 16; nothing was "
            "registered.\n");
  EXPECT_EQ(Run("/UNREGISTER"), kExitSuccess);  // nothing is registered anywhere
  EXPECT_EQ(registry_.changes, 0);
  EXPECT_TRUE(registry_.Values("HKEY_CURRENT_USER")->empty());
}

// Only the OPEN value holding exactly the entry goes. Keep holds the same data under another name
// and OPEN3 holds data differing in case, so both stay. The second run finds nothing and changes
// nothing.
TEST_F(RegistrationCommandTest, UnregisterRemovesExactlyTheEntry) {
  const ValueList others = {Other("OPEN"), RegistryValue::Text("Keep", kEntry), Other("OPEN2"),
                            RegistryValue::Text("OPEN3", "/a \"sumora.qbfunctions\"")};
  ValueList values = others;
  values.insert(values.begin() + 1, RegistryValue::Text("OPEN1", kEntry));
  AddOptions("13.0", values);
  EXPECT_EQ(Run("/UNREGISTER"), kExitSuccess);
  EXPECT_EQ(Values("13.0"), others);
  EXPECT_EQ(Run("/UNREGISTER"), kExitSuccess);
  EXPECT_EQ(Values("13.0"), others);
  EXPECT_EQ(registry_.changes, 1);
  EXPECT_EQ(messages_.str(), "");
}

TEST_F(RegistrationCommandTest, RefusedChangesAreReportedAsErrors) {
  AddOptions("12.0", {RegistryValue::Text("OPEN", kEntry)});
  registry_.refuse = true;
  EXPECT_EQ(Run("/UNREGISTER"), kExitError);
  // Removed past the counting layer so that the next /REGISTER must attempt a write, which is
  // refused.
  registry_.MemoryRegistry::DeleteValue(Options("12.0"), "OPEN");
  EXPECT_EQ(Run("/REGISTER"), kExitError);
  EXPECT_EQ(messages_.str(),
            "SumoraReg: Error: The value OPEN cannot be removed from the key "
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\12.0\\Excel\\Options.\n"
            "SumoraReg: Error: The value OPEN cannot be written to the key "
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\12.0\\Excel\\Options.\n");
}

// The file's third line is neither a key nor a value, so loading fails before any change with a
// message naming the path and line, and the file is left byte for byte.
TEST(RunSumoraReg, UnreadableRegistryFileIsAnErrorAndStaysAsItWas) {
  test::TempFolder folder;
  auto file = folder.path() / "hive.reg";
  const std::string text = "Windows Registry Editor Version 5.00\r\n\r\nOPEN=1\r\n";
  std::ofstream(file, std::ios::binary) << text;
  auto env = [&](const char* name) -> std::optional<std::string> {
    if (std::string_view(name) == "SUMORA_REGISTRY") return file.string();
    return std::nullopt;
  };
  std::ostringstream messages;
  EXPECT_EQ(RunSumoraReg({"/REGISTER"}, env, messages), kExitError);
  EXPECT_EQ(messages.str(), "SumoraReg: Error: " + file.string() +
                                " line 3: expected a [key] line or a \"name\"=value line\n");
  EXPECT_EQ(base::ReadWholeFile(file), text);

  // With no environment variables there is no place for the registry file, and this is reported as
  // an error message rather than thrown.
  messages.str("");
  EXPECT_EQ(RunSumoraReg(
                {"/REGISTER"}, [](const char*) { return std::optional<std::string>(); }, messages),
            kExitError);
  EXPECT_EQ(messages.str(),
            "SumoraReg: Error: No place for the registry file: set SUMORA_REGISTRY, SUMORA_HOME or "
            "HOME.\n");
}

}  // namespace
}  // namespace sumora::regtool
