// CCLInfo: the program's command line. Switches start with "-" only (a leading "/" is an
// absolute path); switch names compare ignoring case, values keep theirs. A switch with a
// value takes the next plain argument. Texts and paths keep their full length: a value
// that does not fit its field is refused with a message, never cut. Relative paths become
// absolute against the folder the program was started in.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gui_types.h"
#include "command_line_info.h"

struct ClSwitch; // one row of the switch table

// A command line read against the folder the program was started in: each argument is handed
// on as a switch or as a value, and after each the derived class may close what it collected.
class CTxCommandLineInfo : public CCommandLineInfo {
public:
    explicit CTxCommandLineInfo(std::wstring startFolder) : m_startFolder(std::move(startFolder)) {}

    // One argument, without its leading "-" when isFlag. Called once per argument after
    // the program name, in order.
    void ParseParam(const wchar_t* param, BOOL isFlag, BOOL isLast) override;

protected:
    virtual void ParseParamFlag(const std::wstring& name) = 0;
    virtual void ParseParamNotFlag(const std::wstring& value) = 0;
    virtual void ParseLast() = 0;

    std::wstring m_startFolder;
};

class CCLInfo : public CTxCommandLineInfo {
public:
    static constexpr int kFlagCount = 78;
    static constexpr int kTextCount = 8;
    static constexpr int kPathCount = 14;
    // Longest text or path held, in characters; the field also holds the terminator.
    static constexpr size_t kMaxText = kGuiTextChars - 1;
    static constexpr size_t kMaxPath = kGuiPathChars - 1;

    // Flag positions the application reads itself.
    enum Flag {
        kEditionBrenmo = 0,
        kEditionKestal = 1,
        kEditionPelmor = 2,
        kEditionDravik = 3,
        kEditionQor = 5,
        kBatchMode = 7,
        kBatchFile = 8,
        kAppName = 9,
        kBackground = 10,
        kProjectFile = 26,
        kConvertStl = 27,
        kToolList = 44,
        kProjectList = 45,
        kGraphicDump = 69,
        kTestList = 72,
        kEditionRx5 = 75,
    };
    enum Text { kTextBatchManager = 6, kTextTestController = 7 };
    enum Path { kPathBatch = 0, kPathMachine = 2, kPathTools = 3, kPathNcProgram = 4, kPathProject = 5,
                kPathConvertStl = 6, kPathTestList = 11, kPathTestLogDir = 12 };

    // startFolder: where relative paths are resolved, normally the current directory.
    explicit CCLInfo(std::wstring startFolder);

    // Walks argv[1..] (UTF-8): an argument of more than one character starting with "-" is
    // a switch.
    void ParseCommandLine(int argc, const char* const* argv);
    // Resolves every relative path (and the batch-manager path) against the start folder;
    // a result that no longer fits is refused.
    void MakePathsAbsolute();
    // Fills the engine's start-up block from the parsed values and hands it over;
    // the engine's result.
    int BuildStartupParams();
    // The start-up block as BuildStartupParams hands it over.
    void FillStartupParams(tagGUIPackParams* params);
    // Keeps a switch the application has taken for itself out of the engine's block.
    void WithholdFromEngine(int flag)
    {
        if (flag >= 0 && flag < kFlagCount)
            m_flags[flag] = 0;
    }

    // The first refusal (an over-long value), or empty when the command line is usable.
    const std::wstring& Error() const { return m_error; }
    // Things that were ignored (unknown switches, stray arguments), one line each.
    const std::vector<std::wstring>& Notices() const { return m_notices; }

    bool Flag(int number) const { return number >= 0 && number < kFlagCount && m_flags[number] != 0; }
    const std::wstring& TextValue(int number) const { return m_texts[number]; }
    const std::wstring& PathValue(int number) const { return m_paths[number]; }
    long LongValue(int number) const { return m_longs[number]; }
    double DoubleValue(int number) const { return m_doubles[number]; }
    bool ShowSplash() const { return m_showSplash; }
    // The tool list of "fm_in_tp" was closed by an argument ending in ")".
    bool ToolListClosed() const { return Flag(kToolList); }

private:
    void ParseParamFlag(const std::wstring& name) override;
    void ParseParamNotFlag(const std::wstring& value) override;
    void ParseLast() override;
    // An argument no switch takes: a project file (known by its first line) becomes the
    // project; anything else is reported and ignored.
    void TakeBareArgument(const std::wstring& value);
    void ApplyValue(const ClSwitch& row, const std::wstring& value);
    void AppendToList(const ClSwitch& row, const std::wstring& value);
    bool StoreChecked(std::wstring* field, const std::wstring& value, size_t max, const wchar_t* what);
    void Refuse(const std::wstring& message);

    bool m_showSplash = true;
    int m_pending = -1; // row of the switch whose value the next plain argument is
    long m_longs[2] = {};
    double m_doubles[4] = {};
    int16_t m_flags[kFlagCount] = {};
    std::wstring m_texts[kTextCount];
    std::wstring m_paths[kPathCount];
    int m_toolListCount = 0;
    int m_projectListCount = 0;
    int m_closedList = -1; // the flag of the parenthesised list closed by the last argument
    std::wstring m_error;
    std::vector<std::wstring> m_notices;
};
