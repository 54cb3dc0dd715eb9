// The IGES file layer: fixed-column records and sections, the global section's delimiters,
// directory entries and parameter records by number, and the parameter lists of known entities.
#include "work/iges/iges_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <iterator>

#include "core/engine_status.h"
#include "core/message_list.h"
#include "plat_text.h"

namespace {

// Loads a file whole into memory and treats it as records of one fixed length, addressed by byte
// offset. Opening finds the directory and parameter sections and counts their records; the walk
// then steps through the directory and passes surfaces to a sink together with the reader. The
// entity readers share one cursor in IgesReader (record, column and data width), so igesSeekParams
// must come first and tokens must be taken in file order. The first failure sticks in
// reader.result, and later tokens come back empty or 0 without moving the cursor, which lets a
// method read a whole list and check once at the end.
constexpr long kReaderFunction = 170;
constexpr long kDataColumns = 80;       // columns of a record before its line end
constexpr long kSectionColumn = 72;     // column 73, from 0
constexpr long kParamDataColumns = 64;  // data columns of a P record
constexpr long kGlobalDataColumns = 72; // data columns of a G record
constexpr long kFirstLineProbe = 255;   // the first line is read as text of at most this
constexpr long kMaxLineRecord = 82;     // 80 columns plus a line end of 0 to 2 characters
constexpr int64_t kValuesPerRecord = kParamDataColumns / 2; // a value and its delimiter

// Keeps the first error code, since later ones are usually consequences of it. It returns false so
// that callers can fail and return in one statement.
bool fail(IgesReader& reader, long code)
{
    if (reader.result == 0)
        reader.result = code;
    return false;
}

const char* recordAt(const IgesReader& reader, long offset) { return reader.bytes.data() + offset; }

bool recordWhole(const IgesReader& reader, long offset)
{
    // Only the 80 columns must be present, not the line end, so a last record without a line break
    // still counts.
    return offset >= 0 && static_cast<size_t>(offset) + kDataColumns <= reader.bytes.size();
}

// A field's text as a number: optional sign, leading digits.
long fieldNumber(const std::string& s)
{
    size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '-' || s[0] == '+'))
        ++i;
    long value = 0;
    // The cap is applied at each digit: at most 99999999 * 10 + 9 is ever formed, which fits a
    // 32-bit long. Reading stops at the first other character, so "12.5" gives 12, and text
    // without digits gives 0.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        value = std::min(value * 10 + (s[i] - '0'), 99999999L);
    return negative ? -value : value;
}

// Blanks inside the text go as well as those around it: " 1 2" becomes "12". The caller must make
// sure that width characters exist.
std::string withoutBlanks(const char* text, long width)
{
    std::string s;
    for (long i = 0; i < width; ++i)
        if (text[i] != ' ')
            s += text[i];
    return s;
}

bool readWholeFile(IgesReader& reader)
{
    // Binary mode keeps the line ends as they are in the file; record offsets are computed from
    // raw byte counts and would shift if they were translated.
    std::ifstream in(platToUtf8(reader.path), std::ios::binary);
    if (!in)
        return fail(reader, kEngErrOpen);
    reader.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() || fail(reader, kMsgFileUnreadable);
}

// The record length from the first line: its length with the line end, or 80 when the
// file has no line ends.
long recordLengthOf(const std::string& bytes)
{
    const size_t probe = std::min(bytes.size(), static_cast<size_t>(kFirstLineProbe));
    const size_t end = bytes.find('\n');
    // With 80 columns and CR LF, the line feed is at index 81 and the length is 82; with LF alone
    // it is 81. Without a line feed end is npos, so probe is used, and a value above 82 falls back
    // to 80.
    const size_t afterLine = end < probe ? end + 1 : probe;
    return afterLine <= kMaxLineRecord ? static_cast<long>(afterLine) : kDataColumns;
}

// Steps from record to record until the first P record, and fails if the file ends before one.
// dirStart keeps the first D record only.
bool findSections(IgesReader& reader)
{
    const long length = reader.recordLength;
    for (long offset = 0;; offset += length) {
        if (length <= 0 || static_cast<size_t>(offset) + kSectionColumn + 1 > reader.bytes.size())
            return fail(reader, kMsgFileUnreadable);
        const char letter = reader.bytes[static_cast<size_t>(offset + kSectionColumn)];
        if (letter == 'D' && reader.dirStart < 0)
            reader.dirStart = offset;
        else if (letter == 'P') {
            reader.parStart = offset;
            return true;
        } else if (letter != 'S' && letter != 'G' && letter != 'T' && letter != 'D')
            fail(reader, kIgesErrSectionLetter);
    }
}

void countRecords(IgesReader& reader)
{
    const long length = reader.recordLength;
    // The directory is taken to fill everything between its first record and the first P record.
    // Without a D record the count is 0, so every directory pointer is refused.
    reader.dirRecords = reader.dirStart < 0 ? 0 : (reader.parStart - reader.dirStart) / length;
    reader.parRecords = 0;
    for (long offset = reader.parStart; recordWhole(reader, offset); offset += length) {
        // Counting stops at the first record with another letter, so parRecords covers one
        // unbroken run that pointers can be checked against.
        if (reader.bytes[static_cast<size_t>(offset + kSectionColumn)] != 'P')
            break;
        ++reader.parRecords;
    }
}

bool nextRecord(IgesReader& reader)
{
    reader.recordOffset += reader.recordLength;
    reader.readPos = 0;
    // Within the parameter section the step is limited to parRecords; otherwise an unfinished
    // value would run on into the records after it.
    if (reader.recordOffset >= reader.parStart) {
        const long index = (reader.recordOffset - reader.parStart) / reader.recordLength;
        if (index >= reader.parRecords)
            return fail(reader, kMsgFileUnreadable);
    }
    return recordWhole(reader, reader.recordOffset) || fail(reader, kMsgFileUnreadable);
}

bool matchesAt(const char* text, long pos, long end, const std::string& delim)
{
    // An empty delimiter never matches, which would otherwise end every token at once without
    // moving on. The whole delimiter must lie inside the data columns.
    return !delim.empty() && pos + static_cast<long>(delim.size()) <= end &&
           std::equal(delim.begin(), delim.end(), text + pos);
}

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Reads count reals into out.
bool readReals(IgesReader& reader, int64_t count, std::vector<double>& out)
{
    // The count is checked before the resize, so a damaged number in the file cannot ask for a
    // huge allocation.
    if (!igesCheckCount(reader, count))
        return false;
    out.resize(static_cast<size_t>(count));
    for (double& v : out)
        v = igesRealToken(reader);
    return reader.result == 0;
}

// Refuses an entry of another type before touching the cursor. On success the next token is the
// entity's first parameter, since igesSeekParams has already taken the type number.
bool seekEntity(IgesReader& reader, const IgesEntry& entry, long type)
{
    if (entry.type != type)
        return fail(reader, kMsgFileUnreadable);
    return igesSeekParams(reader, entry.params);
}

bool nondecreasing(const std::vector<double>& knots)
{
    // Besides the order, the range must not be empty: 0 0 1 1 passes and 1 1 1 fails. The vector
    // must hold at least one value; the callers read two or more.
    return std::is_sorted(knots.begin(), knots.end()) && knots.front() < knots.back();
}

bool weightsUsable(const std::vector<double>& weights, bool polynomial)
{
    // Positive weights keep the weight sum above 0 where basis functions are nonzero, and that sum
    // is a divisor when points are computed.
    return polynomial || std::all_of(weights.begin(), weights.end(), [](double w) { return w > 0; });
}

// Degree and count of one direction of a B-spline: order at most the points, bounded degree.
bool splineShapeOk(long k, long m) { return k >= 0 && m >= 0 && m <= 32 && m <= k; }

void reportFailure(const IgesReader& reader)
{
    wchar_t detail[kMsgDetailChars];
    std::swprintf(detail, kMsgDetailChars, L" %ls <%lf>", reader.path.c_str(), static_cast<double>(reader.tolerance));
    ncSetErrorText(detail);
    msgReport(reader.result, 0, msgLocation(kReaderFunction, 0), 0);
}

void walkDirectory(IgesReader& reader)
{
    // An entry takes two directory records, so s runs over 1, 3, 5 and needs s + 1 to exist. The
    // result is tested again each round because the sink can fail through the same reader.
    for (long s = 1; s + 1 <= reader.dirRecords && reader.result == 0 && !reader.cancelled; s += 2) {
        IgesEntry entry;
        if (!igesReadDirectory(reader, s, entry))
            break;
        const bool surface = entry.type == 114 || entry.type == 128;
        const bool trimmed = entry.type == 144;
        if (!surface && !trimmed)
            continue;
        // Pass 1 only counts. Later passes deliver trimmed surfaces and independent plain ones; a
        // dependent plain surface is not delivered by itself.
        if (reader.pass >= 2 && reader.sink && (trimmed || !entry.dependent)) {
            // A true result from progress cancels the walk. That is not an error: reader.result
            // stays 0.
            if (reader.pass == 2 && reader.sink->progress(reader)) {
                reader.cancelled = true;
                break;
            }
            reader.sink->surface(reader, s, entry);
        }
        // Surfaces that were not delivered are counted too, so the ordinal means the same entity
        // in every pass and fits the total from pass 1.
        ++reader.surfaceOrdinal;
    }
}

} // namespace

void igesParseDelimiters(const std::string& record, std::string& paramDelim, std::string& recordDelim)
{
    paramDelim = ",";
    recordDelim = ";";
    size_t i = 0;
    // A Hollerith field at i: digits, H, that many characters; empty when none stands there.
    auto hollerith = [&](std::string& out) {
        size_t j = i;
        size_t count = 0;
        // The limit on count stops a long run of digits from overflowing. i moves only when a
        // complete field was found, so a failed attempt leaves the position for the next test.
        while (j < record.size() && record[j] >= '0' && record[j] <= '9' && count < 1000)
            count = count * 10 + static_cast<size_t>(record[j++] - '0');
        if (j == i || j >= record.size() || (record[j] != 'H' && record[j] != 'h') || count == 0 ||
            j + 1 + count > record.size())
            return false;
        out = record.substr(j + 1, count);
        i = j + 1 + count;
        return true;
    };
    std::string text;
    // For "1H,,1H;," the first field gives "," and moves i to 3, the separator moves it to 4, and
    // the second field gives ";". For ",," no field is found and both defaults stay.
    if (hollerith(text))
        paramDelim = text;
    // the separator after field 1 is the parameter delimiter itself
    if (i < record.size() && record.compare(i, paramDelim.size(), paramDelim) == 0)
        i += paramDelim.size();
    if (hollerith(text))
        recordDelim = text;
}

bool igesParseReal(const std::string& token, double& out)
{
    std::string text = trimmed(token);
    // Fortran-style files write double exponents with D, which from_chars does not know: "1.5D2"
    // is read as 1.5E2, which is 150.
    const size_t d = text.find_first_of("Dd");
    if (d != std::string::npos)
        text[d] = 'E';
    const char* first = text.data();
    // from_chars does not accept a leading plus sign, so it is stepped over here.
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    const auto parsed = std::from_chars(first, last, value);
    // The whole text must be used up, so "1.5x" fails instead of giving 1.5. On failure out keeps
    // its old value.
    if (first == last || parsed.ec != std::errc() || parsed.ptr != last || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

long igesOpenFile(IgesReader& reader)
{
    reader.result = 0;
    reader.dirStart = reader.parStart = -1;
    // No record is selected yet; with an offset of -1, igesNextToken fails until igesSeekParams
    // has placed the cursor.
    reader.recordOffset = -1;
    reader.paramDelim = ",";
    reader.recordDelim = ";";
    if (!readWholeFile(reader))
        return reader.result;
    reader.recordLength = recordLengthOf(reader.bytes);
    if (findSections(reader))
        countRecords(reader);
    return reader.result;
}

// The caller sets pass and sink beforehand. Each call loads the file anew, because the bytes are
// released at the end.
long igesWalkFile(IgesReader& reader, const wchar_t* path, double tolerance)
{
    reader.path = path ? path : L"";
    reader.tolerance = static_cast<float>(tolerance);
    reader.cancelled = false;
    reader.surfaceOrdinal = 0;
    if (igesOpenFile(reader) == 0) {
        // Only the 72 data columns of the first G record are parsed. This must come before the
        // walk, since token reading depends on the delimiters.
        for (long offset = 0; offset < reader.parStart; offset += reader.recordLength)
            if (reader.bytes[static_cast<size_t>(offset + kSectionColumn)] == 'G') {
                igesParseDelimiters(std::string(recordAt(reader, offset), kGlobalDataColumns), reader.paramDelim,
                                    reader.recordDelim);
                break;
            }
        walkDirectory(reader);
    }
    // The total is stored only after a counting pass without error; later passes leave it as it
    // is.
    if (reader.pass == 1 && reader.result == 0)
        reader.surfaceTotal = reader.surfaceOrdinal;
    reader.bytes.clear();
    reader.bytes.shrink_to_fit();
    if (reader.result != 0)
        reportFailure(reader);
    return reader.result;
}

// Returns the text up to the next delimiter and leaves the cursor behind it. If "12" ends at the
// last data column and the next record starts with "34,", the token is "1234".
std::string igesNextToken(IgesReader& reader)
{
    if (reader.result != 0 || !recordWhole(reader, reader.recordOffset))
        return fail(reader, kMsgFileUnreadable), std::string();
    std::string token;
    for (;;) {
        const char* record = recordAt(reader, reader.recordOffset);
        for (long pos = reader.readPos; pos < reader.dataColumns; ++pos) {
            const std::string* delim = matchesAt(record, pos, reader.dataColumns, reader.paramDelim)    ? &reader.paramDelim
                                       : matchesAt(record, pos, reader.dataColumns, reader.recordDelim) ? &reader.recordDelim
                                                                                                        : nullptr;
            if (delim) {
                token.append(record + reader.readPos, static_cast<size_t>(pos - reader.readPos));
                reader.readPos = pos + static_cast<long>(delim->size());
                return token;
            }
        }
        // no delimiter before the end of the data: the value goes on in the next record, so what
        // this record holds of it is kept (a value that fills the last columns ends there)
        token.append(record + reader.readPos, static_cast<size_t>(reader.dataColumns - reader.readPos));
        if (!nextRecord(reader))
            return {};
    }
}

double igesRealToken(IgesReader& reader)
{
    const std::string token = igesNextToken(reader);
    // A blank value is a legal default in IGES and counts as 0; only text that is present but not
    // a number is an error.
    if (reader.result != 0 || trimmed(token).empty())
        return 0;
    double value = 0;
    if (!igesParseReal(token, value))
        fail(reader, kMsgFileUnreadable);
    return value;
}

long igesIntToken(IgesReader& reader)
{
    const std::string token = igesNextToken(reader);
    // Unlike the real version this does not fail on bad text: a blank or non-numeric token gives
    // 0, and "3.7" gives 3.
    return reader.result != 0 ? 0 : fieldNumber(withoutBlanks(token.c_str(), static_cast<long>(token.size())));
}

bool igesSeekParams(IgesReader& reader, long pointer)
{
    if (pointer < 1 || pointer > reader.parRecords)
        return fail(reader, kMsgFileUnreadable);
    // Pointers count records from 1: pointer 3 with a record length of 82 starts 164 bytes after
    // parStart. The data width of 64 keeps the back pointer in columns 65 to 72 out of the tokens.
    reader.recordOffset = reader.parStart + (pointer - 1) * reader.recordLength;
    reader.readPos = 0;
    reader.dataColumns = kParamDataColumns;
    igesNextToken(reader); // the entity type
    return reader.result == 0;
}

bool igesReadDirectory(IgesReader& reader, long pointer, IgesEntry& out)
{
    // A directory pointer is the number of an entry's first record, so it must be odd and its
    // second record must exist too.
    if (pointer < 1 || pointer % 2 == 0 || pointer + 1 > reader.dirRecords)
        return fail(reader, kMsgFileUnreadable);
    // igesDirField works from dirOffset, so this must be set before the fields are read, and a
    // later call for another entry replaces it.
    reader.dirOffset = reader.dirStart + (pointer - 1) * reader.recordLength;
    out.type = fieldNumber(igesDirField(reader, 1));
    out.params = fieldNumber(igesDirField(reader, 2));
    out.matrix = fieldNumber(igesDirField(reader, 7));
    out.dependent = recordAt(reader, reader.dirOffset)[67] == '1';
    out.lineCount = fieldNumber(igesDirField(reader, 14));
    out.form = fieldNumber(igesDirField(reader, 15));
    // An entry without type or parameters passes unchecked, so callers must test for it. Otherwise
    // all its records must exist: params 10 with 3 lines needs record 12, and a line count of 0 is
    // taken as 1.
    if (out.type != 0 && out.params != 0 &&
        (out.params < 1 || out.lineCount < 0 || out.params + std::max(out.lineCount, 1L) - 1 > reader.parRecords))
        return fail(reader, kMsgFileUnreadable);
    return true;
}

std::string igesDirField(const IgesReader& reader, int n)
{
    if (reader.dirOffset < 0 || n < 1 || n > 20)
        return {};
    // Fields 11 to 20 stand in the second record. Field 14 has index 3 there, which is columns 25
    // to 32.
    const char* line = recordAt(reader, reader.dirOffset + (n > 10 ? reader.recordLength : 0));
    const int field = (n - 1) % 10;
    // the tenth field is the sequence number after the section letter
    return field == 9 ? withoutBlanks(line + 73, 7) : withoutBlanks(line + field * 8, 8);
}

// Must follow igesSeekParams, because the room left is measured from the current record. In record
// 5 of 10, six records remain, so at most 6 * 32 = 192 values are accepted.
bool igesCheckCount(IgesReader& reader, int64_t count)
{
    if (reader.result != 0)
        return false;
    if (count < 0)
        return fail(reader, kMsgFileUnreadable);
    // a count the rest of the file cannot hold is a broken file, not a memory shortage
    const int64_t record = (reader.recordOffset - reader.parStart) / reader.recordLength;
    if (count > (reader.parRecords - record) * kValuesPerRecord)
        return fail(reader, kMsgFileUnreadable);
    // A count that the file could hold but that exceeds the value limit is reported as a memory
    // shortage instead of a broken file.
    return count <= kIgesMaxValues || fail(reader, kEngNoMemory);
}

bool igesReadArc(IgesReader& reader, const IgesEntry& entry, IgesArc& out)
{
    if (!seekEntity(reader, entry, 100))
        return false;
    // The order of this list is the order in the file, with the depth zt before the centre, start
    // and end points.
    for (double* v : {&out.zt, &out.x1, &out.y1, &out.x2, &out.y2, &out.x3, &out.y3})
        *v = igesRealToken(reader);
    return reader.result == 0;
}

bool igesReadConic(IgesReader& reader, const IgesEntry& entry, IgesConic& out)
{
    if (!seekEntity(reader, entry, 104))
        return false;
    for (double* v : {&out.a, &out.b, &out.c, &out.d, &out.e, &out.f, &out.zt, &out.x1, &out.y1, &out.x2, &out.y2})
        *v = igesRealToken(reader);
    // The form is in the directory entry, not among the parameters; igesTessConic needs it to
    // choose the shape.
    out.form = entry.form;
    return reader.result == 0;
}

bool igesReadCopious(IgesReader& reader, const IgesEntry& entry, IgesCopious& out)
{
    if (!seekEntity(reader, entry, 106))
        return false;
    const long ip = igesIntToken(reader);
    const long n = igesIntToken(reader);
    // With ip 1 one shared depth stands before the x, y pairs, so it must be read here: 3 points
    // then take 6 values. Otherwise each point takes 3 values and zt is unused.
    const double zt = ip == 1 ? igesRealToken(reader) : 0;
    std::vector<double> values;
    if (!readReals(reader, int64_t{n} * (ip == 1 ? 2 : 3), values))
        return false;
    out.points.clear();
    for (long i = 0; i < n; ++i) {
        if (ip == 1)
            out.points.insert(out.points.end(), {values[2 * i], values[2 * i + 1], zt});
        else
            out.points.insert(out.points.end(), values.begin() + 3 * i, values.begin() + 3 * i + 3);
    }
    return true;
}

bool igesReadLine(IgesReader& reader, const IgesEntry& entry, IgesLine& out)
{
    if (!seekEntity(reader, entry, 110))
        return false;
    for (double& v : out.p)
        v = igesRealToken(reader);
    return reader.result == 0;
}

bool igesReadSplineCurve(IgesReader& reader, const IgesEntry& entry, IgesSplineCurve& out)
{
    if (!seekEntity(reader, entry, 112))
        return false;
    for (int i = 0; i < 3; ++i) // CTYPE, H, NDIM
        igesIntToken(reader);
    out.n = igesIntToken(reader);
    if (out.n < 1)
        return fail(reader, kMsgFileUnreadable);
    // n segments have n + 1 breaks and 12 coefficients each. If readReals failed, its code is
    // kept, because fail does not replace an earlier one.
    return readReals(reader, int64_t{out.n} + 1, out.breaks) && nondecreasing(out.breaks) &&
           readReals(reader, int64_t{out.n} * 12, out.coefficients)
               ? true
               : fail(reader, kMsgFileUnreadable);
}

bool igesReadSplineSurface(IgesReader& reader, const IgesEntry& entry, IgesSplineSurface& out)
{
    if (!seekEntity(reader, entry, 114))
        return false;
    igesIntToken(reader); // CTYPE
    igesIntToken(reader); // PTYPE
    out.m = igesIntToken(reader);
    out.n = igesIntToken(reader);
    if (out.m < 1 || out.n < 1)
        return fail(reader, kMsgFileUnreadable);
    // Each of the m rows in the file holds n + 1 blocks of 48 values, and the last block is
    // dropped. For m = 2 and n = 3, 384 values are read and 288 stored. Checking the sum first
    // refuses a bad size before anything is allocated.
    const int64_t patches = int64_t{out.m} * (out.n + 1) * 48; // with the dropped values
    if (!igesCheckCount(reader, out.m + out.n + 2 + patches) || !readReals(reader, out.m + 1, out.tu) ||
        !readReals(reader, out.n + 1, out.tv))
        return false;
    if (!std::is_sorted(out.tu.begin(), out.tu.end()) || !std::is_sorted(out.tv.begin(), out.tv.end()))
        return fail(reader, kMsgFileUnreadable);
    out.coefficients.resize(static_cast<size_t>(int64_t{out.m} * out.n * 48));
    size_t k = 0;
    for (long i = 0; i < out.m; ++i) {
        for (long j = 0; j < out.n * 48; ++j)
            out.coefficients[k++] = igesRealToken(reader);
        // The values of the extra block must still be read, or the next row would start at the
        // wrong token.
        for (int j = 0; j < 48; ++j)
            igesRealToken(reader);
    }
    return reader.result == 0;
}

bool igesReadNurbsCurve(IgesReader& reader, const IgesEntry& entry, IgesNurbsCurve& out)
{
    if (!seekEntity(reader, entry, 126))
        return false;
    out.k = igesIntToken(reader);
    out.m = igesIntToken(reader);
    long prop[4];
    for (long& p : prop)
        p = igesIntToken(reader);
    out.polynomial = prop[2] != 0;
    // k is the highest point index and m the degree. Checking them first keeps the counts below
    // positive and gives nondecreasing at least two knots.
    if (!splineShapeOk(out.k, out.m))
        return fail(reader, kMsgFileUnreadable);
    // For k = 3 and m = 3 this reads 8 knots, 4 weights and 12 coordinates, in file order.
    if (!readReals(reader, out.k + out.m + 2, out.knots) || !readReals(reader, out.k + 1, out.weights) ||
        !readReals(reader, 3 * (out.k + 1), out.points))
        return false;
    out.v0 = igesRealToken(reader);
    out.v1 = igesRealToken(reader);
    if (!nondecreasing(out.knots) || !weightsUsable(out.weights, out.polynomial))
        return fail(reader, kMsgFileUnreadable);
    return reader.result == 0;
}

bool igesReadNurbsSurface(IgesReader& reader, const IgesEntry& entry, IgesNurbsSurface& out)
{
    if (!seekEntity(reader, entry, 128))
        return false;
    out.k1 = igesIntToken(reader);
    out.k2 = igesIntToken(reader);
    out.m1 = igesIntToken(reader);
    out.m2 = igesIntToken(reader);
    long prop[5];
    for (long& p : prop)
        p = igesIntToken(reader);
    out.polynomial = prop[2] != 0;
    if (!splineShapeOk(out.k1, out.m1) || !splineShapeOk(out.k2, out.m2))
        return fail(reader, kMsgFileUnreadable);
    // The product is formed in 64 bits because two large indices would overflow a 32-bit long. For
    // k1 = k2 = m1 = m2 = 3, count is 16 and the check below asks for 80 values.
    const int64_t count = int64_t{out.k1 + 1} * (out.k2 + 1);
    if (!igesCheckCount(reader, count * 4 + out.k1 + out.m1 + out.k2 + out.m2 + 4) ||
        !readReals(reader, out.k1 + out.m1 + 2, out.s) || !readReals(reader, out.k2 + out.m2 + 2, out.t) ||
        !readReals(reader, count, out.weights) || !readReals(reader, count * 3, out.points))
        return false;
    for (double* v : {&out.u0, &out.u1, &out.v0, &out.v1})
        *v = igesRealToken(reader);
    if (!nondecreasing(out.s) || !nondecreasing(out.t) || !weightsUsable(out.weights, out.polynomial))
        return fail(reader, kMsgFileUnreadable);
    return reader.result == 0;
}

bool igesReadComposite(IgesReader& reader, const IgesEntry& entry, std::vector<long>& out)
{
    if (!seekEntity(reader, entry, 102))
        return false;
    const long n = igesIntToken(reader);
    // The check also refuses a negative n, which would become a huge size in the resize.
    if (!igesCheckCount(reader, n))
        return false;
    out.resize(static_cast<size_t>(n));
    for (long& p : out)
        p = igesIntToken(reader);
    return reader.result == 0;
}

bool igesReadPlane(IgesReader& reader, const IgesEntry& entry, IgesPlane& out)
{
    if (!seekEntity(reader, entry, 108))
        return false;
    for (double* v : {&out.a, &out.b, &out.c, &out.d})
        *v = igesRealToken(reader);
    return reader.result == 0;
}

bool igesReadCurveOnSurface(IgesReader& reader, const IgesEntry& entry, IgesCurveOnSurface& out)
{
    if (!seekEntity(reader, entry, 142))
        return false;
    // These two values are skipped but must be read to reach the two curve pointers;
    // igesLoadTrimLoop decides which of those is used.
    igesIntToken(reader); // CRTN
    igesIntToken(reader); // SPTR
    out.bptr = igesIntToken(reader);
    out.cptr = igesIntToken(reader);
    return reader.result == 0;
}

bool igesReadTrimmedSurface(IgesReader& reader, const IgesEntry& entry, IgesTrimmedSurface& out)
{
    if (!seekEntity(reader, entry, 144))
        return false;
    out.pts = igesIntToken(reader);
    out.n1 = igesIntToken(reader);
    out.n2 = igesIntToken(reader);
    out.pto = igesIntToken(reader);
    // n2 sizes the list of inner loops, so it is checked before the allocation; the outer loop
    // pointer is read before it.
    if (!igesCheckCount(reader, out.n2))
        return false;
    out.pti.resize(static_cast<size_t>(out.n2));
    for (long& p : out.pti)
        p = igesIntToken(reader);
    return reader.result == 0;
}

bool igesReadMatrix(IgesReader& reader, long pointer, IgesMatrix& out, long& parent)
{
    IgesEntry entry;
    if (!igesReadDirectory(reader, pointer, entry) || !seekEntity(reader, entry, 124))
        return false;
    // The file stores the matrix row by row with the translation after each row: three rotation
    // values, then one shift.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            out.r[row * 3 + col] = igesRealToken(reader);
        out.t[row] = igesRealToken(reader);
    }
    // A matrix can itself refer to another one through its directory entry; 0 ends the chain.
    parent = entry.matrix;
    return reader.result == 0;
}

// Follows the chain of matrices from pointer upwards. On a failure it returns what was composed so
// far, so callers must look at reader.result before trusting transformed points.
IgesMatrix igesComposeMatrix(IgesReader& reader, long pointer)
{
    IgesMatrix acc;
    std::vector<long> seen;
    for (long p = pointer; p != 0 && reader.result == 0;) {
        // A matrix met twice would loop without end, so both a repeat and a chain beyond the depth
        // limit are errors.
        if (static_cast<long>(seen.size()) >= kIgesMaxChainDepth ||
            std::find(seen.begin(), seen.end(), p) != seen.end()) {
            fail(reader, kMsgFileUnreadable);
            break;
        }
        seen.push_back(p);
        IgesMatrix m;
        long parent = 0;
        if (!igesReadMatrix(reader, p, m, parent))
            break;
        // the parent applies after what was composed so far: R' = Rp R, T' = Rp T + Tp
        IgesMatrix next;
        for (int row = 0; row < 3; ++row) {
            next.t[row] = m.t[row];
            for (int col = 0; col < 3; ++col) {
                next.r[row * 3 + col] = 0;
                for (int k = 0; k < 3; ++k)
                    next.r[row * 3 + col] += m.r[row * 3 + k] * acc.r[k * 3 + col];
                next.t[row] += m.r[row * 3 + col] * acc.t[col];
            }
        }
        // next is built separately because every element of it needs the old acc. With a shift of
        // (1, 0, 0) and a parent turning 90 degrees about z, the new shift is (0, 1, 0) plus the
        // parent's own.
        acc = next;
        p = parent;
    }
    return acc;
}
