// The simulation settings section of a project: the checks and switches of a run, the
// plot, break-point, speed-display and skip settings, and the work-recorder set-up, moved
// between the engine's run options and the file. Values that only older files carried are
// kept and written back.
#pragma once
#include "project/prj_serializer.h"

#include <string>
#include <vector>

class CTxPrjSrSetting : public CTxPrjSerializer {
public:
    static constexpr int kSpeedLevels = 5;

    TX_PROJECT_SECTION_OVERRIDES();
    int32_t GetItemCount(int32_t id) override;
    TX_PROJECT_ITEM_OVERRIDES();

private:
    void RegisterFlagBits();
    void RegisterSwitches();
    void RegisterNumbers();
    void RegisterWorkRecorder();
    int RegisterFlagBit(const wchar_t* key, int32_t id, uint32_t mask);
    void GetRunSwitches();
    void SetRunSwitches();
    void GetWorkRecorder();
    void SetWorkRecorder();

    // Simulation switches (one flag word) and the values that go with some of its bits.
    uint32_t m_simSwitches = 0;
    double m_jigMargin = 0.0;
    double m_revolvedMargin = 0.0;
    double m_revolvedTolerance = 0.0;
    double m_thickness = 0.0;
    int32_t m_plotValue = 0;
    uint16_t m_plotSwitch = 0;
    int32_t m_stdBreakPoint = 0;
    uint16_t m_errorAllStop = 0;
    uint16_t m_errorNoStop = 0;
    int32_t m_safeMonitorBlocks = 0;
    int32_t m_modelMemory = 0;
    uint16_t m_clearWork5x = 0;
    uint16_t m_objectsReadOnly = 0;
    uint16_t m_bindReport = 0;
    uint16_t m_resetReport = 0;
    uint16_t m_resetLog = 0;
    uint16_t m_noNormalMessages = 0;
    uint16_t m_noWarnings = 0;
    double m_speedLevels[kSpeedLevels] = {};
    int32_t m_lastSpeedLevel = 2; // a project without the key runs at the middle speed
    double m_rapidRate = 0.0;
    int32_t m_optionalSkip = 0;
    uint16_t m_optionalStop = 0;
    std::wstring m_recorderDataPath;
    int32_t m_recorderTrigger = 0;
    int32_t m_recorderSubProgramType = 0;
    std::vector<std::wstring> m_recorderPrograms;
    // Values of older files that no engine call takes.
    uint16_t m_moldRetain = 0;
    double m_defaultSpindle = 0.0;
    double m_plotScale = 0.0;
    double m_machinePoint[3] = {};
    double m_workDifference[3] = {};
    uint16_t m_waitStop = 0;
    uint16_t m_showWorkCollision = 0;
    int32_t m_rotateSpecAngle = 0;
    double m_rotateShowAngle = 10.0;
};
