#include <ostream>

#include "cli/Args.h"
#include "cli/verbs/Verbs.h"

namespace sumora::cli {

Verb VersionVerb() {
  return {"version", "print the version", "Usage: sumora version\n\nPrints the version.\n",
          [](CommandContext& context, const std::vector<std::string>& words) {
            Args(words, {}, {}).ExpectPositionals(0, 0);
            context.out << "sumora " << SUMORA_VERSION << "\n";
            return 0;
          }};
}

}  // namespace sumora::cli
