// Edge bookkeeping over the triangles of an STL file, and admesh run without a shell.
#include "integration/stl_mesh_check.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "plat_text.h"

// Each entry point reads the STL file afresh into plain triangles and computes its figures from
// them, so no state passes between calls. Corners are matched by exact float equality: two corners
// that differ in the last bit are different points, and the edges between them do not pair up.
// stlHoleInBox builds on stlMeshCheck and stlCutSurfaces and so reads the file twice. runAdmesh
// stands apart: it starts the external program, collects its output through a pipe and picks the
// counts out with countAfter.
extern char** environ;

namespace {

using Vertex = std::array<float, 3>;
using Edge = std::pair<Vertex, Vertex>;

// The triangles as the file stores them (binary or text), with no reader's clean-up in
// between: a sliver dropped on reading would open edges the file does not have.
std::vector<std::array<Vertex, 3>> readTriangles(const std::wstring& path, long* status)
{
    std::ifstream in(platToUtf8(path), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::array<Vertex, 3>> triangles;
    *status = 0;
    // A binary file has an 80-byte header, a 4-byte count and 50 bytes per triangle. The size test
    // comes before the "solid" test because a binary header may begin with that word too.
    if (bytes.size() >= 84) {
        uint32_t count = 0;
        std::memcpy(&count, bytes.data() + 80, 4);
        // The 64-bit factor keeps a huge count, as text bytes would give, from wrapping round to a
        // matching size. Twelve triangles need 84 + 600 = 684 bytes.
        if (bytes.size() == 84 + 50ull * count) {
            triangles.resize(count);
            // Skips the 12 bytes of the normal and copies nine floats; the last two bytes of each
            // record are left out.
            for (uint32_t i = 0; i < count; ++i)
                std::memcpy(triangles[i].data(), bytes.data() + 84 + 50ull * i + 12, 36);
            return triangles;
        }
    }
    // A file that could not be opened yields no bytes and ends here too, with status -1.
    if (bytes.rfind("solid", 0) != 0) {
        *status = -1;
        return triangles;
    }
    std::istringstream text(bytes);
    std::string word;
    std::array<Vertex, 3> t{};
    int corner = 0;
    // Only the word "vertex" matters; normals, loops and names are passed over, and every third
    // corner completes a triangle.
    while (text >> word)
        if (word == "vertex") {
            text >> t[corner][0] >> t[corner][1] >> t[corner][2];
            if (++corner == 3)
                triangles.push_back(t), corner = 0;
        }
    return triangles;
}

// a · (b × c), six times the signed volume of the tetrahedron from the origin to the triangle. The
// unit points on X, Y and Z give 1. Widening to double before multiplying keeps the float products
// exact.
double tripleProduct(const Vertex& a, const Vertex& b, const Vertex& c)
{
    return double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
           double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
           double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0]);
}

// The number after "label :" in admesh's report; -1 when the label is missing.
long countAfter(const std::string& text, const char* label)
{
    // An occurrence counts only when a colon and a digit follow, with spaces allowed between;
    // otherwise the search moves on to the next one. "Backwards edges   : 4" gives 4.
    for (size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + 1)) {
        size_t i = at + std::strlen(label);
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= text.size() || text[i] != ':')
            continue;
        ++i;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            return std::stol(text.substr(i));
    }
    return -1;
}

// Triangles joined through an edge (in either direction) belong to one part.
long countParts(const std::vector<std::array<Vertex, 3>>& triangles)
{
    std::vector<size_t> root(triangles.size());
    for (size_t i = 0; i < root.size(); ++i)
        root[i] = i;
    // Follows the links to the representative of a set, shortening the path on the way so that
    // later lookups stay quick.
    auto find = [&root](size_t i) {
        while (root[i] != i)
            i = root[i] = root[root[i]];
        return i;
    };
    std::map<Edge, size_t> firstUse;
    for (size_t i = 0; i < triangles.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            // The smaller corner goes first, so both directions of an edge share one key.
            // Triangles that touch at a single point share no key and stay apart.
            Edge e{triangles[i][k], triangles[i][(k + 1) % 3]};
            if (e.second < e.first)
                std::swap(e.first, e.second);
            // emplace keeps the first triangle stored for an edge; each later user of that edge is
            // joined to its set.
            auto [it, added] = firstUse.emplace(e, i);
            if (!added)
                root[find(i)] = find(it->second);
        }
    long parts = 0;
    for (size_t i = 0; i < root.size(); ++i)
        parts += find(i) == i;
    return parts;
}

} // namespace

StlMeshReport stlMeshCheck(const std::wstring& path)
{
    StlMeshReport report;
    const auto triangles = readTriangles(path, &report.readStatus);
    std::vector<Edge> edges;
    edges.reserve(triangles.size() * 3);
    double volume6 = 0.0;
    for (const auto& t : triangles) {
        for (int k = 0; k < 3; ++k) {
            edges.push_back({t[k], t[(k + 1) % 3]});
            for (int axis = 0; axis < 3; ++axis) {
                // The very first corner seeds the box, or the report's zeros would pull it to the
                // origin. The address comparison relies on t being a reference into the vector.
                const bool first = &t == &triangles.front() && k == 0;
                report.low[axis] = first ? t[k][axis] : std::min(report.low[axis], t[k][axis]);
                report.high[axis] = first ? t[k][axis] : std::max(report.high[axis], t[k][axis]);
            }
        }
        volume6 += tripleProduct(t[0], t[1], t[2]);
        report.degenerate += t[0] == t[1] || t[1] == t[2] || t[2] == t[0];
    }
    report.triangles = static_cast<long>(triangles.size());
    // Sorting brings equal edges together for the repeat count and is what the binary search below
    // requires.
    std::sort(edges.begin(), edges.end());
    for (size_t i = 0; i < edges.size(); ++i) {
        // Each repeat after the first adds one, so an edge used three times adds 2 here and is
        // checked for its reverse only once.
        if (i > 0 && edges[i] == edges[i - 1]) {
            ++report.overusedEdges;
            continue;
        }
        if (!std::binary_search(edges.begin(), edges.end(), Edge{edges[i].second, edges[i].first}))
            ++report.openEdges;
    }
    report.volume = volume6 / 6.0;
    report.parts = countParts(triangles);
    return report;
}

std::vector<double> stlTopsAt(const std::wstring& path, const std::vector<std::array<double, 2>>& points)
{
    long status = 0;
    const auto triangles = readTriangles(path, &status);
    // The read status is not passed on: an unreadable file leaves NaN at every point.
    std::vector<double> tops(points.size(), std::nan(""));
    for (const auto& t : triangles) {
        const double ax = t[0][0], ay = t[0][1], bx = t[1][0], by = t[1][1], cx = t[2][0], cy = t[2][1];
        // Twice the signed area seen from above. Its sign cancels in the weights below, so either
        // winding works.
        const double area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
        if (std::fabs(area) < 1e-12)
            continue; // a wall seen from above
        for (size_t i = 0; i < points.size(); ++i) {
            const double px = points[i][0], py = points[i][1];
            // u, v and w weigh corners 0, 1 and 2. For (0,0), (4,0), (0,4) and the point (1,1) the
            // area term is 16 and the weights are 0.5, 0.25 and 0.25.
            const double u = ((bx - px) * (cy - py) - (cx - px) * (by - py)) / area;
            const double v = ((cx - px) * (ay - py) - (ax - px) * (cy - py)) / area;
            const double w = 1.0 - u - v;
            if (u < 0 || v < 0 || w < 0)
                continue;
            const double z = u * t[0][2] + v * t[1][2] + w * t[2][2];
            // Any comparison with NaN is false, so the first hit needs its own test.
            if (std::isnan(tops[i]) || z > tops[i])
                tops[i] = z;
        }
    }
    return tops;
}

StlCutSurfaces stlCutSurfaces(const std::wstring& path, const std::array<double, 3>& low,
                              const std::array<double, 3>& high, double tolerance)
{
    long status = 0;
    StlCutSurfaces cut;
    cut.low.fill(HUGE_VAL);
    cut.high.fill(-HUGE_VAL);
    for (const auto& t : readTriangles(path, &status)) {
        // All three corners must lie near the same plane; a triangle whose corners touch different
        // faces is kept as a cut surface.
        auto inPlane = [&](size_t axis, double at) {
            return std::all_of(t.begin(), t.end(), [&](const Vertex& v) { return std::fabs(v[axis] - at) <= tolerance; });
        };
        bool onFace = false;
        for (size_t axis = 0; axis < 3; ++axis)
            onFace = onFace || inPlane(axis, low[axis]) || inPlane(axis, high[axis]);
        if (onFace)
            continue;
        for (const Vertex& v : t)
            for (size_t axis = 0; axis < 3; ++axis) {
                cut.low[axis] = std::min<double>(cut.low[axis], v[axis]);
                cut.high[axis] = std::max<double>(cut.high[axis], v[axis]);
            }
        ++cut.triangles;
    }
    return cut;
}

StlBoxHole stlHoleInBox(const std::wstring& path, const std::array<double, 3>& placed,
                        const std::array<double, 3>& size, double tolerance)
{
    // The faces are taken from the mesh's own extent, while the full volume comes from the given
    // size.
    const StlMeshReport mesh = stlMeshCheck(path);
    const std::array<double, 3> low{mesh.low[0], mesh.low[1], mesh.low[2]};
    const std::array<double, 3> high{mesh.high[0], mesh.high[1], mesh.high[2]};
    StlBoxHole hole{size[0] * size[1] * size[2] - mesh.volume, stlCutSurfaces(path, low, high, tolerance)};
    for (size_t axis = 0; axis < 3; ++axis) {
        // Both corners move by the same shift: with the mesh starting at 0 and the box placed at
        // -50, a surface at 10 lands at -40.
        hole.surfaces.low[axis] += placed[axis] - low[axis];
        hole.surfaces.high[axis] += placed[axis] - low[axis];
    }
    return hole;
}

std::optional<AdmeshReport> runAdmesh(const std::string& path)
{
    const char* program = "/usr/bin/admesh";
    if (access(program, X_OK) != 0)
        return std::nullopt;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // The path is a single argument, spaces included, and the null pointer ends the list.
    std::array<char*, 4> argv{const_cast<char*>(program), const_cast<char*>("--exact"),
                              const_cast<char*>(path.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading, or the loop would never see the end of
    // the output.
    close(pipeEnds[1]);
    AdmeshReport report;
    char buffer[4096];
    ssize_t n;
    // The pipe is drained before waiting, since a child blocked on a full pipe would never exit.
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        report.output.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    waitpid(child, &status, 0);
    const long one = countAfter(report.output, "Facets with 1 disconnected edge");
    const long two = countAfter(report.output, "Facets with 2 disconnected edges");
    const long three = countAfter(report.output, "Facets with 3 disconnected edges");
    // Weighted by edges per facet: two facets with one and one with three give 5. A single missing
    // label makes the whole sum -1.
    report.openEdges = one < 0 || two < 0 || three < 0 ? -1 : one + 2 * two + 3 * three;
    report.backwardsEdges = countAfter(report.output, "Backwards edges");
    return report;
}
