#include <gtest/gtest.h>

#include "addin/host/RegisterFunctions.h"
#include "base/AppError.h"
#include "base/FakeClock.h"
#include "base/StandardLocale.h"
#include "platform/forms/RecordingUiServices.h"
#include "platform/log/MemoryLogWriter.h"
#include "platform/registry/FileRegistry.h"
#include "platform/registry/MemoryRegistry.h"
#include "tests/support/TempFolder.h"

namespace sumora::host {
namespace {

using registry::RegistryValue;
using ValueList = std::vector<RegistryValue>;

const std::string kEntry(kQBFunctionsEntry);

RegistryValue Other(std::string name) {
  return RegistryValue::Text(std::move(name), "/A \"Other.Functions\"");
}

// Writes refused, as by a registry that cannot save.
class RefusingRegistry : public registry::MemoryRegistry {
 public:
  bool SetValue(std::string_view, const RegistryValue&) override { return false; }
};

// Reads fail with an error, as by a registry that cannot be read.
class FailingRegistry : public registry::MemoryRegistry {
 public:
  std::optional<ValueList> Values(std::string_view) const override {
    throw base::AppError(base::kErrPathFileAccess, "test", "unreadable");
  }
  bool KeyExists(std::string_view keyPath) const override {
    if (keyPath.find("13.0") != std::string_view::npos)
      throw base::AppError(base::kErrPathFileAccess, "test", "unreadable");
    return MemoryRegistry::KeyExists(keyPath);
  }
};

class RegisterFunctionsTest : public testing::Test {
 protected:
  RegisterFunctionsTest() : process_(Ports()) { process_.registry = registry_; }

  AddinPorts Ports() {
    auto log = std::make_unique<log::MemoryLogWriter>();
    log_ = log.get();
    return {clock_, base::UsEnglishLocale(), ui_, "/data", "/addin", std::move(log)};
  }
  void UseRegistry(std::shared_ptr<registry::Registry> registry) { process_.registry = registry; }
  static void AddOptions(registry::Registry& registry, std::string_view version,
                         const ValueList& values) {
    ASSERT_TRUE(registry.CreateKey(ExcelOptionsKeyPath(version)));
    for (const auto& value : values)
      ASSERT_TRUE(registry.SetValue(ExcelOptionsKeyPath(version), value));
  }
  ValueList Options(std::string_view version) const {
    return process_.registry->Values(ExcelOptionsKeyPath(version)).value_or(ValueList{});
  }
  void ExpectRegistrationFailedMessage() const {
    EXPECT_EQ(ui_.messages(),
              (std::vector<forms::RecordingUiServices::Message>{
                  {"Could not register formula functions.", forms::kOkOnly, "Sumora"}}));
  }

  base::FakeClock clock_;
  forms::RecordingUiServices ui_;
  log::MemoryLogWriter* log_ = nullptr;
  std::shared_ptr<registry::MemoryRegistry> registry_ =
      std::make_shared<registry::MemoryRegistry>();
  AddinProcess process_;
};

TEST_F(RegisterFunctionsTest, FindExcelVersionTakesTheHighestFrom14DownTo11) {
  struct Case {
    std::vector<std::string> keys;  // Office sub-keys that exist
    std::string version;
  };
  const Case cases[] = {
      {{}, ""},
      {{"11.0\\Excel"}, "11.0"},
      {{"11.0\\Excel", "14.0\\Excel"}, "14.0"},
      {{"12.0\\Excel", "13.0\\Excel"}, "13.0"},
      {{"16.0\\Excel", "15.0\\Excel", "10.0\\Excel"}, ""},
      {{"14.0\\Word", "12.0\\Excel"}, "12.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    auto registry = std::make_shared<registry::MemoryRegistry>();
    for (const auto& key : c.keys)
      registry->CreateKey("HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\" + key);
    UseRegistry(registry);
    EXPECT_EQ(FindExcelVersion(process_), c.version);
  }
}

TEST_F(RegisterFunctionsTest, OpenRegistryKeySwallowsEveryFailure) {
  registry_->CreateKey(ExcelKeyPath("13.0"));
  EXPECT_EQ(OpenRegistryKey(process_, ExcelKeyPath("13.0")), ExcelKeyPath("13.0"));
  EXPECT_EQ(OpenRegistryKey(process_, ExcelKeyPath("14.0")), std::nullopt);
  UseRegistry(std::make_shared<FailingRegistry>());
  EXPECT_EQ(OpenRegistryKey(process_, ExcelKeyPath("13.0")), std::nullopt);
  UseRegistry(nullptr);
  EXPECT_EQ(OpenRegistryKey(process_, ExcelKeyPath("13.0")), std::nullopt);
}

TEST_F(RegisterFunctionsTest, AddsTheEntryUnderTheNextFreeOpenName) {
  struct Case {
    ValueList existing;
    std::string added;  // "" when nothing may be written
  };
  const Case cases[] = {
      {{}, "OPEN"},
      {{RegistryValue::Text("Firstrun", kEntry), RegistryValue::Number("OPTIONS", 1)}, "OPEN"},
      {{Other("OPEN"), Other("OPEN1")}, "OPEN2"},
      {{Other("OPEN3")}, "OPEN4"},
      {{Other("OPEN12")}, "OPEN13"},
      {{Other("OPEN"), Other("OPEN9")}, "OPEN10"},
      {{Other("OPEN9"), Other("OPEN10")}, "OPEN11"},  // OPEN10 is computed but taken
      {{Other("OPEN"), Other("open1")}, "OPEN2"},     // names are one regardless of case
      {{Other("OPEN100")}, "OPEN11"},                 // only the fifth and sixth characters count
      {{Other("OPENX")}, "OPEN1"},
      {{Other("OPEN"), RegistryValue::Text("OPEN1", kEntry), Other("OPEN2")}, ""},
      {{RegistryValue::Text("OPEN7", kEntry)}, ""},
      {{RegistryValue::Text("OPEN", "/a \"sumora.qbfunctions\"")}, "OPEN1"},
      {{RegistryValue::Text("OPEN", "/A Sumora.QBFunctions")}, "OPEN1"},
      {{RegistryValue::Text("open", kEntry)}, "OPEN1"},  // "OPEN" is compared with its case
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.added);
    auto registry = std::make_shared<registry::MemoryRegistry>();
    registry->CreateKey(ExcelKeyPath("11.0"));
    AddOptions(*registry, "11.0", c.existing);
    UseRegistry(registry);
    RegisterQBFunctions(process_);
    ValueList expected = c.existing;
    if (!c.added.empty()) expected.push_back(RegistryValue::Text(c.added, kEntry));
    EXPECT_EQ(Options("11.0"), expected);
  }
  EXPECT_TRUE(ui_.messages().empty());
  EXPECT_TRUE(log_->entries().empty());
}

TEST_F(RegisterFunctionsTest, SecondStartAddsNothingAndOnlyTheHighestVersionChanges) {
  for (const char* version : {"11.0", "14.0"}) {
    registry_->CreateKey(ExcelKeyPath(version));
    AddOptions(*registry_, version, {Other("OPEN")});
  }
  RegisterQBFunctions(process_);
  RegisterQBFunctions(process_);
  EXPECT_EQ(Options("14.0"), (ValueList{Other("OPEN"), RegistryValue::Text("OPEN1", kEntry)}));
  EXPECT_EQ(Options("11.0"), ValueList{Other("OPEN")});
}

TEST_F(RegisterFunctionsTest, WithoutExcelOnlyTheLogLineIsWritten) {
  registry_->CreateKey(ExcelKeyPath("15.0"));
  AddOptions(*registry_, "15.0", {});
  RegisterQBFunctions(process_);
  EXPECT_TRUE(Options("15.0").empty());
  UseRegistry(nullptr);
  RegisterQBFunctions(process_);
  const log::MemoryLogWriter::Entry line{
      false, "Could not find Excel, could not auto-register QBFunctions"};
  EXPECT_EQ(log_->entries(), (std::vector<log::MemoryLogWriter::Entry>{line, line}));
  EXPECT_TRUE(ui_.messages().empty());
}

TEST_F(RegisterFunctionsTest, OptionsThatCannotBeReadOrWrittenShowTheMessage) {
  registry_->CreateKey(ExcelKeyPath("12.0"));  // no Options key
  RegisterQBFunctions(process_);
  EXPECT_FALSE(registry_->KeyExists(ExcelOptionsKeyPath("12.0")));
  ExpectRegistrationFailedMessage();

  for (std::shared_ptr<registry::MemoryRegistry> failing :
       {std::shared_ptr<registry::MemoryRegistry>(std::make_shared<RefusingRegistry>()),
        std::shared_ptr<registry::MemoryRegistry>(std::make_shared<FailingRegistry>())}) {
    ui_ = forms::RecordingUiServices();
    failing->CreateKey(ExcelKeyPath("12.0"));
    failing->CreateKey(ExcelOptionsKeyPath("12.0"));
    UseRegistry(failing);
    RegisterQBFunctions(process_);
    EXPECT_TRUE(failing->MemoryRegistry::Values(ExcelOptionsKeyPath("12.0"))->empty());
    ExpectRegistrationFailedMessage();
  }
  EXPECT_TRUE(log_->entries().empty());
}

TEST_F(RegisterFunctionsTest, RegistersInTheRegistryFile) {
  test::TempFolder folder;
  auto file = folder.path() / "registry.reg";
  {
    auto registry = std::make_shared<registry::FileRegistry>(file);
    registry->CreateKey(ExcelKeyPath("14.0"));
    AddOptions(*registry, "14.0", {Other("OPEN"), Other("OPEN9")});
    UseRegistry(registry);
    RegisterQBFunctions(process_);
  }
  registry::FileRegistry reloaded(file);
  EXPECT_EQ(reloaded.Values(ExcelOptionsKeyPath("14.0")),
            (ValueList{Other("OPEN"), Other("OPEN9"), RegistryValue::Text("OPEN10", kEntry)}));
}

}  // namespace
}  // namespace sumora::host
