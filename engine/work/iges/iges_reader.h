// The file layer of the IGES import: record length and sections, the delimiters of the
// global section, random access to directory entries and parameter records, tokens, and
// the parameter lists of the entity types the import understands. The file is read into
// memory once per pass; every pointer and every count of the file is checked against the
// sections before anything is allocated for it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/engine_status.h"

// Codes of the reader.
constexpr long kIgesErrSectionLetter = -1806; // a section letter other than S, G, D, P, T
constexpr long kIgesWarnSkipped = -1805;     // a trimmed surface left out
// At most this many values in one parameter list (beyond it: out of memory).
constexpr int64_t kIgesMaxValues = int64_t{1} << 26;
// Matrix and composite chains deeper than this are taken for loops.
constexpr int kIgesMaxChainDepth = 64;

struct IgesArc {
    double zt = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};
struct IgesConic {
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, zt = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    long form = 0;
};
struct IgesCopious {
    std::vector<double> points; // x, y, z triples (z = ZT for IP 1)
};
struct IgesPlane {
    double a = 0, b = 0, c = 0, d = 0;
};
struct IgesLine {
    double p[6] = {};
};
struct IgesSplineCurve {
    long n = 0;
    std::vector<double> breaks;       // N + 1
    std::vector<double> coefficients; // 12 per segment
};
struct IgesSplineSurface {
    long m = 0, n = 0;
    std::vector<double> tu, tv;       // M + 1, N + 1
    std::vector<double> coefficients; // 48 per patch, patch (i, j) at (i N + j) 48
};
struct IgesNurbsCurve {
    long k = 0, m = 0;
    bool polynomial = false;
    std::vector<double> knots, weights, points; // points: x, y, z
    double v0 = 0, v1 = 0;
};
struct IgesNurbsSurface {
    long k1 = 0, k2 = 0, m1 = 0, m2 = 0;
    bool polynomial = false;
    std::vector<double> s, t, weights, points; // u index running fastest
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
};
struct IgesCurveOnSurface {
    long bptr = 0, cptr = 0;
};
struct IgesTrimmedSurface {
    long pts = 0, n1 = 0, n2 = 0, pto = 0;
    std::vector<long> pti;
};

// A point map R p + T (R row-major).
struct IgesMatrix {
    double r[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double t[3] = {0, 0, 0};
};

// The directory entry fields the import uses.
struct IgesEntry {
    long type = 0;
    long params = 0;    // parameter record pointer
    long matrix = 0;    // directory pointer of a 124 entity, 0 = none
    long lineCount = 0; // parameter records of the entity
    long form = 0;
    bool dependent = false; // physically dependent (column 68 = 1)
};

struct IgesSurfaceSink; // the import's side of the walk

struct IgesReader {
    std::wstring path;
    std::string bytes; // the file, read whole at the start of each pass
    long recordLength = 80;
    long dirStart = -1, parStart = -1;
    long dirRecords = 0, parRecords = 0; // complete records of D and P
    std::string paramDelim = ",", recordDelim = ";";
    long recordOffset = -1; // byte offset of the current record
    long dirOffset = -1;    // byte offset of the first line of the directory entry last read
    long readPos = 0;       // column (from 0) of the read position in it
    long dataColumns = 64;  // columns of the current record that hold data
    long result = 0;
    bool cancelled = false;
    int pass = 1;
    long surfaceOrdinal = 0, surfaceTotal = 0;
    float tolerance = 0;
    IgesSurfaceSink* sink = nullptr; // called for surfaces in passes 2 and 3
};

// Called by the walk for every surface entry (114, 128 when independent, 144) in passes 2
// and 3, after the progress step of pass 2.
struct IgesSurfaceSink {
    virtual ~IgesSurfaceSink() = default;
    virtual void surface(IgesReader& reader, long dirPointer, const IgesEntry& entry) = 0;
    // Pass 2 progress before each handled surface; true when the user cancelled.
    virtual bool progress(IgesReader& reader) = 0;
};

// Reads the file and finds the record length and sections. 0 or a negative code (also
// left in result).
long igesOpenFile(IgesReader& reader);
// One pass over the file for reader.pass. 0, or the negative code (reported with the
// path and tolerance as detail).
long igesWalkFile(IgesReader& reader, const wchar_t* path, double tolerance);

// The delimiters of a global-section record (columns 1 to 72).
void igesParseDelimiters(const std::string& record, std::string& paramDelim, std::string& recordDelim);
// A real after the D-to-E rule, read in the C locale; false when the text is no number.
bool igesParseReal(const std::string& token, double& out);

// Token access; failures set result and give empty tokens / zeros.
std::string igesNextToken(IgesReader& reader);
double igesRealToken(IgesReader& reader);
long igesIntToken(IgesReader& reader);
bool igesSeekParams(IgesReader& reader, long pointer);
// The entry at directory pointer (checked to name the first line of an entry in D, with
// its parameter records inside P). False (result -9003) when it does not.
bool igesReadDirectory(IgesReader& reader, long pointer, IgesEntry& out);
// Field n of the directory entry last read, blanks removed: 1 to 10 on its first line,
// 11 to 20 on its second (10 and 20 are the sequence numbers). Empty before any entry.
std::string igesDirField(const IgesReader& reader, int n);
// Checks a count read from the file against the cap and the values its parameter records
// can still hold; false with result -100 or -9003.
bool igesCheckCount(IgesReader& reader, int64_t count);

// Entity readers by directory pointer: each checks the entry's type and fills its record.
bool igesReadArc(IgesReader& reader, const IgesEntry& entry, IgesArc& out);
bool igesReadConic(IgesReader& reader, const IgesEntry& entry, IgesConic& out);
bool igesReadCopious(IgesReader& reader, const IgesEntry& entry, IgesCopious& out);
bool igesReadLine(IgesReader& reader, const IgesEntry& entry, IgesLine& out);
bool igesReadSplineCurve(IgesReader& reader, const IgesEntry& entry, IgesSplineCurve& out);
bool igesReadNurbsCurve(IgesReader& reader, const IgesEntry& entry, IgesNurbsCurve& out);
bool igesReadComposite(IgesReader& reader, const IgesEntry& entry, std::vector<long>& out);
bool igesReadPlane(IgesReader& reader, const IgesEntry& entry, IgesPlane& out);
bool igesReadSplineSurface(IgesReader& reader, const IgesEntry& entry, IgesSplineSurface& out);
bool igesReadNurbsSurface(IgesReader& reader, const IgesEntry& entry, IgesNurbsSurface& out);
bool igesReadCurveOnSurface(IgesReader& reader, const IgesEntry& entry, IgesCurveOnSurface& out);
bool igesReadTrimmedSurface(IgesReader& reader, const IgesEntry& entry, IgesTrimmedSurface& out);
// The 124 entity at directory pointer, and the matrix pointer of its own entry (the next
// link of its chain).
bool igesReadMatrix(IgesReader& reader, long pointer, IgesMatrix& out, long& parent);
// The composed matrix of the 124 chain at pointer (0: identity). A repeat or a chain
// deeper than kIgesMaxChainDepth sets -9003.
IgesMatrix igesComposeMatrix(IgesReader& reader, long pointer);
