// Face-mill and chamfer forms: the tip and shank forms of a section-based tool, their
// validity tests and the shank resized to a new tool length.
#include <cmath>
#include <utility>

#include "sl_matrix.h"
#include "txl_formulas.h"
#include "txl_outlines.h"
#include "txl_profile_lines.h"
#include "tx_math.h"

// Builds the tip and shank outlines of section-based tools from a form number and a short list of
// sizes. The setters store form and sizes, and the TypeToLine methods then turn them into profile
// lines, so they must run after the setters and after any change of position. ConvertFacemill uses
// the same path to give a chamfer tool a tip and a shank. The tests share the tables of how many
// sizes a form needs, and resizing works on a copy of the sizes.
long tagToolList::GetResizeShankParam(std::vector<double>& values, double newLength) const
{
    // The shank starts at shankPosZ, so only the rest of the length is its height. The negated
    // test also refuses a NaN.
    const double height = newLength - shankPosZ;
    if (!(height > 0.0))
        return kTxlErrArgument;
    values.clear();
    if (shankType == 5 && shankParams.size() >= 2) {
        values = shankParams;
        values[1] = height;
        return 5;
    }
    if (shankType == 6 && shankParams.size() >= 4) {
        // The lower step keeps its height and the upper one takes the change. For sizes 20 10 30
        // 40 and a height of 30 the result is 20 10 30 20; a height of 7 ends within the lower
        // step and gives form 5 with 20 7.
        if (height > shankParams[1]) {
            values = shankParams;
            values[3] = height - shankParams[1];
            return 6;
        }
        values = {shankParams[0], height};
        return 5;
    }
    return kTxlErrArgument;
}

namespace {

constexpr double kSmall = 1e-10;

udefparam LineElement(double x, double z)
{
    return udefparam{x, z, 0.0, false};
}

// Tests the first count values only; fewer values than that fail, and so does anything below
// 1e-10.
bool HasPositive(const std::vector<double>& values, size_t count)
{
    if (values.size() < count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (values[i] < kSmall)
            return false;
    return true;
}

size_t TipNumbers(long form)
{
    return form == 1 ? 1 : form == 11 ? 2 : 0;
}

size_t ShankNumbers(long form)
{
    return form == 5 ? 2 : form == 6 ? 4 : 0;
}

// Form 1 is a full circle standing on z 0, given by its diameter: 10 gives arc points (0,10),
// (-5,5), (0,0) and (5,5). Form 11 is a triangle with height p[0] and radial width p[1]. Other
// forms give an empty outline.
std::vector<udefparam> TipOutline(long form, const std::vector<double>& p)
{
    if (form == 1 && !p.empty()) {
        const double d = p[0], r = d / 2.0;
        return {{0.0, d, r, true}, {-r, r, r, true}, {0.0, 0.0, r, true}, {r, r, r, true}};
    }
    if (form == 11 && p.size() >= 2)
        return {LineElement(0.0, 0.0), LineElement(p[1], p[0]), LineElement(0.0, p[0])};
    return {};
}

// Half section from the axis outwards: widths are diameters and are halved, heights are stacked.
// Sizes 20 10 30 40 give radius 10 up to 10, then radius 15 up to 50.
std::vector<udefparam> ShankOutline(long form, const std::vector<double>& p)
{
    if (form == 5 && p.size() >= 2)
        return {LineElement(0, 0), LineElement(p[0] / 2, 0), LineElement(p[0] / 2, p[1]), LineElement(0, p[1])};
    if (form == 6 && p.size() >= 4) {
        const double top = p[1] + p[3];
        return {LineElement(0, 0),           LineElement(p[0] / 2, 0),   LineElement(p[0] / 2, p[1]),
                LineElement(p[2] / 2, p[1]), LineElement(p[2] / 2, top), LineElement(0, top)};
    }
    return {};
}

} // namespace

// Takes the values over and leaves the caller's vector empty. The tip line is not rebuilt here.
void tagToolList::SetFacemillTipParams(long type, std::vector<double>& values)
{
    tipType = static_cast<int32_t>(type);
    tipParams = std::move(values);
    values.clear();
}

void tagToolList::SetFacemillShankParams(long type, std::vector<double>& values)
{
    shankType = static_cast<int32_t>(type);
    shankParams = std::move(values);
    values.clear();
}

// The tip form with its first corner rounded by tipFillet, turned by tipAngle about the
// outline plane's normal, and placed with its outermost point (arcs counted with their
// bulge) at tipPosX and its lowest at z 0.
void tagToolList::FacemillTipTypeToLine()
{
    const std::vector<udefparam> form = TipOutline(tipType, tipParams);
    if (form.empty())
        return;
    CTxOutlines outline(CTxOutlines::PLANE_XZ);
    outline.Set(form);
    if (tipFillet > kSmall)
        outline.SetFillet(0, tipFillet);
    outline.Rotate(tipAngle);
    // The limits are taken after rounding and turning, since both can move the outermost and
    // lowest points.
    const txpos min = outline.GetMin(), max = outline.GetMax();
    outline.Translate({tipPosX - max.x, 0.0, -min.z});
    std::vector<udefparam> placed;
    outline.GetUdefParamLine(placed);
    SetTipLine(ConvertUdefParamArray(placed));
}

void tagToolList::FacemillShankTypeToLine()
{
    std::vector<udefparam> outline = ShankOutline(shankType, shankParams);
    for (udefparam& e : outline)
        e.y += shankPosZ;
    SetShankLine(ConvertUdefParamArray(outline));
}

bool tagToolList::ConvertFacemill()
{
    if (kind != kToolChamfer)
        return false;
    edgeLength = txlGetDrillEdgeLen(2.0 * (90.0 - param1), dia - param4, length);
    // Without a lower diameter there is no step to build, so only the edge length is updated and
    // the lines stay as they are. The result is still true, as it tells only that the tool is a
    // chamfer.
    if (!(param4 > kSmall))
        return true;
    tipLine.clear();
    shankLine.clear();
    tipPosX = dia / 2.0;
    // With dia 20, param4 10, length 50 and an edge length of 5, the tip is 5 high and 5 wide, and
    // the shank sizes are 10 5 20 45. The tip then fills the ring between radius 5 and radius 10.
    std::vector<double> tip = {edgeLength, (dia - param4) / 2.0};
    SetFacemillTipParams(11, tip);
    FacemillTipTypeToLine();
    std::vector<double> shank = {param4, edgeLength, dia, length - edgeLength};
    SetFacemillShankParams(6, shank);
    FacemillShankTypeToLine();
    return true;
}

// Only the round tip is measured. For a diameter of 10 the shank must start above 0 and no higher
// than 5, the tip's centre; with a shank radius of 20, tipPosX must be above 20 and at most 25.
// The first fault found is returned.
tagToolList::FacemillFault tagToolList::FacemillParameterFault() const
{
    if (tipType == 11)
        return FacemillFault::kNone;
    if (tipType != 1 || tipParams.empty())
        return FacemillFault::kTipForm;
    const double r = tipParams[0] / 2.0;
    if (shankPosZ < kSmall)
        return FacemillFault::kShankNotAboveTip;
    if (shankPosZ - r > kSmall)
        return FacemillFault::kShankAboveTipCentre;
    double bottom = 0.0;
    if (GetFacemillShankBottomRadius(bottom)) {
        const double t = tipPosX - bottom;
        if (t < kSmall)
            return FacemillFault::kTipInsideShank;
        if (t - r > kSmall)
            return FacemillFault::kTipBeyondShank;
    }
    return FacemillFault::kNone;
}

bool tagToolList::IsFacemillParamMinus() const
{
    if (tipParams.empty() || shankParams.empty())
        return true;
    if (TipNumbers(tipType) && !HasPositive(tipParams, TipNumbers(tipType)))
        return true;
    return ShankNumbers(shankType) && !HasPositive(shankParams, ShankNumbers(shankType));
}

bool tagToolList::CheckFacemillParams() const
{
    return kind == kToolFaceMill && (reshapedTipLine.empty() || IsFacemillParamMinus());
}

bool tagToolList::GetFacemillShankBottomRadius(double& radius) const
{
    if ((shankType != 5 && shankType != 6) || shankParams.empty())
        return false;
    radius = shankParams[0] / 2.0;
    return true;
}

// An empty list is refused for every form; a form without a known number of sizes passes with any
// other list.
long txlCheckFacemillParams(bool isTip, long form, const std::vector<double>& values)
{
    if (values.empty())
        return kTxlErrRefused;
    const size_t count = isTip ? TipNumbers(form) : ShankNumbers(form);
    if (count == 0)
        return 0;
    return HasPositive(values, count) ? 0 : kTxlErrRefused;
}

void CalcLineParam(long corners, double width, std::vector<udefparam>& elements)
{
    elements.clear();
    const double step = corners > 0 ? -360.0 / static_cast<double>(corners) : 0.0;
    // Half the width is the distance from the centre to a side, so the corners lie further out: 4
    // corners and width 10 give 7.071.
    const double radius = corners > 0 ? (width / 2.0) / std::cos(step / 2.0 * kDegToRad) : width / 2.0;
    std::vector<txpos> points{txpos{0.0, -radius, 0.0}};
    RotFacemillLine(step / 2.0, points);
    for (long k = 1; k < corners; ++k) {
        // Each corner is turned from the first one, not from the one before, so rounding errors do
        // not add up.
        std::vector<txpos> corner{points[0]};
        RotFacemillLine(-static_cast<double>(k) * step, corner);
        points.push_back(corner[0]);
    }
    if (corners > 0)
        TransFacemillLine(-points[0].x, -points[0].y, points);
    for (const txpos& p : points)
        elements.push_back(LineElement(p.x, p.y));
}

// The angle is in degrees and is negated for the matrix, so callers must allow for the reversed
// sense.
void RotFacemillLine(double angle, std::vector<txpos>& points)
{
    tagSLm4x4s turn{};
    slM4x4pRotZ(&turn, -angle * kDegToRad);
    for (txpos& p : points)
        p = slMultiM4x4(p, &turn);
}

void TransFacemillLine(double dx, double dy, std::vector<txpos>& points)
{
    for (txpos& p : points) {
        p.x += dx;
        p.y += dy;
    }
}
