// The output and analysis commands: text lines into the batch output, work files, the
// machining report, the holder-optimisation result, the stock's measures and heights, and
// the grid stock's sections.
#include <cwchar>

#include "automation/batch_command_table.h"
#include "automation/batch_commands.h"
#include "foundation/stock_savers.h"
#include "gui_batch.h"
#include "gui_files.h"
#include "gui_holder_opt.h"
#include "gui_report.h"
#include "gui_report_views.h"
#include "gui_section.h"
#include "gui_section_views.h"
#include "gui_tools.h"
#include "gui_work.h"

namespace TXBATCH {
namespace {

using Words = std::vector<std::wstring>;

constexpr long kMaxWorkNumber = 8;
constexpr size_t kDateChars = 256;
constexpr long kReportCuttingHistory = 1;
constexpr long kStockVolumeAndSize = 3, kStockCentre = 4;

// A line of batch output, whatever the echo switch says.
class CBCOutputCommand : public CBCAppliedCommand {
public:
    using CBCAppliedCommand::CBCAppliedCommand;

protected:
    void Write(const std::wstring& text) const { Host().Echo(L"$  " + text); }
    // Argument i must be a number above 0.
    bool ReadPositive(size_t i, double* out)
    {
        if (!ReadNumber(i, out))
            return false;
        if (*out > 0.0)
            return true;
        SyntaxError(L"argument " + std::to_wstring(i + 1) + L" must be above 0: " + args[i]);
        return false;
    }
    // Optional numbers from argument `from` on, each read when present.
    bool ReadOptionalNumbers(size_t from, size_t count)
    {
        double ignored = 0.0;
        for (size_t i = from; i < from + count && i < args.size(); ++i)
            if (!ReadNumber(i, &ignored))
                return false;
        return true;
    }
};

// PRINT [text]: the text (first word unless quoted), formed when the line parses.
class CBCPrint : public CBCOutputCommand {
public:
    using CBCOutputCommand::CBCOutputCommand;
    void Reset() override
    {
        CBCommand::Reset();
        text_.clear();
    }
    int ParseArgs() override
    {
        if (!args.empty())
            text_ = args[0];
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        if (!text_.empty())
            Write(text_);
        return kResultDone;
    }

private:
    std::wstring text_;
};

// PRINTTIME: the engine's date and time.
class CBCPrintTime : public CBCOutputCommand {
public:
    using CBCOutputCommand::CBCOutputCommand;
    int Apply() override
    {
        wchar_t date[kDateChars] = {};
        guiBatchGetDate(date, kDateChars);
        Write(date);
        return kResultDone;
    }
};

// PRINTPRECISION: the stock precision; a tile stock has none of its own.
class CBCPrintPrecision : public CBCOutputCommand {
public:
    using CBCOutputCommand::CBCOutputCommand;
    int ParseArgs() override { return EngineMode(kModeMaskTileStock) ? NotAvailable() : CBCommand::ParseArgs(); }
    int Apply() override
    {
        Write(L"PRECISION " + Host().FormatNumber(guiBatchGetPrecision()));
        return kResultDone;
    }
};

// PRINTPOSITION: where the tool is.
class CBCPrintPosition : public CBCOutputCommand {
public:
    using CBCOutputCommand::CBCOutputCommand;
    int Apply() override
    {
        txpos at{};
        guiBatchGetCurrPos(&at);
        Write(L"X" + Host().FormatNumber(at.x) + L", Y" + Host().FormatNumber(at.y) + L", Z" +
              Host().FormatNumber(at.z));
        return kResultDone;
    }
};

// PRINTVOLUME, PRINTGRAVITY: the engine reports the grid or turning stock's volume and
// size, or its centre of gravity, in its message list.
class CBCPrintStockProperty : public CBCOutputCommand {
public:
    CBCPrintStockProperty(int index, int line, const Words& words, BatchState& batch, long bits)
        : CBCOutputCommand(index, line, words, batch), bits_(bits)
    {
    }
    // the display-only edition keeps no stock
    int ParseArgs() override
    {
        return EngineMode(kModeMaskTileStock | kModeToolEdition) ? NotAvailable() : CBCommand::ParseArgs();
    }
    int Apply() override
    {
        if (guiOutputWorkProperty(bits_) != 0)
            return Fail(kBatchCommandFailed, L"there is no stock to measure: load or build a stock first");
        return kResultDone;
    }

private:
    long bits_;
};

// PRINTZ x y: the engine reports the stock's height at (x, y) in its message list.
class CBCPrintZ : public CBCOutputCommand {
public:
    using CBCOutputCommand::CBCOutputCommand;
    void Reset() override
    {
        CBCommand::Reset();
        at_ = txpos{};
    }
    int ParseArgs() override
    {
        if (EngineMode(kModeMaskTileStock))
            return NotAvailable();
        if (!NeedArgs(2) || !ReadNumber(0, &at_.x) || !ReadNumber(1, &at_.y))
            return kStatusSyntaxError;
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        txpos point{at_.x, at_.y, 0};
        guiGetZheight(&point);
        return kResultDone;
    }

private:
    txpos at_{};
};

// HOLDERSIZE first [second]: the holder sizes of the holder check.
class CBCHolderSize : public CBCOutputCommand {
public:
    using CBCOutputCommand::CBCOutputCommand;
    void Reset() override
    {
        CBCommand::Reset();
        first_ = second_ = 0.0;
    }
    int ParseArgs() override
    {
        if (!EngineMode(kModeGrid3Axis))
            return NotAvailable();
        if (!NeedArgs(1) || !ReadPositive(0, &first_) || (args.size() > 1 && !ReadPositive(1, &second_)))
            return kStatusSyntaxError;
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        Write(L"Holder size:" + Host().FormatNumber(first_));
        guiBatchSetHolderSize(first_, second_);
        return kResultDone;
    }

private:
    double first_ = 0.0, second_ = 0.0;
};

// SAVEWORK file / SAVEWORKEX work file: a work written as a work file.
class CBCSaveWork : public CBCOutputCommand {
public:
    CBCSaveWork(int index, int line, const Words& words, BatchState& batch, bool numbered)
        : CBCOutputCommand(index, line, words, batch), numbered_(numbered)
    {
    }
    void Reset() override
    {
        CBCommand::Reset();
        work_ = 0;
        path_.clear();
    }
    int ParseArgs() override
    {
        const size_t file = numbered_ ? 1 : 0;
        if (!NeedArgs(file + 1) || (numbered_ && !ReadItemNumber(0, kMaxWorkNumber, L"work", &work_)) ||
            !ReadOutputPath(file, &path_))
            return kStatusSyntaxError;
        batch_.savedWorks.push_back(path_);
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        const std::wstring target = Host().WorkSaveTarget(path_, work_);
        if (CSaveWrk().Write(work_, target, true) < 0)
            return FailReported(L"work file not written: " + target);
        return kResultDone;
    }

private:
    bool numbered_;
    long work_ = 0;
    std::wstring path_;
};

// A result file that one engine call writes, in the engine mode that makes it.
class CBCResultFile : public CBCOutputCommand {
public:
    using CBCOutputCommand::CBCOutputCommand;
    void Reset() override
    {
        CBCommand::Reset();
        path_.clear();
    }
    int ParseArgs() override
    {
        if (!EngineMode(Mode()))
            return NotAvailable();
        if (!NeedArgs(1) || !ReadOutputPath(0, &path_))
            return kStatusSyntaxError;
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        if (Write(path_.c_str()) < 0)
            return Fail(kBatchCommandFailed, std::wstring(What()) + L" not written: " + path_);
        return kResultDone;
    }

protected:
    virtual int32_t Mode() const = 0;
    virtual long Write(const wchar_t* path) const = 0;
    virtual const wchar_t* What() const = 0;

private:
    std::wstring path_;
};

// SAVEOPTTOLFILE file: the tool file of channel 0 with the tools used so far at their
// optimised length; only the tile stock runs the optimisation it needs.
class CBCSaveOptTolFile final : public CBCResultFile {
public:
    using CBCResultFile::CBCResultFile;

private:
    int32_t Mode() const override { return kModeMaskTileStock; }
    long Write(const wchar_t* path) const override { return guiBatchSetSaveOptTolFile(path); }
    const wchar_t* What() const override { return L"optimised tool file"; }
};

// SAVEHOPT <file>: the holder optimisation of the grid runs so far, as its result file.
class CBCSaveHOpt final : public CBCResultFile {
public:
    using CBCResultFile::CBCResultFile;

private:
    int32_t Mode() const override { return kModeGrid3Axis; }
    long Write(const wchar_t* path) const override { return guiBatchSetSaveHOpt(path); }
    const wchar_t* What() const override { return L"holder optimisation"; }
};

// REPORT clear | time [csv file [items]]: the machining report of the runs so far.
class CBCReport : public CBCOutputCommand {
public:
    using CBCOutputCommand::CBCOutputCommand;
    void Reset() override
    {
        CBCommand::Reset();
        clear_ = false;
        csv_.clear();
        items_.clear();
    }
    int ParseArgs() override
    {
        if (!NeedArgs(1))
            return kStatusSyntaxError;
        clear_ = WordIs(args[0], L"clear");
        if (!clear_ && !WordIs(args[0], L"time"))
            return SyntaxError(L"clear or time expected: " + args[0]);
        if (!clear_ && args.size() > 1 && !ReadOutputPath(1, &csv_))
            return kStatusSyntaxError;
        if (!clear_ && args.size() > 2)
            items_ = args[2];
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        if (clear_) {
            guiClearReport();
            return kResultDone;
        }
        // without a CSV file the tool report goes to the run report
        if (csv_.empty())
            return guiToolReport() < 0 ? Fail(kBatchCommandFailed, L"REPORT time: the run report cannot be written")
                                       : kResultDone;
        SelectCuttingHistory();
        if (!items_.empty())
            guiSetOutputItem(items_.c_str());
        const long written = guiOutputCSVReport(csv_.c_str());
        guiTermReport(kReportCuttingHistory);
        if (written < 0)
            return FailReported(L"report not written: " + csv_, written); // the engine said why
        return kResultDone;
    }

private:
    static void SelectCuttingHistory()
    {
        tagGUIPackParams items{};
        GuiReportQuery{items}.kind() = kReportCuttingHistory;
        long options = 0, decimals = 0;
        guiGetReportItem(&options, &decimals, &items);
    }

    bool clear_ = false;
    std::wstring csv_;
    std::wstring items_;
};

// PRINTSECTIONZ, FILESECTIONZ, APPENDSECTIONZ, IGESSECTIONZ, CUTSECTION(Z): the grid
// stock's section along a line, as the engine's section settings take it.
class CBCSection : public CBCOutputCommand {
public:
    using CBCOutputCommand::CBCOutputCommand;
    void Reset() override
    {
        CBCommand::Reset();
        block_ = tagGUIPackParams{};
    }
    int ParseArgs() override
    {
        if (EngineMode(kModeMaskTileStock))
            return NotAvailable();
        const bool toFile = commandIndex == kCmdFileSectionZ || commandIndex == kCmdAppendSectionZ ||
                            commandIndex == kCmdIgesSectionZ;
        const bool texts = commandIndex == kCmdPrintSectionZ || commandIndex == kCmdFileSectionZ ||
                           commandIndex == kCmdAppendSectionZ;
        const bool cut = commandIndex == kCmdCutSection || commandIndex == kCmdCutSectionZ;
        const size_t first = toFile ? 1 : 0;
        if (!NeedArgs(first + 4 + (cut ? 0 : 1) + (texts ? 4 : 0)))
            return kStatusSyntaxError;
        guiGetSectionInfo(&block_);
        std::wstring path;
        if (toFile && !ReadOutputPath(0, &path))
            return kStatusSyntaxError;
        double v[4];
        long step = 0;
        for (size_t i = 0; i < 4; ++i)
            if (!ReadNumber(first + i, &v[i]))
                return kStatusSyntaxError;
        if (!cut && !ReadInteger(first + 4, &step))
            return kStatusSyntaxError;
        const GuiSection section{block_};
        section.kind() = commandIndex == kCmdPrintSectionZ  ? 1
                         : commandIndex == kCmdFileSectionZ ? 2
                         : commandIndex == kCmdAppendSectionZ ? 3
                         : commandIndex == kCmdIgesSectionZ ? 5
                                                            : 4;
        section.step() = static_cast<int32_t>(step);
        const double points[6] = {v[0], v[1], 0, v[2], v[3], 0};
        std::copy(points, points + 6, &section.first(0));
        for (size_t t = 0; texts && t < 4; ++t)
            std::wcsncpy(section.text(t), args[first + 5 + t].c_str(), kGuiTextChars - 1); // cut by the engine
        std::wcsncpy(section.file(), path.c_str(), kGuiPathChars - 1);
        return CBCommand::ParseArgs();
    }
    int Apply() override
    {
        guiSetSectionInfo(&block_);
        const long result = guiCalcSectionInfo();
        if (result < 0)
            return Fail(result, std::wstring(BatchLongName(commandIndex)) + L": no section");
        return kResultDone;
    }

private:
    tagGUIPackParams block_{};
};

} // namespace

std::unique_ptr<CBCommand> BatchCreateOutputCommand(int index, int line, const Words& words, BatchState& batch)
{
    switch (index) {
    case kCmdPrint: return BatchMake<CBCPrint>(index, line, words, batch);
    case kCmdPrintTime: return BatchMake<CBCPrintTime>(index, line, words, batch);
    case kCmdPrintPrecision: return BatchMake<CBCPrintPrecision>(index, line, words, batch);
    case kCmdPrintPosition: return BatchMake<CBCPrintPosition>(index, line, words, batch);
    case kCmdHolderSize: return BatchMake<CBCHolderSize>(index, line, words, batch);
    case kCmdSaveWork: return BatchMake<CBCSaveWork>(index, line, words, batch, false);
    case kCmdSaveWorkEx: return BatchMake<CBCSaveWork>(index, line, words, batch, true);
    case kCmdReport: return BatchMake<CBCReport>(index, line, words, batch);
    case kCmdSaveOptTolFile: return BatchMake<CBCSaveOptTolFile>(index, line, words, batch);
    case kCmdPrintVolume: return BatchMake<CBCPrintStockProperty>(index, line, words, batch, kStockVolumeAndSize);
    case kCmdPrintGravity: return BatchMake<CBCPrintStockProperty>(index, line, words, batch, kStockCentre);
    case kCmdPrintZ: return BatchMake<CBCPrintZ>(index, line, words, batch);
    case kCmdSaveHOpt: return BatchMake<CBCSaveHOpt>(index, line, words, batch);
    case kCmdPrintSectionZ:
    case kCmdFileSectionZ:
    case kCmdAppendSectionZ:
    case kCmdIgesSectionZ:
    case kCmdCutSection:
    case kCmdCutSectionZ: return BatchMake<CBCSection>(index, line, words, batch);
    default: return nullptr;
    }
}

} // namespace TXBATCH
