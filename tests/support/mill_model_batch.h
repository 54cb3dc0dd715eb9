// A batch run on the example mill with a machine model, as a user runs it: the definition
// m.mch and the model m.msf that the test wrote into its folder, the tools and the program
// given, the 100 x 80 x 30 box; txshell runs it with a runtime and data folder of its own,
// and with the user's settings file given, if any.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "plat_text.h"
#include "support/private_user_folders.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

// The text of a file of examples/, for a test that writes it changed.
inline std::string exampleFileText(const char* name)
{
    std::ifstream in(std::string(TX_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline ProgramOutcome runMillModelBatch(const TempFolder& folder, const std::string& tools, const std::string& program,
                                        const std::string& settings = {})
{
    const PrivateUserFolders user;
    if (!settings.empty()) {
        std::filesystem::create_directories(user.data_.path() / "txshell");
        writeBytes(platFromUtf8((user.data_.path() / "txshell" / "txshell2025.xml").string()), settings);
    }
    writeBytes(folder.file(L"t.tol"), tools);
    writeBytes(folder.file(L"p.h"), program);
    writeBytes(folder.file(L"run.txb"), "LOADMACHINE m.mch\nLOAD_VM on m.msf\nLOADTOOLSET t.tol\n"
                                        "LOADBOXMATERIAL 100 80 30\nCUT p.h\nEXIT\n");
    return runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-qor_%_", "-batchmode", "-batch", "run.txb"});
}
