// The example job's files copied into a scratch folder, so a test can run them where it
// may write (work files, reports) beside them.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>

#include "plat_text.h"
#include "support/scratch_folder.h"

inline void copyExampleFiles(const TempFolder& folder,
                             std::initializer_list<const char*> names = {"job.mch", "job.tol", "job.nc"})
{
    for (const char* name : names)
        std::filesystem::copy_file(std::string(TX_EXAMPLES_DIR) + "/" + name,
                                   platToUtf8(folder.file(platFromUtf8(name))),
                                   std::filesystem::copy_options::overwrite_existing); // a second run copies again
}
