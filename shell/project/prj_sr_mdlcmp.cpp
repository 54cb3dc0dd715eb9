// The project's model comparison section: design model, tolerances and colours, fit position
// and range, kept as the file had them until the engine holds them.
#include "project/prj_sr_mdlcmp.h"

#include "tx_format.h"

namespace {

constexpr int32_t kIdFirstGouge = 1384; // three tolerances, then nine colour components
constexpr int32_t kIdFirstUncut = 1396;
constexpr int32_t kIdFirstFit = 1409;
constexpr int32_t kIdFirstRotation = 1416;
constexpr int32_t kIdFirstMachineFit = 1419;
constexpr const wchar_t* kCoordKeys = L"xyz";

} // namespace

void CTxPrjSrMdlcmpQor::RegisterLevels(const wchar_t* tolerance, const wchar_t* colour, int32_t firstId, double (&tolerances)[kLevels],
                                       int32_t (&colours)[kLevels][3])
{
    for (int level = 0; level < kLevels; ++level) {
        const std::wstring key = TxFormatString(L".trxmodelcompqor.%ls%d", tolerance, level + 1);
        RegisterDouble(key.c_str(), firstId + level, &tolerances[level], kPrjSaveAlways);
        for (int component = 0; component < 3; ++component) {
            const std::wstring colourKey = TxFormatString(L".trxmodelcompqor.%ls[%d].%lc", colour, level, kCoordKeys[component]);
            RegisterLong(colourKey.c_str(), firstId + kLevels + 3 * level + component, &colours[level][component], kPrjSaveAlways);
        }
    }
}

void CTxPrjSrMdlcmpQor::RegisterItems()
{
    RegisterPath(L".trxmodelcompqor.cDstFileName", 1383, &m_designFile);
    RegisterLevels(L"dGTol", L"GougeColor", kIdFirstGouge, m_gougeTolerances, m_gougeColours);
    RegisterLevels(L"dUTol", L"UncutColor", kIdFirstUncut, m_uncutTolerances, m_uncutColours);
    RegisterLong(L".trxmodelcompqor.nFitPosType", 1408, &m_fitType, kPrjSaveAlways);
    SetWindow(RegisterLong(L".trxmodelcompqor.divide_count", 1412, &m_divideCount, kPrjSaveAlways), kPrjLevelVersion20, kPrjLevelNewest);
    SetWindow(RegisterByteSwitch(L".trxmodelcompqor.range", 1413, &m_range), kPrjLevelVersion20, kPrjLevelNewest);
    SetWindow(RegisterPoint(L".trxmodelcompqor.range_min", 1414, &m_rangeMin), kPrjLevelVersion20, kPrjLevelNewest);
    SetWindow(RegisterPoint(L".trxmodelcompqor.range_max", 1415, &m_rangeMax), kPrjLevelVersion20, kPrjLevelNewest);
    for (int coord = 0; coord < 3; ++coord) {
        const std::wstring fit = TxFormatString(L".trxmodelcompqor.EditInput.%lc", kCoordKeys[coord]);
        const std::wstring rotation = TxFormatString(L".trxmodelcompqor.Rotate.%lc", kCoordKeys[coord]);
        const std::wstring machineFit = TxFormatString(L".trxmodelcompqor.EditInputMch.%lc", kCoordKeys[coord]);
        RegisterDouble(fit.c_str(), kIdFirstFit + coord, &m_fit[coord], kPrjSaveUnlessDefault);
        SetWindow(RegisterDouble(rotation.c_str(), kIdFirstRotation + coord, &m_rotation[coord], kPrjSaveUnlessDefault), kPrjLevelNewest,
                  kPrjLevelNewest);
        SetWindow(RegisterDouble(machineFit.c_str(), kIdFirstMachineFit + coord, &m_machineFit[coord], kPrjSaveUnlessDefault),
                  kPrjLevelNewest, kPrjLevelNewest);
    }
}

void CTxPrjSrMdlcmpQor::OnItemRead(int32_t id, long result)
{
    if (id >= kIdFirstMachineFit && id < kIdFirstMachineFit + 3 && result != 0)
        m_machineFitRead = 1;
}
