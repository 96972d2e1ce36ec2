// Runs the built SumoraReg program over a registry file in a temporary data
// folder, as an installer would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>

#include "base/Files.h"
#include "platform/registry/FileRegistry.h"
#include "platform/registry/RegFile.h"
#include "tests/support/TempFolder.h"

namespace sumora::regtool {
namespace {

using registry::RegistryValue;
using ValueList = std::vector<RegistryValue>;

// The value text SumoraReg is expected to write when registering.
const std::string kEntry = "/A \"Sumora.QBFunctions\"";

// For example, "14.0" gives the Excel Options key of Office 14.0 under the current user.
std::string Options(std::string_view version) {
  return "HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\" + std::string(version) +
         "\\Excel\\Options";
}

RegistryValue Other(std::string name) {
  return RegistryValue::Text(std::move(name), "/A \"Other.Functions\"");
}

// Single quotes make the shell pass a path containing spaces as one argument.
std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

class SumoraRegTest : public testing::Test {
 protected:
  std::filesystem::path File() const { return home_.path() / "registry.reg"; }

  // Writes through FileRegistry to the same file the program works on. ASSERT failures here return
  // only from this helper.
  void AddOptions(std::string_view version, const ValueList& values) {
    registry::FileRegistry registry(File());
    ASSERT_TRUE(registry.CreateKey(Options(version)));
    for (const auto& value : values) ASSERT_TRUE(registry.SetValue(Options(version), value));
  }

  struct Outcome {
    int status;
    std::string messages;
  };
  // Clears SUMORA_REGISTRY and points SUMORA_HOME at the temporary folder, then sends stderr to a
  // file that is read back as the messages. The status is decoded only after checking that the
  // program exited normally.
  Outcome Run(const std::string& args) const {
    auto errors = home_.path() / "stderr.txt";
    std::string command = "env -u SUMORA_REGISTRY SUMORA_HOME=" + Quoted(home_.str()) + " " +
                          Quoted(SUMORA_REG_PROGRAM) + " " + args + " 2>" + Quoted(errors.string());
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    return {WEXITSTATUS(status), base::ReadWholeFile(errors)};
  }

  // The file is a complete export: it reads back, and every line ends in CR LF.
  ValueList ValidFileValues(std::string_view version) const {
    std::string text = base::ReadWholeFile(File());
    EXPECT_TRUE(text.starts_with("Windows Registry Editor Version 5.00\r\n\r\n"));
    // Each '\n' must follow a '\r'. The header check guarantees the first '\n' is not at byte 0.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      EXPECT_EQ(text[at - 1], '\r') << "at byte " << at;
    }
    auto tree = registry::ParseRegFile(text, File().string());
    return tree.Values(Options(version)).value_or(ValueList{});
  }

  // The inode number changes if the file is replaced by a new one, so an equal inode and equal
  // bytes show the file was left alone.
  ino_t FileIdentity() const {
    struct stat info {};
    EXPECT_EQ(::stat(File().c_str(), &info), 0);
    return info.st_ino;
  }

  test::TempFolder home_;
};

// With OPEN and OPEN9 taken in 14.0, the highest version gets OPEN10 and 11.0 is untouched. A
// lowercase command is accepted and changes nothing. An extra argument exits with status 2.
// Unregistering removes only the added entry.
TEST_F(SumoraRegTest, RegistersOnceInTheHighestVersionAndUnregisters) {
  AddOptions("14.0", {Other("OPEN"), Other("OPEN9")});
  AddOptions("11.0", {Other("OPEN")});

  Outcome first = Run("/REGISTER");
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.messages, "");
  const ValueList registered = {Other("OPEN"), Other("OPEN9"),
                                RegistryValue::Text("OPEN10", kEntry)};
  EXPECT_EQ(ValidFileValues("14.0"), registered);
  EXPECT_EQ(ValidFileValues("11.0"), ValueList{Other("OPEN")});

  const std::string before = base::ReadWholeFile(File());
  const ino_t identity = FileIdentity();
  Outcome second = Run("/register");
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(base::ReadWholeFile(File()), before);
  EXPECT_EQ(FileIdentity(), identity);  // not even rewritten

  Outcome refused = Run("/REGISTER x");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.messages,
            "SumoraReg: Unknown command option.  Use either /REGISTER or /UNREGISTER\n");
  EXPECT_EQ(FileIdentity(), identity);

  EXPECT_EQ(Run("/UNREGISTER").status, 0);
  EXPECT_EQ(ValidFileValues("14.0"), (ValueList{Other("OPEN"), Other("OPEN9")}));
  EXPECT_EQ(ValidFileValues("11.0"), ValueList{Other("OPEN")});
}

// Without any options key, the program exits with status 1 and creates no file. With OPEN12
// present, the new name is OPEN13: one past the highest number in use, not the first gap.
TEST_F(SumoraRegTest, NumbersPastTwoDigitsAndMissingExcel) {
  Outcome missing = Run("/REGISTER");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.messages,
            "SumoraReg: Error: No Excel options key was found for versions 11 to 16; nothing was "
            "registered.\n");
  EXPECT_FALSE(std::filesystem::exists(File()));

  AddOptions("16.0", {Other("OPEN"), Other("OPEN12")});
  EXPECT_EQ(Run("/REGISTER").status, 0);
  EXPECT_EQ(ValidFileValues("16.0"),
            (ValueList{Other("OPEN"), Other("OPEN12"), RegistryValue::Text("OPEN13", kEntry)}));
}

}  // namespace
}  // namespace sumora::regtool
