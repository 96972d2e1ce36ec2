#include <gtest/gtest.h>

#include <map>

#include "base/DataFolder.h"

namespace sumora::base {
namespace {

TEST(DataFolder, FirstSetVariableWins) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string folder;
  };
  const Case cases[] = {
      {{{"SUMORA_HOME", "/s"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/s"},
      {{{"SUMORA_HOME", ""}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/sumora"},
      {{{"HOME", "/h"}}, "/h/.local/share/sumora"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    auto lookup = [&](const char* name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(ResolveDataFolder(lookup), c.folder);
  }
}

}  // namespace
}  // namespace sumora::base
