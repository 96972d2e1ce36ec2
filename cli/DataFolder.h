#pragma once

// The data-folder rule lives in base/ so that SumoraReg finds the same folder;
// these names keep the command's callers unchanged.
#include "base/DataFolder.h"

namespace sumora::cli {

using base::EnvLookup;
using base::ProcessEnv;
using base::ResolveDataFolder;

}  // namespace sumora::cli
