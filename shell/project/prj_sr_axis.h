// The axis section of a project: the centres of the rotary axes, the initial and reference
// positions of every axis, the initial-tool switch and the work coordinate systems with
// their offsets. Type-1 files held single initial and reference points and per-system keys;
// those are read into the same systems.
#pragma once
#include "project/prj_serializer.h"

#include <string>

class CTxPrjSrAxis : public CTxPrjSerializer {
public:
    static constexpr int kAxes = 15;
    static constexpr int kAxisValues = 5; // initial, reference 1 to 4
    static constexpr int kWorkSystems = 316;
    static constexpr int kOldOffsets = 9; // x, y, z, a, b, c, u, v, w

    struct WorkSystem {
        std::wstring name;
        double offsets[kAxes] = {};
        double oldOffsets[kOldOffsets] = {};
        int32_t fixtureFlag = 0;
        double fixture[kOldOffsets] = {};
        int32_t heldFlag = 0;
        double held[kOldOffsets] = {};
    };

    TX_PROJECT_SECTION_OVERRIDES();
    int32_t GetItemCount(int32_t id) override;
    TX_PROJECT_ITEM_OVERRIDES();
    void OnItemRead(int32_t id, long result) override;
    // After a load, once the project's machine is read: an older file's single initial and
    // reference points go to the machine's axes, and work offsets written without their
    // per-axis columns are spread to them.
    long ApplyAfterLoad() override;

    const WorkSystem& System(int index) const { return m_systems[index]; }

private:
    void RegisterAxisPositions();
    void RegisterCentres();
    void RegisterType1Points();
    void RegisterType1Systems();
    void RegisterWorkSystems();
    // A type-1 system key; loadOnly, type-1 files only.
    void RegisterType1Value(const wchar_t* key, int32_t id, double& member);
    void RegisterType1Name(const wchar_t* key, int32_t id, std::wstring& member);
    long ExchangeSystemLine();
    long ExchangeOffsetLine();
    long ExchangeFlagged(int32_t& flag, double (&values)[kOldOffsets]);
    long ExchangeOldOffsets();
    WorkSystem* CurrentSystem();
    static void SystemFromEngine(int index, WorkSystem& system);
    static void SystemToEngine(int index, const WorkSystem& system);

    double m_centres[3][3] = {}; // A, B, C; each x, y, z
    int32_t m_initialToolFromM = 0;
    double m_axisPositions[kAxes][kAxisValues] = {};
    // Type-1 points: initial tool, initial U V W, reference points 1 to 4.
    double m_type1Points[6][3] = {};
    double m_centreDiffs[3][3] = {}; // held only
    WorkSystem m_systems[kWorkSystems];
    int32_t m_currentSystem = -1;
    uint32_t m_loadMarkers = 0; // which forms of the data the last load met
};
