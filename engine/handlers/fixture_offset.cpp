// The fixture offset of workpieces on rotary tables: one work-offset row plus a shift,
// turned about the rotation centres of the A, B and C axes by the block's angles, is
// written into another row, which is then selected as an ordinary selection would be.
#include "handlers/fixture_offset.h"

#include <cmath>
#include <cwchar>
#include <initializer_list>

#include "core/modal_state.h"
#include "core/work_offset_state.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"
#include "handlers/pos_math.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_path_record.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"

namespace {

constexpr long kLocationFixtureOffset = 142;
constexpr wchar_t kLinearLetters[3] = {L'X', L'Y', L'Z'};

// The right-handed turn by degrees about the line through centre parallel to machine X
// (axis 0), Y (1) or Z (2).
KinM4 turnAbout(int axis, double degrees, const txpos& centre)
{
    const double t = degrees * kDegToRad, c = std::cos(t), s = std::sin(t);
    KinM4 r = kKinIdentity;
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    r[5 * u] = c, r[4 * u + v] = -s;
    r[4 * v + u] = s, r[5 * v] = c;
    const KinM4 toCentre = kinM4x4Translate(centre), fromCentre = kinM4x4Translate({-centre.x, -centre.y, -centre.z});
    // T(c)·R·T(-c), the rightmost applied first
    return kinM4x4Multiply(kinM4x4Multiply(fromCentre, r), toCentre);
}

const wchar_t* const kAxisSets[] = {L"A", L"B", L"C", L"AB", L"BA", L"AC", L"CA", L"BC", L"CB"};

const wchar_t* axisSetOf(const KeywordDefinition* def)
{
    for (const wchar_t* s : kAxisSets)
        if (ncDefOptionIs(def, 0, s))
            return s;
    return nullptr;
}

bool isOneOf(const wchar_t* set, std::initializer_list<const wchar_t*> names)
{
    for (const wchar_t* n : names)
        if (std::wcscmp(set, n) == 0)
            return true;
    return false;
}

// The transform the axis set and the block's rotary words give, and the letter whose word
// the J word is added to (0 for none). Without the words the set needs: the identity.
KinM4 fixtureTransform(const BlockWords& words, const wchar_t* set, wchar_t* jLetter)
{
    const KinPathRecord& r = kinCurrentRecord();
    const txpos centres[3] = {r.centreA, r.centreB, r.centreC};
    const bool present[3] = {words.present(L'A'), words.present(L'B'), words.present(L'C')};
    auto turn = [&](int axis) {
        return turnAbout(axis, words.word(static_cast<wchar_t>(L'A' + axis))->value, centres[axis]);
    };
    *jLetter = 0;
    if (std::wcslen(set) == 2) {
        const int first = set[0] - L'A', second = set[1] - L'A';
        if (present[first] && present[second])
            return kinM4x4Multiply(turn(first), turn(second)); // the first letter's turn applies first
    }
    if (isOneOf(set, {L"A", L"AC", L"CA"}) && present[0] && !present[2]) {
        *jLetter = L'A';
        return turn(0);
    }
    if (isOneOf(set, {L"B", L"C", L"BC", L"CB"}) && present[1] != present[2]) {
        const int axis = present[1] ? 1 : 2;
        *jLetter = static_cast<wchar_t>(L'A' + axis);
        return turn(axis);
    }
    return kKinIdentity;
}

} // namespace

int16_t& fixtureOffsetSelecting()
{
    static int16_t selecting = 0;
    return selecting;
}

long kwFixtureOffsetOsp(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan() || !words.present(L'H'))
        return 0;
    WorkOffsetState& w = ncWorkOffsets();
    const double source = words.word(L'H')->value;
    const double target = words.present(L'P') ? words.word(L'P')->value : w.currentWorkOffsetNumber;
    // Rows the table does not have: nothing is read or written.
    auto inTable = [](double row) { return row >= 0.0 && row < static_cast<double>(kWorkOffsetRows); };
    if (!inTable(source) || !inTable(target)) {
        if (!ncInSearchRun()) // the search pass before a run meets the block too
            ncReportBlockMessage(kMsgBadWordValue, kLocationFixtureOffset);
        return 0;
    }
    const WorkOffsetRow& from = w.rows[static_cast<size_t>(source)];
    txpos base{from.coords[0], from.coords[1], from.coords[2]};
    for (int i = 0; i < 3; ++i)
        if (const BlockWord* word = words.word(kLinearLetters[i]); word->present) {
            posAt(base, i) += word->value;
            ncSpendWord(kLinearLetters[i]);
        }
    const wchar_t* set = axisSetOf(def);
    if (!set)
        return 0;
    wchar_t jLetter = 0;
    const KinM4 m = fixtureTransform(words, set, &jLetter);
    if (jLetter && words.present(L'J') && ncModal().incrementalMode == 0)
        ncSetBlockTarget(jLetter, words.word(jLetter)->value + words.word(L'J')->value);
    const txpos turned = posMultiM4x4(base, m);
    WorkOffsetRow& to = w.rows[static_cast<size_t>(target)];
    to.coords[0] = turned.x, to.coords[1] = turned.y, to.coords[2] = turned.z;
    fixtureOffsetSelecting() = 1;
    kwSelectWork5X(words, address, def);
    fixtureOffsetSelecting() = 0;
    if (!ncDefOptionIs(def, 1, L"WITH_ROT"))
        for (wchar_t letter : {L'A', L'B', L'C'})
            ncSpendWord(letter);
    return 1;
}
