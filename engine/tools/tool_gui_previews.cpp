// Previews and checks of the tool dialogs: the preview tool, insert and holder the dialog
// fills before committing, their parameter checks, the preview window's profile outline
// edited line by line, and the conversions between point triples and profile pieces.
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "tools/tool_preview.h"
#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "gui_tools.h"
#include "tools/tool_gui_state.h"
#include "txl_biteshape.h"
#include "txl_checks.h"
#include "txl_holder.h"
#include "txl_outlines.h"
#include "txl_profile_lines.h"
#include "txl_tool.h"
#include "txl_toolshape.h"
#include "tools/preview_outline.h"
#include "core/engine_status.h"

namespace {

constexpr long kToolGuiPreviewFunction = 398;
constexpr long kMsgToolRejected = -1121, kMsgHolderRejected = -1142;
constexpr long kCauseProfileTooLong = -1148, kCauseFaceMill = -1157, kCauseDivisions = -1143, kCauseHolder = -1145;
constexpr long kCauseInsertShape = -1140, kCauseInsertGeometry = -1141, kCauseUserTool = -1150;
constexpr long kCauseDiameter = -1151, kCauseLength = -1152, kCauseEdgeLength = -1160, kCauseCornerRadius = -1161;
constexpr long kMaxHolderDivisions = 41;

void report(long code, long cause, long site)
{
    msgReport(code, cause, msgLocation(kToolGuiPreviewFunction, site), kMsgNoBlockPosition);
}

// The message cause of a rejected milling tool.
long millCause(long result)
{
    if (result >= -317 && result <= -300)
        return result - 822; // -300 -1122 ... -317 -1139
    switch (result) {
    case -318: return kCauseDiameter;
    case -319: return kCauseLength;
    case -320: return kCauseEdgeLength;
    case -321: return kCauseCornerRadius;
    case -332: return kCauseUserTool;
    default: return 0;
    }
}

long biteCause(long result)
{
    switch (result) {
    case -330: return kCauseInsertShape;
    case -331: return kCauseInsertGeometry;
    case -332: return kCauseUserTool;
    default: return 0;
    }
}

// The overflow flag belongs to the user profile sent last; a tool of another kind has no
// profile, so a flag left from an earlier user tool must not refuse it.
bool userProfileOverflows(const tagToolList& tool)
{
    const bool user = tool.kind == kToolUserDef || tool.kind == kBiteUserDef || tool.kind == kBiteUserDef2;
    return user && toolProfileOverflow();
}

std::wstring shown(double value)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%g", value);
    return text;
}

// Why the face mill's values make no tool, in the words of its dialog's fields.
std::wstring faceMillRefusal(const tagToolList& tool)
{
    if (tool.IsFacemillParamMinus())
        return L"every size of the tip and of the shank must be more than 0";
    using Fault = tagToolList::FacemillFault;
    const double tipRadius = tool.tipParams.empty() ? 0.0 : tool.tipParams[0] / 2.0;
    double shankRadius = 0.0;
    tool.GetFacemillShankBottomRadius(shankRadius);
    const std::wstring shank = L"the shank above the tip (" + shown(tool.shankPosZ) + L")";
    const std::wstring tip = L"the tip from the axis (" + shown(tool.tipPosX) + L")";
    const std::wstring radii = L"the shank's lower radius (" + shown(shankRadius) + L")";
    switch (tool.FacemillParameterFault()) {
    case Fault::kTipForm: return L"the tip has no diameter";
    case Fault::kShankNotAboveTip: return shank + L" must be more than 0";
    case Fault::kShankAboveTipCentre: return shank + L" is more than the tip radius (" + shown(tipRadius) + L")";
    case Fault::kTipInsideShank: return tip + L" must be more than " + radii;
    case Fault::kTipBeyondShank:
        return tip + L" is more than " + radii + L" and the tip radius (" + shown(tipRadius) + L") together";
    case Fault::kNone: break;
    }
    return L"the tip does not cross the bottom of the shank";
}

long overflowRejected(long site)
{
    report(kMsgToolRejected, kCauseProfileTooLong, site);
    return kEngFailed;
}

} // namespace

int guiInitPreviewToolData()
{
    CEngineLockGuard guard;
    tagToolList& tool = toolPreviewTool();
    tool.DeleteShape();
    tool.InitParams();
    toolProfileOverflow() = 0;
    return 0;
}

long guiSetPreviewTool()
{
    CEngineLockGuard guard;
    toolBuildPreviewShape(toolPreviewTool());
    return userProfileOverflows(toolPreviewTool()) ? overflowRejected(1) : 0;
}

long guiSetPreviewBite()
{
    CEngineLockGuard guard;
    tagToolList& insert = toolPreviewInsert();
    insert = toolPreviewTool();
    insert.next = nullptr;
    if (userProfileOverflows(insert))
        return overflowRejected(2);
    if (txlChkBiteParams(&insert) < 0)
        return kEngFailed;
    insert.biteShape = txlCreateBiteShape(); // the insert's earlier shape went with the copy
    if (!insert.biteShape)
        return kEngFailed;
    return txlBuildBiteShape(insert.biteShape, 0.0, 0.0, &insert);
}

int guiSetPreviewHolderParam(long channel, uint32_t mask, tagGUIPackParams* block, double* points)
{
    CEngineLockGuard guard;
    if (!block)
        return kEngFailed;
    toolHolderSetGroups(toolPreviewHolder(), channel, mask, *block, points);
    return 0;
}

int guiSetPreviewHolder()
{
    CEngineLockGuard guard;
    toolShownPreviewHolder() = &toolPreviewHolder();
    return 0;
}

long guiCheckMillParams()
{
    CEngineLockGuard guard;
    tagToolList& tool = toolPreviewTool();
    if (tool.kind == kToolFaceMill) {
        if (!tool.CheckFacemillParams())
            return 0;
        ncSetErrorText(faceMillRefusal(tool).c_str());
        report(kMsgToolRejected, kCauseFaceMill, 3);
        return kEngFailed;
    }
    const long result = txlChkMillParams(&tool);
    if (result < 0) {
        report(kMsgToolRejected, millCause(result), 4);
        return result;
    }
    if (tool.kind != kToolUserDef)
        return 0;
    if (toolProfileOverflow())
        return overflowRejected(5);
    const tagToolShape* solid = toolPreviewShapeTool().millShape;
    if ((engState().ncEngineModeFlags & kModeGrid3Axis) && solid && solid->undercut)
        return kMsgToolNotBuilt;
    return 0;
}

long guiCheckBiteParams()
{
    CEngineLockGuard guard;
    tagToolList& tool = toolPreviewTool();
    const long result = txlChkBiteParams(&tool);
    if (result < 0) {
        report(kMsgToolRejected, biteCause(result), 6);
        return result;
    }
    if (userProfileOverflows(tool))
        return overflowRejected(7);
    return result;
}

long guiCheckHolderParams()
{
    CEngineLockGuard guard;
    const tagHolderList& holder = toolPreviewHolder();
    if (holder.kind == kHolderUser) {
        long divisions = 0;
        if (txlCheckHolderDivide(&holder, &divisions) == 0 && divisions >= kMaxHolderDivisions) {
            report(kMsgHolderRejected, kCauseDivisions, 8);
            return kEngFailed;
        }
        return 0;
    }
    if (txlChkHolderParams(&holder) < 0) {
        report(kMsgHolderRejected, kCauseHolder, 9);
        return kEngFailed;
    }
    return 0;
}

long guiCheckCombineHolderParams(long number)
{
    CEngineLockGuard guard;
    const long result = CHolderCombine::GetInstance().ValidateParam(number);
    if (result != 0)
        report(kMsgHolderRejected, result, 10);
    return result;
}

long guiCheckFacemillParam(bool tip, long type, const std::vector<double>& values)
{
    return txlCheckFacemillParams(tip, type, values);
}

int guiSetPreviewLine(const std::vector<double>& triples)
{
    CEngineLockGuard guard;
    return static_cast<int>(pvSetOutlineFromParams(triples));
}

void guiTermPreviewLine()
{
    CEngineLockGuard guard;
    pvPreviewOutline().Clear();
    pvLineSelection() = PvLineSelection{};
}

long guiGetSelectedLineIndex()
{
    CEngineLockGuard guard;
    return pvSelectedLine();
}

void guiSetSelectedLineItem(long index)
{
    CEngineLockGuard guard;
    pvLineSelection().index = static_cast<int32_t>(index);
    pvLineSelection().state = PvLineSelection::kLineSelected;
}

void guiAddPreviewLineItem(double first, double second, double radius)
{
    CEngineLockGuard guard;
    pvPreviewOutline().PushEdge(txpos{first, 0.0, second}, radius);
}

void guiInsertPreviewLineItem(long index, double first, double second, double radius)
{
    CEngineLockGuard guard;
    if (index >= 0)
        pvPreviewOutline().PushEdge(static_cast<unsigned>(index), txpos{first, 0.0, second}, radius);
}

void guiSetPreviewLineItem(long index, double first, double second, double radius)
{
    CEngineLockGuard guard;
    CTxOutlines& outline = pvPreviewOutline();
    if (index < 0 || static_cast<unsigned>(index) >= outline.GetCount())
        return;
    outline.SetVertex(static_cast<unsigned>(index), txpos{first, 0.0, second});
    outline.SetArcRadius(static_cast<unsigned>(index), radius);
}

void guiDeletePreviewLineItem(long index)
{
    CEngineLockGuard guard;
    pvLineSelection() = PvLineSelection{};
    CTxOutlines& outline = pvPreviewOutline();
    if (index >= 0 && static_cast<unsigned>(index) < outline.GetCount())
        outline.DeleteEdge(static_cast<unsigned>(index));
}

void guiGetPreviewLineItemData(long index, double* first, double* second, double* radius)
{
    CEngineLockGuard guard;
    const CTxOutlines& outline = pvPreviewOutline();
    if (index < 0 || static_cast<unsigned>(index) >= outline.GetCount())
        return;
    txpos point{};
    outline.GetVertex(static_cast<unsigned>(index), point);
    if (first || second) {
        if (first)
            *first = point.x;
        if (second)
            *second = point.z;
    }
    double r = 0.0;
    if (radius)
        *radius = outline.GetArcRadius(static_cast<unsigned>(index), r) ? r : 0.0;
}

long guiGetPreviewLineItemCount()
{
    CEngineLockGuard guard;
    return static_cast<long>(pvPreviewOutline().GetCount());
}

bool guiSetFilletLineItem(long index, double radius)
{
    CEngineLockGuard guard;
    return index >= 0 && pvPreviewOutline().SetFillet(static_cast<unsigned>(index), radius);
}

long guiCheckPreviewLineOrder()
{
    CEngineLockGuard guard;
    std::vector<udefparam> pieces;
    pvPreviewOutline().GetUdefParamLine(pieces);
    return CheckOrderUdefParamArray(pieces);
}

void guiReverseOrderPreviewLine()
{
    CEngineLockGuard guard;
    CTxOutlines& outline = pvPreviewOutline();
    std::vector<udefparam> pieces;
    outline.GetUdefParamLine(pieces);
    ReverseOrderLine(pieces);
    outline.Clear();
    outline.Set(pieces);
}

std::vector<double> guiConvertUdefParamArrayToDouble(const std::vector<udefparam>& pieces)
{
    std::vector<double> triples;
    for (const udefparam& p : pieces) {
        triples.push_back(p.x);
        triples.push_back(p.y);
        triples.push_back(p.arc ? p.radius : 0.0);
    }
    return triples;
}

std::vector<udefparam> guiConvertDoubleToUdefParamArray(const std::vector<double>& triples)
{
    std::vector<udefparam> pieces;
    for (size_t i = 0; i + 2 < triples.size(); i += 3) {
        const bool arc = std::fabs(triples[i + 2]) > 1e-10;
        pieces.push_back({triples[i], triples[i + 1], arc ? triples[i + 2] : 0.0, arc});
    }
    return pieces;
}
