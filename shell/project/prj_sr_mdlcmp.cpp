// The project's model comparison section: design model, tolerances and colours, fit position
// and range, exchanged with the tile stock's comparison; other editions keep the file's.
#include "project/prj_sr_mdlcmp.h"

#include "gui_batch.h"
#include "gui_modelcomp.h"
#include "tx_format.h"

#include <algorithm>
#include <cwchar>
#include <memory>

namespace {

constexpr int32_t kIdFirstGouge = 1384; // three tolerances, then nine colour components
constexpr int32_t kIdFirstUncut = 1396;
constexpr int32_t kIdFirstFit = 1409;
constexpr int32_t kIdFirstRotation = 1416;
constexpr int32_t kIdFirstMachineFit = 1419;
constexpr const wchar_t* kCoordKeys = L"xyz";
constexpr int32_t kModeTileStock = 0x30; // either tile-stock edition
// Where the engine's comparison block holds its points and colours (trailDbls).
constexpr int kTailFit = 18, kTailCorner1 = 21, kTailCorner2 = 24, kTailRotation = 27, kTailUncutColours = 9;
constexpr double kColourScale = 255.0;

bool tileComparison() { return (guiBatchGetModeFlags() & kModeTileStock) != 0; }

void takePoint(const tagGUIPackParams& block, int tail, double (&point)[3]) { std::copy_n(block.trailDbls + tail, 3, point); }
void putPoint(tagGUIPackParams& block, int tail, const double (&point)[3]) { std::copy_n(point, 3, block.trailDbls + tail); }

template <size_t N> bool allZero(const double (&values)[N]) { return std::all_of(values, values + N, [](double v) { return v == 0; }); }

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

// The engine keeps one fit position: the one the last load handed it stands for it. A load
// starts both fit positions from 0, as a file leaves out a coordinate that is 0.
void CTxPrjSrMdlcmpQor::GetFromEngine()
{
    if (!tileComparison())
        return;
    auto engine = std::make_unique<tagGUIPackParams>();
    guiGetModelComp(engine.get());
    m_designFile.assign(engine->paths[0], wcsnlen(engine->paths[0], kGuiPathChars));
    for (int level = 0; level < kLevels; ++level) {
        m_gougeTolerances[level] = engine->dbls[level];
        m_uncutTolerances[level] = engine->dbls[kLevels + level];
        for (int component = 0; component < 3; ++component) {
            m_gougeColours[level][component] = static_cast<int32_t>(engine->trailDbls[3 * level + component] * kColourScale);
            m_uncutColours[level][component] =
                static_cast<int32_t>(engine->trailDbls[kTailUncutColours + 3 * level + component] * kColourScale);
        }
    }
    m_fitType = engine->ints[0];
    m_divideCount = engine->ints[1];
    m_range = engine->flags[3] ? 1 : 0;
    if (!m_bLoading)
        takePoint(*engine, kTailFit, m_machineFitRead ? m_machineFit : m_fit);
    takePoint(*engine, kTailCorner1, m_rangeMin);
    takePoint(*engine, kTailCorner2, m_rangeMax);
    takePoint(*engine, kTailRotation, m_rotation);
}

// Earlier builds wrote this section without an engine behind it: zero tolerances, black
// colours and no divisions mean a job that never set them, and leave the engine's. Each
// group the engine refuses is reported by it and leaves that group as it was.
void CTxPrjSrMdlcmpQor::SetToEngine()
{
    if (!tileComparison())
        return;
    auto engine = std::make_unique<tagGUIPackParams>();
    guiGetModelComp(engine.get());
    SetDesignToEngine(*engine);
    SetLevelsToEngine(*engine);
    const txpos corner1{m_rangeMin[0], m_rangeMin[1], m_rangeMin[2]};
    const txpos corner2{m_rangeMax[0], m_rangeMax[1], m_rangeMax[2]};
    guiSetAreaModelComp(m_range, m_divideCount > 0 ? m_divideCount : engine->ints[1], &corner1, &corner2);
}

// One group a call: a new design, then the fit, then the rotation.
void CTxPrjSrMdlcmpQor::SetDesignToEngine(const tagGUIPackParams& engine)
{
    if (!m_designFile.empty() && m_designFile != engine.paths[0]) {
        auto design = std::make_unique<tagGUIPackParams>();
        design->leadInts[4] = 1;
        std::wcsncpy(design->paths[0], m_designFile.c_str(), kGuiPathChars - 1);
        guiSetDesignModelComp(design.get());
    }
    auto fit = std::make_unique<tagGUIPackParams>();
    fit->leadInts[0] = 1;
    fit->leadInts[6] = 1;
    fit->ints[0] = m_fitType;
    putPoint(*fit, kTailFit, m_machineFitRead ? m_machineFit : m_fit);
    guiSetDesignModelComp(fit.get());
    auto rotation = std::make_unique<tagGUIPackParams>();
    rotation->leadInts[6] = 1;
    putPoint(*rotation, kTailRotation, m_rotation);
    guiSetDesignModelComp(rotation.get());
}

void CTxPrjSrMdlcmpQor::SetLevelsToEngine(tagGUIPackParams& engine)
{
    bool anyColour = false;
    for (int level = 0; level < kLevels; ++level)
        for (int component = 0; component < 3; ++component)
            anyColour = anyColour || m_gougeColours[level][component] != 0 || m_uncutColours[level][component] != 0;
    if (!allZero(m_gougeTolerances) || !allZero(m_uncutTolerances)) {
        std::copy_n(m_gougeTolerances, kLevels, engine.dbls);
        std::copy_n(m_uncutTolerances, kLevels, engine.dbls + kLevels);
    }
    if (anyColour) {
        for (int level = 0; level < kLevels; ++level)
            for (int component = 0; component < 3; ++component) {
                engine.trailDbls[3 * level + component] = m_gougeColours[level][component] / kColourScale;
                engine.trailDbls[kTailUncutColours + 3 * level + component] = m_uncutColours[level][component] / kColourScale;
            }
    }
    guiSetTolModelComp(&engine);
}
