// The line of a machine definition as the keyword Parts see it, and the setting and
// binding operations the reader dispatches to. Each returns 0 or a negative result.
#pragma once
#include <cstdint>
#include <string>

#include "core/nc_keyword_table.h"
#include "mchdef/mch_definition.h"

struct MchLine {
    int count = 0;            // items, the keyword included
    tagSLitem* items = nullptr;
    const NcKeywordRow* row = nullptr;
    int32_t rowIndex = -1;

    // Item i, or an empty text when the line has fewer items.
    const wchar_t* at(int i) const { return i < count ? items[i].text : L""; }
    bool is(int i, const wchar_t* word) const;
    int32_t code() const { return row->code; }
    const wchar_t* keyword() const { return row->keyword; }
};

// Number readers of item texts: the leading number, trailing characters ignored.
long mchItemLong(const wchar_t* text);
double mchItemDouble(const wchar_t* text);
// A block value: a signed decimal number with optional point and exponent.
double mchBlockValue(const wchar_t* text);
bool mchEqualsIgnoringCase(const wchar_t* a, const wchar_t* b);
bool mchYes(const wchar_t* text);

// Line dispatch: 0 setting done, 1 function keyword, negative result.
long mchDispatchSetting(MchLine& line);
// Pre-steps and binding of a function-keyword line.
long mchBindFunctionLine(MchLine& line);
long mchBindFunctionKeyword(const NcKeywordRow& row, int32_t rowIndex, wchar_t letter,
                            const wchar_t* word, const wchar_t* second,
                            const std::wstring (&options)[kKeywordOptionCount]);

// Word definitions (mch_binding.cpp).
long mchParseAddress(const MchLine& line);
int mchParseAddressSpec(const wchar_t* spec, std::wstring* letters, std::vector<std::pair<int32_t, int32_t>>* digits);
long mchModalGroupLine(const MchLine& line);
// A motion word outside the interpolation group, or a plane word outside a G group of its
// own, fails the read at its line (-1026): the run would cut its moves in another plane.
long mchCheckGroupedWords();
// Warns when the definition binds no linear cutting move: its blocks asking for one are
// refused at the run rather than taking another motion.
void mchReportMissingCuttingMove();
void mchFreeWordTable();
// A number no set of word definitions had before: the machine definition's words take a
// new one whenever they change, so an index of them knows when to rebuild.
uint64_t mchNewWordsSerial();
// The number of the machine definition's words as they are now.
uint64_t mchWordsSerial();
void mchResetWordDefinitions();
void mchBuildMacroCallCodes();
void mchFinishInitialModalText();
void mchApplyKeywordOptions();
void mchClampListsReset();
long mchClampListsFinish();

// Controller and machine type (mch_controller.cpp).
long mchSelectController(const MchLine& line);
long mchSelectMachineType(const MchLine& line);
long mchToolAngleLine(const MchLine& line);
int mchFindMachineType(const wchar_t* name);
void mchResetPaths();
void mchCreatePath(const int32_t* pairedAxes, const int32_t* axes);
void mchDefaultToolAngles();
void mchSelectDefaultController();
void mchResetMachinePaths();

// Axes (mch_axes.cpp).
long mchPrescanAxes(const std::vector<std::wstring>& lines);
long mchAxisKeywordLine(const MchLine& line);
long mchAxisLine(const MchLine& line);
void mchResetAxisTable();
void mchFinishAxes();
void mchBuildAxisIndexTable();
bool mchIsAxisKeyword(int32_t code);

// Rates, times and positions (mch_rates.cpp).
long mchRateSettingLine(const MchLine& line);
void mchFinishRates();

// Program text (mch_text_settings.cpp).
long mchTextSettingLine(const MchLine& line);
void mchResetTextSettings();
int mchCheckUsableCode(wchar_t letter, double value);
// A comment of the program text from its open to its close character: keeps it as the
// last comment text and returns 1 when it is an ATCDEF comment, else 0.
int mchReadAtcDef(const wchar_t* first, const wchar_t* last);
const std::wstring& mchLastComment();

// NC parameters and macro settings (mch_nc_params.cpp).
long mchMacroSettingLine(const MchLine& line);
void mchResetNcParameters();
void mchResetMacroSettings();
void mchFinishMacroSettings();

// Machine, lathe, plane, display, tool and stock (mch_machine_settings.cpp).
long mchMachineSettingLine(const MchLine& line);
void mchFinishMachineSettings();
// Tool database for the tool-definition reader: 1 when it opened (else message -3 at the
// location and 0);
// the next line whose first item is keyword (its items in the reader's item buffer), or
// null at the end of the file.
int mchOpenToolDb(int32_t location = 0);
const wchar_t* mchReadItemLine(const wchar_t* keyword);
void mchCloseToolDb();

// Positions in the NC parameter store that the reader itself writes.
enum NcFlagIndex : int {
    kFlagAtn = 2, kFlagD15 = 4, kFlagWkp = 5, kFlagRin = 6, kFlagS5000_7 = 31,
    kFlagLc5Cp = 36, kFlagLc5Tblz = 37, kFlagLc5Cdoff = 38, kFlagLc5Coordoff = 39,
    kFlagLc5Pivot = 40, kFlagLc6Cp = 41, kFlagLc6Euler = 42, kFlagLc6Pivot = 43,
    kFlagRtfCheckAxis = 44, kFlagSetdWear = 45, kFlagSetpWear = 46, kFlagLc5Rotshort = 47,
    kFlagSkipDotouch = 48, kFlagTcRoughSkipToEnd = 50, kFlagLc6Rotdef = 51, kFlagToolrotFeatureInit = 53,
    kFlagLc6Cdoff = 55, kFlagLc6Vec = 56,
};
enum NcIntegerIndex : int {
    kIntRefrot = 9, kIntSetdOffset = 13, kIntSetlOffset = 14, kIntSetpOffset = 15, kIntMirrorCoord = 16,
};
