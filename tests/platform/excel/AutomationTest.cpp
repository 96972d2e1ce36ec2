#include <gtest/gtest.h>

#include "platform/excel/engine/AutomationHost.h"
#include "tests/platform/excel/ExcelTestSupport.h"

namespace sumora::excel::test {
namespace {

using base::ErrorValue;
using base::Variant;

TEST(Automation, FunctionsExistOnlyWhenAnOpenValueLoadsTheirClass) {
  AutomationFixture without(false);
  EXPECT_EQ(without.Put("A1", "=Echo(\"x\")"), Variant(ErrorValue::Name));
  EXPECT_EQ(without.log.created, 0);
  EXPECT_TRUE(without.registry.KeyExists(
      "HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\16.0\\Excel\\Options"));

  AutomationFixture with(true);
  EXPECT_EQ(with.log.created, 0);  // created at the first call, not at start
  EXPECT_EQ(with.Put("A1", "=Echo(\"x\")"), Variant("x"));
  EXPECT_EQ(with.Put("A2", "=echo(\"y\")&ECHO(\"z\")"), Variant("yz"));
  EXPECT_EQ(with.log.created, 1);
}

TEST(Automation, ReadsOnlyOpenValuesThatNameAnAutomationClass) {
  struct Case {
    const char* name;
    const char* data;
    bool loads;
  };
  const Case cases[] = {
      {"OPEN", "/A \"Sumora.TestFunctions\"", true},
      {"OPEN12", "/A   \"sumora.testfunctions\"", true},
      {"open2", "/a \"Sumora.TestFunctions\"", true},
      {"OPEN", "/A Sumora.TestFunctions", false},
      {"OPEN", "/R \"Sumora.TestFunctions\"", false},
      {"OPEN", "/A \"Sumora.Unknown\"", false},
      {"CLOSE", "/A \"Sumora.TestFunctions\"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.data);
    registry::MemoryRegistry registry;
    registry.CreateKey(kOptionsKey);
    registry.SetValue(kOptionsKey, registry::RegistryValue::Text(c.name, c.data));
    TestFunctionsLog log;
    engine::AutomationHost host(registry, TestClassTable(log), "16.0");
    EXPECT_EQ(host.HasFunction("Echo"), c.loads);
  }
}

TEST(Automation, CreatesTheKeysOfItsVersion) {
  registry::MemoryRegistry registry;
  engine::EngineOptions options;
  options.version = "14.0";
  auto app = engine::CreateApplication(base::UsEnglishLocale(), registry, {}, options);
  EXPECT_EQ(app->Version(), "14.0");
  EXPECT_TRUE(
      registry.KeyExists("HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\14.0\\Excel\\Options"));
  EXPECT_FALSE(registry.KeyExists("HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\16.0\\Excel"));
}

TEST(Automation, PassesArgumentsAsTheHostPassesThemToTextParameters) {
  AutomationFixture f;
  f.Put("A1", "1234.5");
  f.Put("A2", "1/5/2013");
  f.Put("A4", "TRUE");
  f.Put("A5", "'  Cash");
  f.Put("A6", "=1/3");
  f.Put("A7", "#N/A");
  struct Case {
    const char* formula;
    Variant value;
  };
  const Case cases[] = {
      {"=Args(A1,A2,A3,A4)", "1234.5|1/5/2013||True"},
      {"=Args(Trim(A5),$A$2,,\"x\")", "Cash|1/5/2013||x"},
      {"=Args(0.1+0.2,A6,DATE(2013,1,5))", "0.3|0.333333333333333|1/5/2013"},
      {"=Args(A1:A2)", ErrorValue::Value},
      {"=Args(A7)", ErrorValue::Value},
      {"=Args(1/0)", ErrorValue::Value},
      {"=Money()", 1234.5},
      {"=Money()+1", 1235.5},
      {"=Fail()", ErrorValue::Value},
      {"=Args()", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(f.Put("B1", c.formula), c.value);
  }
}

TEST(Automation, DateCellsReachTextParametersInTheLocalesShortDate) {
  AutomationFixture f(true, base::DayFirstLocale());
  f.Put("A1", "05/01/2013");
  f.Put("A2", "1234.5");
  EXPECT_EQ(f.Put("B1", "=Args(A1,A2)"), Variant("05/01/2013|1234.5"));
}

TEST(Automation, VolatileCellsRecalculateOnEveryRecalculation) {
  AutomationFixture f;
  f.Put("A1", "=Tick(\"volatile\")");
  EXPECT_EQ(f.log.ticks, 1);
  f.Put("A2", "=Tick(\"plain\")");  // A2, and A1 again: any change recalculates volatile cells
  EXPECT_EQ(f.log.ticks, 3);
  f.app->Calculate();  // A1 only
  EXPECT_EQ(f.log.ticks, 4);
  f.Put("C1", "5");
  EXPECT_EQ(f.log.ticks, 5);
  EXPECT_EQ(f.sheet->Range("A1").Value(), Variant(5.0));
  EXPECT_EQ(f.sheet->Range("A2").Value(), Variant(2.0));
  f.Put("A1", "=Tick(\"plain\")");  // no longer volatile
  int ticks = f.log.ticks;
  f.app->Calculate();
  f.app->Volatile(true);  // outside a calculation: nothing
  f.app->Calculate();
  EXPECT_EQ(f.log.ticks, ticks);
}

}  // namespace
}  // namespace sumora::excel::test
