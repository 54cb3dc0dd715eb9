// The project's DXF overlay section: the show switch, the overlay files and their layers, and
// the older single-overlay layout.
#include "project/prj_sr_dxf.h"

#include "foundation/shell_status.h"
#include "gui_dxf.h"
#include "gui_dxf_views.h"
#include "gui_engine_views.h"
#include "tx_format.h"

#include <algorithm>

#include <cmath>

namespace {

// Only the initial show bit of this setting is used here; SetToEngine masks it, so the other
// switches of the setting are not touched.
constexpr long kFileSetting = 17;
constexpr uint32_t kInitialDxfShowBit = 0x80;

// The ids form blocks without gaps: five plane layers from 1322, sixteen matrix elements from
// 1327, fifteen colour components from 1343 and five show values from 1358. A greater number of
// planes would run one block into the next.
constexpr int32_t kIdFirstPlaneLayer = 1322;
constexpr int32_t kIdFirstMatrix = 1327;
constexpr int32_t kIdFirstPlaneColour = 1343;
constexpr int32_t kIdFirstPlaneShow = 1358;
constexpr int32_t kIdFile = 1370;
constexpr int32_t kIdLayer = 1371;
constexpr int32_t kIdLayerPosition = 1372;
constexpr int32_t kIdLayerRotation = 1373;
constexpr int32_t kIdLayerColour = 1374;
constexpr int32_t kIdLineWidth = 1375;
constexpr int32_t kIdFirstTranslation = 1376;
constexpr int32_t kIdLastOverlayKey = 1381;

constexpr const wchar_t* kPlaneSuffixes[CTxPrjSrDxf::kPlanes] = {L"", L"XZP", L"XZM", L"YZP", L"YZM"};
constexpr const wchar_t* kColourKeys = L"rgb";
constexpr const wchar_t* kCoordKeys = L"xyz";
constexpr double kZero = 1e-10;

// A distance from zero up to and including 1e-10 counts as zero on each axis, so rounding residue
// such as 5e-11 does not cause a line to be written.
bool anyNonZero(const double (&values)[3])
{
    return std::fabs(values[0]) > kZero || std::fabs(values[1]) > kZero || std::fabs(values[2]) > kZero;
}

// This relies on the ids 1370 to 1381 being used for overlay keys and nothing else. A new key
// inside that range falls under the show switch in IsWriteItem.
bool isOverlayKey(int32_t id) { return id >= kIdFile && id <= kIdLastOverlayKey; }

} // namespace

void CTxPrjSrDxf::RegisterItems()
{
    RegisterOnOff(L".option.dxfdrawing_show", 726, &m_drawing);
    RegisterOnOff(L".setting.InitDxfShow", 1315, &m_show);
    // The older layout and the overlay lists are registered side by side. SetToEngine decides
    // between them after a load, and GetFromEngine fills both from the first drawing and the full
    // lists.
    RegisterSingleOverlay();
    RegisterPlanes();
    RegisterOverlays();
}

void CTxPrjSrDxf::RegisterSingleOverlay()
{
    RegisterPath(L".setting.dxfsetting.cDxfFileName", 1316, &m_singleFile);
    RegisterLong(L".setting.dxfsetting.nDxfType", 1317, &m_displayType, kPrjSaveAlways);
    RegisterLong(L".setting.dxfsetting.nUserChoice2D", 1318, &m_choice2D, kPrjSaveAlways);
    RegisterLong(L".setting.dxfsetting.nBase3faceCirCol", 1319, &m_baseCircleColour, kPrjSaveAlways);
    RegisterDouble(L".setting.dxfsetting.dBase3faceCirDia", 1320, &m_baseCircleDiameter, kPrjSaveUnlessDefault);
    RegisterLong(L".setting.dxfsetting.nShowMode", 1321, &m_showMode, kPrjSaveAlways);
    for (int element = 0; element < 16; ++element) {
        const std::wstring key = TxFormatString(L".setting.dxfsetting.mMat.a[%d]", element);
        RegisterDouble(key.c_str(), kIdFirstMatrix + element, &m_matrix[element], kPrjSaveUnlessDefault);
    }
    for (int coord = 0; coord < 3; ++coord) {
        const std::wstring translation = TxFormatString(L".setting.dxfsetting.posTrans.%lc", kCoordKeys[coord]);
        const std::wstring rotation = TxFormatString(L".setting.dxfsetting.posRot.%lc", kCoordKeys[coord]);
        // Translation takes ids 1363 to 1365 and rotation 1366 to 1368, x first in each.
        RegisterDouble(translation.c_str(), 1363 + coord, &m_translationPoint[coord], kPrjSaveUnlessDefault);
        RegisterDouble(rotation.c_str(), 1366 + coord, &m_rotationPoint[coord], kPrjSaveUnlessDefault);
    }
    RegisterLong(L".setting.dxfsetting.nSet3Face", 1369, &m_threeFace, kPrjSaveAlways);
}

// The XY plane's keys have no suffix, and its layer key is named for the plane.
void CTxPrjSrDxf::RegisterPlanes()
{
    for (int plane = 0; plane < kPlanes; ++plane) {
        const std::wstring layerKey = plane == 0 ? L".setting.dxfsetting.nLayerNoXY"
                                                 : TxFormatString(L".setting.dxfsetting.nLayerNo_%ls", kPlaneSuffixes[plane]);
        RegisterLong(layerKey.c_str(), kIdFirstPlaneLayer + plane, &m_planes[plane].layer, kPrjSaveAlways);
        for (int component = 0; component < 3; ++component) {
            const std::wstring key = TxFormatString(L".setting.dxfsetting.uc%lc%ls", kColourKeys[component], kPlaneSuffixes[plane]);
            // Three ids per plane, in the order r, g, b. Plane 2, component 1 gives the key ending
            // in ucgXZM and id 1343 + 3 * 2 + 1 = 1350.
            RegisterByte(key.c_str(), kIdFirstPlaneColour + 3 * plane + component, &m_planes[plane].colour[component]);
        }
        const std::wstring showKey = TxFormatString(L".setting.dxfsetting.ucShow%ls", kPlaneSuffixes[plane]);
        RegisterByte(showKey.c_str(), kIdFirstPlaneShow + plane, &m_planes[plane].show);
    }
}

void CTxPrjSrDxf::RegisterOverlays()
{
    SetCommandAttributes(AddCommand(L".dxffile", kIdFile), kPrjLevelNewest, kPrjLevelNewest, 1, -1, 0);
    SetCommandAttributes(AddCommand(L".dxflayer", kIdLayer), kPrjLevelNewest, kPrjLevelNewest, 1, -1, 0);
    // Position, rotation and colour are sub-lines tied to the layer line by its id. They carry no
    // index of their own, so they must follow the layer they belong to.
    SetCommandAttributes(AddCommand(L".dxflayerpos", kIdLayerPosition), kPrjLevelNewest, kPrjLevelNewest, 0, kIdLayer, 0);
    SetCommandAttributes(AddCommand(L".dxflayerrot", kIdLayerRotation), kPrjLevelNewest, kPrjLevelNewest, 0, kIdLayer, 0);
    SetCommandAttributes(AddCommand(L".dxflayercolor", kIdLayerColour), kPrjLevelNewest, kPrjLevelNewest, 0, kIdLayer, 0);
    // Line width, translation and rotation have ids 1375 to 1381, within the range of
    // isOverlayKey, so IsWriteItem withholds them together with the lists.
    RegisterLong(L".dxflinewidth", kIdLineWidth, &m_overlays.lineWidth, kPrjSaveAskSection);
    for (int coord = 0; coord < 3; ++coord) {
        const std::wstring translation = TxFormatString(L".dxftrans.%lc", kCoordKeys[coord]);
        const std::wstring rotation = TxFormatString(L".dxfrot.%lc", kCoordKeys[coord]);
        RegisterDouble(translation.c_str(), kIdFirstTranslation + coord, &m_overlays.translation[coord], kPrjSaveAskSection);
        RegisterDouble(rotation.c_str(), kIdFirstTranslation + 3 + coord, &m_overlays.rotation[coord], kPrjSaveAskSection);
    }
}

namespace {

txpos point(const double (&p)[3]) { return {p[0], p[1], p[2]}; }
void setPoint(double (&to)[3], const txpos& p) { to[0] = p.x, to[1] = p.y, to[2] = p.z; }

} // namespace

void CTxPrjSrDxf::ToInterface(txDxfInterface& prj) const
{
    prj.files = m_overlays.files;
    prj.layers = m_overlays.layers;
    prj.translation = point(m_overlays.translation);
    prj.rotation = point(m_overlays.rotation);
    // A width of zero or less means none was given, and the interface keeps the one it started
    // with.
    if (m_overlays.lineWidth > 0)
        prj.lineWidth = m_overlays.lineWidth;
    std::copy_n(m_overlays.colour, 3, prj.colour);
}

void CTxPrjSrDxf::FromInterface(const txDxfInterface& prj)
{
    m_overlays.files = prj.files;
    m_overlays.layers = prj.layers;
    setPoint(m_overlays.translation, prj.translation);
    setPoint(m_overlays.rotation, prj.rotation);
    m_overlays.lineWidth = prj.lineWidth;
    std::copy_n(prj.colour, 3, m_overlays.colour);
}

// The overlays come from the engine's DXF display while it holds drawings; without any
// (none loaded, or their files missing at the moment) the file's own list is kept, so a
// save never drops a project's drawings.
void CTxPrjSrDxf::GetFromEngine()
{
    // m_show keeps its value when the setting cannot be had. It is the initial switch and separate
    // from m_drawing, which is whether the overlay is shown now.
    if (const auto files = PrjGetEngineSetting(kFileSetting))
        m_show = (static_cast<uint32_t>(GuiSimSwitches{*files}.bits()) & kInitialDxfShowBit) ? 1 : 0;
    // No layer is current before the first layer line, so sub-lines that come ahead of one are
    // ignored and do not land in a layer of an earlier load.
    m_currentLayer = -1;
    auto display = std::make_unique<tagGUIPackParams>();
    guiGetDxfDisplaySetting(1, display.get());
    m_drawing = GuiDxfDisplay{*display}.shown() ? 1 : 0;
    txDxfInterface prj;
    guiGetDxfPrjInterface(prj);
    if (prj.files.empty())
        return;
    FromInterface(prj);
    // The older keys can hold one drawing, so they take the first file, the converted placement
    // and, if there is a layer, the first layer's colour as that of the XY plane.
    m_singleFile = prj.files.front();
    txpos translation{}, rotation{};
    prj.ConvertFromTransRot(&translation, &rotation);
    setPoint(m_translationPoint, translation);
    setPoint(m_rotationPoint, rotation);
    if (!prj.layers.empty()) {
        std::copy_n(prj.layers.front().colour, 3, m_planes[0].colour);
    }
}

void CTxPrjSrDxf::SetToEngine()
{
    auto files = std::make_unique<tagGUIPackParams>();
    GuiSimSwitches{*files}.bits() = m_show ? static_cast<int32_t>(kInitialDxfShowBit) : 0;
    GuiSimSwitches{*files}.mask() = static_cast<int32_t>(kInitialDxfShowBit);
    guiSetSimSetting(kFileSetting, files.get(), false);
    auto display = std::make_unique<tagGUIPackParams>();
    GuiDxfDisplay{*display}.shown() = m_drawing ? 1 : 0;
    guiSetDxfDisplaySetting(1, display.get());
    txDxfInterface prj;
    ToInterface(prj);
    // The overlay list wins. The single file is used only when the list is empty, and then its two
    // points are converted to the interface's translation and rotation. With neither, an interface
    // without files is still sent.
    if (m_overlays.files.empty()) {
        prj.files.clear();
        if (!m_singleFile.empty()) {
            prj.files.push_back(m_singleFile);
            prj.ConvertToTransRot(point(m_translationPoint), point(m_rotationPoint));
            std::copy_n(m_planes[0].colour, 3, prj.colour);
        }
    }
    guiSetDxfPrjInterface(prj);
}

int32_t CTxPrjSrDxf::GetItemCount(int32_t id)
{
    // These are the two keys whose lines repeat on their own. The sub-lines get 0 here, as they go
    // with their layer line.
    if (id == kIdFile)
        return static_cast<int32_t>(m_overlays.files.size());
    return id == kIdLayer ? static_cast<int32_t>(m_overlays.layers.size()) : 0;
}

txDxfLayerInfo* CTxPrjSrDxf::CurrentLayer()
{
    // While loading, the layer is the one named by the last valid layer line; while saving, it is
    // the one whose turn it is. The pointer leads into the vector and does not survive a resize,
    // so it must be used at once.
    const int32_t at = m_bLoading ? m_currentLayer : m_nItemRepeat;
    if (at < 0 || static_cast<size_t>(at) >= m_overlays.layers.size())
        return nullptr;
    return &m_overlays.layers[static_cast<size_t>(at)];
}

long CTxPrjSrDxf::ExchangeFile()
{
    int32_t index = m_nItemRepeat;
    if (!m_bLoading) {
        if (static_cast<size_t>(index) >= m_overlays.files.size())
            return kShellFailed;
        ExchangePath(m_overlays.files[static_cast<size_t>(index)]);
        // The position in the list is written beside the path, because files with an empty path
        // are skipped and the line number alone would not give the index back.
        ExchangeLong(1, index);
        return 0;
    }
    std::wstring path;
    ExchangePath(path);
    ExchangeLong(1, index);
    // The range is tested before the list grows, so one wrong number cannot make it huge. The line
    // is dropped and 0 returned, which does not count as a failure.
    if (index < 0 || index >= kMaxEntries)
        return 0;
    // Lines may come in any order or leave gaps. Index 4 on an empty list makes five entries, the
    // first four with empty paths. A repeated index replaces the earlier path.
    if (m_overlays.files.size() <= static_cast<size_t>(index))
        m_overlays.files.resize(static_cast<size_t>(index) + 1);
    m_overlays.files[static_cast<size_t>(index)] = path;
    return 0;
}

// A layer line with an index out of range names no layer: its sub-lines are ignored.
long CTxPrjSrDxf::ExchangeLayer()
{
    int32_t index = m_nItemRepeat;
    txDxfLayerInfo read;
    // A load reads into a local, as the target is unknown until the index has been read and
    // tested. A save reads straight from the list.
    txDxfLayerInfo* layer = m_bLoading ? &read : CurrentLayer();
    if (!layer)
        return kShellFailed;
    ExchangeLong(0, index);
    ExchangeLong(1, layer->number);
    ExchangeByte(2, layer->show);
    if (!m_bLoading)
        return 0;
    // Cleared before the range test, so the sub-lines of a rejected layer cannot change the layer
    // before it.
    m_currentLayer = -1;
    if (index < 0 || index >= kMaxEntries)
        return 0;
    if (m_overlays.layers.size() <= static_cast<size_t>(index))
        m_overlays.layers.resize(static_cast<size_t>(index) + 1);
    // The whole entry is replaced. A second line with the same index therefore also resets the
    // position, rotation and colour that earlier sub-lines gave it.
    m_overlays.layers[static_cast<size_t>(index)] = read;
    m_currentLayer = index;
    return 0;
}

// One routine serves both directions, since the exchange calls go by m_bLoading; the column order
// is thus the same for reading and writing.
long CTxPrjSrDxf::WriteItem(int32_t id) { return ExchangeOverlayLine(id); }
long CTxPrjSrDxf::ReadItem(int32_t id) { return ExchangeOverlayLine(id); }

long CTxPrjSrDxf::ExchangeOverlayLine(int32_t id)
{
    if (id == kIdFile)
        return ExchangeFile();
    if (id == kIdLayer)
        return ExchangeLayer();
    if (id != kIdLayerPosition && id != kIdLayerRotation && id != kIdLayerColour)
        return kShellFailed;
    txDxfLayerInfo* layer = CurrentLayer();
    // On a load a missing layer is an ordinary case, a sub-line without a valid owner, and is
    // passed over. On a save it means the repeat number is outside the list, which is a failure.
    if (!layer)
        return m_bLoading ? 0 : kShellFailed;
    if (id == kIdLayerPosition)
        ExchangePoint(0, layer->position);
    else if (id == kIdLayerRotation)
        ExchangePoint(0, layer->rotation);
    else
        for (int component = 0; component < 3; ++component)
            ExchangeByte(component, layer->colour[component]);
    return 0;
}

// Nothing of the overlays is written while they are not shown; a file without a path and
// a layer placed at the origin leave out their lines.
bool CTxPrjSrDxf::IsWriteItem(int32_t id)
{
    // The older single-overlay and plane keys are not held back by the show switch.
    if (!isOverlayKey(id))
        return true;
    if (!m_show)
        return false;
    const size_t at = static_cast<size_t>(m_nItemRepeat);
    if (id == kIdFile)
        return at < m_overlays.files.size() && !m_overlays.files[at].empty();
    // A position or rotation left out this way costs nothing on the next load, where the layer
    // line starts from a fresh entry. The colour has no such test and is written for each layer.
    if (id == kIdLayerPosition || id == kIdLayerRotation) {
        const txDxfLayerInfo* layer = CurrentLayer();
        return layer && anyNonZero(id == kIdLayerPosition ? layer->position : layer->rotation);
    }
    return true;
}
