// A started engine for the DXF tests, the ezdxf-made drawings of tests/data/dxf_overlay
// and the last message reported.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "gui_dxf.h"
#include "gui_engine.h"
#include "gui_messages.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

inline std::wstring dxfData(const char* name) { return platFromUtf8(std::string(TX_DXF_DATA_DIR "/") + name); }

// The layer-table entry of the layer name, or -1.
inline long entryNamed(const wchar_t* name)
{
    const std::vector<txDxfLayerDraw>& table = *guiGetDxfLayerDraw();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name)
            return static_cast<long>(i);
    return -1;
}

class DxfEngineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(jobStartEngine(scratch_.folder(), true), 0); }
    void TearDown() override
    {
        guiAllUnloadDxfDisplay();
        guiTermDll();
    }

    const tagMessage* lastMessage()
    {
        const long count = guiGetMessageTotalCount();
        return count > 0 ? guiGetMessage(count - 1) : nullptr;
    }

    std::wstring writeFile(const wchar_t* name, const std::string& text)
    {
        const std::wstring path = scratch_.file(name);
        std::ofstream(platToUtf8(path), std::ios::binary) << text;
        return path;
    }

    const TempFolder scratch_{"tx-dxf-test-"};
};
