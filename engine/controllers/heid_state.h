// The HEIDENHAIN dialect's shared state and the pieces its block handlers share: the block's
// items, the number and word readers, synthetic calls of the engine's keyword handlers, the
// move issuers, the tool call, the plane function, FN statements, cycles and patterns.
#pragma once
#include <cstdint>
#include <string>

#include "core/nc_word_defs.h"
#include "core/engine_status.h"
#include "ncdata/block_words.h"


constexpr int kHeidItems = 128;
constexpr int kHeidItemChars = 260; // 259 characters and the terminator
constexpr int kHeidBlockChars = 512;

constexpr long kMsgHeidCycleNotCarriedOut = -3995; // a warning: the cycle is read, nothing done
constexpr int32_t kHeidMessageFunction = 32;

constexpr int32_t kHeidNoComp = -1, kHeidCompLeft = 1421, kHeidCompRight = 1431, kHeidCompCancel = 1441;

struct HeidNumber {
    double value = 0.0;
    int16_t point = 0;
};

struct HeidToolCall {
    HeidNumber tool, m, s, f;
    bool toolPresent = false, mPresent = false, sPresent = false, fPresent = false;
    long planeCode = 1100;
    wchar_t axis = L'Z';
    double dr = 0.0;
};

struct HeidState {
    wchar_t block[kHeidBlockChars] = {};
    int64_t blockPosition = -1;
    int64_t nextPosition = -1;
    wchar_t items[kHeidItems + 1][kHeidItemChars] = {}; // the counted items and a comment
    int32_t itemCount = 0;
    int32_t usedItems = 0; // items written since the table was last cleared
    bool continuation = false;
    bool commentItem = false;
    long numberError = 0;
    int32_t compRequest = kHeidNoComp;
    bool rapid = false, clockwise = false, machineCoords = false, cycleCall = false;
    bool warnedThisBlock = false;
    double joinLength = 0.0, joinAngle = 0.0; // LEN and CCA of an APPR or DEP block
    double cc[3] = {0, 0, 0};
    double pr = 0.0, pa = 0.0;
    bool paNegative = false;
    bool lengthCompActive = false;
    wchar_t toolAxis = L'Z';
    long planeCode = 1100;
    int32_t activeCycle = 0;
    int32_t activePattern = 0;
    int32_t lastCycle = 0, lastPatternCycle = 0;
    bool planeActive = false;
    bool tcpm = false;
    double relativeAngles[3] = {0, 0, 0};
    double lastTool = 0.0;
    HeidToolCall toolCall;
};

HeidState& heidState();

// Block items.
const wchar_t* heidItem(int32_t index);
bool heidItemIs(int32_t index, const wchar_t* text);
// The items from first on joined with single blanks (the comment item left out).
std::wstring heidJoinItems(int32_t first);
// Fills the item table from a text; true when there is at least one item; -2005 (reported)
// for a block beyond the table, which then holds no item.
bool heidSplitBlock(const wchar_t* text);
void heidReportBlock(long code, int32_t site);
// The program line after the current block (at most 511 characters).
std::wstring heidNextLineText();
// Reports -2004 once per block for a function the dialect reads but does not carry out.
void heidWarnNotCarriedOut();

// Words and numbers.
bool heidReadNumber(const wchar_t* text, HeidNumber* out);
bool heidSetWord(wchar_t letter, int32_t item, const HeidNumber& number);
// Lays the letter's word of the words given over them in overlay (a copy of their own,
// ncOverlayOf): present, with a point, the value. A word the dialect works out for a move or
// a cycle reaches the handlers it calls that way; the block's table keeps its words.
void heidLayWord(WordOverlay& overlay, const BlockWords& words, wchar_t letter, double value);
void heidReadPathWords(int32_t first);
// Runs the functions bound to the M and S words given; a negative result when one failed
// (the block then stops).
long heidRunMsFunctions(const BlockWords& words);
void heidSetWorkingPlane(long code);
// Program point <-> plane point (the working plane first, the tool axis third).
void heidToPlane(const double in[3], double out[3]);
void heidFromPlane(const double in[3], double out[3]);
// The words given with one more word laid over them (present, written without a point),
// for the calls that take it; the block's table keeps its words as written. At most the
// overlay's size of words in all.
class HeidWordsWith {
public:
    HeidWordsWith(const BlockWords& words, wchar_t letter, double value);
    HeidWordsWith(const HeidWordsWith&) = delete;
    HeidWordsWith& operator=(const HeidWordsWith&) = delete;
    const BlockWords& words() const { return m_words; }

private:
    WordOverlay m_overlay;
    BlockWords m_words;
};
// Selects the offset of a number (H length, D diameter) as the letter's word over the words
// given, then, with a keyword, starts that compensation (G code compCode) over the same
// words, since the start takes the number again.
void heidSelectOffset(const BlockWords& words, wchar_t letter, double number, const wchar_t* compKeyword = nullptr,
                      double compCode = 0.0);
// The length offset H of the last TOOL CALL, and the diameter offset D of the current tool,
// selected over the words given (then, with a keyword, that compensation started).
void heidSetLengthOffset(const BlockWords& words, const wchar_t* compKeyword = nullptr, double compCode = 0.0);
void heidSetDiameterOffset(const BlockWords& words, const wchar_t* compKeyword = nullptr, double compCode = 0.0);
// Calls the handler of an NC keyword as if a block held the letter with the code; up to
// three option names, placed at the option slots given by their order.
long heidCallKeyword(const wchar_t* keyword, wchar_t letter, double code, const wchar_t* option0 = nullptr,
                     const wchar_t* option1 = nullptr, const wchar_t* option2 = nullptr);
// The same call with the words the handler reads given (words built for the call).
long heidCallKeywordWith(const BlockWords& words, const wchar_t* keyword, wchar_t letter, double code,
                         const wchar_t* option0 = nullptr, const wchar_t* option1 = nullptr,
                         const wchar_t* option2 = nullptr);
void heidCurrentPosition(double out[3]);
void heidTarget(const BlockWords& words, double out[3]);

// Path blocks and move issuers.
void heidLineBlock(int32_t first);
void heidLineNormalBlock(int32_t first);
void heidCircleCentreBlock(int32_t first);
void heidCircleBlock(int32_t first);
void heidRadiusArcBlock(int32_t first);
void heidTangentArcBlock(int32_t first);
void heidPolarLineBlock(int32_t first);
void heidPolarArcBlock(int32_t first);
void heidPolarTangentArcBlock(int32_t first);
// APPR and DEP: the approach to the contour's first point and the departure from its last.
void heidApproachBlock(int32_t first);
void heidDepartureBlock(int32_t first);
// RND R and CHF: the corner the path block before them made.
void heidCornerBlock(int32_t first);
// Switches the radius compensation as the block's RL, RR or R0 asks, for the move the words
// given make next.
void heidSwitchRadiusComp(const BlockWords& words);
void heidIssueMove(const BlockWords& words, int32_t flags);
void heidIssueLinearMove(const BlockWords& words, bool rapid);
void heidIssueArcMove(const BlockWords& words, bool clockwise);

// Tool call.
void heidToolBlock(int32_t first);
void heidExecuteToolCall();
void heidResetToolCall();

// Plane function: mode 0 STAY, 1 TURN, 2 MOVE; flags 2 TABLE.
void heidPlaneBlock(int32_t first);
void heidApplyPlane(const BlockWords& words, int16_t mode, int16_t flags, const wchar_t* convention);

// Q parameters and FN statements.
void heidFnBlock(int32_t first);
void heidExecuteFn(const wchar_t* text);
long heidRunStatement(const std::wstring& text, bool withReturnContext);

// Cycles and patterns.
void heidCycleBlock(int32_t first);
void heidCycleLine(const BlockWords& words, int32_t first);
void heidPatternBlock(int32_t first);
void heidReadPatternLine(int32_t first);
void heidRunLastCycle(const BlockWords& words, int16_t patternFlag);
void heidResetCycles();
