// The feed optimisation section of a project: which optimisations run, their outputs, the
// feed limits and the feed changes by cutting angle, at corners, in air cuts and on
// approach, and the cutting-load options. The output switches and values go through the
// engine's optimisation output setting; the other settings keep what a file held while the
// engine refuses them, so that a save writes it back.
#pragma once
#include "project/prj_sr_forms.h"

#include <array>
#include <string>

class CTxPrjSrOptim : public CTxPrjSrForms {
public:
    TX_PROJECT_SECTION_OVERRIDES();
    TX_PROJECT_ITEM_OVERRIDES();

    // Where the number of a key lives.
    enum class Values { Output, Feed, Depth, Corner, AirCut, Approach, MachineTime, LoadPitch, Removal };

private:
    // One engine setting of the optimisation: its switches (16-bit fields from flagAt on)
    // and its numbers.
    struct SettingGroup {
        long type;
        int flagAt;
        uint16_t* switches[2];
        double* values;
        int count;
    };
    std::array<SettingGroup, 6> SettingGroups();
    double* Number(Values values, int index);
    void RegisterSwitches();
    void RegisterNumbers();
    void GetOutputSetting();
    void SetOutputSetting();
    void SetFeedValues();
    void GetLoadSettings();
    void SetLoadSettings();

    uint32_t m_outputs = 0; // output switches, as the engine's output setting bits
    double m_outputValues[3] = {}; // edge, tool and Z retract
    uint16_t m_feedSource = 0; // 1 programmed, 2 override, 0 computed
    double m_feedValues[5] = {}; // maximum, minimum, default, pitch, distance
    uint16_t m_optimiseDepth = 0;
    double m_depthValues[12] = {}; // angle feeds 0 to 5, angle values 6 to 11
    uint16_t m_optimiseCorners = 0;
    uint16_t m_cornerRate = 0;
    double m_cornerValues[20] = {};
    uint16_t m_optimiseAirCuts = 0;
    double m_airCutValues[3] = {};
    uint16_t m_optimiseApproach = 0;
    double m_approachValues[3] = {};
    uint16_t m_optimiseMachineTime = 0;
    double m_machineTimeOverrides[2] = {}; // M and S
    uint16_t m_loadPerSpin = 0;
    uint16_t m_loadOnlyMax = 0;
    uint16_t m_saveNcToFolder = 0;
    double m_loadPitchPerRevolution = 0.0;
    std::wstring m_loadFile;
    double m_removalVolumes[7] = {}; // held
};
