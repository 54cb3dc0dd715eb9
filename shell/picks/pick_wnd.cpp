// The pick pane over the engine's pick list.
#include "picks/pick_wnd.h"

#include <cmath>
#include <memory>

#include "panes/message_wnd.h"
#include "picks/point_dialogs.h"
#include "foundation/shell_status.h"
#include "gui_engine.h"
#include "gui_pick.h"
#include "gui_pick_debug.h"
#include "gui_pick_reference.h"
#include "gui_pick_views.h"
#include "gui_vm.h"
#include "gui_work.h"
#include "string_table.h"
#include "sl_vec.h"
#include "tx_format.h"

namespace {

// Kind bits of picked elements and the pick word's two-point bit.
constexpr int32_t kKindToolPath = 0x202, kKindStock = 0x184, kKindWork = 0x8, kKindDxf = 0x20, kKindVm = 0x40,
                  kKindOther = 0x400, kKindStockSurface = 0x84, kKindProfileForm = 0x80, kKindDetail = 0x18E,
                  kKindRelation = 0x4;
// The mask shares 0x02 with kKindToolPath and holds kKindWork and kKindDxf whole. A tool-path kind
// that has just the 0x200 bit is therefore shown by AddElementItems, not by AddGeometryItems.
constexpr int32_t kKindGeometry = 0x2A; // lines, arcs and points of a shape, a profile or a DXF drawing
constexpr int32_t kSubLine = 0x10000, kSubArc = 0x20000, kSubCircle = 0x40000, kSubPoint = 0x80000,
                  kSubCentre = 0x100000;
constexpr int32_t kPickTwoPoints = 0x40000;
// Start-up switches of the pane: the work-origin items and the diagnostic groups.
constexpr wchar_t kShowWorkOriginField = 41, kShowGridCellField = 32, kShowCellListField = 33, kShowTileField = 55;

// Texts of the pane: group names, labels and kind names.
constexpr UINT kTextBase = 20370, kTextElement = 20268, kTextDistanceGroup = 20381, kTextDetail = 20216,
               kTextRelation = 20405, kTextKey = 20148, kTextStandardPoint = 20372, kTextRelativeOrigin = 20371,
               kTextKind = 20376, kTextType = 1451, kTextName = 20327, kTextStockSurface = 20380,
               kTextPoint = 20342, kTextRelativePoint = 20368, kTextWorkPoint = 20496,
               kTextRelativeWorkPoint = 20497, kTextDistance = 20349, kTextDifference = 20348,
               kTextToolNumber = 20390, kTextToolTip = 20391, kTextNoseRadius = 20224,
               kTextFeedPerRevolution = 20452, kTextFeed = 20234, kTextSpindleSpeed = 20190,
               kTextRoughness = 20392, kTextStartPoint = 20343, kTextEndPoint = 20344, kTextAxisPoint = 20418,
               kTextToolAxisZ = 20393, kTextAxisDistance = 20417, kTextHoleDepth = 20396,
               kTextHoleEntrance = 20397, kTextArcRadius = 20076, kTextPass = 20247, kTextContactRadius = 20398,
               kTextContactDiameter = 20419, kTextAboveCut = 20394, kTextExtra = 20395, kTextNoDetail = 648,
               kTextNoDetailValue = 40042, kTextAngle = 20416, kTextAxisToAxis = 20413,
               kTextAxisToEntrance = 20412, kTextEntranceToEntrance = 20411, kTextAxisToPoint = 20415,
               kTextEntranceToPoint = 20414, kTextCentre = 20345, kTextRadius = 20293, kTextCentreOffset = 20346,
               kTextLength = 20347, kTextWorkStart = 20494, kTextWorkEnd = 20495, kTextWorkCentre = 20498;
constexpr UINT kSubTextLine = 20377, kSubTextArc = 20378, kSubTextCircle = 21093, kSubTextPoint = 20379,
               kSubTextCentre = 20408;
constexpr UINT kKindTextToolPath = 2011, kKindTextStock = 20374, kKindTextWork = 20375, kKindTextOther = 20325;

#include "picks/pick_wnd.txres.inc"
// A later entry (a language table) replaces these.

std::wstring text(UINT id)
{
    std::wstring s;
    AfxLoadString(id, s);
    return s;
}

// The name a point item's point takes among the watched points.
const wchar_t* watchNameOf(const CTxPropertyGridProperty& item)
{
    // The point is recognised by its displayed label, so the comparison has to load the same
    // string ids as the code that created the item. A label other than the two ends gives "Pos".
    const std::wstring& label = item.GetName();
    return label == text(kTextStartPoint) ? L"StartPos" : label == text(kTextEndPoint) ? L"EndPos" : L"Pos";
}

using Element = GuiPickElement<const tagGUIPackParams>;

std::wstring subKindText(int32_t kind)
{
    constexpr struct {
        int32_t bit;
        UINT text;
    } kSubKinds[] = {{kSubLine, kSubTextLine}, {kSubArc, kSubTextArc}, {kSubCircle, kSubTextCircle},
                     {kSubPoint, kSubTextPoint}, {kSubCentre, kSubTextCentre}};
    // The first bit that matches decides, and a kind without one of these bits gives an empty
    // text.
    for (const auto& sub : kSubKinds)
        if (kind & sub.bit)
            return text(sub.text);
    return {};
}

std::wstring kindText(int32_t kind)
{
    // Several of these constants hold more than one bit, and one common bit is enough to match.
    // The order decides for mixed kinds: 0x0A has a tool-path bit and the work bit and is named a
    // tool path.
    if (kind & kKindToolPath)
        return text(kKindTextToolPath);
    if (kind & kKindStock)
        return text(kKindTextStock);
    if (kind & kKindWork)
        return text(kKindTextWork);
    if (kind & kKindDxf)
        return L"DXF";
    if (kind & kKindVm)
        return L"VM";
    if (kind & kKindOther)
        return text(kKindTextOther);
    return {};
}

// The label of the distance between two last points by their states (2 the tool's axis,
// 1 a hole's entrance, 0 the picked point).
UINT lastPointLabel(int a, int b)
{
    if (a == 2 && b == 2)
        return kTextAxisToAxis;
    // With states from 0 to 2, a sum of 3 can only be one axis and one entrance, in either order.
    if (a + b == 3)
        return kTextAxisToEntrance;
    if (a == 1 && b == 1)
        return kTextEntranceToEntrance;
    // ShowPickDetail asks for a label only when at least one state is not 0, so what remains
    // without an axis is an entrance and a picked point.
    return a == 2 || b == 2 ? kTextAxisToPoint : kTextEntranceToPoint;
}

long workCount()
{
    long works = 0;
    guiGetAllItemCntWJ(&works, nullptr, nullptr);
    return works;
}

} // namespace

// The four switches are read once, when the pane is constructed; a later change of the parameters
// does not reach an existing pane through this code. Values other than 0 are reduced to 1.
CPickWnd::CPickWnd()
    : showGridCellDebug(guiGetParamFieldU(kShowGridCellField) != 0 ? 1 : 0),
      showCellListDebug(guiGetParamFieldU(kShowCellListField) != 0 ? 1 : 0),
      showTileDebug(guiGetParamFieldU(kShowTileField) != 0 ? 1 : 0),
      showWorkOrigin(guiGetParamFieldU(kShowWorkOriginField) != 0 ? 1 : 0)
{
}

const TxMessageMap* CPickWnd::GetThisMessageMap()
{
    // Messages without an entry here go on to the map of CTxDockablePane, which the map below
    // names as its base.
    static constexpr TxMsgMapEntry entries[] = {
        msgmap::OnWmCreate<&CPickWnd::OnCreate>(),
    };
    static constexpr TxMessageMap map{&CTxDockablePane::GetThisMessageMap, entries};
    return &map;
}

// The grid must exist before the base group is added, and the reference points and charWidth must
// be set by then too, because AddPointItem uses them for its text and width. A window that cannot
// be created ends the creation with kShellFailed.
int CPickWnd::OnCreate(LPCREATESTRUCT)
{
    if (!m_wndGrid.Create(this, kPickGridId))
        return kShellFailed;
    charWidth = m_wndGrid.AverageCharWidth() + 1;
    m_wndGrid.EnableHeaderCtrl(TRUE, L"Property", L"Value");
    m_wndGrid.EnableDescriptionArea(FALSE);
    m_wndGrid.SetVSDotNetLook(TRUE);
    m_wndGrid.MarkModifiedProperties(TRUE, TRUE);
    constexpr COLORREF kDefault = CMFCPropertyGridCtrl::kTxGridColorDefault;
    m_wndGrid.SetCustomColors(kDefault, kDefault, RGB(220, 220, 220), RGB(58, 110, 165), kDefault, kDefault,
                              kDefault);
    standardPoint = guiGetStdPoint();
    LoadRelativePick();
    AddBaseGroup();
    // The item brings its own coordinates, the ones AddPointItem stored when it built the item.
    // They are the values as displayed, already shifted by the standard point and the origin where
    // the caller did so. Without a watchPoint service the button does nothing.
    TxSetPointButtonHandler([this](CTxPropertyGridProperty& item) {
        if (m_services.watchPoint)
            m_services.watchPoint(watchNameOf(item), txpos{item.m_dX, item.m_dY, item.m_dZ});
    });
    if (!m_wndToolBar.Create(this, kPickToolBarId))
        return kShellFailed;
    const auto& commands = ToolBarCommands();
    // The buttons are loaded by command id first; the labels follow in a second pass, since
    // CommandToIndex needs the buttons to be there.
    std::vector<UINT> ids;
    for (const auto& [id, label] : commands)
        ids.push_back(id);
    m_wndToolBar.LoadToolBar(kPickToolBarId, ids);
    for (const auto& [id, label] : commands)
        m_wndToolBar.SetButtonText(m_wndToolBar.CommandToIndex(id), label.c_str());
    m_wndToolBar.SetOwner(GetParent()); // routed through the frame, which handles them
    return 0;
}

// Takes the switch and the origin from one answer of the engine, so the two members belong
// together. The origin is used just where relativePickOn is set.
void CPickWnd::LoadRelativePick()
{
    auto pack = std::make_unique<tagGUIPackParams>();
    guiGetRelativePick(pack.get());
    const GuiRelativePick relative{*pack};
    relativePickOn = relative.on();
    relativeOrigin = {relative.base(0), relative.base(1), relative.base(2)};
}

std::wstring CPickWnd::Number(double value) const { return txPointNumberText(value); }

// X is doubled before the offsets are taken off, so the standard point and the origin are not
// doubled themselves. With X 10, a standard point of 5 and an origin of 2, diameter display gives
// 20 - 5 - 2 = 13, radius display 3.
txpos CPickWnd::Display(const txpos& p, bool latheDiameter, const txpos& origin) const
{
    const txpos doubled{latheDiameter ? 2 * p.x : p.x, p.y, p.z};
    return slvec::Sub(slvec::Sub(doubled, standardPoint), origin);
}

// The same shift as Display without the doubling: X 10 becomes 10 - 5 - 2 = 3 whatever the lathe
// setting is.
txpos CPickWnd::Plain(const txpos& p, const txpos& origin) const { return slvec::Sub(slvec::Sub(p, standardPoint), origin); }

void CPickWnd::RemoveAllGroups()
{
    // Removing the groups invalidates pointers taken from FindGroup before, so look them up again
    // afterwards.
    m_wndGrid.SetRedraw(FALSE);
    m_wndGrid.RemoveAll();
    m_wndGrid.SetRedraw(TRUE);
}

// Rereads the standard point and the relative origin before it rebuilds the base group. AddPick
// also clears the grid but works with the values held here, so a change of these references in the
// engine shows after this call.
void CPickWnd::ResetPicks()
{
    RemoveAllGroups();
    standardPoint = guiGetStdPoint();
    LoadRelativePick();
    AddBaseGroup();
}

void CPickWnd::AddBaseGroup()
{
    m_wndGrid.SetRedraw(FALSE);
    auto* group = new CMFCPropertyGridProperty(text(kTextBase), kPickGroupBase);
    AddPointItemById(kTextStandardPoint, group, standardPoint);
    // The relative origin gets a row only while relative picking is on; the "relative" rows of the
    // picks follow the same switch.
    if (relativePickOn)
        AddPointItemById(kTextRelativeOrigin, group, relativeOrigin);
    m_wndGrid.AddProperty(group);
    FitWidth();
    m_wndGrid.SetRedraw(TRUE);
    m_wndGrid.Invalidate();
}

// One helper for single values, pairs and points: a null coordinate is left out of the text. A
// radius passes x alone and reads "5", a point passes three and reads like "1, 2, 3". The pointers
// are read during the call and not kept, so callers may pass locals.
void CPickWnd::AddPointItem(const std::wstring& label, CMFCPropertyGridProperty* group, const double* x,
                            const double* y, const double* z)
{
    std::wstring value = x ? Number(*x) : std::wstring();
    for (const double* v : {y, z})
        if (v)
            value += L", " + Number(*v);
    // The width is estimated as characters times charWidth, 20 characters at 8 pixels being 160.
    // The maximum is just raised here, and FitWidth turns it into the pane's size.
    widestValue = std::max(widestValue, static_cast<int>(value.size()) * charWidth);
    CMFCPropertyGridProperty* item = nullptr;
    // Start and end points get the item class that holds the coordinates as numbers, which the
    // point button's handler needs. The choice goes by the label's text, so it applies to each
    // caller that uses these two labels.
    if (label == text(kTextStartPoint) || label == text(kTextEndPoint))
        item = new CTxPropertyGridProperty(label, value, x ? *x : 0, y ? *y : 0, z ? *z : 0);
    else
        item = new CMFCPropertyGridProperty(label, value, std::wstring());
    item->AllowEdit(FALSE);
    group->AddSubItem(item);
}

void CPickWnd::AddPointItemById(UINT labelId, CMFCPropertyGridProperty* group, const double* x, const double* y,
                                const double* z)
{
    AddPointItem(text(labelId), group, x, y, z);
}

void CPickWnd::AddPointItemById(UINT labelId, CMFCPropertyGridProperty* group, const txpos& p)
{
    AddPointItemById(labelId, group, &p.x, &p.y, &p.z);
}

// Unlike AddPointItem this leaves widestValue alone, so a long name does not widen the pane.
void CPickWnd::AddTextItem(CMFCPropertyGridProperty* group, const std::wstring& label, const std::wstring& value)
{
    auto* item = new CMFCPropertyGridProperty(label, value, std::wstring());
    item->AllowEdit(FALSE);
    group->AddSubItem(item);
}

// A negative keyIndex takes the first group of the kind. Otherwise the number is compared with the
// data of the group's first item, the hidden key that NewKeyedGroup puts there; a group without
// items does not match.
CMFCPropertyGridProperty* CPickWnd::FindGroup(DWORD_PTR groupData, long keyIndex) const
{
    for (int i = 0; i < m_wndGrid.GetPropertyCount(); ++i) {
        CMFCPropertyGridProperty* group = m_wndGrid.GetProperty(i);
        if (group->GetData() != groupData)
            continue;
        if (keyIndex < 0)
            return group;
        if (const CMFCPropertyGridProperty* key = group->GetSubItem(0);
            key && key->GetData() == static_cast<DWORD_PTR>(keyIndex))
            return group;
    }
    return nullptr;
}

// The hidden key must stay the group's first item, because FindGroup looks for it at position 0.
// It also means that a group with one item is still unfilled, the test ShowPickDetail uses before
// adding rows.
CMFCPropertyGridProperty* CPickWnd::NewKeyedGroup(const std::wstring& name, DWORD_PTR data, long index, bool shown)
{
    auto* group = new CMFCPropertyGridProperty(name, data);
    auto* key = new CMFCPropertyGridProperty(text(kTextKey), TxFormatString(L"%ld", index), std::wstring(),
                                             static_cast<DWORD_PTR>(index));
    key->AllowEdit(FALSE);
    key->Show(FALSE);
    group->AddSubItem(key);
    group->Show(shown ? TRUE : FALSE);
    return group;
}

// Shows the newest entry of the engine's pick list and returns its kind bits, or 0 when the list
// is empty. Groups of earlier picks stay, so it has to be called once for each added pick; a
// second call for the same pick would add its groups again.
long CPickWnd::AddPick()
{
    m_wndGrid.SetRedraw(FALSE);
    int32_t attribute = 0, count = 0;
    guiGetPickInfo(&attribute, &count);
    const txpos origin = guiGetSettingOrigin();
    m_wndGrid.SetRedraw(TRUE);
    // A count of 1 starts a new series and a count of 0 means nothing is picked; in both cases the
    // groups of the series before are removed and the base group is built anew.
    if (count <= 1) {
        RemoveAllGroups();
        AddBaseGroup();
    }
    if (count <= 0)
        return 0;
    // The engine counts from 0 and the titles from 1: with three picks the newest has index 2 and
    // its group's name ends in 3.
    const long index = count - 1;
    auto element = std::make_unique<tagGUIPackParams>();
    guiGetPickElm(index, element.get());
    const int32_t kind = GuiPickElement{*element}.kind();
    // Switched off again because it was turned on above, and RemoveAllGroups and AddBaseGroup also
    // end with drawing on.
    m_wndGrid.SetRedraw(FALSE);
    const std::wstring number = TxFormatString(L"%ld", static_cast<long>(count));
    CMFCPropertyGridProperty* group = NewKeyedGroup(text(kTextElement) + number, kPickGroupElement, index, true);
    AddTextItem(group, text(kTextKind), kindText(kind));
    if (kind & kKindGeometry)
        AddGeometryItems(group, *element, guiGetLatheDia() != 0, origin);
    else
        AddElementItems(group, *element, origin);
    m_wndGrid.AddProperty(group);
    // The detail and relation groups are added now, hidden and with just their key, so that they
    // stand below their element. ShowPickDetail later finds them by index, fills them and shows
    // them.
    m_wndGrid.AddProperty(NewKeyedGroup(text(kTextDetail) + number, kPickGroupDetail, index, false));
    m_wndGrid.AddProperty(NewKeyedGroup(text(kTextRelation) + number, kPickGroupRelation, index, false));
    // The distance is added when the second of two points arrives, so the partner is always
    // element 0 and index is 1.
    if ((attribute & kPickTwoPoints) && count == 2) {
        auto first = std::make_unique<tagGUIPackParams>();
        guiGetPickElm(0, first.get());
        AddDistanceGroups(*first, *element, index);
    }
    FitWidth();
    m_wndGrid.SetRedraw(TRUE);
    m_wndGrid.Invalidate();
    return kind;
}

// The items of a picked point on a stock or a form of its revolved profile: the work's
// name when there are several works, the point as the user works with it, relative to the
// relative origin and to the work's origin.
void CPickWnd::AddElementItems(CMFCPropertyGridProperty* group, const tagGUIPackParams& element, const txpos& origin)
{
    const Element picked{element};
    const int32_t kind = picked.kind();
    if (kind & kKindStockSurface) {
        if (workCount() > 1)
            AddTextItem(group, text(kTextName), TxFormatString(L"%ls", picked.name()));
        AddTextItem(group, text(kTextType), text(kTextStockSurface));
    } else if (kind & kKindVm) {
        // the machine component picked, by its number and name
        const long ref = picked.reference();
        wchar_t name[256] = {};
        if (ref > 0)
            guiGetVmCompName(ref, name);
        AddTextItem(group, text(kTextName), TxFormatString(L"%ld : %ls", ref, name));
    } else if (kind & kKindOther) {
        AddTextItem(group, text(kTextName), TxFormatString(L"%ls", picked.name()));
    }
    // Plain is used here, so X is not doubled when the lathe shows diameters; AddGeometryItems
    // takes its points through Display instead.
    const txpos plain = Plain(picked.point(Element::kPicked), origin);
    AddPointItemById(kTextPoint, group, plain);
    if (relativePickOn)
        AddPointItemById(kTextRelativePoint, group, slvec::Sub(plain, relativeOrigin));
    if (showWorkOrigin) {
        // The work's origin is looked up by the element's reference and taken off the already
        // shifted point, after the standard point and the setting origin.
        const txpos work = guiGetWork0p(picked.reference());
        AddPointItemById(kTextWorkPoint, group, slvec::Sub(plain, work));
        if (relativePickOn)
            AddPointItemById(kTextRelativeWorkPoint, group, slvec::Sub(slvec::Sub(plain, relativeOrigin), work));
    }
    AddDebugItems(group, picked.reference());
}

// The items of a picked line, arc or point: its sub-kind, the work's name when there are
// several works, then by sub-kind its ends, centre and point as the user works with them,
// its length or radius, and (with the work-origin switch) the same points in the work's
// coordinates.
void CPickWnd::AddGeometryItems(CMFCPropertyGridProperty* group, const tagGUIPackParams& element, bool latheDiameter,
                                const txpos& origin)
{
    const Element picked{element};
    const int32_t kind = picked.kind();
    AddTextItem(group, text(kTextType), subKindText(kind));
    if ((kind & kKindWork) && workCount() > 1)
        AddTextItem(group, text(kTextName), TxFormatString(L"%ls", picked.name()));
    // Puts each point through the same doubling and shift, so start, end, centre and picked point
    // can be compared with one another in the grid.
    const auto display = [&](Element::Point k) { return Display(picked.point(k), latheDiameter, origin); };
    const txpos point = display(Element::kPicked), start = display(Element::kStart), end = display(Element::kEnd),
                centre = display(Element::kCentre);
    // The zero origin used with the switch off has no effect, since addWorkPoints returns at once
    // in that case.
    const txpos work = showWorkOrigin ? guiGetWork0p(picked.reference()) : txpos{};
    // The label decides about the second row: the picked point, added as kTextPoint, is followed
    // by its relative value while relative picking is on; ends and centre are not.
    const auto addPoint = [&](UINT label, const txpos& p) {
        AddPointItemById(label, group, p);
        if (label == kTextPoint && relativePickOn)
            AddPointItemById(kTextRelativePoint, group, slvec::Sub(p, relativeOrigin));
    };
    // Callers pass just the ends and the centre; the picked point in work coordinates is appended
    // here, with its relative form when that is on.
    const auto addWorkPoints = [&](std::initializer_list<std::pair<UINT, txpos>> points) {
        if (!showWorkOrigin)
            return;
        for (const auto& [label, p] : points)
            AddPointItemById(label, group, slvec::Sub(p, work));
        AddPointItemById(kTextWorkPoint, group, slvec::Sub(point, work));
        if (relativePickOn)
            AddPointItemById(kTextRelativeWorkPoint, group, slvec::Sub(slvec::Sub(point, relativeOrigin), work));
    };
    // Taken from the engine's own points: the standard point and the origin would cancel out in a
    // difference, and X is not doubled. A start at X 1 and a centre at X 3 give an offset of 2 in
    // diameter display as well.
    const txpos fromStart = slvec::Sub(picked.point(Element::kCentre), picked.point(Element::kStart));
    // A full circle takes the same path as an arc but has no start and end rows, neither plain nor
    // in work coordinates.
    if (kind & (kSubArc | kSubCircle)) {
        const bool arc = (kind & kSubArc) != 0;
        if (arc) {
            addPoint(kTextStartPoint, start);
            addPoint(kTextEndPoint, end);
        }
        addPoint(kTextCentre, centre);
        addPoint(kTextPoint, point);
        AddPointItemById(kTextRadius, group, &picked.radius(), nullptr, nullptr);
        AddPointItemById(kTextCentreOffset, group, fromStart);
        if (arc)
            addWorkPoints({{kTextWorkStart, start}, {kTextWorkEnd, end}, {kTextWorkCentre, centre}});
        else
            addWorkPoints({{kTextWorkCentre, centre}});
    } else if (kind & kSubCentre) {
        // A centre has no extent, so it gets the picked point alone, without length, difference or
        // work rows.
        addPoint(kTextPoint, point);
    } else {
        // Everything that is no arc, circle or centre arrives here, a kind with kSubPoint
        // included, and gets the rows of a line.
        addPoint(kTextStartPoint, start);
        addPoint(kTextEndPoint, end);
        addPoint(kTextPoint, point);
        AddPointItemById(kTextLength, group, &picked.length(), nullptr, nullptr);
        // End minus start of the undoubled points: X 5 to X 8 gives 3, although diameter display
        // doubles the two ends themselves.
        AddPointItemById(kTextDifference, group, slvec::Sub(picked.point(Element::kEnd), picked.point(Element::kStart)));
        addWorkPoints({{kTextWorkStart, start}, {kTextWorkEnd, end}});
    }
}

// The diagnostic items the start-up switches ask for: the grid cell, the grid cell's span
// list and the tile under the pick.
void CPickWnd::AddDebugItems(CMFCPropertyGridProperty* group, long work)
{
    if (showGridCellDebug) {
        auto pack = std::make_unique<tagGUIPackParams>();
        guiGetPickDebug3(pack.get());
        const GuiPickGridCell cell{*pack};
        const long height = cell.height();
        AddTextItem(group, L"z", TxFormatString(L"%x", static_cast<unsigned>(cell.heightWord())));
        AddTextItem(group, L"z", TxFormatString(L"%x(%ld)", static_cast<unsigned>(height), height));
        // The cast keeps 16 bits; a negative value would otherwise be extended to 32, so that -1
        // prints as ffff and not as ffffffff.
        AddTextItem(group, L"ccolor", TxFormatString(L"%x", static_cast<unsigned>(uint16_t(cell.topColour()))));
        AddTextItem(group, L"wcolor", TxFormatString(L"%x", static_cast<unsigned>(uint16_t(cell.markColour()))));
        AddTextItem(group, L"xy", TxFormatString(L"%ld, %ld", long{cell.column()}, long{cell.row()}));
    }
    if (showCellListDebug) {
        const long count = guiGetPickCntDebug5();
        for (long i = 0; i < count; ++i) {
            auto pack = std::make_unique<tagGUIPackParams>();
            guiGetPickDebug5(i, pack.get());
            const GuiPickSpan span{*pack};
            // The count, the position and the cell number are written once, from the first span; a
            // count of 0 adds no rows at all.
            if (i == 0) {
                AddTextItem(group, L"Count", TxFormatString(L"%ld", count));
                AddTextItem(group, L"xy", TxFormatString(L"%ld, %ld", long{span.column()}, long{span.row()}));
                AddTextItem(group, L"nz5", TxFormatString(L"%ld", long{span.cellNumber()}));
            }
            // The labels repeat for each span, so the span's number is written behind the value:
            // "1f [2]" belongs to the third span.
            const std::pair<const wchar_t*, int32_t> entryValues[] = {
                {L"z", span.state()},         {L"Zr", span.top()},             {L"Zg", span.bottom()},
                {L"Cr", span.topAttribute()}, {L"Cg", span.bottomAttribute()}, {L"Cw", span.sideAttribute()}};
            for (const auto& [label, value] : entryValues)
                AddTextItem(group, label, TxFormatString(L"%x [%ld]", static_cast<unsigned>(value), i));
        }
    }
    if (showTileDebug) {
        auto pack = std::make_unique<tagGUIPackParams>();
        guiGetPickDebugB(work, pack.get());
        const GuiPickTile picked{*pack};
        const long tile = picked.number();
        AddTextItem(group, L"TileX", TxFormatString(L"%ld", long{picked.column()}));
        AddTextItem(group, L"TileY", TxFormatString(L"%ld", long{picked.row()}));
        AddTextItem(group, L"TileNo", TxFormatString(L"%ld [%x]", tile, static_cast<unsigned>(tile)));
    }
}

void CPickWnd::AddDistanceGroups(const tagGUIPackParams& first, const tagGUIPackParams& newest, long index)
{
    // The first pick minus the newest: picks at X 10 and then X 4 give a difference of 6. Both are
    // the engine's points without shift, which would cancel out, and without doubling.
    const txpos delta = slvec::Sub(Element{first}.point(Element::kPicked), Element{newest}.point(Element::kPicked));
    const double distance = slvec::Length(delta);
    auto* group = new CMFCPropertyGridProperty(text(kTextDistanceGroup), kPickGroupDistance);
    AddPointItemById(kTextDistance, group, &distance, nullptr, nullptr);
    AddPointItemById(kTextDifference, group, delta);
    m_wndGrid.AddProperty(group);
    // This group carries the two-point relation kind and the newest pick's index, the pair
    // ShowPickDetail searches for in two-point mode. It stays hidden until a relation can be
    // worked out.
    m_wndGrid.AddProperty(NewKeyedGroup(text(kTextDistanceGroup) + text(kTextDetail), kPickGroupTwoPointRelation,
                                        index, false));
}

// Fills the hidden groups that AddPick prepared, walking the picks in order so that each one can
// be related to the one before. Groups that already have rows are recognised by their item count
// and left as they are, so a repeated call does not double them.
void CPickWnd::ShowPickDetail()
{
    m_wndGrid.SetRedraw(FALSE);
    int32_t attribute = 0, count = 0;
    guiGetPickInfo(&attribute, &count);
    // Has the engine work out the details for the list before the loop below asks for them pick by
    // pick.
    guiBuildPickDetail();
    const bool latheDiameter = guiGetLatheDia() != 0;
    const txpos origin = guiGetSettingOrigin();
    bool havePrevious = false;
    int32_t previousKind = 0, previousArc = 0;
    txpos previousPoint{}, previousDirection{};
    LastPoint previousLast;
    for (long r = 0; r < count; ++r) {
        int32_t kind = 0;
        int16_t flags[6] = {};
        int32_t numbers[3] = {};
        double values[11] = {};
        txpos points[8] = {};
        const bool found = guiGetPickDetail(r, &kind, flags, numbers, values, points) == 0;
        CMFCPropertyGridProperty* detail = FindGroup(kPickGroupDetail, r);
        // One item means just the hidden key, so the group has not been filled yet. A missing
        // group counts as not fresh.
        const bool fresh = detail && detail->GetSubItemsCount() == 1;
        if (!found) {
            if (fresh) {
                detail->Show(TRUE);
                AddTextItem(detail, text(kTextNoDetail), text(kTextNoDetailValue));
            }
            // The previous values are left untouched, so a pick without detail is passed over: if
            // pick 1 has none, pick 2 is related to pick 0.
            continue;
        }
        LastPoint last = previousLast; // an element without a last point of its own keeps the one before
        if (fresh) {
            detail->Show(TRUE);
            if (kind & kKindDetail)
                last = AddDetailItems(detail, r, kind, flags, numbers, values, points, latheDiameter, origin);
        }
        // Covers a pick the engine knows but whose kind has no bit of kKindDetail: it still gets a
        // row that says so.
        if (detail && detail->GetSubItemsCount() < 2)
            AddTextItem(detail, text(kTextNoDetail), text(kTextNoDetailValue));
        // In two-point mode the rows go into the detail group of AddDistanceGroups, otherwise into
        // the relation group of the later pick.
        const DWORD_PTR relationKind = (attribute & kPickTwoPoints) ? kPickGroupTwoPointRelation : kPickGroupRelation;
        CMFCPropertyGridProperty* relation = FindGroup(relationKind, r);
        // A relation needs an earlier pick with detail, the kKindRelation bit in both kinds, and a
        // group that still holds just its key; the last condition prevents double rows.
        if (r > 0 && havePrevious && (kind & previousKind & kKindRelation) && relation &&
            relation->GetSubItemsCount() == 1) {
            relation->Show(TRUE);
            // The relation repeats the distance and the difference and may add more, so the plain
            // distance group is hidden in its favour.
            if (relationKind == kPickGroupTwoPointRelation)
                if (CMFCPropertyGridProperty* distance = FindGroup(kPickGroupDistance, -1))
                    distance->Show(FALSE);
            const double between = slvec::Length(slvec::Sub(points[2], previousPoint));
            AddPointItemById(kTextDistance, relation, &between, nullptr, nullptr);
            // The later pick minus the one before: points at X 4 and then X 10 give 6.
            AddPointItemById(kTextDifference, relation, slvec::Sub(points[2], previousPoint));
            // With both states 0 the last points are picked points, and their distance is already
            // in the rows above; an axis or an entrance on either side makes the second distance
            // worth showing.
            if (last.state != 0 || previousLast.state != 0) {
                const double d = slvec::Length(slvec::Sub(last.point, previousLast.point));
                AddPointItemById(lastPointLabel(previousLast.state, last.state), relation, &d, nullptr, nullptr);
                AddPointItemById(kTextDifference, relation, slvec::Sub(last.point, previousLast.point));
            }
            // The angle needs a direction on both sides, so it is left out as soon as one of the
            // picks has the arc mark in numbers[2].
            if (previousArc == 0 && numbers[2] == 0) {
                const double angle = guiGetAngleVec1Vec2(previousDirection, points[5]);
                AddPointItemById(kTextAngle, relation, &angle, nullptr, nullptr);
            }
        }
        // Saved at the end, once the relation has used the old values; moved further up, each pick
        // would be compared with itself.
        havePrevious = true;
        previousKind = kind;
        previousPoint = points[2];
        previousDirection = points[5];
        previousArc = numbers[2];
        previousLast = last;
    }
    FitWidth();
    m_wndGrid.ExpandAll(TRUE);
    m_wndGrid.SetRedraw(TRUE);
    m_wndGrid.Invalidate();
    // The cast gives null when the parent is no CMessageWndHost, and the views are then not
    // redrawn from here.
    if (auto* host = dynamic_cast<CMessageWndHost*>(GetParent()))
        host->RedrawViews();
}

// Adds the rows that suit the kind of cut and returns the point that stands for the pick in the
// second distance of a relation, with its state: 2 the tool's axis, 1 a hole's entrance, 0 the
// picked point.
CPickWnd::LastPoint CPickWnd::AddDetailItems(CMFCPropertyGridProperty* group, long index, int32_t kind,
                                             const int16_t flags[6], const int32_t numbers[3], const double values[11],
                                             const txpos points[8], bool latheDiameter, const txpos& origin)
{
    // The lowest bit of numbers[1] marks a hole; its other bits are not looked at here.
    const bool turning = flags[0] != 0, offAxis = flags[2] != 0, contact = flags[3] != 0, holes = numbers[1] & 1;
    const auto value = [&](UINT label, double v) { AddPointItemById(label, group, &v, nullptr, nullptr); };
    AddTextItem(group, text(kTextToolNumber), TxFormatString(L"%ld", static_cast<long>(numbers[0])));
    if (!turning)
        AddPointItemById(kTextToolTip, group, points[0]);
    if (turning) {
        value(kTextNoseRadius, values[3]);
        // Two values share this row, in the form "0.2, 150"; the null third coordinate is left out
        // of the text.
        AddPointItemById(kTextFeedPerRevolution, group, &values[0], &values[1], nullptr);
    } else {
        value(kTextFeed, values[1]);
    }
    value(kTextSpindleSpeed, values[2]);
    if (turning)
        value(kTextRoughness, values[4]);
    // A form of the revolved profile gets its two ends and the axis and leaves here, so the
    // contact, hole and radius rows below are not reached for it. Its points go through Display
    // and so follow the diameter setting.
    if (kind & kKindProfileForm) {
        AddPointItemById(kTextStartPoint, group, Display(points[6], latheDiameter, origin));
        AddPointItemById(kTextEndPoint, group, Display(points[7], latheDiameter, origin));
        if (offAxis)
            AddPointItemById(kTextAxisPoint, group, Display(points[1], latheDiameter, origin));
        else
            value(kTextToolAxisZ, points[4].z);
        return {}; // no last point of its own: the caller keeps the one before
    }
    if (offAxis) {
        value(kTextAxisDistance, values[5]);
        AddPointItemById(kTextAxisPoint, group, points[1]);
    }
    if (contact) {
        AddPointItemById(kTextPoint, group, Plain(points[2], origin));
        if (holes) {
            value(kTextHoleDepth, values[6]);
            AddPointItemById(kTextHoleEntrance, group, Plain(points[3], origin));
        }
        // A value other than 0 in numbers[2] marks an arc, which shows its radius; the other
        // elements show the tool axis as three components.
        if (numbers[2] != 0)
            value(kTextArcRadius, values[7]);
        else
            AddPointItemById(kTextToolAxisZ, group, points[4]);
        if (holes) {
            // Starts at 0, so the loop adds nothing if the engine leaves the number unset.
            int32_t passes = 0;
            guiGetPickHole(index, &passes);
            for (long i = 0; i < passes; ++i) {
                int32_t tool = 0;
                double feed = 0, speed = 0;
                wchar_t block[512] = {}, name[512] = {};
                // A pass the engine gives no answer for is left out, and the others keep their
                // numbers: when the second of three fails, 1 and 3 are shown.
                if (guiGetPickHoleDetail(index, i, &tool, &feed, &speed, block, name) == 0)
                    AddTextItem(group, text(kTextPass) + TxFormatString(L"%ld", i + 1),
                                TxFormatString(L"%ls [T%ld : F%.4lf : S%.4lf] %ls", block, static_cast<long>(tool), feed,
                                          speed, name));
            }
        }
        if (numbers[2] == 0) {
            // Values up to 1e-10 count as zero. The axis distance may have either sign, hence
            // fabs, and the contact radius must be positive; a radius of 5 is followed by a
            // diameter of 10.
            if (std::fabs(values[5]) > 1e-10 && flags[1] && values[8] > 1e-10) {
                value(kTextContactRadius, values[8]);
                value(kTextContactDiameter, 2 * values[8]);
            } else if (flags[4] && !offAxis && !holes && values[9] > 1e-10) {
                value(kTextAboveCut, values[9]);
            }
        }
        if (flags[5])
            value(kTextExtra, values[10]);
    }
    // The axis goes before the entrance: an off-axis pick that is also a hole returns state 2, and
    // ShowPickDetail labels the distance by that state.
    if (offAxis)
        return {2, points[1]};
    if (holes)
        return {1, points[3]};
    return {0, points[2]};
}

// The value column's estimate, the left column and 4 pixels make the needed width: 160 + 100 + 4 =
// 264 widens a pane of 200 and leaves one of 300 alone. The methods that add rows call this at
// their end, when widestValue includes the new texts.
void CPickWnd::FitWidth()
{
    const int needed = widestValue + m_wndGrid.GetLeftColumnWidth() + 4;
    if (needed > GetClientWidth())
        SetClientSize(needed, GetClientHeight()); // the pane never narrows
}
