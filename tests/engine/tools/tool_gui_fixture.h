// The state the tool dialogs find: the engine started with the example job's machine and
// tool file loaded on channel 0, in a scratch folder of its own.
#pragma once
#include <gtest/gtest.h>

#include "core/message_list.h"
#include "core/path_registry.h"
#include "gui_engine.h"
#include "integration/job_session.h"
#include "support/scratch_folder.h"

class ExampleToolsLoaded : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        pathResetAll(); // the registry outlives the engine: no file of an earlier test
        ASSERT_EQ(jobStartEngine(scratch_.folder(), true), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), ExampleJob{}, jobCoarsestFineness()), 0);
    }
    void TearDown() override { guiTermDll(); }

    static bool reported(long code)
    {
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == code)
                return true;
        return false;
    }

    // The cause of the newest message of that number (0 without one); 1 when there is none.
    static long causeOf(long code)
    {
        long cause = 1;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == code)
                cause = n->msg.cause ? n->msg.cause->code : 0;
        return cause;
    }

    const TempFolder scratch_{"tool-gui-"};
};
