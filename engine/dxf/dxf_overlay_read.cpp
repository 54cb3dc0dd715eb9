// Reading a DXF drawing for the overlay on the shared group-code reader: the LAYER table,
// the block definitions and the LINE, ARC, CIRCLE, LWPOLYLINE, POLYLINE, POINT and INSERT
// entities. A DXF file is outside input: a code that is not a group code, a number that is
// not a finite one, a file that ends before its EOF record, an LWPOLYLINE whose vertex
// count disagrees with its vertices, a POLYLINE without SEQEND, an INSERT of a missing
// block or of itself, blocks nested deeper than 16 and a drawing that expands beyond
// kMaxSegments are refused as a whole.
#include "dxf/dxf_drawing.h"

#include "sl_dxf_groups.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include "core/engine_status.h"
#include "tx_math.h"

namespace {

constexpr int kMaxGroupCode = 1071;
constexpr int kMaxNesting = 16;
constexpr size_t kMaxSegments = size_t{1} << 22; // about 200 MB of end points
// Arcs are drawn as chords that leave the arc by at most kChordTolerance, at least 5
// degrees each: small arcs take few segments, large ones stay round.
constexpr double kChordTolerance = 0.005;
constexpr double kMinArcStepRadians = kPi / 36;
constexpr int32_t kByLayer = 256, kByBlock = 0;
constexpr long kFrozenLayer = 1; // bit of a LAYER record's flags (group 70)

struct Group {
    int code;
    std::wstring value;
};

// One record: its type and groups, the group strings reused from record to record.
struct Record {
    std::wstring type;
    std::vector<Group> groups;
    size_t count = 0;

    const Group* begin() const { return groups.data(); }
    const Group* end() const { return groups.data() + count; }
    const std::wstring* text(int code) const
    {
        for (const Group& g : *this)
            if (g.code == code)
                return &g.value;
        return nullptr;
    }
};

bool isNumberCode(int code)
{
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
           (code >= 1010 && code <= 1059);
}

bool isNameCode(int code) { return (code >= 1 && code <= 9) || code == 100 || code == 102 || code == 1000; }

// x' = m * (x, y, z, 1): an INSERT's placement composed down the nesting.
struct Affine {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    txpos apply(const txpos& p) const
    {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    Affine then(const Affine& inner) const
    {
        Affine r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                r.m[i][j] = m[i][0] * inner.m[0][j] + m[i][1] * inner.m[1][j] + m[i][2] * inner.m[2][j] +
                            (j == 3 ? m[i][3] : 0.0);
        return r;
    }
};

// Where expanded geometry goes, with the running total that caps the expansion.
struct Sink {
    DxfLayer* layer;
    Affine place;
    size_t* total;

    bool segment(const txpos& a, const txpos& b)
    {
        if (++*total > kMaxSegments)
            return false;
        layer->segments.push_back(place.apply(a));
        layer->segments.push_back(place.apply(b));
        return true;
    }
    // An arc about the centre in the XY plane from angle a0 turning by sweep (radians).
    bool arc(const txpos& c, double r, double a0, double sweep)
    {
        const double step =
            r > kChordTolerance ? std::max(2 * std::acos(1 - kChordTolerance / r), kMinArcStepRadians) : kPi;
        // clamped before the conversion: a huge or undefined sweep has no int of its own
        const double wanted = std::ceil(std::fabs(sweep) / step);
        const int steps = wanted >= 72 ? 72 : wanted >= 1 ? static_cast<int>(wanted) : 1;
        txpos prev{c.x + r * std::cos(a0), c.y + r * std::sin(a0), c.z};
        for (int i = 1; i <= steps; ++i) {
            const double a = a0 + sweep * i / steps;
            const txpos next{c.x + r * std::cos(a), c.y + r * std::sin(a), c.z};
            if (!segment(prev, next))
                return false;
            prev = next;
        }
        return true;
    }
    // A polyline piece from a to b with the DXF bulge of a.
    bool bulged(const txpos& a, const txpos& b, double bulge)
    {
        const double d = std::hypot(b.x - a.x, b.y - a.y);
        if (std::fabs(bulge) < 1e-12 || d < 1e-12)
            return segment(a, b);
        const double theta = 4 * std::atan(bulge);
        const double h = d / 2 / std::tan(theta / 2);
        const txpos c{(a.x + b.x) / 2 - (b.y - a.y) / d * h, (a.y + b.y) / 2 + (b.x - a.x) / d * h, a.z};
        return arc(c, std::hypot(a.x - c.x, a.y - c.y), std::atan2(a.y - c.y, a.x - c.x), theta);
    }
};

struct Vertex {
    txpos p;
    double bulge;
};

bool drawPolyline(Sink& sink, const std::vector<Vertex>& v, bool closed)
{
    for (size_t i = 1; i < v.size(); ++i)
        if (!sink.bulged(v[i - 1].p, v[i].p, v[i - 1].bulge))
            return false;
    return !closed || v.size() < 2 || sink.bulged(v.back().p, v.front().p, v.back().bulge);
}

struct Block {
    txpos base{0, 0, 0};
    std::vector<Record> records;
};

class OverlayReader {
public:
    OverlayReader(size_t maxLayers, DxfDrawing* drawing) : m_maxLayers(maxLayers), m_drawing(drawing) {}

    bool read(const wchar_t* path)
    {
        if (!m_in.open(path))
            return false;
        Record r;
        for (;;) {
            if (!next(&r))
                return false;
            if (r.type == L"EOF")
                break;
            if (!take(r))
                return false;
        }
        return !m_polyline && m_section.empty() && expandInserts() && !m_drawing->layers.empty();
    }

private:
    // ---- records --------------------------------------------------------------------------
    bool code(int* out)
    {
        long long n = 0;
        if (!m_in.word(&m_word) || !slDxfToInteger(m_word, &n) || n < 0 || n > kMaxGroupCode)
            return false;
        *out = static_cast<int>(n);
        return true;
    }

    // The next record: its type and its groups up to the next code 0. The EOF record ends
    // the reading; a file that ends before it is cut short.
    bool next(Record* r)
    {
        int c = 0;
        if (!m_haveType && (!code(&c) || c != 0))
            return false;
        m_haveType = false;
        if (!m_in.word(&r->type))
            return false;
        r->count = 0;
        if (r->type == L"EOF")
            return true;
        for (;;) {
            if (!code(&c))
                return false;
            if (c == 0) {
                m_haveType = true;
                return true;
            }
            if (r->count == r->groups.size())
                r->groups.emplace_back();
            Group& g = r->groups[r->count++];
            g.code = c;
            if (!(isNameCode(c) ? m_in.name(&g.value) : m_in.word(&g.value)))
                return false;
            double v = 0;
            if (isNumberCode(c) && !slDxfToNumber(g.value, &v))
                return false;
        }
    }

    // ---- sections ---------------------------------------------------------------------------
    bool take(const Record& r)
    {
        if (r.type == L"SECTION") {
            const std::wstring* name = r.text(2);
            if (!m_section.empty() || !name)
                return false;
            m_section = *name;
            return true;
        }
        if (r.type == L"ENDSEC") {
            const bool open = m_section.empty() || m_polyline || m_block;
            m_section.clear();
            return !open;
        }
        if (m_section == L"TABLES")
            return r.type != L"LAYER" || tableLayer(r);
        if (m_section == L"BLOCKS")
            return blockRecord(r);
        if (m_section == L"ENTITIES") {
            Sink sink{nullptr, Affine{}, &m_total};
            return entity(r, sink, true);
        }
        return true;
    }

    bool tableLayer(const Record& r)
    {
        const std::wstring* name = r.text(2);
        if (!name)
            return false;
        DxfLayer* layer = layerNamed(*name);
        if (!layer)
            return false;
        long long colour = 7;
        if (const std::wstring* c = r.text(62); c && !slDxfToInteger(*c, &colour))
            return false;
        // a layer's state word out of shape says nothing about the layer: it stays switched on
        long state = 0;
        const bool frozen = flags(r, &state) && (state & kFrozenLayer) != 0;
        layer->colour = static_cast<int32_t>(std::min<long long>(std::llabs(colour), 256));
        layer->switchedOff = colour < 0 || frozen;
        return true;
    }

    bool blockRecord(const Record& r)
    {
        if (r.type == L"BLOCK") {
            const std::wstring* name = r.text(2);
            if (m_block || !name)
                return false;
            m_block = &m_blocks[*name];
            m_block->records.clear();
            m_block->base = point(r, 10);
            return true;
        }
        if (r.type == L"ENDBLK") {
            const bool open = !m_block;
            m_block = nullptr;
            return !open;
        }
        if (m_block) {
            Record copy;
            copy.type = r.type;
            copy.groups.assign(r.begin(), r.end());
            copy.count = copy.groups.size();
            m_block->records.push_back(std::move(copy));
        }
        return true;
    }

    DxfLayer* layerNamed(const std::wstring& name)
    {
        std::vector<DxfLayer>& layers = m_drawing->layers;
        for (DxfLayer& layer : layers)
            if (layer.name == name)
                return &layer;
        if (layers.size() >= m_maxLayers)
            return nullptr;
        layers.emplace_back();
        layers.back().name = name;
        return &layers.back();
    }

    // ---- entities ---------------------------------------------------------------------------
    static double number(const Record& r, int code, double fallback)
    {
        double v = fallback;
        if (const std::wstring* t = r.text(code))
            slDxfToNumber(*t, &v);
        return v;
    }
    // The flags word (group 70) is a 16-bit integer: any other value makes the record bad.
    static bool flags(const Record& r, long* out)
    {
        const double v = number(r, 70, 0);
        if (!(std::fabs(v) < 65536.0))
            return false;
        *out = static_cast<long>(v);
        return true;
    }
    static txpos point(const Record& r, int code)
    {
        return {number(r, code, 0), number(r, code + 10, 0), number(r, code + 20, 0)};
    }

    int32_t colourOf(const Record& r, const DxfLayer& layer)
    {
        long long c = kByLayer;
        if (const std::wstring* t = r.text(62))
            slDxfToInteger(*t, &c);
        c = std::llabs(c);
        return c == kByLayer || c == kByBlock ? layer.colour : static_cast<int32_t>(std::min<long long>(c, 255));
    }

    // One entity, at the top level (counted on its own layer) or inside a block (drawn
    // into the sink of the INSERT that expands it).
    bool entity(const Record& r, Sink& sink, bool topLevel)
    {
        if (m_polyline) {
            if (r.type == L"VERTEX")
                return vertex(r);
            if (r.type != L"SEQEND")
                return false;
            m_polyline = false;
            return drawPolyline(m_polylineSink, m_vertices, m_polylineClosed);
        }
        const int kind = kindOf(r.type);
        if (kind < 0)
            return true;
        Sink own = sink;
        if (topLevel) {
            const std::wstring* name = r.text(8);
            own.layer = layerNamed(name ? *name : L"0");
            if (!own.layer)
                return false;
            ++own.layer->counts[static_cast<size_t>(kind)];
        }
        return shape(kind, r, own, topLevel);
    }

    static int kindOf(const std::wstring& type)
    {
        static const wchar_t* const kNames[kDxfShapeKinds] = {L"LINE",     L"ARC",   L"CIRCLE", L"LWPOLYLINE",
                                                              L"POLYLINE", L"POINT", L"INSERT"};
        for (int k = 0; k < kDxfShapeKinds; ++k)
            if (type == kNames[k])
                return k;
        return kNoIndex;
    }

    bool shape(int kind, const Record& r, Sink& sink, bool topLevel)
    {
        const txpos c = point(r, 10);
        switch (kind) {
        case kDxfLine: return sink.segment(c, point(r, 11));
        case kDxfArc: {
            // Angles in degrees; one beyond a million turns names no direction (and adding
            // turns to a sweep that large never made it positive).
            constexpr double kMaxAngle = 360e6;
            const double start = number(r, 50, 0), end = number(r, 51, 0);
            if (!(std::fabs(start) < kMaxAngle && std::fabs(end) < kMaxAngle))
                return false;
            double sweep = end - start;
            while (sweep <= 0)
                sweep += 360;
            return sink.arc(c, number(r, 40, 0), start * kDegToRad, sweep * kDegToRad);
        }
        case kDxfCircle:
            if (topLevel)
                sink.layer->circles.push_back({c, number(r, 40, 0), colourOf(r, *sink.layer)});
            return sink.arc(c, number(r, 40, 0), 0, 2 * kPi);
        case kDxfLwPolyline: return lwPolyline(r, sink);
        case kDxfPolyline: {
            long f = 0;
            if (!flags(r, &f))
                return false;
            m_polyline = true;
            m_polylineClosed = (f & 1) != 0;
            m_polylineSink = sink;
            m_vertices.clear();
            return true;
        }
        case kDxfPoint:
            if (++m_total > kMaxSegments)
                return false;
            sink.layer->points.push_back(sink.place.apply(c));
            return true;
        default: return insert(r, sink, topLevel);
        }
    }

    bool vertex(const Record& r)
    {
        long f = 0;
        if (!flags(r, &f))
            return false;
        if (f & 128) // a face record of a mesh: no outline point
            return true;
        m_vertices.push_back({point(r, 10), number(r, 42, 0)});
        return true;
    }

    bool lwPolyline(const Record& r, Sink& sink)
    {
        long long declared = -1;
        std::vector<Vertex> v;
        const double z = number(r, 38, 0);
        for (const Group& g : r) {
            double n = 0;
            if (g.code == 90 && !slDxfToInteger(g.value, &declared))
                return false;
            if (g.code == 10) {
                slDxfToNumber(g.value, &n);
                v.push_back({{n, 0, z}, 0});
            } else if ((g.code == 20 || g.code == 42) && !v.empty()) {
                slDxfToNumber(g.value, &n);
                (g.code == 20 ? v.back().p.y : v.back().bulge) = n;
            }
        }
        long f = 0;
        if (declared != static_cast<long long>(v.size()) || v.empty() || !flags(r, &f))
            return false;
        return drawPolyline(sink, v, (f & 1) != 0);
    }

    // An INSERT at the top level waits for the end of the file, when every block is known;
    // inside a block it expands at once.
    bool insert(const Record& r, Sink& sink, bool topLevel)
    {
        const std::wstring* name = r.text(2);
        if (!name)
            return false;
        const double a = number(r, 50, 0) * kDegToRad, sx = number(r, 41, 1), sy = number(r, 42, 1),
                     sz = number(r, 43, 1);
        const txpos at = point(r, 10);
        Affine local;
        local.m[0][0] = std::cos(a) * sx, local.m[0][1] = -std::sin(a) * sy, local.m[0][3] = at.x;
        local.m[1][0] = std::sin(a) * sx, local.m[1][1] = std::cos(a) * sy, local.m[1][3] = at.y;
        local.m[2][2] = sz, local.m[2][3] = at.z;
        Sink inner{sink.layer, sink.place.then(local), sink.total};
        if (topLevel) {
            m_inserts.push_back({*name, inner});
            return true;
        }
        return expand(*name, inner, m_depth + 1);
    }

    bool expand(const std::wstring& name, Sink sink, int depth)
    {
        const auto found = m_blocks.find(name);
        if (found == m_blocks.end() || depth > kMaxNesting ||
            std::find(m_stack.begin(), m_stack.end(), name) != m_stack.end())
            return false;
        const Block& block = found->second;
        Affine base;
        base.m[0][3] = -block.base.x, base.m[1][3] = -block.base.y, base.m[2][3] = -block.base.z;
        sink.place = sink.place.then(base);
        m_stack.push_back(name);
        const int outer = m_depth;
        m_depth = depth;
        bool ok = true;
        for (const Record& r : block.records)
            if (!(ok = entity(r, sink, false)))
                break;
        ok = ok && !m_polyline;
        m_depth = outer;
        m_stack.pop_back();
        return ok;
    }

    bool expandInserts()
    {
        for (const PendingInsert& p : m_inserts)
            if (!expand(p.block, p.sink, 1))
                return false;
        return true;
    }

    struct PendingInsert {
        std::wstring block;
        Sink sink;
    };

    SLdxfGroupReader m_in;
    std::wstring m_word;
    bool m_haveType = false;
    std::wstring m_section;
    std::map<std::wstring, Block> m_blocks;
    Block* m_block = nullptr;
    bool m_polyline = false, m_polylineClosed = false;
    Sink m_polylineSink{nullptr, Affine{}, nullptr};
    std::vector<Vertex> m_vertices;
    std::vector<PendingInsert> m_inserts;
    std::vector<std::wstring> m_stack;
    int m_depth = 0;
    size_t m_total = 0;
    size_t m_maxLayers;
    DxfDrawing* m_drawing;
};

} // namespace

bool dxfReadOverlay(const wchar_t* path, size_t maxLayers, DxfDrawing* drawing)
{
    *drawing = DxfDrawing{};
    drawing->path = path;
    drawing->layers.reserve(maxLayers); // sinks point at layers: they must not move
    return OverlayReader(maxLayers, drawing).read(path);
}
