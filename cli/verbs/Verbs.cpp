#include "cli/Verb.h"
#include "cli/verbs/Verbs.h"

namespace sumora::cli {

std::vector<Verb> AllVerbs() {
  return {
      DemoVerb(),
      VersionVerb(),
  };
}

}  // namespace sumora::cli
