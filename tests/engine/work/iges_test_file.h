// IGES files for tests, written column by column as the fixed format lays them out: start,
// global, directory (two records per entity), parameter records wrapped at column 64, and
// the terminate record. Entity i (from 0) has the directory pointer 2 i + 1.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

struct IgesTestEntity {
    long type = 0;
    std::vector<std::string> params; // without the entity type
    long matrix = 0;
    long form = 0;
    bool dependent = false;
    long paramPointerOverride = -1; // >= 0: written instead of the real pointer
};

inline std::string igesTestRecord(const std::string& data, char section, long sequence, const std::string& lineEnd)
{
    char tail[32];
    std::snprintf(tail, sizeof tail, "%c%7ld", section, sequence);
    std::string record = data;
    record.resize(72, ' ');
    return record + tail + lineEnd;
}

inline std::string igesField(long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%8ld", value);
    return text;
}

// The whole file; global is the global section's text (delimiters first).
inline std::string igesTestFile(const std::vector<IgesTestEntity>& entities, const std::string& lineEnd = "\n",
                                const std::string& global = "1H,,1H;,4Htest;", char paramDelim = ',',
                                char recordDelim = ';')
{
    std::string out = igesTestRecord("written by the tests", 'S', 1, lineEnd);
    long g = 0;
    for (size_t i = 0; i < global.size(); i += 72)
        out += igesTestRecord(global.substr(i, 72), 'G', ++g, lineEnd);
    std::string directory, parameters;
    long p = 0;
    for (size_t i = 0; i < entities.size(); ++i) {
        const IgesTestEntity& e = entities[i];
        const long dirPointer = static_cast<long>(2 * i + 1);
        // parameter records: values wrapped between tokens at column 64
        std::vector<std::string> lines{std::to_string(e.type)};
        for (size_t k = 0; k <= e.params.size(); ++k) {
            const std::string value = (k < e.params.size() ? e.params[k] : std::string());
            const bool last = k == e.params.size();
            if (last)
                break;
            const std::string token = std::string(1, paramDelim) + value;
            if (lines.back().size() + token.size() + 1 > 64)
                lines.back() += paramDelim, lines.push_back(value);
            else
                lines.back() += token;
        }
        lines.back() += recordDelim;
        const long first = p + 1;
        for (const std::string& line : lines) {
            std::string data = line;
            data.resize(64, ' ');
            parameters += igesTestRecord(data + igesField(dirPointer), 'P', ++p, lineEnd);
        }
        const long pointer = e.paramPointerOverride >= 0 ? e.paramPointerOverride : first;
        const std::string status = e.dependent ? "00010000" : "00000000";
        directory += igesTestRecord(igesField(e.type) + igesField(pointer) + igesField(0) + igesField(0) + igesField(0) +
                                        igesField(0) + igesField(e.matrix) + igesField(0) + status,
                                    'D', dirPointer, lineEnd);
        directory += igesTestRecord(igesField(e.type) + igesField(0) + igesField(0) +
                                        igesField(static_cast<long>(lines.size())) + igesField(e.form) +
                                        std::string(16, ' ') + igesField(0) + igesField(0),
                                    'D', dirPointer + 1, lineEnd);
    }
    char terminate[128];
    std::snprintf(terminate, sizeof terminate, "S%7dG%7ldD%7ldP%7ld", 1, g, static_cast<long>(2 * entities.size()), p);
    return out + directory + parameters + igesTestRecord(terminate, 'T', 1, lineEnd);
}

inline std::vector<std::string> igesNumbers(std::initializer_list<double> values)
{
    std::vector<std::string> out;
    for (double v : values) {
        char text[32];
        std::snprintf(text, sizeof text, "%.10g", v);
        out.push_back(text);
    }
    return out;
}

// A bilinear rational B-spline patch over (x0, y0)-(x1, y1) with corner heights z00, z10,
// z01, z11 (parameters 0 to 1).
inline IgesTestEntity igesTestPatch(double x0, double y0, double x1, double y1, double z00, double z10, double z01,
                                    double z11, bool dependent = false)
{
    IgesTestEntity e;
    e.type = 128;
    e.dependent = dependent;
    e.params = igesNumbers({1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, x0, y0, z00, x1, y0, z10,
                            x0, y1, z01, x1, y1, z11, 0, 1, 0, 1});
    return e;
}

inline IgesTestEntity igesTestEntity(long type, std::initializer_list<double> values, long form = 0)
{
    IgesTestEntity e;
    e.type = type;
    e.params = igesNumbers(values);
    e.form = form;
    return e;
}
