// Building a revolved solid from a shape code or a shape file: a turned
// frustum, the profile text file, or a DXF outline.
#include <clocale>
#include <cmath>
#include <cwchar>
#include <locale.h>
#include <string>
#include <vector>

#include "plat_files.h"
#include "rvl/rvl_internal.h"
#include "sl_brep.h"
#include "sl_stl.h"
#include "sl_text_items.h"
#include "sl_wireframe.h"
#include "tx_file.h"

namespace {

constexpr int kProfileCodePage = 932;

enum ProfileCode : int32_t {
    kPlaneZx = 7,
    kPlaneXy = 0,
    kFrom = 100,
    kLine = 101,
    kArcClw = 102,
    kArcCcw = 103,
    kArc3 = 104,
};

// slWhichWord answers with an index into this table and the parser takes the code from that row,
// so the order of the words is free. The null row closes the table and must stay last.
tagSLdeflang kProfileKeywords[] = {
    {L"xzplane", kPlaneZx, nullptr, 0}, {L"XZPLANE", kPlaneZx, nullptr, 0}, {L"zxplane", kPlaneZx, nullptr, 0},
    {L"ZXPLANE", kPlaneZx, nullptr, 0}, {L"xyplane", kPlaneXy, nullptr, 0}, {L"XYPLANE", kPlaneXy, nullptr, 0},
    {L"from", kFrom, nullptr, 0},       {L"FROM", kFrom, nullptr, 0},       {L"line", kLine, nullptr, 0},
    {L"LINE", kLine, nullptr, 0},       {L"arcclw", kArcClw, nullptr, 0},   {L"ARCCLW", kArcClw, nullptr, 0},
    {L"arcccw", kArcCcw, nullptr, 0},   {L"ARCCCW", kArcCcw, nullptr, 0},   {L"arc3", kArc3, nullptr, 0},
    {L"ARC3", kArc3, nullptr, 0},       {nullptr, 0, nullptr, 0},
};

// One outline command of a profile file: an end point (x, z) and for arcs the
// centre offset (i, k) from the current point.
struct ProfileStep {
    int32_t code;
    // A line fills only the first two values; the centre offset stays 0.
    double v[4];
};

struct Profile {
    txpos from{};
    std::vector<ProfileStep> steps;
};

bool StartsNumber(wchar_t c)
{
    // A continuation line must begin with a digit or a sign, so 0.5 can open one and .5 cannot.
    return (c >= L'0' && c <= L'9') || c == L'+' || c == L'-';
}

// Reads count numbers from items[first..]; false for a refused number.
bool ReadValues(const tagSLitem* items, int first, int count, double* values)
{
    for (int i = 0; i < count; ++i)
        if (!rvl::ReadFiniteNumber(items[first + i].text, &values[i]))
            return false;
    return true;
}

class ProfileParser {
public:
    long Line(wchar_t* text)
    {
        const int count = slGetItem(text, items_.data(), L'#');
        // A line that gives no items is skipped.
        if (count <= 0)
            return kSlOk;
        const long index = slWhichWord(kProfileKeywords, items_[0].text);
        if (index < 0)
            return Continuation(count);
        const int32_t code = kProfileKeywords[index].code;
        switch (code) {
        case kPlaneZx:
            // The zx plane is the one the outline is built in, so the word needs no action, but
            // nothing may follow it.
            return count == 1 ? kSlOk : kRvlErrRefused;
        case kFrom:
            return From(count);
        case kLine:
        case kArcClw:
        case kArcCcw:
            lastElement_ = code;
            // The keyword is item 0, so the values start at item 1 and are one fewer than the
            // items; a continuation line starts at item 0.
            return Element(code, count - 1, 1);
        default:
            // The xy plane and the three-point arc are known words but are refused here.
            return kRvlErrRefused;
        }
    }

    // A start point is the only thing required, so a profile without any steps passes.
    long Finish() const { return haveFrom_ ? kSlOk : kRvlErrRefused; }
    const Profile& profile() const { return profile_; }

private:
    long From(int count)
    {
        double v[2];
        // There may be one start point, with x not negative and z exactly 0: "from 5 0" is taken,
        // "from 5 2" is refused. The item count is tested before the values are read.
        if (haveFrom_ || count != 3 || !ReadValues(items_.data(), 1, 2, v) || v[0] < 0 || v[1] != 0)
            return kRvlErrRefused;
        profile_.from = txpos{v[0], 0, v[1]};
        haveFrom_ = true;
        return kSlOk;
    }

    long Continuation(int count)
    {
        if (!StartsNumber(items_[0].text[0]) || lastElement_ == 0)
            return kRvlErrRefused;
        return Element(lastElement_, count, 0);
    }

    long Element(int32_t code, int values, int first)
    {
        if (!haveFrom_)
            return kRvlErrRefused;
        // A line needs x and z; an arc needs its centre offset as well.
        const int wanted = code == kLine ? 2 : 4;
        if (values != wanted)
            return kSlErrNoMemory; // a wrong value count is reported like a failed
                                   // build
        ProfileStep step{code, {0, 0, 0, 0}};
        if (!ReadValues(items_.data(), first, wanted, step.v))
            return kRvlErrRefused;
        profile_.steps.push_back(step);
        return kSlOk;
    }

    std::vector<tagSLitem> items_ = std::vector<tagSLitem>(128);
    Profile profile_;
    bool haveFrom_ = false;
    int32_t lastElement_ = 0;
};

long ReadProfile(const wchar_t* path, Profile* profile)
{
    CTxFile file(kProfileCodePage);
    if (!rvl::OpenTextFile(file, path))
        return kSlErrOpenRead;
    ProfileParser parser;
    std::wstring line;
    long status = kSlOk;
    // Reading stops at the first line that is refused, and the caller's profile is filled only if
    // no line was.
    while (status == kSlOk && file.ReadLine(line)) {
        if (line.size() > rvl::kProfileLineChars)
            status = kRvlErrRefused;
        else
            status = parser.Line(line.data());
    }
    file.Close();
    if (status == kSlOk)
        status = parser.Finish();
    if (status == kSlOk)
        *profile = parser.profile();
    return status;
}

long BuildProfile(tagRvls* solid, const Profile& profile, int32_t color)
{
    const tagRvlAux noAux{};
    rvl::Appender out(&solid->forms);
    txpos current = profile.from;
    for (const ProfileStep& step : profile.steps) {
        const txpos to{step.v[0], 0, step.v[1]};
        if (step.code == kLine) {
            out.Put(kRvlLine, current, to, txpos{}, color, 0, noAux, 1);
        } else {
            // The file turns with x to the right; the element's sense is with z to
            // the right.
            const long kind = step.code == kArcClw ? kRvlArcCcw : kRvlArcCw;
            // The offset counts from the current point, so current must still be the start of the
            // arc here and moves on only after Put.
            const txpos center{current.x + step.v[2], 0, current.z + step.v[3]};
            out.Put(kind, current, to, center, color, 0, noAux, solid->stepCount);
        }
        current = to;
    }
    const txpos axis{0, 0, 0};
    // An outline that does not return to its start is closed through the origin. From (5, 0) by
    // (5, 10) to (0, 10), the added pieces run to (0, 0) and back to (5, 0). A piece is left out
    // when its outer end is already the origin. The comparison is exact, so a nearly closed
    // outline also gets these pieces.
    if (current.x != profile.from.x || current.z != profile.from.z) {
        if (current.x != 0 || current.z != 0)
            out.Put(kRvlLine, current, axis, txpos{}, color, 0, noAux, 1);
        if (profile.from.x != 0 || profile.from.z != 0)
            out.Put(kRvlLine, axis, profile.from, txpos{}, color, 0, noAux, 1);
    }
    // The appender's status is asked once, after the last Put. Pieces already added stay on the
    // solid, and slBuildRvl frees them.
    if (out.status() != kSlOk)
        return out.status();
    // A negative area means the outline runs the other way round, so it is reversed and may be
    // written in either direction. Without any pieces there is nothing to measure.
    if (solid->forms && rvl::TwiceSignedArea(solid->forms) < 0)
        return slReverseRvl(solid, kRvlSideOut);
    return kSlOk;
}

long BuildFromProfileFile(tagRvls* solid, const wchar_t* path, int32_t color)
{
    Profile profile;
    const long status = ReadProfile(path, &profile);
    return status != kSlOk ? status : BuildProfile(solid, profile, color);
}

long BuildFromDxf(tagRvls* solid, const wchar_t* path)
{
    tagWireframe* list = slCreateWireFrame();
    if (!list)
        return kSlErrNoMemory;
    // The null map makes the default layer table the current one for the whole process.
    long status = slBuildWireFrameDXF(list, nullptr, path);
    if (status == kSlOk)
        status = slMakeWireframeOnLineList(list, 0, solid->subGrid);
    if (status >= 0)
        status = slChangRotOneLineWireFrame(list, kWfCw);
    if (status >= 0)
        status = slCnvWireFrameToRvl(solid, list, kWfClipAxisY, 1);
    slDestroyWireFrame(list);
    // The later steps may succeed with a positive status. It is folded into kSlOk because
    // slBuildRvl takes every other status as a failure and would drop the finished outline.
    return status < 0 ? status : kSlOk;
}

// The turning outline of an STL shape read as it stands (no colour, no shift).
long BuildFromStl(tagRvls* solid, const wchar_t* path)
{
    SLfacet* mesh = slCreateFacet();
    if (mesh == nullptr)
        return kSlErrNoMemory;
    long status = slBuildFacetSTL(mesh, path, 0, txpos{0, 0, 0});
    if (status == kSlOk)
        status = slCnvFacetToRvl(solid, mesh, 0);
    slDestroyFacet(mesh);
    return status;
}

long BuildFrustum(tagRvls* solid, double topDiameter, double bottomDiameter, double height, int32_t color)
{
    const tagRvlAux noAux{};
    // The half section runs from the origin out along the bottom, up the slope and back to the
    // axis. Top 10, bottom 20 and height 5 give (0, 0), (10, 0), (5, 5) and (0, 5) in x and z; the
    // modulo below closes it along the axis.
    const txpos corners[4] = {{0, 0, 0}, {bottomDiameter / 2, 0, 0}, {topDiameter / 2, 0, height}, {0, 0, height}};
    rvl::Appender out(&solid->forms);
    for (int i = 0; i < 4; ++i)
        out.Put(kRvlLine, corners[i], corners[(i + 1) % 4], txpos{}, color, 0, noAux, 1);
    return out.status();
}

} // namespace

bool rvl::OpenTextFile(CTxFile& file, const wchar_t* path)
{
    // Directories are ruled out first, since on POSIX systems opening one for reading can succeed.
    return platPathExists(path) && !platIsDirectory(path) && file.OpenIfExists(path);
}

bool rvl::ReadFiniteNumber(const wchar_t* text, double* value)
{
    // The C locale is made once and kept, so the decimal sign is a point whatever locale the
    // program has set.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    *value = wcstod_l(text, nullptr, cLocale);
    // A number too large for a double, such as 1e999, becomes infinity and is refused, as are the
    // words inf and nan.
    return std::isfinite(*value);
}

// For a frustum a is the top diameter, b the bottom diameter and c the height; the other kinds
// ignore them. An unknown kind gives kSlOk and a solid without an outline.
SL_API long slBuildRvl(tagRvls* solid, int32_t kind, double a, double b, double c, const wchar_t* path, int32_t color)
{
    if (!solid)
        return kSlErrGeneral;
    solid->color = color;
    if (solid->forms)
        slFreeRvlForm(solid->forms);
    // The old outline is dropped before the path is checked, so a call refused for its path also
    // leaves the solid empty and with the new colour.
    solid->forms = nullptr;
    const bool fromFile = kind == kRvlBuildProfileFile || kind == kRvlBuildStl || kind == kRvlBuildDxf;
    if (fromFile && (!path || !*path))
        return kSlErrOpenRead;
    long status = kSlOk;
    switch (kind) {
    case kRvlBuildFrustum:
        status = BuildFrustum(solid, a, b, c, color);
        break;
    case kRvlBuildProfileFile:
        // The profile reader uses strings and vectors, which can throw; the wrapper is given
        // kSlErrNoMemory as the status for that case.
        status = rvl::NoThrow<long>(kSlErrNoMemory, [&] { return BuildFromProfileFile(solid, path, color); });
        break;
    case kRvlBuildStl:
        status = BuildFromStl(solid, path);
        break;
    case kRvlBuildDxf:
        status = BuildFromDxf(solid, path);
        break;
    default:
        break;
    }
    // A build that fails partway may have added pieces already; they are freed so that a failed
    // call leaves no partial outline.
    if (status != kSlOk && solid->forms) {
        slFreeRvlForm(solid->forms);
        solid->forms = nullptr;
    }
    return status;
}
