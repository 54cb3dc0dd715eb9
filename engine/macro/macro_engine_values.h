// Value classes over engine state the interpreter owns elsewhere: tool offsets, modal values,
// positions, the work-offset rows and the G54.2 fixture offsets. Tables bind numbers to them.
#pragma once
#include <array>
#include <cstdint>

#include "macro/macro_values.h"
#include "tools/offset_memory.h"
#include "ncdata/block_words.h"

// Tool offsets by offset number: element i is offset number i + 1 of its table.
class CTxVarToolOffset : public CTxVariables {
public:
    CTxVarToolOffset(OffsetTable table, bool wear) : table_(table), wear_(wear) {}
    uint32_t GetCount() const override;
    bool GetElement(uint32_t index, vardats& value) override;
    bool SetElement(uint32_t index, const vardats& value) override;

private:
    OffsetTable table_;
    bool wear_;
};

// One engine double found by a locator (null when the engine has no such value now); the
// X, Y or Z word named by diameterAxis doubles the value read in diameter mode.
class CTxVarEngineDouble : public CTxVariablesDouble {
public:
    using Locator = double* (*)();
    explicit CTxVarEngineDouble(Locator locate, wchar_t diameterAxis = 0) : locate_(locate), diameterAxis_(diameterAxis) {}
    uint32_t GetCount() const override { return 1; }
    double* GetData() override { return locate_(); }
    void AfterRead(uint32_t, vardats& value) override;

private:
    Locator locate_;
    wchar_t diameterAxis_;
};

// The modal G value of groups startGroup to 30; element i is group startGroup + i.
class CTxVarGcodeModal : public CTxVariables {
public:
    explicit CTxVarGcodeModal(int32_t startGroup) : startGroup_(startGroup) {}
    uint32_t GetCount() const override;
    bool GetElement(uint32_t index, vardats& value) override;

private:
    int32_t startGroup_;
};

// Axis positions of a work-offset row: X, Y, Z, A, B, C, U, V, W in the order of the row.
constexpr int kWorkOffsetAxes = 9;
constexpr int kFixtureOffsetAxes = 6;
constexpr int kFixtureRows = 8; // G54.2 P1-P8
constexpr int kFirstFixtureRecord = 308;
wchar_t macroWorkOffsetAxisCode(uint32_t position);

// The work offset of one work-coordinate record; a write re-applies the offset in force
// when it changed the selected record or the common (external) one.
class CTxVarWorkOriginOffset : public CTxVariables {
public:
    explicit CTxVarWorkOriginOffset(int32_t record) : record_(record) {}
    uint32_t GetCount() const override { return kWorkOffsetAxes; }
    bool GetElement(uint32_t index, vardats& value) override;
    bool SetElement(uint32_t index, const vardats& value) override;
    void AfterWrite() override;

private:
    int32_t record_;
};

// The G54.2 fixture offsets X, Y, Z, A, B, C of records 308-315.
using FixtureOffsetStore = std::array<std::array<double, kFixtureOffsetAxes>, kFixtureRows>;
FixtureOffsetStore& macroFixtureOffsets();

class CTxVarFixtureOffset : public CTxVariablesDouble {
public:
    explicit CTxVarFixtureOffset(int32_t record) : record_(record) {}
    uint32_t GetCount() const override { return kFixtureOffsetAxes; }
    double* GetData() override;

private:
    int32_t record_;
};

// Re-applies the selected work offset when a write changed record `record`.
void macroWorkOffsetWritten(const BlockWords& words, int32_t record);
