// The set-up commands: what a batch prepares before a CUT — the stocks and jigs with their
// placement, the machine definition, the tools, the machine model, the from and return
// points, the rotary centres, the stock resolution and the tool to colour.
#include <cwctype>
#include <filesystem>
#include <system_error>

#include "automation/batch_command_table.h"
#include "automation/batch_commands.h"
#include "gui_batch.h"
#include "plat_text.h"
#include "tx_file_path.h"

namespace TXBATCH {
namespace {

constexpr int kWorkUnitTools = 0;
// The maxima here are handed to ReadItemNumber as the highest work, jig or work-unit number a line
// may name.
constexpr long kMaxWorkNumber = 8;
constexpr long kMaxJigNumber = 32;
constexpr long kMaxWorkUnit = 4;
// The colour range is also written out as "0 to 11" in SETTOOL's error text; change the two
// together.
constexpr long kMaxToolColour = 11;
constexpr double kDefaultPrecision = 0.2;
// The longest side a box or bar stock may have (mm): larger ones are no machine's stock, and
// their grids or tiles would not fit in memory.
constexpr double kMaxStockSide = 100000.0;

// Shape kinds of the file shapes.
constexpr long kShapeKindStl = 11904;
// The shape kinds travel unchanged from the factory's LoadRow to the engine's file-loading calls,
// so the numbers are part of that interface and cannot be renumbered here alone.
constexpr long kShapeKindRvl = 12160;
constexpr long kShapeKindSwp = 12672;

using Words = std::vector<std::wstring>;

// A command whose one argument is a file to read.
class CBCInputFileCommand : public CBCAppliedCommand {
public:
    using CBCAppliedCommand::CBCAppliedCommand;
    // Subclasses with more state of their own call this from their Reset. An emptied path matters
    // most to CBCSetWorkVm, where a path left over from an earlier parse would switch the shape
    // on.
    void Reset() override
    {
        CBCommand::Reset();
        path_.clear();
    }

protected:
    // Filled by ParseArgs and read by Apply. In CBCSetWorkVm an empty path is a valid value and
    // means "no shape".
    std::wstring path_;
};

// Loads the machine definition. Parsing settles the path and Apply opens the file through the
// host, so a file the host cannot load fails the line when it is applied, not when it is parsed.
class CBCLoadMachine : public CBCInputFileCommand {
public:
    using CBCInputFileCommand::CBCInputFileCommand;
    int ParseArgs() override
    {
        if (!NeedArgs(1) || !ReadInputPath(0, &path_))
            return kStatusSyntaxError;
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        // The host answers 0 for success; any other value fails the line.
        if (Host().OpenMachineFile(path_) != 0)
            return FailReported(L"machine definition not loaded: " + path_);
        return kResultDone;
    }
};

// Loads the tools. Works like CBCLoadMachine, but also refuses a file name without an extension
// while the line is still being parsed.
class CBCLoadToolset : public CBCInputFileCommand {
public:
    using CBCInputFileCommand::CBCInputFileCommand;
    int ParseArgs() override
    {
        if (!NeedArgs(1) || !ReadInputPath(0, &path_))
            return kStatusSyntaxError;
        CTxFilePath named;
        // Only the presence of an extension is tested, not which one it is; a name CTxFilePath
        // does not accept gets the same error.
        if (!named.SetPath(path_.c_str()) || named.GetExtensionNoDot().empty())
            return SyntaxError(L"a tool file needs an extension: " + path_);
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        // The line has no word for a work unit: the tools go to unit 0.
        if (Host().LoadToolFile(kWorkUnitTools, path_) != 0)
            return FailReported(L"tool file not loaded: " + path_);
        return kResultDone;
    }
};

// What a loading line builds, and where.
enum class LoadTarget { Work0, Work, Jig };
// The shape fixes how many words follow the optional number: three sizes for Box, two for Bar, one
// path for either kind of file.
enum class LoadShape { Box, Bar, WorkFile, ShapeFile };

// What sets one loading command apart from the others. The factory gives each command index its
// row, so a new stock or jig line normally needs a new row and no new class.
struct LoadRow {
    LoadTarget target;
    LoadShape shape;
    // Read in Load's ShapeFile branch alone; the rows of the other shapes carry 0.
    long shapeKind; // file shapes
};

// Every stock and jig loading line: an optional work or jig number, the shape (sizes or a
// file), then an optional position group and an optional rotation group.
class CBCLoadStock : public CBCAppliedCommand {
public:
    // The row belongs to the command, not to the words of its line, so Reset leaves it alone.
    CBCLoadStock(int index, int line, const Words& words, BatchState& batch, LoadRow row)
        : CBCAppliedCommand(index, line, words, batch), row_(row)
    {
    }
    // Returns every value read from the line to "not given". The two flags must go back together
    // with their points, because Load hands both to the engine whether or not the line had the
    // groups.
    void Reset() override
    {
        CBCommand::Reset();
        item_ = 0;
        sizes_[0] = sizes_[1] = sizes_[2] = 0.0;
        path_.clear();
        position_ = rotation_ = {};
        positionGiven_ = rotationGiven_ = 0;
    }
    // Word positions follow from the row. A numbered box has first = 1 and values = 3: word 0 is
    // the number, words 1 to 3 the sizes, 4 to 6 the position and 7 to 9 the rotation. A box for
    // work 0 has no number, so each group starts one word earlier.
    int ParseArgs() override
    {
        // Jigs do not exist for the 3-axis grid; the line is refused before its words are looked
        // at.
        if (row_.target == LoadTarget::Jig && EngineMode(kModeGrid3Axis))
            return NotAvailable();
        // Serves both as the index of the first shape word and as the count of words before it,
        // which is why it can be added to the shape's word count below.
        const size_t first = row_.target == LoadTarget::Work0 ? 0 : 1;
        const size_t values = ShapeValues();
        if (!NeedArgs(first + values))
            return kStatusSyntaxError;
        // Lines for work 0 skip this, and item_ keeps the 0 that Reset gave it.
        if (first && !ReadItemNumber(0, row_.target == LoadTarget::Jig ? kMaxJigNumber : kMaxWorkNumber,
                                     row_.target == LoadTarget::Jig ? L"jig" : L"work", &item_))
            return kStatusSyntaxError;
        // Works other than 0 need the tile stock. The numbered form with number 0 is accepted in
        // the other modes too, so this test has to wait until the number has been read.
        if (row_.target == LoadTarget::Work && item_ > 0 && !EngineMode(kModeMaskTileStock))
            return NotAvailable();
        // The rotation is looked for at a fixed place, three words after the position. A line that
        // wants a rotation must therefore write out a position as well, with zeros if need be.
        if (!ReadShape(first) || !ReadOptionalPoint(first + values, &position_, &positionGiven_) ||
            !ReadOptionalPoint(first + values + 3, &rotation_, &rotationGiven_))
            return kStatusSyntaxError;
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        // Jigs are exempt, since they are not turned. The test stands in Apply, so a box line in
        // the turning edition still parses and fails when its turn comes.
        if (row_.target != LoadTarget::Jig && row_.shape == LoadShape::Box && TurnedStockOnly())
            return Fail(kBatchCommandFailed, L"the turning edition turns a bar: give the stock with LOADBARMATERIAL");
        Load();
        return kResultResetSim;
    }

private:
    // The turning engine holds revolved stock only: a box has no stock to become there.
    bool TurnedStockOnly() const
    {
        // Turning mode alone does not decide it: when the test for the tile and grid modes
        // succeeds as well, a box is accepted.
        return EngineMode(kModeTurning) && !EngineMode(kModeMaskTileStock | kModeGrid3Axis | kModeGridMultiAxis);
    }
    // Single source for the number of shape words. The argument count, the size loop and the start
    // of the position group all use it, so they cannot drift apart.
    size_t ShapeValues() const
    {
        switch (row_.shape) {
        case LoadShape::Box: return 3;
        case LoadShape::Bar: return 2;
        // Both file shapes take one word, the path.
        default: return 1;
        }
    }
    // Sizes are stored in word order. A bar fills the first two and leaves sizes_[2] at 0, which
    // Load does not pass on for bars.
    bool ReadShape(size_t first)
    {
        if (row_.shape == LoadShape::ShapeFile)
            return ReadInputPath(first, &path_);
        if (row_.shape == LoadShape::WorkFile)
            return ReadWorkFile(first);
        for (size_t i = 0; i < ShapeValues(); ++i) {
            if (!ReadNumber(first + i, &sizes_[i]))
                return false;
            // Written as a negated range so that a NaN, for which every comparison is false, is
            // refused too. 0 is refused, 100000 is accepted and 100000.5 is refused.
            if (!(sizes_[i] > 0 && sizes_[i] <= kMaxStockSide)) {
                SyntaxError(L"a stock size must be above 0 and at most " +
                            std::to_wstring(static_cast<long>(kMaxStockSide)) + L" mm: " + args[first + i]);
                return false;
            }
        }
        return true;
    }
    // A work file exists, or is one the batch itself saves before it is loaded.
    bool ReadWorkFile(size_t i)
    {
        // CBCCut::ParseArgs enters its work file in batch_.savedWorks when the CUT line is parsed,
        // which is before the run has written the file.
        return ReadWorkOrInputPath(i, &path_);
    }
    // Hands the parsed line to the engine. Each group goes with its flag, so a position of 0 0 0
    // that was written out can be told from one that was left out.
    void Load() const
    {
        const bool jig = row_.target == LoadTarget::Jig;
        switch (row_.shape) {
        case LoadShape::Box:
            // Works and jigs are numbered separately and have their own engine calls; item_ is a
            // jig number in one branch and a work number in the other.
            if (jig)
                guiBatchSetLoadBoxJig(item_, sizes_[0], sizes_[1], sizes_[2], positionGiven_, position_,
                                      rotationGiven_, rotation_);
            else
                guiBatchSetLoadBoxMaterial(item_, sizes_[0], sizes_[1], sizes_[2], positionGiven_, position_,
                                           rotationGiven_, rotation_);
            break;
        case LoadShape::Bar:
            if (jig)
                guiBatchSetLoadBarJig(item_, sizes_[0], sizes_[1], positionGiven_, position_, rotationGiven_,
                                      rotation_);
            else
                guiBatchSetLoadBarMaterial(item_, sizes_[0], sizes_[1], positionGiven_, position_, rotationGiven_,
                                           rotation_);
            break;
        case LoadShape::WorkFile:
            // There is no jig branch because the factory has no row that pairs a jig with a work
            // file. Adding such a row would load the file as a work.
            guiBatchSetLoadWork(item_, path_.c_str(), positionGiven_, position_, rotationGiven_, rotation_);
            break;
        case LoadShape::ShapeFile:
            // This is the one place where shapeKind counts. The work call serves the unnumbered
            // lines as well, with item_ at 0.
            if (jig)
                guiBatchSetLoadFileJig(item_, row_.shapeKind, path_.c_str(), positionGiven_, position_,
                                       rotationGiven_, rotation_);
            else
                guiBatchSetLoadWorkEx(item_, row_.shapeKind, path_.c_str(), positionGiven_, position_,
                                      rotationGiven_, rotation_);
            break;
        }
    }

    LoadRow row_;
    // Work or jig number, depending on the row's target; stays 0 for lines that carry no number.
    long item_ = 0;
    double sizes_[3] = {};
    std::wstring path_;
    txpos position_{}, rotation_{};
    int16_t positionGiven_ = 0, rotationGiven_ = 0;
};

// LOADIGES: the file and, from four arguments on, a position for work 0.
class CBCLoadIges : public CBCInputFileCommand {
public:
    using CBCInputFileCommand::CBCInputFileCommand;
    // Goes through CBCInputFileCommand::Reset rather than CBCommand::Reset, so that the path is
    // cleared as well.
    void Reset() override
    {
        CBCInputFileCommand::Reset();
        position_ = {};
        positionGiven_ = 0;
    }
    int ParseArgs() override
    {
        // The reverse of the jig lines: this one needs the 3-axis grid and is refused without it.
        if (!EngineMode(kModeGrid3Axis))
            return NotAvailable();
        // The position takes words 1 to 3, right after the file. There is no work number and no
        // rotation group.
        if (!NeedArgs(1) || !ReadInputPath(0, &path_) || !ReadOptionalPoint(1, &position_, &positionGiven_))
            return kStatusSyntaxError;
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        guiBatchSetLoadIges(path_.c_str(), positionGiven_, position_);
        return kResultResetSim;
    }

private:
    txpos position_{};
    int16_t positionGiven_ = 0;
};

// UNLOAD_WORKJIG_ALL [unit]: the works and jigs of one work unit (1 to 4; 0 is 1), or of all.
class CBCUnloadWorkJigAll : public CBCAppliedCommand {
public:
    using CBCAppliedCommand::CBCAppliedCommand;
    void Reset() override
    {
        CBCommand::Reset();
        // -1 stands for all units. A line without an argument never changes it, and Apply passes
        // it on as it is.
        unit_ = -1;
    }
    int ParseArgs() override
    {
        if (!args.empty() && !ReadItemNumber(0, kMaxWorkUnit, L"work unit", &unit_))
            return kStatusSyntaxError;
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        guiBatchUnLoadWrkJigAll(unit_);
        return kResultResetSim;
    }

private:
    long unit_ = -1;
};

// LOAD_VM on <file> | off: the machine model, loaded or removed by the frame.
class CBCLoadVm : public CBCInputFileCommand {
public:
    using CBCInputFileCommand::CBCInputFileCommand;
    void Reset() override
    {
        CBCInputFileCommand::Reset();
        // The "off" branch of ParseArgs returns without touching on_, so it relies on the value
        // set here.
        on_ = false;
    }
    int ParseArgs() override
    {
        if (EngineMode(kModeGrid3Axis))
            return NotAvailable();
        if (!NeedArgs(1))
            return kStatusSyntaxError;
        // "off" needs no file: words after it are not read, and the path stays empty.
        if (WordIs(args[0], L"off"))
            return CBCommand::ParseArgs();
        if (!WordIs(args[0], L"on"))
            return SyntaxError(L"on or off expected: " + args[0]);
        on_ = true;
        // The argument count is checked a second time because only "on" needs a file.
        if (!NeedArgs(2) || !ReadInputPath(1, &path_))
            return kStatusSyntaxError;
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        if (on_)
            return Host().LoadVmFile(path_) == 0 ? kResultDone
                                                 : FailReported(L"machine model not loaded: " + path_);
        // The views are redrawn here for the removal only; the branch that loads a model has
        // already returned.
        Host().UnloadVm();
        Host().RedrawViews();
        return kResultDone;
    }

private:
    bool on_ = false;
};

// SETWORK_VM [n n n <stl>] and SETSTLWORK_VM <stl>: work 0's machine-model shape.
class CBCSetWorkVm : public CBCInputFileCommand {
public:
    // One class serves both commands. With fileRequired the file is word 0 and a bad one is an
    // error; without it the file is word 3 and a bad one means "shape off".
    CBCSetWorkVm(int index, int line, const Words& words, BatchState& batch, bool fileRequired)
        : CBCInputFileCommand(index, line, words, batch), fileRequired_(fileRequired)
    {
    }
    int ParseArgs() override
    {
        if (!EngineMode(kModeGridMultiAxis))
            return NotAvailable();
        if (fileRequired_)
            return NeedArgs(1) && ReadInputPath(0, &path_) ? CBCommand::ParseArgs() : kStatusSyntaxError;
        // a missing or absent fourth argument switches the shape off, without an error
        std::wstring path;
        // Selects the overload of is_regular_file that reports through an error code instead of
        // throwing; a path that cannot be examined then counts as no file.
        std::error_code error;
        // The three words before the file are not examined. The path is read into a local first,
        // so path_ stays empty unless the file really exists.
        if (args.size() >= 4 && ReadPath(3, &path) && std::filesystem::is_regular_file(platToUtf8(path), error))
            path_ = path;
        // A failed ReadPath may have left an error text, but here a missing file is a valid way to
        // switch the shape off, so the line must not carry a message.
        message.clear();
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        // The flag and the pointer always agree: 1 with a path, or 0 with null.
        guiBatchSetWorkVM(path_.empty() ? 0 : 1, path_.empty() ? nullptr : path_.c_str());
        return kResultDone;
    }

private:
    bool fileRequired_;
};

// FROMPOINT x y z [u v w]: the from point and, with six numbers, the second point.
class CBCFromPoint : public CBCAppliedCommand {
public:
    using CBCAppliedCommand::CBCAppliedCommand;
    void Reset() override
    {
        CBCommand::Reset();
        from_ = second_ = {};
    }
    int ParseArgs() override
    {
        int16_t secondGiven = 0;
        // With three numbers the second point keeps the zeros from Reset. secondGiven is not kept,
        // so Apply sends 0 0 0 in that case, just as if the line had spelled it out.
        if (!NeedArgs(3) || !ReadPoint(0, &from_) || !ReadOptionalPoint(3, &second_, &secondGiven))
            return kStatusSyntaxError;
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        guiBatchSetFromPoint(from_, second_);
        return kResultResetSim;
    }

private:
    txpos from_{}, second_{};
};

// RETURNPOINT1..4 x y z.
class CBCReturnPoint : public CBCAppliedCommand {
public:
    // The number comes from the command index, not from the line. The factory gives the unnumbered
    // RETURNPOINT the number 1, the same as RETURNPOINT1.
    CBCReturnPoint(int index, int line, const Words& words, BatchState& batch, long number)
        : CBCAppliedCommand(index, line, words, batch), number_(number)
    {
    }
    void Reset() override
    {
        CBCommand::Reset();
        point_ = {};
    }
    int ParseArgs() override
    {
        if (!NeedArgs(3) || !ReadPoint(0, &point_))
            return kStatusSyntaxError;
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        guiBatchSetReturnPoint(point_, number_);
        return kResultResetSim;
    }

private:
    long number_;
    txpos point_{};
};

// A_/B_/C_AXIS_CENTER: the two coordinates of a rotary table centre that are not its axis.
class CBCAxisCenter : public CBCAppliedCommand {
public:
    // code is what the engine is told; axis (0, 1 or 2) is used here alone, to choose the
    // coordinate that stays 0. The factory must pass a matching pair.
    CBCAxisCenter(int index, int line, const Words& words, BatchState& batch, long code, int axis)
        : CBCAppliedCommand(index, line, words, batch), code_(code), axis_(axis)
    {
    }
    void Reset() override
    {
        CBCommand::Reset();
        centre_ = {};
    }
    int ParseArgs() override
    {
        double first = 0.0, second = 0.0;
        if (!NeedArgs(2) || !ReadNumber(0, &first) || !ReadNumber(1, &second))
            return kStatusSyntaxError;
        // The two numbers fill the remaining coordinates in x, y, z order. For "10 20", axis 0
        // gives 0 10 20, axis 1 gives 10 0 20 and axis 2 gives 10 20 0.
        centre_ = axis_ == 0 ? txpos{0, first, second} : axis_ == 1 ? txpos{first, 0, second} : txpos{first, second, 0};
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        guiBatchAxisCenter(code_, centre_);
        return kResultResetSim;
    }

private:
    long code_;
    int axis_;
    txpos centre_{};
};

// PRECISION tolerance: every work's tolerance, above 0; not with the tile stock.
class CBCPrecision : public CBCAppliedCommand {
public:
    using CBCAppliedCommand::CBCAppliedCommand;
    void Reset() override
    {
        CBCommand::Reset();
        value_ = kDefaultPrecision;
    }
    int ParseArgs() override
    {
        if (EngineMode(kModeMaskTileStock))
            return NotAvailable();
        if (!NeedArgs(1) || !ReadNumber(0, &value_))
            return kStatusSyntaxError;
        // Zero is refused along with negative values; there is no upper limit here.
        if (value_ <= 0.0)
            return SyntaxError(L"the precision must be above 0: " + args[0]);
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        guiBatchSetPrecision(value_);
        return kResultDone;
    }

private:
    double value_ = kDefaultPrecision;
};

// FINENESS_SLIDER position: the tile stock's fineness, moved from its current step.
class CBCFinenessSlider : public CBCAppliedCommand {
public:
    using CBCAppliedCommand::CBCAppliedCommand;
    void Reset() override
    {
        CBCommand::Reset();
        value_ = 0;
    }
    int ParseArgs() override
    {
        // The counterpart of PRECISION: each of the two is refused in the mode where the other one
        // works.
        if (!EngineMode(kModeMaskTileStock))
            return NotAvailable();
        long position = 0;
        if (!NeedArgs(1) || !ReadInteger(0, &position))
            return kStatusSyntaxError;
        // The engine translates the slider position into a fineness value while the line is
        // parsed. value_ therefore holds the translated value, not the number written in the
        // batch.
        value_ = guiBatchGetFinenessSlider(position);
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        guiBatchSetFinenessSlider(value_);
        return kResultDone;
    }

private:
    long value_ = 0;
};

// SETTOOL T<n> [C<colour>]: the tool the following CUTs colour; T0 colours none.
class CBCSetTool : public CBCAppliedCommand {
public:
    using CBCAppliedCommand::CBCAppliedCommand;
    void Reset() override
    {
        CBCommand::Reset();
        tool_ = 0;
        // -1 means that the line named no colour. 0 cannot serve for that, as it is a valid
        // colour.
        colour_ = -1;
    }
    // "T5 C3" gives tool 5 and colour 3, "T5" leaves the colour at -1, and "T-5" reads as a number
    // but is refused for being negative.
    int ParseArgs() override
    {
        if (!NeedArgs(1))
            return kStatusSyntaxError;
        if (!ReadLetterNumber(0, L'T', &tool_))
            return kStatusSyntaxError;
        if (tool_ < 0)
            return SyntaxError(L"the tool number must be 0 or more: " + args[0]);
        // A second word that does not begin with an upper-case C is ignored, "c3" included. Once
        // it does begin with C it must be complete, so a bare "C" is an error.
        if (args.size() > 1 && !args[1].empty() && args[1][0] == L'C') {
            if (!ReadLetterNumber(1, L'C', &colour_))
                return kStatusSyntaxError;
            if (colour_ < 0 || colour_ > kMaxToolColour)
                return SyntaxError(L"the colour must be 0 to 11: " + args[1]);
        }
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        // CBCCut::BeforeRun reads the flag and the tool number before each run. The setting thus
        // holds for all later CUTs until another SETTOOL changes it.
        if (tool_ > 0)
            batch_.flags |= kBatchFlagColourTool;
        else
            batch_.flags &= ~kBatchFlagColourTool;
        batch_.colourTool = tool_ > 0 ? tool_ : 0;
        // The first argument tells the engine whether a colour was given; without one, the second
        // is -1.
        guiBatchSetToolColor(colour_ >= 0 ? 1 : 0, colour_);
        return kResultDone;
    }

private:
    // The argument is the upper-case letter followed by an integer.
    bool ReadLetterNumber(size_t i, wchar_t letter, long* out)
    {
        const std::wstring& text = args[i];
        // The length test also guarantees that text[1] exists for the checks below. The comma
        // expression records the error and then yields false.
        if (text.size() < 2 || text[0] != letter)
            return SyntaxError(std::wstring(1, letter) + L" and a number expected: " + text), false;
        wchar_t* end = nullptr;
        *out = std::wcstol(text.c_str() + 1, &end, 10);
        // wcstol skips leading blanks, so "T 5" has to be refused by looking at the first
        // character. Comparing the end pointer refuses both trailing text, as in "T5x", and a word
        // without digits, as in "Tx".
        if (std::iswspace(text[1]) || end != text.c_str() + text.size())
            return SyntaxError(std::wstring(1, letter) + L" and a number expected: " + text), false;
        return true;
    }

    long tool_ = 0;
    long colour_ = -1;
};

} // namespace

// Maps a command index to its object, with the fixed parameters that tell apart commands sharing a
// class. An index that is no set-up command yields null, just as BatchCreateRunCommand does for
// indexes outside its own group.
std::unique_ptr<CBCommand> BatchCreateSetupCommand(int index, int line, const Words& words, BatchState& batch)
{
    using T = LoadTarget;
    using S = LoadShape;
    switch (index) {
    case kCmdLoadMachine: return BatchMake<CBCLoadMachine>(index, line, words, batch);
    case kCmdLoadToolset: return BatchMake<CBCLoadToolset>(index, line, words, batch);
    // In the rows below, Work0 marks a line without a work number and Work its "Ex" form, which
    // starts with one. The kind is 0 wherever the shape is not a shape file.
    case kCmdLoadBoxMaterial: return BatchMake<CBCLoadStock>(index, line, words, batch, LoadRow{T::Work0, S::Box, 0});
    case kCmdLoadBoxMaterialEx: return BatchMake<CBCLoadStock>(index, line, words, batch, LoadRow{T::Work, S::Box, 0});
    case kCmdLoadBarMaterial: return BatchMake<CBCLoadStock>(index, line, words, batch, LoadRow{T::Work0, S::Bar, 0});
    case kCmdLoadBarMaterialEx: return BatchMake<CBCLoadStock>(index, line, words, batch, LoadRow{T::Work, S::Bar, 0});
    case kCmdLoadWork: return BatchMake<CBCLoadStock>(index, line, words, batch, LoadRow{T::Work0, S::WorkFile, 0});
    case kCmdLoadWorkEx: return BatchMake<CBCLoadStock>(index, line, words, batch, LoadRow{T::Work, S::WorkFile, 0});
    case kCmdLoadStl:
        return BatchMake<CBCLoadStock>(index, line, words, batch, LoadRow{T::Work0, S::ShapeFile, kShapeKindStl});
    case kCmdLoadStlEx:
        return BatchMake<CBCLoadStock>(index, line, words, batch, LoadRow{T::Work, S::ShapeFile, kShapeKindStl});
    case kCmdLoadRvl:
        return BatchMake<CBCLoadStock>(index, line, words, batch, LoadRow{T::Work0, S::ShapeFile, kShapeKindRvl});
    case kCmdLoadRvlEx:
        return BatchMake<CBCLoadStock>(index, line, words, batch, LoadRow{T::Work, S::ShapeFile, kShapeKindRvl});
    case kCmdLoadSwp:
        return BatchMake<CBCLoadStock>(index, line, words, batch, LoadRow{T::Work0, S::ShapeFile, kShapeKindSwp});
    case kCmdLoadSwpEx:
        return BatchMake<CBCLoadStock>(index, line, words, batch, LoadRow{T::Work, S::ShapeFile, kShapeKindSwp});
    case kCmdLoadBarJig: return BatchMake<CBCLoadStock>(index, line, words, batch, LoadRow{T::Jig, S::Bar, 0});
    case kCmdLoadBoxJig: return BatchMake<CBCLoadStock>(index, line, words, batch, LoadRow{T::Jig, S::Box, 0});
    case kCmdLoadStlJig:
        return BatchMake<CBCLoadStock>(index, line, words, batch, LoadRow{T::Jig, S::ShapeFile, kShapeKindStl});
    // Two spellings of the same command share one class and behave alike.
    case kCmdLoadIges:
    case kCmdLoadIgs: return BatchMake<CBCLoadIges>(index, line, words, batch);
    case kCmdUnloadWorkJigAll: return BatchMake<CBCUnloadWorkJigAll>(index, line, words, batch);
    case kCmdLoadVm: return BatchMake<CBCLoadVm>(index, line, words, batch);
    case kCmdSetWorkVm: return BatchMake<CBCSetWorkVm>(index, line, words, batch, false);
    case kCmdSetStlWorkVm: return BatchMake<CBCSetWorkVm>(index, line, words, batch, true);
    case kCmdFromPoint: return BatchMake<CBCFromPoint>(index, line, words, batch);
    case kCmdReturnPoint:
    case kCmdReturnPoint1: return BatchMake<CBCReturnPoint>(index, line, words, batch, 1L);
    case kCmdReturnPoint2: return BatchMake<CBCReturnPoint>(index, line, words, batch, 2L);
    case kCmdReturnPoint3: return BatchMake<CBCReturnPoint>(index, line, words, batch, 3L);
    case kCmdReturnPoint4: return BatchMake<CBCReturnPoint>(index, line, words, batch, 4L);
    // Engine code and zeroed coordinate go together: 33 with x, 34 with y, 35 with z. Swapping one
    // without the other would put the centre's numbers on the wrong axes.
    case kCmdAAxisCenter: return BatchMake<CBCAxisCenter>(index, line, words, batch, 33L, 0);
    case kCmdBAxisCenter: return BatchMake<CBCAxisCenter>(index, line, words, batch, 34L, 1);
    case kCmdCAxisCenter: return BatchMake<CBCAxisCenter>(index, line, words, batch, 35L, 2);
    case kCmdPrecision: return BatchMake<CBCPrecision>(index, line, words, batch);
    case kCmdFinenessSlider: return BatchMake<CBCFinenessSlider>(index, line, words, batch);
    case kCmdSetTool: return BatchMake<CBCSetTool>(index, line, words, batch);
    default: return nullptr;
    }
}

} // namespace TXBATCH
