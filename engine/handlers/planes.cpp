// Plane selection (G17/G18/G19 style), the plane mappings of an XY program and the
// lathe Y-axis mode switches.
#include "handlers/planes.h"

#include <algorithm>
#include <iterator>

#include "core/axis_table.h"
#include "core/modal_state.h"
#include "core/nc_keyword_table.h"
#include "core/status_items.h"
#include "handlers/cylinder_coords.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"
#include "handlers/polar_coordinates.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "core/engine_status.h"

namespace {


// What differs between the three planes, so that one method can select any of them. The default
// code is the fallback for a definition that yields no code of its own.
struct PlaneChoice {
    int32_t plane;
    wchar_t normalAxis;
    long function; // location of its messages
    double defaultCode;
};

constexpr PlaneChoice kXY{kPlaneXY, kAxisCodeZ, 319, 17};
constexpr PlaneChoice kZX{kPlaneZX, kAxisCodeY, 16, 18};
constexpr PlaneChoice kYZ{kPlaneYZ, kAxisCodeX, 15, 19};

// Selecting the plane already in force returns early, with no message and no new status text. The
// two messages do not stop the change: under radius compensation or in a frame the plane is still
// switched.
long selectPlane(const PlaneChoice& choice, const AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    ModalState& m = ncModal();
    if (m.planeCode == choice.plane)
        return 0;
    if (m.radiusCompMode != kRadiusCompCancelled)
        ncReportBlockMessage(kMsgPlaneChangeUnderComp, choice.function, 1);
    const PathToolState& path = ncPathToolState();
    if (path.frameOn == 1 && path.pivotOn == 0)
        ncReportBlockMessage(kMsgPlaneChangeInFrame, choice.function, 2);
    m.planeCode = choice.plane;
    m.planeNormalAxis = choice.normalAxis;
    // Without a definition the modal state changes but the displayed plane text stays as it was.
    // Without an address the text takes the letter G, as in G with code 18 for the ZX plane.
    if (def) {
        constexpr int kPlaneTextDigits = 10;
        const long code = static_cast<long>(ncDefCodeValue(def, choice.defaultCode));
        ncStatusInputs().plane = statFormatAddressInt(address ? address->letter : L'G', code, kPlaneTextDigits);
        statTouchItem(kStatPlane);
    }
    return 0;
}

long selectMapping(int32_t mode)
{
    if (ncInPreScan())
        return 0;
    ModalState& m = ncModal();
    if (mode == kAxisConvNone) {
        // The old mode has to be read before it is overwritten below, as it tells whether the
        // mapping being left had swapped the compensation side.
        if (m.axisConvMode == kAxisConvG18PxPzMy || m.axisConvMode == kAxisConvG19MyPzMx)
            m.compSideSwapped = 0;
        m.axisConvMode = kAxisConvNone;
        m.planeCode = kPlaneXY;
        m.planeNormalAxis = kAxisCodeZ;
    } else {
        m.axisConvMode = mode;
        // Each mapping also fixes the working plane: the two G18 modes give ZX with normal Y, the
        // other two YZ with normal X.
        const bool zx = mode == kAxisConvG18PxPzMy || mode == kAxisConvG18MxPzPy;
        m.planeCode = zx ? kPlaneZX : kPlaneYZ;
        m.planeNormalAxis = zx ? kAxisCodeY : kAxisCodeX;
        // In these two mappings the program's Z goes to the negative side of the plane's normal
        // axis, so a turn from X to Y runs the other way round in the new plane and the
        // compensation side changes with it.
        if (mode == kAxisConvG18PxPzMy || mode == kAxisConvG19MyPzMx)
            m.compSideSwapped = 1;
    }
    ncBlockConsumed() = 1;
    return 0;
}

// One move of a word: target's record as the block left it takes source's presence, point,
// order, value (negated when asked and present) and text; its sign, diameter mode and the
// value as written stay target's own.
BlockWord movedWord(wchar_t target, const BlockWord& from, bool negate)
{
    BlockWord to = ncBlockWordAsLeft(target);
    to.present = from.present;
    to.hasPoint = from.hasPoint;
    to.order = from.order;
    // An absent word is copied without a sign change; only a word that was given can be mirrored.
    to.value = negate && from.present ? -from.value : from.value;
    std::copy(std::begin(from.text), std::end(from.text), std::begin(to.text));
    return to;
}

} // namespace

// Rewrites the block's words for the conversion in force and does nothing when there is none.
// Polar and cylinder modes return their own converter's result; a plane mapping returns 1 when it
// reverses the turning direction and 0 otherwise. forArc matters only to the plane mappings, where
// it lets the R word be changed.
int ncApplyAxisConversion(const BlockWords& words, int forArc)
{
    const int32_t mode = ncModal().axisConvMode;
    if (mode == kAxisConvPolar)
        return ncPolarConvertWords(words);
    if (mode >= kAxisConvCylinderFirst && mode <= kAxisConvCylinderLast) {
        BlockWordTable& t = ncBlockWords();
        // as the block's handlers read them: a move's second conversion takes the first's words
        const BlockWord x = ncSeenWord(t.at(L'X')), y = ncSeenWord(t.at(L'Y')), z = ncSeenWord(t.at(L'Z')),
                        c = ncSeenWord(t.at(L'C'));
        return cylConvertWords(mode, x, y, z, c);
    }
    // This range test also guards the table index below, which is the mode's distance from the
    // first mapping; the four modes must stay consecutive and in the order of the table's rows.
    if (mode < kAxisConvG18PxPzMy || mode > kAxisConvG19MyPzMx)
        return 0;
    // A row lists the moves of X, Y, Z and then the same moves for I, J, K, so arc centres follow
    // the end point. The first row turns X10 Y5 Z2 into X10 Y-2 Z5.
    struct Move { wchar_t target, source; bool negate; };
    static constexpr Move kMaps[4][6] = {
        {{L'Z', L'Y', false}, {L'Y', L'Z', true}, {L'X', L'X', false},
         {L'K', L'J', false}, {L'J', L'K', true}, {L'I', L'I', false}},
        {{L'Y', L'X', false}, {L'Z', L'Y', false}, {L'X', L'Z', false},
         {L'J', L'I', false}, {L'K', L'J', false}, {L'I', L'K', false}},
        {{L'Z', L'Y', false}, {L'Y', L'Z', false}, {L'X', L'X', true},
         {L'K', L'J', false}, {L'J', L'K', false}, {L'I', L'I', true}},
        {{L'Y', L'X', true}, {L'Z', L'Y', false}, {L'X', L'Z', true},
         {L'J', L'I', true}, {L'K', L'J', false}, {L'I', L'K', true}},
    };
    // the mapped words are the block's targets, each taken from the words as the block left
    // them before any of them moved
    const auto& maps = kMaps[mode - kAxisConvG18PxPzMy];
    // All six words are built before one is written, since targets are also sources. Writing at
    // once could let the first row put Y5 into Z and then take Y from that new Z, giving Y-5
    // instead of Y-2.
    BlockWord moved[std::size(maps)];
    for (size_t n = 0; n < std::size(maps); ++n)
        moved[n] = movedWord(maps[n].target, ncBlockWordAsLeft(maps[n].source), maps[n].negate);
    for (size_t n = 0; n < std::size(maps); ++n)
        ncSetBlockWord(maps[n].target, moved[n]);
    // The same two modes for which selectMapping swaps the compensation side; the two lists have
    // to agree.
    const bool reversing = mode == kAxisConvG18PxPzMy || mode == kAxisConvG19MyPzMx;
    if (!reversing)
        return 0;
    // The radius has no axis to be mapped to, so only its sign changes: R20 becomes R-20 for an
    // arc, while a caller that passes 0 leaves R alone.
    if (forArc && words.present(L'R'))
        ncSetBlockTarget(L'R', -ncBlockWordAsLeft(L'R').value);
    return 1;
}

namespace {

// The handler the definition binds to a plane keyword, run as if the block held G code.
long runBoundPlaneHandler(const wchar_t* keyword, double code)
{
    // An unknown keyword or one with no handler bound leaves the plane unchanged and returns 0.
    const int row = mchFindKeyword(ncKeywordTable(), keyword);
    if (row < 0 || !ncKeywordTable()[row].handler)
        return 0;
    // This definition lives only for the length of the call and carries the code the handler may
    // show; the address passed is null, which selectPlane displays as G.
    KeywordDefinition word;
    word.value = code;
    return ncKeywordTable()[row].handler(ncCurrentBlockWords(), nullptr, &word);
}

} // namespace

// Takes either the plane's internal value or its code. XY and ZX run through the keyword table and
// so follow the handler bound there, while YZ calls selectPlane directly. Another value changes
// nothing and returns 0.
long ncSelectPlaneByCode(long code)
{
    switch (code) {
    case kPlaneXY:
    case kPlaneCodeXY:
        return runBoundPlaneHandler(L"SELECT_XYPLANE", 17);
    case kPlaneZX:
    case kPlaneCodeZX:
        return runBoundPlaneHandler(L"SELECT_ZXPLANE", 18);
    case kPlaneYZ:
    case kPlaneCodeYZ: {
        KeywordDefinition word;
        word.value = 19;
        return selectPlane(kYZ, nullptr, &word);
    }
    default:
        return 0;
    }
}

long kwSelectXyPlane(const BlockWords&, AddressDefinition* a, KeywordDefinition* def) { return selectPlane(kXY, a, def); }
long kwSelectZxPlane(const BlockWords&, AddressDefinition* a, KeywordDefinition* def) { return selectPlane(kZX, a, def); }
long kwSelectYzPlane(const BlockWords&, AddressDefinition* a, KeywordDefinition* def) { return selectPlane(kYZ, a, def); }
long kwG17ToG17Plane(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return selectMapping(kAxisConvNone); }
long kwG17ToG18PxPzMy(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return selectMapping(kAxisConvG18PxPzMy); }
long kwG17ToG19PyPzPx(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return selectMapping(kAxisConvG19PyPzPx); }
long kwG17ToG18MxPzPy(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return selectMapping(kAxisConvG18MxPzPy); }
long kwG17ToG19MyPzMx(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return selectMapping(kAxisConvG19MyPzMx); }

long kwYAxisModeOn(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (!ncInPreScan())
        ncRewriteWord(L'X')->diameterMode = 2;
    return 0;
}

long kwYAxisModeOff(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    // Mode 1 sets bit 0 again, which makes X count as a diameter value for such code.
    ncRewriteWord(L'X')->diameterMode = 1;
    ncAddBlockWord(L'Y', 0.0); // the block's move goes to Y0
    return 0;
}
