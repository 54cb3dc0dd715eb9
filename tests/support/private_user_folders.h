// A runtime and a data folder of the session's own, set as XDG_RUNTIME_DIR and XDG_DATA_HOME
// for its life, so the program under test never meets another instance's lock or stock
// backups. Derive from it first: the folders must exist before the program starts.
#pragma once
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

struct PrivateUserFolders {
    const TempFolder runtime_{"txshell-run-"};
    const TempFolder data_{"txshell-data-"};
    const ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path().string()};
    const ScopedEnv dataEnv_{"XDG_DATA_HOME", data_.path().string()};
};
