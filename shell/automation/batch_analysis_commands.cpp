// The analyses a batch starts as background jobs: MODELCOMP / MODELCOMPEX compare a work's
// stock with a design model, ENTHICK grows the 3-axis grid stock by a wall thickness. Each
// checks its settings when it runs; a comparison whose tolerances do not fit fails there
// and the batch goes on.
#include <cmath>
#include <vector>

#include "automation/batch_command_table.h"
#include "automation/batch_commands.h"
#include "gui_batch.h"
#include "gui_modelcomp.h"
#include "gui_modelcomp_views.h"
#include "gui_work.h"
#include "plat_files.h"
#include "tx_format.h"

namespace TXBATCH {
namespace {

using Words = std::vector<std::wstring>;

// Supplies batch commands that work in two steps: Execute checks the settings and answers with an
// asynchronous result code, and StartAsync hands the job to the host. What ParseArgs reads stays
// in members for both steps until Reset clears it. The comparison settings themselves live in the
// engine: Execute only reads them, and StartAsync writes the design first and the line's
// tolerances after it. The thickening job leaves a flag in the batch state, by which
// BatchRemoveTempFiles knows that there are files to delete.
constexpr long kMaxWorkNumber = 8;
constexpr double kUsed = 1e-10;
constexpr int kClasses = 3;
constexpr int kReferenceAtPoint = 2;
constexpr double kProposedThickCells = 10;
constexpr int kThickenedStockSlots = 8;

// MODELCOMP design [first [second [x y z]]] / MODELCOMPEX work design [first second [x y z]].
class CBCModelComp : public CBCommand {
public:
    CBCModelComp(int index, int line, const Words& words, BatchState& batch, bool numbered)
        : CBCommand(index, line, words, batch), numbered_(numbered)
    {
    }
    void Reset() override
    {
        CBCommand::Reset();
        work_ = 0;
        design_.clear();
        hasFirst_ = hasSecond_ = false;
        first_ = second_ = 0;
        areaGiven_ = 0;
        area_ = txpos{0, 0, 0};
    }
    int ParseArgs() override
    {
        if (EngineMode(kModeGridMultiAxis))
            return NotAvailable();
        // A leading work number moves the later arguments by one: with it the design is args[1],
        // the tolerances args[2] and args[3], and the point args[4] to args[6].
        const size_t at = numbered_ ? 1 : 0; // the design's argument
        if (!NeedArgs(at + 1) || (numbered_ && !ReadItemNumber(0, kMaxWorkNumber, L"work", &work_)) ||
            !ReadWorkOrInputPath(at, &design_))
            return kStatusSyntaxError;
        // Presence is kept apart from the value, because a written 0 has to replace the engine's
        // setting while a missing argument keeps it.
        hasFirst_ = args.size() > at + 1;
        hasSecond_ = args.size() > at + 2;
        if ((hasFirst_ && !ReadNumber(at + 1, &first_)) || (hasSecond_ && !ReadNumber(at + 2, &second_)) ||
            !ReadOptionalPoint(at + 3, &area_, &areaGiven_))
            return kStatusSyntaxError;
        return CBCommand::ParseArgs();
    }
    int Execute() override
    {
        if (status != kStatusReady)
            return FinishAsBase();
        displayStatus = kStatusRunning;
        // StartAsync selects the target again, so it does not rely on this choice still standing
        // when the job starts.
        guiSetTargetIDModelComp(work_);
        tagGUIPackParams block{};
        guiGetModelComp(&block);
        // Tolerances from the line are only checked at this point; SetTolerances writes them once
        // the design has loaded.
        const bool valid = EngineMode(kModeMaskTileStock) ? ValidTile(block) : ValidOther(block);
        if (!valid)
            return Fail(kBatchCommandFailed, L"the tolerances do not fit the comparison");
        // Differs from the code ENTHICK returns, so the two kinds of job can be told apart.
        return kResultAsyncFirst + 1;
    }
    void StartAsync() override
    {
        guiSetTargetIDModelComp(work_);
        tagGUIPackParams design{};
        const GuiModelCompSettings d{design};
        const GuiPackCounts count{design};
        // The counts tell how many entries of the block are filled; a reference point adds one
        // integer, its kind, and one point.
        count.paths() = 1;
        // wstring::copy writes no terminator. The block starts zeroed and the copy stops at
        // kGuiPathChars - 1 characters, which leaves a zero behind the path.
        design_.copy(d.design(), kGuiPathChars - 1);
        if (areaGiven_) {
            count.ints() = count.points() = 1;
            d.referenceKind() = kReferenceAtPoint;
            d.point(0) = area_.x;
            d.point(1) = area_.y;
            d.point(2) = area_.z;
        }
        if (guiSetDesignModelComp(&design) != 0) {
            // no comparison with a design that did not load: an earlier one may still be held
            guiTermModelComp();
            // Execute has already returned by now, so Fail's result cannot reach the runner; the
            // posted message lets the batch go on instead, and no job is started.
            Fail(kBatchCommandFailed, L"design model not loaded: " + design_);
            Host().Post(kPostBatchNext, 0);
            return;
        }
        // The arguments are positional, so a second tolerance implies a first; without a first the
        // engine's settings stand as they are.
        if (hasFirst_)
            SetTolerances();
        Host().StartModelCompJob();
    }

private:
    // The classes of one kind as the line and the settings give them.
    std::vector<double> Levels(const tagGUIPackParams& block, int from, bool given, double value) const
    {
        // A value from the line is the only class of its kind; otherwise three stored ones are
        // taken, indices 0 to 2 for the first kind and 3 to 5 for the second.
        if (given)
            return {value};
        return std::vector<double>(block.dbls + from, block.dbls + from + kClasses);
    }
    bool ValidTile(const tagGUIPackParams& block) const
    {
        double least = 0;
        guiGetMinTolModelComp(&least);
        const std::vector<double> sets[2] = {Levels(block, 0, hasFirst_, first_),
                                             Levels(block, kClasses, hasSecond_, second_)};
        bool anyUsed = false;
        for (const std::vector<double>& levels : sets) {
            anyUsed = anyUsed || levels.front() > kUsed;
            double last = 0;
            for (const double v : levels) {
                // Unused classes are skipped, and the used ones must reach the engine's minimum
                // and not fall. With a minimum of 0.01, the levels 0.05, 0, 0.1 pass, while 0.05,
                // 0.02 fail.
                if (!(v > kUsed))
                    continue;
                if (v < least || v < last)
                    return false;
                last = v;
            }
        }
        // Only the first class of each kind counts as use: 0, 0.1, 0.2 in both sets gives false
        // although no level was refused.
        return anyUsed;
    }
    // Solid and turning editions: one tolerance each, within the limits the edition gives.
    bool ValidOther(const tagGUIPackParams& block) const
    {
        const GuiModelCompSettings s{block};
        if (s.hasResult())
            return false;
        const double gouge = hasFirst_ ? first_ : s.gouge(0);
        const double uncut = hasSecond_ ? second_ : s.uncut(0);
        // A limit of 0 or less means no limit: with 0.5 a gouge of 0.5 passes and 0.6 fails, with
        // 0 both pass.
        const bool gougeFits = gouge > kUsed && (!(s.gougeLimit() > 0) || gouge <= s.gougeLimit());
        const bool uncutFits = uncut > kUsed && (!(s.uncutLimit() > 0) || uncut <= s.uncutLimit());
        return gougeFits && uncutFits;
    }
    void SetTolerances()
    {
        tagGUIPackParams block{};
        const GuiModelCompSettings s{block};
        // The block is read whole before it is changed, so settings the line does not name go back
        // unaltered.
        guiGetModelComp(&block);
        if (EngineMode(kModeMaskTileStock)) {
            s.gouge(0) = first_;
            // The other classes are cleared to match the single value that Execute checked. Stored
            // levels 0.1, 0.2, 0.3 with 0.25 on the line would otherwise become 0.25, 0.2, 0.3, an
            // order ValidTile refuses.
            s.gouge(1) = s.gouge(2) = 0;
            if (hasSecond_) {
                s.uncut(0) = second_;
                s.uncut(1) = s.uncut(2) = 0;
            }
            if (s.areaOn())
                guiSetAreaModelComp(0, s.areaDivisions(), nullptr, nullptr);
        } else {
            s.gouge(0) = first_;
            if (hasSecond_)
                s.uncut(0) = second_;
        }
        guiSetTolModelComp(&block);
    }

    bool numbered_;
    long work_ = 0;
    std::wstring design_;
    bool hasFirst_ = false, hasSecond_ = false;
    double first_ = 0, second_ = 0;
    int16_t areaGiven_ = 0;
    txpos area_{0, 0, 0};
};

// ENTHICK [thickness]: work 0's 3-axis grid grown by the thickness (ten grid cells when
// the line gives none); the grown stock is also written to a temporary work file, removed
// at shutdown.
class CBCEnthick : public CBCommand {
public:
    using CBCommand::CBCommand;
    void Reset() override
    {
        CBCommand::Reset();
        thickness_ = 0;
        given_ = false;
    }
    int ParseArgs() override
    {
        if (!EngineMode(kModeGrid3Axis))
            return NotAvailable();
        given_ = !args.empty();
        if (given_ && !ReadNumber(0, &thickness_))
            return kStatusSyntaxError;
        if (given_ && !(thickness_ > 0))
            return SyntaxError(L"the thickness must be above 0: " + args[0]);
        return CBCommand::ParseArgs();
    }
    int Execute() override
    {
        if (status != kStatusReady)
            return FinishAsBase();
        displayStatus = kStatusRunning;
        // The default is taken when the command runs, not when it is parsed, so it follows the
        // stock at that moment: 0.2 from the engine gives 2.
        if (!given_)
            thickness_ = guiBatchGetEnthick() * kProposedThickCells;
        if (!(thickness_ > 0) || !std::isfinite(thickness_))
            return Fail(kBatchCommandFailed, L"no thickness to grow the stock by");
        return kResultAsyncFirst;
    }
    void StartAsync() override
    {
        const std::wstring path = BatchThickenedStockPath(Host().RunNumber(), 0);
        // Raised before the job starts, so that a file from a job that is cut short is still
        // removed.
        batch_.tempFiles |= kBatchTempThickened;
        Host().StartThickJob(thickness_, path);
    }

private:
    double thickness_ = 0;
    bool given_ = false;
};

} // namespace

// Writer and cleanup both get the name here, so they agree on it. In /tmp, run 12 and slot 0 give
// /tmp/_tx$thickenstock120__; the result is empty when there is no temporary folder.
std::wstring BatchThickenedStockPath(long runNo, int slot)
{
    std::wstring folder;
    if (!platTempFolder(&folder) || folder.empty())
        return {};
    if (folder.back() != L'/')
        folder += L'/';
    return TxFormatString(L"%ls%ls%ld%ld__", folder.c_str(), L"_tx$thickenstock", runNo, static_cast<long>(slot));
}

// The run number must be the one the files were written under, as it is part of their names.
// Clearing the flags makes a second call do nothing.
void BatchRemoveTempFiles(BatchState& batch, long runNo)
{
    if (batch.tempFiles & kBatchTempThickened)
        for (int slot = 0; slot < kThickenedStockSlots; ++slot) {
            const std::wstring path = BatchThickenedStockPath(runNo, slot);
            if (!path.empty())
                platRemoveFile(path.c_str());
        }
    batch.tempFiles = 0;
}

// Returns null for an index that is not handled here, so the caller must test the result.
std::unique_ptr<CBCommand> BatchCreateAnalysisCommand(int index, int line, const Words& words, BatchState& batch)
{
    switch (index) {
    case kCmdModelComp: return BatchMake<CBCModelComp>(index, line, words, batch, false);
    case kCmdModelCompEx: return BatchMake<CBCModelComp>(index, line, words, batch, true);
    case kCmdEnthick: return BatchMake<CBCEnthick>(index, line, words, batch);
    default: return nullptr;
    }
}

} // namespace TXBATCH
