// ARC_YASNAC: the active canned cycle (or the modal move) at L points of an arc of radius I
// around a pattern centre, the first at J degrees and each next K degrees further.
#include <cmath>
#include <numbers>

#include "core/modal_state.h"
#include "handlers/arc_geometry.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/pos_math.h"
#include "ncdata/block_words.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/modal_point.h"
#include "ncdata/word_spending.h"
#include "core/engine_status.h"
#include "tx_math.h"

namespace {

constexpr long kLocationArcPattern = 320;
constexpr double kMaxPoints = 65535.0;

struct ArcPattern {
    double radius = 0.0, startAngle = 0.0, step = 0.0;
    long count = 1;
    bool mainWord[3] = {};  // X/Y/Z given
    double mainValue[3] = {};
    bool parallelWord[3] = {}; // U/V/W given
    double parallelValue[3] = {};
};

constexpr wchar_t kMain[3] = {L'X', L'Y', L'Z'};
constexpr wchar_t kParallel[3] = {L'U', L'V', L'W'};

// The pattern's words, or false when they are refused.
bool readPattern(const BlockWords& words, ArcPattern& p)
{
    const BlockWord* i = words.word(L'I');
    const BlockWord* j = words.word(L'J');
    const BlockWord* k = words.word(L'K');
    const BlockWord* l = words.word(L'L');
    if ((i->present && i->value <= 0) || !k->present || k->value == 0 || !j->present)
        return false;
    const double count = l->present ? l->value : 1.0;
    if (count <= 0 || count > kMaxPoints)
        return false;
    p.radius = i->present ? i->value : 0.0;
    p.startAngle = j->value;
    p.step = k->value;
    p.count = static_cast<long>(count);
    for (int a = 0; a < 3; ++a) {
        const BlockWord* main = words.word(kMain[a]);
        const BlockWord* parallel = words.word(kParallel[a]);
        if (main->present && parallel->present)
            return false;
        p.mainWord[a] = main->present;
        p.mainValue[a] = main->value;
        p.parallelWord[a] = parallel->present;
        p.parallelValue[a] = parallel->value;
    }
    return true;
}

// The rapid to the pattern centre: the block's words (all spent by now) with the centre's
// two in-plane words.
void rapidToCentre(const BlockWords& block, const int (&axes)[2], const double (&centre)[2])
{
    MoveWords words = ncBlockMoveWords(block);
    for (int n = 0; n < 2; ++n) {
        words.linear[axes[n]].present = true;
        words.linear[axes[n]].value = centre[n];
    }
    motGenerateMove(block, words, kMotionTypeRapid, kMotionTagRapid, kLineKindRapid);
}

} // namespace

long kwArcYasnac(const BlockWords& words, AddressDefinition*, KeywordDefinition*)
{
    ArcPattern p;
    if (!readPattern(words, p)) {
        if (!ncInSearchRun()) // the search pass before a run meets the block again
            ncReportBlockMessage(kMsgPatternValues, kLocationArcPattern);
        return kEngFailed;
    }
    if (ncInPreScan())
        return 0;
    ncSpendBlock(); // the pattern's words are its own: the moves read only the points
    ModalState& m = ncModal();
    const ArcPlane plane = ncArcPlane(m.planeCode);
    const int axes[2] = {plane.u, plane.v};
    double centre[2];
    for (int n = 0; n < 2; ++n) {
        const int a = axes[n];
        const double here = posAt(m.programPos, a);
        centre[n] = p.mainWord[a] ? (m.incrementalMode == 1 ? here + p.mainValue[a] : p.mainValue[a])
                    : p.parallelWord[a] ? p.parallelValue[a]
                                        : here;
    }
    m.incrementalMode = 0; // the points are absolute, and the mode stays so
    if (p.mainWord[axes[0]] || p.mainWord[axes[1]])
        rapidToCentre(words, axes, centre);
    for (long n = 0; n < p.count; ++n) {
        const double angle = (p.startAngle + static_cast<double>(n) * p.step) * kPi / 180.0;
        const ModalPoint point{{kMain[axes[0]], kMain[axes[1]]},
                               {centre[0] + p.radius * std::cos(angle), centre[1] + p.radius * std::sin(angle)},
                               false,
                               {},
                               false};
        if (const long rc = ncRunModalFunctionAt(point); rc < 0)
            return rc;
    }
    return 0;
}
