// The FANUC family's number maps: local, common, system and P-code variable tables.
#pragma once
#include "macro/variable_tables.h"

class CNcFanucLocalVariables : public CNCSystemVariablesByNumber {
public:
    explicit CNcFanucLocalVariables(uint32_t first = 1, uint32_t count = 99) : first_(first), count_(count) {}
    std::wstring GetNameFormat() const override { return L"%ls%0.5ld"; }
    void Build() override;

private:
    uint32_t first_;
    uint32_t count_;
};

class CNcFanucCommonVariables : public CNCSystemVariablesByNumber {
public:
    CNcFanucCommonVariables(int32_t extraFirst, int32_t extraLast, uint32_t nonVolatileFirst = 200,
                            uint32_t nonVolatileLast = 1140, uint32_t volatileFirst = 100, uint32_t volatileCount = 100);
    std::wstring GetNameFormat() const override { return L"%ls%0.5ld"; }
    void Build() override;

private:
    uint32_t nonVolatileFirst_;
    uint32_t nonVolatileLast_;
    uint32_t volatileFirst_;
    uint32_t volatileCount_;
};

// Names a work-offset record (format with one number) in the run's and the process's tables.
void macroNameWorkRecord(int record, const wchar_t* format, long number = 0);
void macroClearWorkRecordNames();

// The first G54.1 record where no external offset comes before G54 (G53, G54-G59, then P1).
constexpr int32_t kMeldasFirstExtendedRecord = 7;

// The record of G54+k (k 0-5) in work set j (1-27) of the J-set scheme.
constexpr int32_t yasnacWorkRecord(int32_t j, int32_t k) { return 2 + 6 * (j - 1) + k; }
constexpr int32_t kYasnacWorkSets = 27;

// The offset variables of the J-set scheme's option words: H (and shared D) rows from #2001
// and #12001, and the D rows of a separate D table.
struct YasnacOffsetOption {
    const wchar_t* name;
    uint32_t hCount, hWideCount;
    uint32_t dFirst, dCount, dWideFirst, dWideCount; // dCount 0: D shares the H table
};
// The option of the machine's words (the last row when none is given).
const YasnacOffsetOption& yasnacOffsetOption(const std::vector<std::wstring>& options);

// Settings the controller class fills for its system table.
struct FanucSystemSettings {
    int32_t offsetMemoryKind = 2;
    uint8_t geometryFirst = 1;
    uint8_t useD15 = 1;
    uint8_t m98h = 0;
    uint8_t fanuc15 = 0;
    uint8_t skipNoComp = 0;
    // The dialect's shape of the table (see FanucDialect).
    int32_t extendedWorkCount = 300;
    uint8_t fullWorkSystems = 1;
    uint8_t latheOffsetVariables = 0;
    uint8_t toolNumberWritable = 1;
    uint8_t extraToolRows = 1;
    uint8_t classicOffsets = 0;
    uint8_t dateVariables = 1;
    uint8_t latheWearVariables = 0;
    uint8_t type1Offsets = 0;       // #1001-#1200 on the H table alone
    uint8_t wideClassicOffsets = 0; // the classic tables at #10001 and #12001 as well
    uint8_t meldasLatheOffsets = 0; // forty numbers of each lathe table from #2001, #10001 ...
    uint8_t meldasWorkRecords = 0;  // #5201-#5326 on records 0-6, names without EXOFS
    int32_t modalGroupVariables = 30;
    uint8_t stopAndMirrorRows = 1;
    int32_t messageFunction = 29;  // where the #3000 alarm is reported
    uint8_t alarmValueDetail = 0;
    uint8_t latheWideVariables = 0;
    uint8_t latheMemoryA = 0;      // the lathe's narrow #10001 window
    uint8_t latheWideReadOnly = 0; // the narrow windows in both memories, read-only
    uint8_t namesUnderF6W = 0;     // the F6W form still names G54.1 P1-P48
    uint32_t workOffsetAxes = 15;  // numbers of a work record's row (#5201 on)
    uint8_t clockRowsTakeStores = 0;
    const YasnacOffsetOption* yasnacOffsets = nullptr; // the J-set scheme's tables
    uint8_t latheToolOffsetRows = 0;
    uint8_t fiveDigitListNames = 0;
};

class CNcFanucSystemVariables : public CNCSystemVariablesByNumber {
public:
    explicit CNcFanucSystemVariables(const FanucSystemSettings& settings) : settings_(settings) {}
    std::wstring GetNameFormat() const override { return settings_.fiveDigitListNames ? L"%ls%0.5ld" : L"%ls%0.6ld"; }
    void Build() override;
    void AfterBuild() override;
    // Names the 316 work-coordinate records and clears the G54.2 fixture data.
    void InitWorkCoordinateNames();
    virtual void BuildWorkOffsetVariables();
    // True while the custom variable (#8570 on the 30i) holds a non-zero value.
    bool IsCustomVariableSet();

    int32_t mirrorImageNumber = 3007;
    int32_t customVariableNumber = 0;
    // The store of doubles the custom variable lies in (its number alone when the count is 0).
    int32_t customStoreFirst = 0;
    uint32_t customStoreCount = 0;
    int32_t customEntryIndex = -1;

protected:
    // Whether the work-offset rows answer before the tool-offset rows sharing their numbers.
    virtual bool WorkRowsFirst() const { return false; }
    void BuildToolOffsetVariables();
    void BuildModalVariables();
    void fanucBuildPositionRows();
    void BuildAxisPositionRows();
    void BuildLatheWideVariables();
    void BuildFilters();
    // The #2500-#2800 (#2900) rows: axis position j of record k + 1 at first + 100 j + k.
    void AddAxisHundredsRows(int axes);
    // G53, EXOFS and the 27 sets of G54-G59: X, Y, Z, A, B at base + 0-4 and C at base + 6.
    void yasnacWorkOffsetMap();
    FanucSystemSettings settings_;
};

// The F6W form: only the #2500 work-offset rows, five axis positions each, before the D
// offsets of the same numbers.
class CNcFanuc6mSystemVariables : public CNcFanucSystemVariables {
public:
    using CNcFanucSystemVariables::CNcFanucSystemVariables;
    void Configure() override { mirrorImageNumber = 3005; }
    void BuildWorkOffsetVariables() override;

protected:
    bool WorkRowsFirst() const override { return true; }
};

class CNcFanuc30iSystemVariables : public CNcFanucSystemVariables {
public:
    using CNcFanucSystemVariables::CNcFanucSystemVariables;
    // #8000-#8999, zero after a full reset; #8570 among them switches the #10000 store
    void Configure() override
    {
        customVariableNumber = 8570;
        customStoreFirst = 8000;
        customStoreCount = 1000;
    }
};

class CNcFanucPcodeVariables : public CNCSystemVariablesByNumber {
public:
    std::wstring GetNameFormat() const override { return L"%ls%0.6ld"; }
    void Build() override;
};
