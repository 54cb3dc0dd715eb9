// Initial program: found through the program index, run as a continuous run with break
// points ignored, and followed by the modal snapshot that every rewind restores.
#include "session/init_program.h"

#include <cwchar>
#include <cwctype>

#include "core/controller_select.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "gui_engine.h"
#include "macro/program_flow.h"
#include "mchdef/mch_definition.h"
#include "ncdata/exec_start.h"
#include "ncdata/program_index.h"
#include "session/run_driver.h"

namespace {

constexpr int32_t kFnInitProgram = 171;

InitProgramSettings g_settings;

bool equalsIgnoringCase(const std::wstring& a, const wchar_t* b)
{
    if (!b || a.size() != std::wcslen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towupper(a[i]) != std::towupper(b[i]))
            return false;
    return true;
}

void runProgramAt(int64_t position)
{
    ProgramText& t = prgText();
    t.cursor.cursor = position;
    prgFindBlockBounds();
    prgMakeCursorBlockCurrent();
    engRunState().initialProgramRunning = true;
    contexec();
    engRunState().initialProgramRunning = false;
    prgSetExecStart();
}

// The definition names the program as its dialect numbers or names programs: a name that
// reads whole as a number is a program number (9000 for O9000), any other a program name.
// A number no numbered program carries is still tried as a name.
int namingKindOf(const std::wstring& name)
{
    if (name.empty())
        return 0;
    wchar_t* end = nullptr;
    std::wcstod(name.c_str(), &end);
    return end && *end == 0 ? 0 : 1;
}

} // namespace

InitProgramSettings& initProgramSettings() { return g_settings; }

void ncRunInitProgram(bool reportMissing)
{
    if (engState().definitionLoadSerial == 0)
        return;
    const ProgramText& t = prgText();
    g_settings.name = mchDef().macro.initialProgram;
    g_settings.namingKind = namingKindOf(g_settings.name);
    if (t.prgTextVersion != kLoadSerialLoading && !prgIsEmpty() && !g_settings.name.empty()) {
        const bool numbered = g_settings.namingKind == 0;
        const double number = numbered ? std::wcstod(g_settings.name.c_str(), nullptr) : 0.0;
        int64_t found = numbered ? ncFindProgramByNumber(number) : -1;
        if (found < 0)
            found = ncFindProgramByName(g_settings.name.c_str());
        if (found >= 0) {
            runProgramAt(found);
        } else if (reportMissing) {
            wchar_t cause[128];
            if (numbered)
                std::swprintf(cause, 128, L"INIT_PROGRAM : %.0lf", number);
            else
                std::swprintf(cause, 128, L"INIT_PROGRAM : %ls", g_settings.name.c_str());
            ncSetErrorText(cause);
            msgReport(kMsgCallProgramNotFound, 0, msgLocation(kFnInitProgram, 0), 0);
        }
    }
    if (engStartup().flag(kFlagInitProgram)) {
        std::wstring path = engStartup().paths[7];
        cncReadCommonVariables(path.data());
    }
    g_settings.modalSnapshotTaken = true;
}

int defMatchName(const DefinitionOptionNames& record, const wchar_t* text)
{
    for (int i = 0; i < 6; ++i)
        if (equalsIgnoringCase(record.names[i], text))
            return i + 1;
    return 0;
}
