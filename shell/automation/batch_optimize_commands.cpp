// The feed-optimisation commands: each reads its words and numbers when the batch is
// parsed (a bad one is a syntax error of the line) and hands the values to the engine's
// optimisation settings when its line runs. They need the 3-axis grid stock or the tile
// stock, on which the feed optimisation runs.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "automation/batch_command_table.h"
#include "automation/batch_commands.h"
#include "foundation/shell_status.h"
#include "gui_optimize.h"

namespace TXBATCH {
namespace {

// A value that must be 0 or more may lie this little below zero.
constexpr double kZeroSlack = 1e-10;

// Which numbers ReadLimited accepts: NotNegative takes 0 and lifts a tiny negative to it, Positive
// refuses 0 itself.
enum class Limit { NotNegative, Positive };

// The frame the commands here share: ParseArgs checks the engine mode and then lets ParseValues
// store the words in members, and Apply passes those members on through ApplyValues. ParseValues
// must leave the engine's settings alone, because the line has not run yet.
class CBCOptimisation : public CBCAppliedCommand {
public:
    using CBCAppliedCommand::CBCAppliedCommand;
    int ParseArgs() override
    {
        // The mode comes first, so a line the stock cannot use is reported as not available and
        // not as a syntax error in its words.
        if (!Available())
            return NotAvailable();
        const int parsed = ParseValues();
        return parsed == kStatusReady ? CBCommand::ParseArgs() : parsed;
    }

protected:
    virtual bool Available() const { return EngineMode(kModeGrid3Axis | kModeMaskTileStock); }
    // kStatusReady, or the syntax-error status with the reason kept.
    virtual int ParseValues() = 0;
    virtual void ApplyValues() = 0;
    int Apply() override
    {
        ApplyValues();
        return FinishAsBase();
    }

    // Reads argument i, counted from 0, so i + 1 words must be present. With NotNegative, -5e-11
    // becomes 0 and passes, while -1e-9 is refused. The slack does not apply to Positive. *out may
    // already hold the refused number when this returns false.
    bool ReadLimited(size_t i, Limit limit, double* out)
    {
        if (!NeedArgs(i + 1) || !ReadNumber(i, out))
            return false;
        if (limit == Limit::NotNegative && *out < 0.0 && *out >= -kZeroSlack)
            *out = 0.0;
        const bool fits = limit == Limit::Positive ? *out > 0.0 : *out >= 0.0;
        if (!fits)
            SyntaxError(std::wstring(L"value ") + (limit == Limit::Positive ? L"above 0" : L"of 0 or more") +
                        L" expected: " + args[i]);
        return fits;
    }
    // The index of argument i among the words; -1 (a syntax error) when it is none of them.
    int ReadWord(size_t i, const std::vector<const wchar_t*>& words)
    {
        if (!NeedArgs(i + 1))
            return kShellFailed;
        // Counts the words passed over, so it is both the index to return and, while still 0, the
        // sign that the list needs no comma yet. For off and on, a wrong word x gives "off, on
        // expected: x".
        int at = 0;
        std::wstring list;
        for (const wchar_t* word : words) {
            if (WordIs(args[i], word))
                return at;
            list += (at++ ? L", " : L"") + std::wstring(word);
        }
        SyntaxError(list + L" expected: " + args[i]);
        return kShellFailed;
    }
    // "off" (false) or "on" (true); the syntax error otherwise.
    bool ReadOnOff(bool* on)
    {
        // A failed read also leaves *on false, so only the return value tells "off" from a syntax
        // error.
        const int word = ReadWord(0, {L"off", L"on"});
        *on = word == 1;
        return word >= 0;
    }
};

// One number handed to one setter.
class CBCOptValue : public CBCOptimisation {
public:
    // The limit and the setter come from the command's row in kValueRows; the index is still
    // needed for the tool margin's own mode check.
    CBCOptValue(int index, int line, const std::vector<std::wstring>& words, BatchState& batch, Limit limit,
                void (*apply)(double))
        : CBCOptimisation(index, line, words, batch), limit_(limit), apply_(apply)
    {
    }

protected:
    bool Available() const override
    {
        // the tool margin is not for the multi-axis grid stock
        return CBCOptimisation::Available() && !(commandIndex == kCmdToolMargin && EngineMode(kModeGridMultiAxis));
    }
    int ParseValues() override { return ReadLimited(0, limit_, &value_) ? kStatusReady : kStatusSyntaxError; }
    void ApplyValues() override { apply_(value_); }

private:
    Limit limit_;
    void (*apply_)(double);
    double value_ = 0.0;
};

// One word of a list; the setter gets its index.
class CBCOptWord : public CBCOptimisation {
public:
    // The position of a word in choices is the number the setter receives, so the order of the
    // list matters. Only pointers are kept: the texts must outlive the command, as string literals
    // do.
    CBCOptWord(int index, int line, const std::vector<std::wstring>& words, BatchState& batch,
               std::vector<const wchar_t*> choices, void (*apply)(int))
        : CBCOptimisation(index, line, words, batch), choices_(std::move(choices)), apply_(apply)
    {
    }

protected:
    int ParseValues() override
    {
        choice_ = ReadWord(0, choices_);
        return choice_ >= 0 ? kStatusReady : kStatusSyntaxError;
    }
    void ApplyValues() override { apply_(choice_); }

private:
    std::vector<const wchar_t*> choices_;
    void (*apply_)(int);
    int choice_ = 0;
};

// One percentage goes to two settings, the second as a factor: 80 sets S to 80 and M to 0.8.
void applyOverride(double value)
{
    guiSetOptmtsOverrideS(value);
    guiSetOptmtsOverrideM(value * 0.01);
}
void applyOutFile(int word) { guiSetOptmsTapeout(word == 1 ? 1 : 0); }
// The setting runs against the word order: withdot is word 0 and sets 1, withoutdot is word 1 and
// sets 0.
void applyOutForm(int word) { guiSetOptmsPeriodout(word == 0 ? 1 : 0); }
// The word index is itself the engine's value: calculate 0, specify_f 1, ncdata_f 2. Reordering
// the words in the factory would change what is set.
void applyFeedMode(int word) { guiSetOptfsFs(static_cast<int16_t>(word)); }

// OPTIMIZE <kind>: the optimisations of the next runs, a mask of T 0x1, F 0x2, Z 0x4, H
// 0x8 and the attachment list 0x10.
class CBCOptimize : public CBCOptimisation {
public:
    using CBCOptimisation::CBCOptimisation;
    void Reset() override
    {
        CBCommand::Reset();
        mask_ = 0;
        list_ = -1;
    }

protected:
    // Replaces the base check instead of adding to it, so the multi-axis grid stock is the one
    // mode refused here.
    bool Available() const override { return !EngineMode(kModeGridMultiAxis); }
    int ParseValues() override
    {
        // Each mask is the sum of its letters' bits, and every kind except off includes the tool
        // bit: f&h&tool is 0x2 + 0x8 + 0x1 = 0xB.
        static constexpr std::array<std::pair<const wchar_t*, int>, 9> kKinds{{{L"off", 0x0},
                                                                               {L"tool", 0x1},
                                                                               {L"f&tool", 0x3},
                                                                               {L"z&tool", 0x5},
                                                                               {L"h&tool", 0x9},
                                                                               {L"f&z&tool", 0x7},
                                                                               {L"f&h&tool", 0xB},
                                                                               {L"z&h&tool", 0xD},
                                                                               {L"f&z&h&tool", 0xF}}};
        if (!NeedArgs(1))
            return kStatusSyntaxError;
        const bool tile = EngineMode(kModeMaskTileStock);
        for (const auto& [word, mask] : kKinds) {
            // the tile stock optimises the tool and, by the removed volume, the feed
            if (!WordIs(args[0], word) || (tile && (mask & ~0x3)))
                continue;
            // Must be set before ParseAttachmentList, which replaces it with 0x10 when a list is
            // chosen.
            mask_ = mask;
            return mask == 0x1 ? ParseAttachmentList() : kStatusReady;
        }
        return SyntaxError(std::wstring(tile ? L"off, tool or f&tool" : L"an optimisation kind") +
                           L" expected: " + args[0]);
    }
    void ApplyValues() override
    {
        std::wstring names;
        // Runs in step with kindNames below, so both must keep the same order. T stands last so
        // that the echo names it after the others.
        const std::pair<int, int16_t (*)(int16_t)> kinds[] = {{0x2, guiSetOptF}, {0x4, guiSetOptZ}, {0x8, guiSetOptH},
                                                               {0x1, guiSetOptT}};
        const wchar_t* kindNames[] = {L"F", L"Z", L"H", L"T"};
        // All four switches are written, the ones that are off too; otherwise a kind from an
        // earlier OPTIMIZE line would stay on.
        for (size_t i = 0; i < 4; ++i) {
            const bool on = (mask_ & kinds[i].first) != 0;
            kinds[i].second(on ? 1 : 0);
            if (on)
                names += std::wstring(kindNames[i]) + L", ";
        }
        // With this bit the mask holds nothing else, so the loop above has just switched F, Z, H
        // and T off. If the call returns 0 for the list, names stays empty and the optimisation as
        // a whole is switched off.
        if (mask_ & 0x10) {
            const int16_t found = guiBatchSetOptimizeFMT(list_);
            guiSetOptFMT(found);
            if (found)
                names += L"FMT, ";
        } else {
            guiSetOptFMT(0);
        }
        guiBatchSetOptimize(names.empty() ? 0 : 1);
        // Drops the trailing comma and space: "F, T, " becomes "(F, T)", echoed with " on".
        if (!names.empty())
            names = L"(" + names.substr(0, names.size() - 2) + L")";
        Echo(L"$  " + std::wstring(BatchLongName(commandIndex)) + names + (names.empty() ? L" off" : L" on"));
    }

private:
    // "tool fm <list>": a list number from 0 to 2999 chooses the attachment list alone.
    int ParseAttachmentList()
    {
        // Without "fm" and a third word the caller's mask of 0x1 stands, and further words are not
        // looked at.
        if (args.size() < 3 || !WordIs(args[1], L"fm"))
            return kStatusReady;
        long list = 0;
        if (!ReadInteger(2, &list))
            return kStatusSyntaxError;
        // A number outside the range is no syntax error: 3000 keeps the mask at 0x1 and list_ at
        // -1, which is the plain tool optimisation.
        if (list >= 0 && list <= 2999) {
            mask_ = 0x10;
            list_ = list;
        }
        return kStatusReady;
    }
    int mask_ = 0;
    long list_ = -1;
};

// UPDOWN off | on d1 .. d6: the six angle feeds and the six angle rates from the same numbers.
class CBCUpDown : public CBCOptimisation {
public:
    using CBCOptimisation::CBCOptimisation;

protected:
    int ParseValues() override
    {
        if (!ReadOnOff(&on_))
            return kStatusSyntaxError;
        // Word 0 is the switch, so number i is word i + 1. The on_ test in the condition means
        // that off needs no numbers.
        for (size_t i = 0; on_ && i < values_.size(); ++i)
            if (!ReadLimited(i + 1, Limit::NotNegative, &values_[i]))
                return kStatusSyntaxError;
        return kStatusReady;
    }
    void ApplyValues() override
    {
        guiSetOptzsOptimA(on_ ? 1 : 0);
        // Off changes the switch alone; the engine's angle values stay as they were.
        if (!on_)
            return;
        // The last three numbers go in reverse: d4 to slot 5, d5 to 4 and d6 to 3. The rates use
        // the same order 6 slots higher, so d4 is also written to slot 11.
        constexpr long kSlots[] = {0, 1, 2, 5, 4, 3};
        for (size_t i = 0; i < values_.size(); ++i) {
            guiSetOptzsDF(kSlots[i], values_[i], 0);
            guiSetOptzsD(kSlots[i] + 6, values_[i], 0);
        }
    }

private:
    bool on_ = false;
    std::array<double, 6> values_{};
};

// CORNER off | on angle (rate | constant rate | variable 5 x (range rate)) before after.
class CBCCorner : public CBCOptimisation {
public:
    using CBCOptimisation::CBCOptimisation;

protected:
    int ParseValues() override
    {
        if (!ReadOnOff(&on_))
            return kStatusSyntaxError;
        if (!on_)
            return kStatusReady;
        // NeedArgs(3) guards the look at args[2] below.
        if (!ReadLimited(1, Limit::NotNegative, &angle_) || !NeedArgs(3))
            return kStatusSyntaxError;
        // Both spellings are accepted as input words.
        variable_ = WordIs(args[2], L"variable") || WordIs(args[2], L"valiable");
        // The keyword before a single rate is optional, which moves the first rate. "on 30 50 1 2"
        // has it at word 2, with before and after at 3 and 4; the variable form has ten numbers at
        // words 3 to 12, then before and after at 13 and 14.
        const size_t first = variable_ || WordIs(args[2], L"constant") ? 3 : 2;
        const size_t rates = variable_ ? 10 : 1;
        for (size_t i = 0; i < rates; ++i)
            if (!ReadLimited(first + i, Limit::NotNegative, &rates_[i]))
                return kStatusSyntaxError;
        if (!ReadLimited(first + rates, Limit::NotNegative, &before_) ||
            !ReadLimited(first + rates + 1, Limit::NotNegative, &after_))
            return kStatusSyntaxError;
        return kStatusReady;
    }
    void ApplyValues() override
    {
        guiSetOptcsOptimC(on_ ? 1 : 0);
        if (!on_)
            return;
        guiSetOptcsAngle(angle_);
        if (variable_) {
            // rates_ holds pairs, the range at even and the rate at odd places: pair 1 is
            // rates_[2] and rates_[3]. The same rate goes to both CornerF and CornerO.
            for (long i = 0; i < 5; ++i)
                guiSetOptcsRange(i, rates_[2 * i]);
            for (long i = 0; i < 5; ++i)
                guiSetOptcsCornerF(i, rates_[2 * i + 1], 0);
            for (long i = 0; i < 5; ++i)
                guiSetOptcsCornerO(i, rates_[2 * i + 1], 0);
        } else {
            guiSetOptcsCorner(rates_[0]);
        }
        guiSetOptcsBefore(before_);
        guiSetOptcsAfter(after_);
        guiSetOptcsRate(variable_ ? 1 : 0);
    }

private:
    bool on_ = false, variable_ = false;
    double angle_ = 0.0, before_ = 0.0, after_ = 0.0;
    std::array<double, 10> rates_{};
};

// AIRCUT off | on speed [distance [near speed]].
class CBCAirCut : public CBCOptimisation {
public:
    using CBCOptimisation::CBCOptimisation;

protected:
    int ParseValues() override
    {
        // Cleared on each parse, so a distance or near speed left out is 0 and not a number from
        // an earlier parse.
        values_.fill(0.0);
        if (!ReadOnOff(&on_))
            return kStatusSyntaxError;
        // Counts the numbers after "on", but at least one, so that a bare "on" fails in
        // ReadLimited for its missing speed. "on 500 2" has three words and gives two numbers.
        // Words after the third number are not read.
        const size_t given = on_ ? std::max<size_t>(args.size(), 2) - 1 : 0;
        for (size_t i = 0; i < std::min<size_t>(given, 3); ++i)
            if (!ReadLimited(i + 1, Limit::NotNegative, &values_[i]))
                return kStatusSyntaxError;
        return kStatusReady;
    }
    void ApplyValues() override
    {
        guiSetOptasAircut(on_ ? 1 : 0);
        if (!on_)
            return;
        guiSetOptasSpeed(values_[0]);
        guiSetOptasDist(values_[1]);
        guiSetOptasNearSpeed(values_[2]);
    }

private:
    bool on_ = false;
    std::array<double, 3> values_{};
};

// APROACH off | on distance rate; off sets the distance and the rates to 0.
class CBCApproach : public CBCOptimisation {
public:
    using CBCOptimisation::CBCOptimisation;

protected:
    int ParseValues() override
    {
        distance_ = rate_ = 0.0;
        if (!ReadOnOff(&on_))
            return kStatusSyntaxError;
        if (on_ && (!ReadLimited(1, Limit::NotNegative, &distance_) || !ReadLimited(2, Limit::NotNegative, &rate_)))
            return kStatusSyntaxError;
        return kStatusReady;
    }
    void ApplyValues() override
    {
        // There is no early return for off, so the zeros set at parsing reach the engine.
        guiSetOptapsApproach(on_ ? 1 : 0);
        guiSetOptapsDist(distance_);
        // The one rate on the line fills both of the engine's approach rates.
        guiSetOptapsRate1(rate_, 0);
        guiSetOptapsRate2(rate_, 0);
    }

private:
    bool on_ = false;
    double distance_ = 0.0, rate_ = 0.0;
};

struct ValueRow {
    int index;
    Limit limit;
    void (*apply)(double);
};
// The commands that take one number. Margins and the override may be 0; the feed values and the
// base distance must be above 0.
constexpr ValueRow kValueRows[] = {
    {kCmdEdgeMargin, Limit::NotNegative, guiSetOptmsEdge},
    {kCmdToolMargin, Limit::NotNegative, guiSetOptmsTool},
    {kCmdRetractMargin, Limit::NotNegative, guiSetOptmsZretract},
    {kCmdOverride, Limit::NotNegative, applyOverride},
    {kCmdFMax, Limit::Positive, guiSetOptfsMax},
    {kCmdFMin, Limit::Positive, guiSetOptfsMin},
    {kCmdFPitch, Limit::Positive, guiSetOptfsPitch},
    {kCmdBaseDist, Limit::Positive, guiSetOptfsDist},
};

// Taking the choices as a vector parameter lets the factory pass a braced list, which
// std::make_unique could not deduce.
std::unique_ptr<CBCommand> wordCommand(int index, int line, const std::vector<std::wstring>& words, BatchState& batch,
                                       std::vector<const wchar_t*> choices, void (*apply)(int))
{
    return std::make_unique<CBCOptWord>(index, line, words, batch, std::move(choices), apply);
}

} // namespace

// Builds the command for index, looking through the one-number table before the switch. A null
// result means that the index belongs to none of the commands here.
std::unique_ptr<CBCommand> BatchCreateOptimizeCommand(int index, int line, const std::vector<std::wstring>& words,
                                                      BatchState& batch)
{
    for (const ValueRow& row : kValueRows)
        if (row.index == index)
            return std::make_unique<CBCOptValue>(index, line, words, batch, row.limit, row.apply);
    switch (index) {
    case kCmdOptimize: return std::make_unique<CBCOptimize>(index, line, words, batch);
    case kCmdOutFile: return wordCommand(index, line, words, batch, {L"*.opt", L"tapeout.nc"}, applyOutFile);
    case kCmdOutForm: return wordCommand(index, line, words, batch, {L"withdot", L"withoutdot"}, applyOutForm);
    case kCmdOptimizeF:
        return wordCommand(index, line, words, batch, {L"calculate", L"specify_f", L"ncdata_f"}, applyFeedMode);
    case kCmdUpDown: return std::make_unique<CBCUpDown>(index, line, words, batch);
    case kCmdCorner: return std::make_unique<CBCCorner>(index, line, words, batch);
    case kCmdAirCut: return std::make_unique<CBCAirCut>(index, line, words, batch);
    case kCmdAproach: case kCmdApproach: return std::make_unique<CBCApproach>(index, line, words, batch);
    default: return nullptr;
    }
}

} // namespace TXBATCH
