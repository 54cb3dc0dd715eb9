// Debug dumps of a section-based tool: its components and sections as text, its meshes as
// STL, and the parameters of the last volume build, which can be read back to rebuild that
// volume. The forms without a path write under the dump folder and are off while it is empty.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sl_facet_io.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "txl_toolshape_ex.h"

namespace {

// Writes text and STL snapshots of the tool's state, and reads one kind back. Dump and DumpFacet
// use fixed names under dumpfolder, while DumpVolumeFacet also accepts a folder and names from the
// caller. DumpOutBuildVolume and DumpInBuildVolume share a line format of start, end, pst, then
// param followed by one profile point per line, so a change in one needs the matching change in
// the other.
constexpr size_t kLineChars = 1023; // the longest parameter line read back

std::filesystem::path Under(const std::wstring& dir, const std::wstring& name)
{
    return std::filesystem::path(dir) / std::filesystem::path(name);
}

// The shared ok flag links successive calls: once a file cannot be opened, later calls return at
// once, so a missing folder costs one failed attempt rather than four.
void WriteComponents(const std::filesystem::path& path, const char* title,
                     const std::vector<std::vector<ToolVertex>>& arrays, bool& ok)
{
    if (!ok)
        return;
    std::ofstream out(path);
    if (!out) {
        ok = false;
        return;
    }
    for (size_t k = 0; k < arrays.size(); ++k) {
        out << "##### " << title << "[" << k << "] #####\n";
        for (const ToolVertex& v : arrays[k])
            out << CTxlToolShapeEx::ComponentLine(v);
    }
}

// Meshes go out through the mesh library's STL writer (text form, readable in a viewer).
void WriteStl(const std::filesystem::path& path, const tagfacets* mesh)
{
    if (mesh)
        slOutputSTLFacets(path.wstring().c_str(), 1, mesh);
}

std::vector<std::string> Items(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> items;
    for (std::string item; in >> item;)
        items.push_back(item);
    return items;
}

// The whole item has to be a number: 1.5 passes, 1.5x fails on the leftover character, and inf,
// nan or an overflow such as 1e999 fails on isfinite. value is overwritten even when the result is
// false.
bool Number(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
}

// False means either the end of the input or a line over the limit. The carriage return is
// stripped first, so files with Windows line ends still match words such as param.
bool ReadLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line.size() <= kLineChars;
}

// "word x y z" into p.
bool ReadPoint(std::istream& in, const char* word, txpos& p)
{
    std::string line;
    if (!ReadLine(in, line))
        return false;
    const auto items = Items(line);
    return items.size() == 4 && items[0] == word && Number(items[1], p.x) && Number(items[2], p.y) &&
           Number(items[3], p.z);
}

} // namespace

// kTvSweptA and kTvSweptB share the tag SWP, so the text does not tell them apart. snprintf cuts
// anything beyond 511 characters.
std::string CTxlToolShapeEx::ComponentLine(const ToolVertex& v)
{
    std::string attr;
    if (v.attr & kTvSection)
        attr += "SEC, ";
    if (v.attr & (kTvSweptA | kTvSweptB))
        attr += "SWP, ";
    if (v.attr & kTvSmooth)
        attr += "Smooth, ";
    char line[512];
    std::snprintf(line, sizeof line,
                  "pos(%8.3f, %8.3f, %8.3f), nrm[0](%8.3f, %8.3f, %8.3f), nrm[1](%8.3f, %8.3f, %8.3f), "
                  "index(%2ld, %2ld, %2ld), Radian(%2.5f), Attr:%s\n",
                  v.pos.x, v.pos.y, v.pos.z, v.nrm[0].x, v.nrm[0].y, v.nrm[0].z, v.nrm[1].x, v.nrm[1].y, v.nrm[1].z,
                  v.index[0], v.index[1], v.index[2], v.radian, attr.c_str());
    return line;
}

void CTxlToolShapeEx::Dump() const
{
    if (dumpfolder.empty())
        return;
    bool ok = true;
    WriteComponents(Under(dumpfolder, L"SectionComponent.txt"), "SectionComponent", sectioncomponents, ok);
    WriteComponents(Under(dumpfolder, L"SweptSectionComponent.txt"), "SweptSectionComponent", sweptsectioncomponents,
                    ok);
    WriteComponents(Under(dumpfolder, L"Component.txt"), "Component", {components.begin(), components.end()}, ok);
    WriteComponents(Under(dumpfolder, L"ConvexComponent.txt"), "ConvexComponent",
                    {convexcomponents.begin(), convexcomponents.end()}, ok);
}

void CTxlToolShapeEx::DumpFacet() const
{
    if (dumpfolder.empty())
        return;
    if (facet)
        WriteStl(Under(dumpfolder, L"ToolShapeEx-Facet.stl"), facet);
    DumpVolumeFacet(dumpfolder);
}

void CTxlToolShapeEx::DumpVolumeFacet(const std::wstring& dir) const
{
    DumpVolumeFacet(dir, L"ToolShapeEx-FrontVolumeFacet", L"ToolShapeEx-BackVolumeFacet");
}

void CTxlToolShapeEx::DumpVolumeFacet(const std::wstring& dir, const std::wstring& front,
                                      const std::wstring& back) const
{
    // An empty dir falls back to dumpfolder; nothing is written when both are empty.
    const std::wstring& folder = dir.empty() ? dumpfolder : dir;
    if (folder.empty())
        return;
    const std::pair<const tagfacets*, const std::wstring*> meshes[] = {{frontvolume, &front}, {backvolume, &back}};
    for (const auto& [mesh, name] : meshes) {
        if (!mesh)
            continue;
        // The matrix is applied in place, so it goes onto a copy: the tool's own volume keeps its
        // frame, and a second dump does not transform it twice. The copy belongs to this loop and
        // is destroyed after writing.
        tagfacets* copy = slCopyFacets(mesh);
        if (!copy)
            continue;
        slMultiM4x4Facets(copy, &matrixtowcs);
        WriteStl(Under(folder, *name + L".stl"), copy);
        slDestroyFacets(copy);
    }
}

void CTxlToolShapeEx::DumpOutBuildVolume() const
{
    if (!dumpfolder.empty())
        DumpOutBuildVolume(Under(dumpfolder, L"DumpBuildVolume.txt").wstring());
}

bool CTxlToolShapeEx::DumpOutBuildVolume(const std::wstring& path) const
{
    std::ofstream out{std::filesystem::path(path)};
    if (!out)
        return false;
    char line[256];
    std::snprintf(line, sizeof line, "start %.16f %.16f %.16f\n", startpos.x, startpos.y, startpos.z);
    out << line;
    std::snprintf(line, sizeof line, "end %.16f %.16f %.16f\n", endpos.x, endpos.y, endpos.z);
    out << line;
    out << "pst";
    for (double v : posture.m) {
        std::snprintf(line, sizeof line, " %.16f", v);
        out << line;
    }
    out << "\nparam\n";
    // The arc flag is not written; DumpInBuildVolume derives it from the radius.
    for (const udefparam& p : profile) {
        std::snprintf(line, sizeof line, "%.16f %.16f %.16f\n", p.x, p.y, p.radius);
        out << line;
    }
    return static_cast<bool>(out);
}

// Members are changed only after the whole file has been read, so a false result leaves the tool
// as it was.
bool CTxlToolShapeEx::DumpInBuildVolume(const std::wstring& path)
{
    std::ifstream in{std::filesystem::path(path)};
    if (!in)
        return false;
    txpos start{}, end{};
    if (!ReadPoint(in, "start", start) || !ReadPoint(in, "end", end))
        return false;
    std::string line;
    if (!ReadLine(in, line))
        return false;
    const auto pst = Items(line);
    // The word and sixteen items must be present, but their values are not used; the posture is
    // reset below.
    if (pst.size() != 17 || pst[0] != "pst")
        return false;
    bool found = false;
    while (!found && ReadLine(in, line))
        found = line == "param";
    if (!found)
        return false;
    std::vector<udefparam> points;
    // getline is called directly because ReadLine gives false both at the end of the file, which
    // is normal here, and for an overlong line, which has to fail the read.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > kLineChars)
            return false;
        const auto items = Items(line);
        udefparam p{0, 0, 0, false};
        // Number may have filled part of p before a later item failed, so the point is set back to
        // zeros as a whole; it still joins the list.
        if (items.size() != 3 || !Number(items[0], p.x) || !Number(items[1], p.y) || !Number(items[2], p.radius))
            p = {0, 0, 0, false};
        // A radius of 2 or -2 makes the point an arc, 0 a straight one.
        p.arc = std::fabs(p.radius) >= 1e-10;
        points.push_back(p);
    }
    // The move is rebased to start at the origin: start (10, 0, 5) and end (30, 0, 5) give endpos
    // (20, 0, 0).
    startpos = {0, 0, 0};
    endpos = {end.x - start.x, end.y - start.y, end.z - start.z};
    slM4x4pReset(&posture);
    invposture = posture;
    profile = points;
    // The volume build comes last: UpdateParams runs UpdateComponent, whose ClearFacet destroys
    // both volume meshes, so a volume built earlier would be lost.
    UpdateMoveFrame();
    UpdateParams();
    BuildVolumeFacetCore(false);
    return true;
}
