// Reading ASCII DXF drawings: the LAYER table into a layer map and the LINE, ARC, CIRCLE
// and SPLINE entities into a wireframe. A DXF file is outside input: lines end in CR LF,
// LF or CR alone, text is code page 932, numbers are C-locale decimals, and anything out
// of shape (a long line or token, a repeated or missing group, a number that is not one,
// too many layers, a file cut short) fails with the malformed-file status.
#include "rvl/dxf_internal.h"
#include "rvl/wire_internal.h"
#include "sl_dxf_groups.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using DxfReader = SLdxfGroupReader;
bool toNumber(const std::wstring& token, double* value) { return slDxfToNumber(token, value); }
bool toInteger(const std::wstring& token, long long* value) { return slDxfToInteger(token, value); }

// Every word in this table counts as a solid line type, not only CONTINUOUS, because entryLineType
// asks isKeyword and nothing else. A layer whose line type is named LINE is stored as kSolidLine,
// and one named DASHLINE, which is not listed, as kDashLine.
const wchar_t* const kKeywords[] = {L"SECTION", L"ENDSEC", L"LAYER", L"TABLES", L"TABLE",     L"ENDTAB", L"ENTITIES",
                                    L"HEADER",  L"BLOCKS", L"LINE",  L"ARC",    L"CIRCLE",    L"CONTINUOUS",
                                    L"SPLINE"};

// Line-type names compare without case: drawings name the solid type "Continuous" as
// often as "CONTINUOUS".
bool isKeyword(const std::wstring& value)
{
    for (const wchar_t* k : kKeywords)
        if (wcscasecmp(value.c_str(), k) == 0)
            return true;
    return false;
}

// The table reader: rows of the LAYER table into a table of its own, copied into the
// caller's map only when the whole table read.
class LayerTableReader {
public:
    // Both steps run on one open reader, so readEntries goes on right after the LAYER name where
    // findLayerTable stopped. The counters are not reset here, so an object serves a single read.
    // The map needs room for one row more than the layers read.
    long read(const wchar_t* path, tagLayerMap* map)
    {
        if (!m_in.open(path))
            return kSlErrOpenRead;
        if (const long rc = findLayerTable())
            return rc;
        if (const long rc = readEntries())
            return rc;
        // The extra row is the end mark that readEntries wrote: with two layers, rows 0 to 2 are
        // copied and row 2 carries number -1. Later rows of the target keep their old content.
        std::memcpy(map, m_rows.data(), sizeof(tagLayerMap) * (m_count + 1));
        return kSlOk;
    }

private:
    // TABLE is looked for among the values whatever its group code, and the next group 2 gives
    // that table's name. sawTable separates input that ends before any table, which
    // slInputWireframeDXF accepts, from input that has tables but no LAYER table, which fails.
    long findLayerTable()
    {
        bool sawTable = false;
        std::wstring code, value;
        for (;;) {
            do {
                if (!m_in.pair(&code, &value))
                    return sawTable ? kWfErrDxfMalformed : kWfErrDxfNoTables;
            } while (value != L"TABLE");
            do {
                if (!m_in.pair(&code, &value))
                    return kWfErrDxfMalformed;
            } while (code != L"2");
            if (value == L"LAYER")
                return kSlOk;
            sawTable = true;
        }
    }

    // A code 0 both ends the entry before it and tells what follows. For 0 LAYER, 2 A, 62 1, 0
    // ENDTAB, the second 0 stores row 0 and ENDTAB then marks row 1 as the end. A code without a
    // handler still has its value read, or that value would be taken for the next code.
    long readEntries()
    {
        std::wstring code, value;
        for (;;) {
            if (!m_in.word(&code))
                return kWfErrDxfMalformed;
            if (code == L"0") {
                // No entry is open at the first 0 after the table's own groups, so that one stores
                // no row.
                if (m_open && !store())
                    return kWfErrDxfMalformed;
                if (!m_in.word(&value))
                    return kWfErrDxfMalformed;
                if (value == L"ENDTAB") {
                    m_rows[m_count].number = -1;
                    return kSlOk;
                }
                open();
                continue;
            }
            const bool ok = code == L"2" ? entryName() : code == L"6" ? entryLineType()
                          : code == L"62" ? entryColor() : m_in.word(&value);
            if (!ok)
                return kWfErrDxfMalformed;
        }
    }

    void open()
    {
        m_open = true;
        m_entry = tagLayerMap{};
        dxf::copyField(m_entry.lineType, kLayerLineTypeChars, L"");
        m_hasName = m_hasLineType = m_hasColor = false;
    }

    bool store()
    {
        // The limit has to stay below kLayerMapRows, because the end mark goes into the row after
        // the last stored one.
        if (m_count >= kLayerMapMaxLayers)
            return false;
        m_entry.number = static_cast<int32_t>(m_count);
        m_rows[m_count++] = m_entry;
        m_open = false;
        return true;
    }

    // Groups outside an entry (the table's own) are read and left.
    bool once(bool* seen)
    {
        if (*seen && m_open)
            return false;
        *seen = *seen || m_open;
        return true;
    }

    bool entryName()
    {
        std::wstring value;
        if (!m_in.name(&value) || !once(&m_hasName))
            return false;
        if (m_open)
            dxf::copyField(m_entry.name, kLayerNameChars, value.c_str());
        return true;
    }

    bool entryLineType()
    {
        std::wstring value;
        if (!m_in.word(&value) || !once(&m_hasLineType))
            return false;
        if (m_open)
            dxf::copyField(m_entry.lineType, kLayerLineTypeChars, isKeyword(value) ? dxf::kSolidLine : dxf::kDashLine);
        return true;
    }

    bool entryColor()
    {
        std::wstring value;
        long long n = 0;
        if (!m_in.word(&value) || !toInteger(value, &n) || !once(&m_hasColor))
            return false;
        if (m_open) {
            // In DXF a negative layer colour means the layer is off, and its magnitude is the
            // colour. So -3 gives show 0 and DXF colour 3, which becomes colour code 1, while 0
            // counts as shown.
            m_entry.show = n >= 0 ? 1 : 0;
            m_entry.color = static_cast<int32_t>(dxf::codeFromDxfColor(static_cast<long>(std::llabs(n))));
        }
        return true;
    }

    DxfReader m_in;
    std::vector<tagLayerMap> m_rows = std::vector<tagLayerMap>(kLayerMapRows);
    long m_count = 0;
    tagLayerMap m_entry{};
    bool m_open = false, m_hasName = false, m_hasLineType = false, m_hasColor = false;
};

// Which groups an entity gave; each may come once.
enum Group : unsigned {
    // Group codes that share a target share a bit: 40 goes where 11 goes, 50 where 21 goes and 51
    // where 31 goes. An entity that gives both 11 and 40 is therefore refused as a repeat.
    kG10 = 1, kG20 = 2, kG30 = 4, kG11 = 8, kG21 = 16, kG31 = 32, kG8 = 64, kG62 = 128,
    kG210 = 256, kG220 = 512, kG230 = 1024,
};

// The reader owns the elements it has built until take() hands them over, so a failed read frees
// them in the destructor. The table is only borrowed: it may be null, and otherwise must stay
// alive during read().
class EntityReader {
public:
    EntityReader(tagLayerMap* table, bool callerMap) : m_table(table), m_callerMap(callerMap) {}
    ~EntityReader() { slDestroyWireFrame(m_list); }

    long read(const wchar_t* path)
    {
        if (!m_in.open(path))
            return kSlErrOpenRead;
        std::wstring code, value;
        do {
            if (!m_in.pair(&code, &value))
                return kWfErrDxfMalformed;
        } while (value != L"ENTITIES");
        for (;;) {
            if (!m_in.word(&code))
                return kWfErrDxfMalformed;
            if (code == L"0") {
                // The open entity is checked before the next word is read, so the last one before
                // ENDSEC is held to the same rules as the others.
                if (!finishEntity() || !m_in.word(&value))
                    return kWfErrDxfMalformed;
                if (value == L"ENDSEC")
                    return kSlOk;
                startEntity(value);
            } else if (!group(code)) {
                return kWfErrDxfMalformed;
            }
        }
    }

    tagWireframe* take()
    {
        tagWireframe* list = m_list;
        // Without this the destructor would free the list that the caller now owns.
        m_list = nullptr;
        return list;
    }

private:
    enum class Mode { None, Element, Spline };

    void startEntity(const std::wstring& name)
    {
        m_mode = Mode::None;
        m_e = tagWireframe{};
        // DXF arcs run counter-clockwise and no group read here says otherwise, so the sense is
        // fixed at the start.
        m_e.dir = kWfCcw;
        m_groups = 0;
        if (name == L"LINE" || name == L"ARC" || name == L"CIRCLE") {
            m_mode = Mode::Element;
            m_e.kind = name == L"LINE" ? kWfLine : name == L"ARC" ? kWfArc : kWfCircle;
        } else if (name == L"SPLINE") {
            m_mode = Mode::Spline;
        }
    }

    bool finishEntity()
    {
        if (m_mode != Mode::Element)
            return true;
        m_mode = Mode::None;
        // For a circle kG11 means the radius from group 40; for an arc kG21 and kG31 mean the
        // angles from 50 and 51. The z of a line or a centre may be missing and stays 0. Since kG8
        // is required, m_layerRow, which startEntity leaves alone, belongs to this entity.
        const unsigned needed = m_e.kind == kWfLine  ? kG10 | kG20 | kG11 | kG21 | kG8
                              : m_e.kind == kWfArc   ? kG10 | kG20 | kG11 | kG21 | kG31 | kG8
                                                     : kG10 | kG20 | kG11 | kG8;
        if ((m_groups & needed) != needed)
            return false;
        // An element without its own colour takes that of its layer row, or code 0 when no layer
        // table was found.
        if (!(m_groups & kG62))
            m_e.color = m_table ? m_table[m_layerRow].color : 0;
        return push(m_e);
    }

    bool push(const tagWireframe& e)
    {
        tagWireframe* w = wire::cloneElement(&e);
        if (!w)
            return false;
        w->next = m_list;
        m_list = w;
        return true;
    }

    bool once(unsigned g)
    {
        if (m_groups & g)
            return false;
        m_groups |= g;
        return true;
    }

    bool number(unsigned g, double* target)
    {
        std::wstring value;
        double v = 0;
        // The value is read before any test, even for a skipped entity, because the next word must
        // again be a group code.
        if (!m_in.word(&value))
            return false;
        if (m_mode == Mode::None) // a skipped entity's groups are not looked at
            return true;
        if (!toNumber(value, &v) || !once(g))
            return false;
        *target = v;
        return true;
    }

    bool layer()
    {
        std::wstring value;
        if (!m_in.name(&value))
            return false;
        if (m_mode == Mode::None)
            return true;
        if (!once(kG8))
            return false;
        m_layerRow = 0;
        if (!m_table)
            return true;
        wchar_t name[kLayerNameChars];
        // The table holds names cut to kLayerNameChars - 1 characters, and the lookup refuses
        // longer ones. Cutting this name the same way lets a long layer name still find its row.
        dxf::copyField(name, kLayerNameChars, value.c_str());
        const long row = slGetLayerNumFromName(m_table, name);
        // The lookup answers kLayerMapRows when it passes all rows without meeting an end mark, so
        // the upper bound is needed before the index is used.
        if (row < 0 || row >= kLayerMapRows)
            return false;
        m_layerRow = row;
        // Without a caller's map nobody receives the table that the number refers to, so the layer
        // stays 0. The row is still remembered for the colour.
        m_e.layer = m_callerMap ? m_table[row].number : 0;
        return true;
    }

    bool color()
    {
        std::wstring value;
        long long n = 0;
        if (!m_in.word(&value))
            return false;
        if (m_mode == Mode::None)
            return true;
        if (!toInteger(value, &n) || !once(kG62))
            return false;
        // The clamp keeps a huge number from wrapping in the cast; a clamped one lies beyond the
        // colour ranges and gets code 0. An ordinary -5 is kept as 5 and becomes colour code 2.
        m_e.dxfColor = static_cast<int32_t>(std::llabs(n) > INT32_MAX ? INT32_MAX : std::llabs(n));
        m_e.color = static_cast<int32_t>(dxf::codeFromDxfColor(m_e.dxfColor));
        return true;
    }

    bool group(const std::wstring& code)
    {
        std::wstring value;
        if (code == L"8")
            return layer();
        if (code == L"62")
            return color();
        if (code == L"10")
            return number(kG10, &m_e.start.x);
        if (code == L"20")
            return number(kG20, &m_e.start.y);
        if (code == L"30")
            return number(kG30, &m_e.start.z);
        if (code == L"11" || code == L"40")
            return number(kG11, &m_e.end.x);
        if (code == L"21" || code == L"50")
            return number(kG21, &m_e.end.y);
        if (code == L"31" || code == L"51")
            return number(kG31, &m_e.end.z);
        // A spline's normal is not recorded: its groups fall through to the last line, which reads
        // the value and drops it.
        if (m_mode != Mode::Spline && code == L"210")
            return number(kG210, &m_e.normal.x);
        if (m_mode != Mode::Spline && code == L"220")
            return number(kG220, &m_e.normal.y);
        if (m_mode != Mode::Spline && code == L"230")
            return number(kG230, &m_e.normal.z);
        if (m_mode == Mode::Spline && code == L"70")
            return spline();
        return m_in.word(&value);
    }

    // The fit points of a spline after its flags: consecutive points joined by straight
    // pieces, the last to the first when it is closed. The count must arrive, and its
    // points before the next entity.
    bool spline()
    {
        std::wstring code, value;
        long long flags = 0;
        if (!m_in.word(&value) || !toInteger(value, &flags))
            return false;
        // The pieces take the layer and colour met before group 70, since an 8 or 62 that follows
        // is passed over by the loop below. Unlike other elements, a spline without group 62 gets
        // colour 0 and not its layer's.
        tagWireframe piece = m_e;
        piece.kind = kWfSpline;
        piece.normal = {0, 0, 0};
        piece.color = (m_groups & kG62) ? m_e.color : 0;
        std::vector<txpos> points;
        txpos p{};
        long long count = -1;
        // A count of -1 means group 74 has not come yet, so the loop goes on until it has, even if
        // points are already there. A point counts only once its group 31 arrives. A count of 0
        // ends the loop with no pieces.
        while (count < 0 || static_cast<long long>(points.size()) < count) {
            if (!m_in.word(&code) || code == L"0")
                return false;
            double v = 0;
            if (code == L"11" || code == L"21" || code == L"31") {
                if (!m_in.word(&value) || !toNumber(value, &v))
                    return false;
                (code == L"11" ? p.x : code == L"21" ? p.y : p.z) = v;
                if (code == L"31") {
                    points.push_back(p);
                    p = {};
                }
            } else if (code == L"74") {
                if (!m_in.word(&value) || !toInteger(value, &count) || count < 0)
                    return false;
            } else if (!m_in.word(&value)) {
                return false;
            }
        }
        // Bit 1 of the flags marks a closed spline. Three points become four here, and so three
        // pieces instead of two.
        if ((flags & 1) && points.size() > 1)
            points.push_back(points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            piece.start = points[i - 1];
            piece.end = points[i];
            if (!push(piece))
                return false;
        }
        // The rest of the spline's groups are now skipped, and finishEntity asks nothing more of
        // it.
        m_mode = Mode::None;
        return true;
    }

    DxfReader m_in;
    tagLayerMap* m_table;
    bool m_callerMap;
    tagWireframe* m_list = nullptr;
    Mode m_mode = Mode::None;
    tagWireframe m_e{};
    unsigned m_groups = 0;
    long m_layerRow = 0;
};

// Reads the layer table and the entities; the elements in reverse file order.
long slInputWireframeDXF(const wchar_t* path, tagLayerMap* callerMap, tagWireframe** out)
{
    // The path is opened twice, first for the layers and then for the entities. The layers go into
    // a private table, so the caller's map changes only after both passes succeed.
    tagLayerMap* table = dxf::newTable();
    if (!table)
        return kSlErrGeneral;
    long rc = LayerTableReader().read(path, table);
    // Input without any table is still read: with a null table layer names are not looked up and
    // the caller's map stays as it is.
    if (rc == kWfErrDxfNoTables) {
        std::free(table);
        table = nullptr;
    } else if (rc != kSlOk) {
        std::free(table);
        return rc;
    }
    EntityReader reader(table, callerMap != nullptr);
    rc = reader.read(path);
    if (rc == kSlOk) {
        *out = reader.take();
        if (callerMap && table)
            std::memcpy(callerMap, table, sizeof(tagLayerMap) * kLayerMapRows);
    }
    std::free(table);
    return rc;
}

} // namespace

long slInputLayerDXF(const wchar_t* path, tagLayerMap* map)
{
    if (!map)
        return kSlErrGeneral;
    if (!path)
        return kSlErrOpenRead;
    return LayerTableReader().read(path, map);
}

long slBuildWireFrameDXF(tagWireframe* list, tagLayerMap* map, const wchar_t* path)
{
    if (!path)
        return kSlErrOpenRead;
    if (!*path)
        return kWfErrEmptyPath;
    if (!list)
        return kSlErrGeneral;
    // The old chain goes before the read, so after a failed read only the head is left.
    list->next = slDestroyWireFrame(list->next);
    tagWireframe* read = nullptr;
    const long rc = slInputWireframeDXF(path, map, &read);
    // The caller's map becomes the current one even when the read failed, and a null map brings
    // back the default table. The map must therefore stay alive for as long as it is current.
    dxf::settleCurrentMap(map);
    if (rc != kSlOk)
        return rc;
    // A drawing that reads well but yields no elements is reported as an error.
    if (!read)
        return kSlErrGeneral;
    wire::installChain(list, read);
    return kSlOk;
}
