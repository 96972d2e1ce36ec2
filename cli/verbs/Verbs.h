#pragma once

#include "cli/Verb.h"

// One function per verb of the command, each in its own file.
namespace sumora::cli {

Verb DemoVerb();
Verb VersionVerb();

}  // namespace sumora::cli
