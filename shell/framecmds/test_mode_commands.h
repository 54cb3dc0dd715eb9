// The test mode: an outside test controller starts the program with a test list; the
// program runs the list's current item and tells the controller which one it runs.
#pragma once
#include <memory>
#include <string>

#include "app/frame_command_group.h"

class CTxTestList;

class CTestModeCommands : public TxFrameCommandGroup<CTestModeCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;
    ~CTestModeCommands() override;

    static std::span<const TxMsgMapEntry> Commands();
    void TestRunEnded() override;
    void TestStepEnded() override;

private:
    LRESULT OnTestIgnored(WPARAM, LPARAM) { return 0; }
    // Reads the list, then runs its current item.
    LRESULT OnTestLoad(WPARAM, LPARAM);
    // The item's settings, its log folder, the controller told, the project loaded.
    LRESULT OnTestItem(WPARAM, LPARAM);
    // As a batch's run step: the whole job in continuous run.
    LRESULT OnTestRun(WPARAM, LPARAM);

    int m_nTestStep = 0; // 1 the project loads, 2 the run is reset
    std::unique_ptr<CTxTestList> m_pTestList;
    long m_nTestIndex = 0;
};
