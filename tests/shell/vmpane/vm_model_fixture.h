// The example mill loaded in a started engine, with a headless back-end that records the
// message boxes the dialogs show.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_engine.h"
#include "gui_vm.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

inline std::wstring vmExamplePath(const char* name)
{
    return platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/" + name);
}

// Each box's text and string id; it is answered with its default button.
class VmRecordingBoxes : public HeadlessBackend {
public:
    int MessageBox(const std::wstring& text, UINT type, UINT id) override
    {
        texts.push_back(platToUtf8(text));
        ids.push_back(id);
        return TxDefaultBoxAnswer(type);
    }
    std::vector<std::string> texts;
    std::vector<UINT> ids;
};

class VmModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        AfxSetBackend(&boxes_);
        ASSERT_GE(guiVmLoad(vmExamplePath("mill3.msf").c_str()), 0);
    }
    void TearDown() override
    {
        AfxSetBackend(nullptr);
        guiVmUnload();
        guiTermDll();
    }

    const TempFolder scratch_{"vm-model-"};
    VmRecordingBoxes boxes_;
};
