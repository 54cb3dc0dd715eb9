// The project's model comparison section: design model, tolerances and colours, fit position
// and range, exchanged with the tile stock's comparison; other editions keep the file's.
#include "project/prj_sr_mdlcmp.h"

#include "gui_batch.h"
#include "gui_modelcomp.h"
#include "gui_modelcomp_views.h"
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
// Where the engine's comparison block holds its points and colours (trailDbls).
constexpr double kColourScale = 255.0;

bool tileComparison() { return (guiBatchGetModeFlags() & kModeMaskTileStock) != 0; }

// A point of the settings block from its first coordinate.
void takePoint(const double& first, double (&point)[3]) { std::copy_n(&first, 3, point); }
void putPoint(double& first, const double (&point)[3]) { std::copy_n(point, 3, &first); }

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
    const GuiModelCompSettings s{*engine};
    TakeDesign(std::wstring(s.design(), wcsnlen(s.design(), kGuiPathChars)));
    for (int level = 0; level < kLevels; ++level) {
        m_gougeTolerances[level] = s.gouge(level);
        m_uncutTolerances[level] = s.uncut(level);
        for (int component = 0; component < 3; ++component) {
            m_gougeColours[level][component] = static_cast<int32_t>(s.gougeColour(3 * level + component) * kColourScale);
            m_uncutColours[level][component] =
                static_cast<int32_t>(s.uncutColour(3 * level + component) * kColourScale);
        }
    }
    m_fitType = s.referenceKind();
    m_divideCount = s.areaDivisions();
    m_range = s.areaOn() ? 1 : 0;
    if (!m_bLoading)
        takePoint(s.point(0), m_machineFitRead ? m_machineFit : m_fit);
    takePoint(s.areaCorner1(0), m_rangeMin);
    takePoint(s.areaCorner2(0), m_rangeMax);
    takePoint(s.rotation(0), m_rotation);
}

// A design the engine could not read stays the project's link (a drive not mounted today)
// until the engine is handed another.
void CTxPrjSrMdlcmpQor::TakeDesign(const std::wstring& engineDesign)
{
    if (!m_unreadDesign.empty() && engineDesign == m_designBeforeUnread)
        return;
    m_unreadDesign.clear();
    m_designFile = engineDesign;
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
    guiSetAreaModelComp(m_range, m_divideCount > 0 ? m_divideCount : GuiModelCompSettings{*engine}.areaDivisions(), &corner1, &corner2);
}

// One group a call: a new design, then the fit, then the rotation.
void CTxPrjSrMdlcmpQor::SetDesignToEngine(const tagGUIPackParams& engine)
{
    if (!m_designFile.empty() && m_designFile != GuiModelCompSettings{engine}.design()) {
        auto design = std::make_unique<tagGUIPackParams>();
        GuiPackCounts{*design}.paths() = 1;
        std::wcsncpy(GuiModelCompSettings{*design}.design(), m_designFile.c_str(), kGuiPathChars - 1);
        if (guiSetDesignModelComp(design.get()) != 0) {
            m_unreadDesign = m_designFile;
            m_designBeforeUnread = GuiModelCompSettings{engine}.design();
        }
    }
    auto fit = std::make_unique<tagGUIPackParams>();
    const GuiPackCounts fitCount{*fit};
    fitCount.ints() = 1;
    fitCount.points() = 1;
    GuiModelCompSettings{*fit}.referenceKind() = m_fitType;
    putPoint(GuiModelCompSettings{*fit}.point(0), m_machineFitRead ? m_machineFit : m_fit);
    guiSetDesignModelComp(fit.get());
    auto rotation = std::make_unique<tagGUIPackParams>();
    GuiPackCounts{*rotation}.points() = 1;
    putPoint(GuiModelCompSettings{*rotation}.rotation(0), m_rotation);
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
                GuiModelCompSettings{engine}.gougeColour(3 * level + component) = m_gougeColours[level][component] / kColourScale;
                GuiModelCompSettings{engine}.uncutColour(3 * level + component) = m_uncutColours[level][component] / kColourScale;
            }
    }
    guiSetTolModelComp(&engine);
}
