// A dialect outside the engine reaches its stored callbacks through the shared library's
// exports alone: this program links nothing else of the engine.
#include <gtest/gtest.h>

#include "cnc_stored_callbacks.h"
#include "engine/core/engine_start.h"
#include "gui_files.h"
#include "support/scratch_folder.h"

namespace {

bool answersYes(void* argument) { return argument != nullptr; }

TEST(StoredCallbackExports, AreStoredAndCalledWhileTheDefinitionsHookServes)
{
    const TempFolder data{"tx-exports-"};
    ASSERT_EQ(startEngineIn(data.folder()), 0);
    const std::wstring machine = platFromUtf8(TX_EXAMPLES_DIR "/heidenhain.mch"); // served by a hook
    ASSERT_EQ(guiFileOpenMch(machine.c_str()), 0);
    int argument = 0;
    ASSERT_TRUE(cncSetStoredCallback(2, answersYes, false));
    EXPECT_TRUE(cncCallStoredCallback(2, &argument));
    ASSERT_EQ(guiFileOpenMch(machine.c_str()), 0);
    EXPECT_FALSE(cncCallStoredCallback(2, &argument)) << "the definition read destroyed it";
    guiTermDll();
}

} // namespace
