// Value classes over engine state the interpreter owns elsewhere: tool offsets, modal values,
// positions, the work-offset rows and the G54.2 fixture offsets. Tables bind numbers to them.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "handlers/axis_paths.h"
#include "macro/macro_values.h"
#include "tools/offset_memory.h"
#include "ncdata/block_words.h"
#include "sl_types.h"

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

// Each of these serves one offset table, geometry or wear.
class CTxVarToolLengthComp : public CTxVarToolOffset {
public:
    CTxVarToolLengthComp() : CTxVarToolOffset(OffsetTable::Length, false) {}
};
class CTxVarToolLengthCompWear : public CTxVarToolOffset {
public:
    CTxVarToolLengthCompWear() : CTxVarToolOffset(OffsetTable::Length, true) {}
};
class CTxVarToolDiameterComp : public CTxVarToolOffset {
public:
    CTxVarToolDiameterComp() : CTxVarToolOffset(OffsetTable::Radius, false) {}
};
class CTxVarToolDiameterCompWear : public CTxVarToolOffset {
public:
    CTxVarToolDiameterCompWear() : CTxVarToolOffset(OffsetTable::Radius, true) {}
};
// The class of one table, for the dialect tables that list their offset rows as data.
std::unique_ptr<CTxVariables> macroToolOffsetVariable(OffsetTable table, bool wear);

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

// The single modal and program values, each bound to the engine value it shows.
class CTxVarBcodeModal : public CTxVarEngineDouble {
public:
    CTxVarBcodeModal();
};
class CTxVarDcodeModal : public CTxVarEngineDouble {
public:
    CTxVarDcodeModal();
};
class CTxVarEcodeModal : public CTxVarEngineDouble {
public:
    CTxVarEcodeModal();
};
class CTxVarFcodeModal : public CTxVarEngineDouble {
public:
    CTxVarFcodeModal();
};
class CTxVarHcodeModal : public CTxVarEngineDouble {
public:
    CTxVarHcodeModal();
};
class CTxVarScodeModal : public CTxVarEngineDouble {
public:
    CTxVarScodeModal();
};
class CTxVarTcodeModal : public CTxVarEngineDouble {
public:
    CTxVarTcodeModal();
};
class CTxVarSequenceNumber : public CTxVarEngineDouble {
public:
    CTxVarSequenceNumber();
};
class CTxVarProgramNumber : public CTxVarEngineDouble {
public:
    CTxVarProgramNumber();
};
class CTxVarAddWorkCoordNumber : public CTxVarEngineDouble {
public:
    CTxVarAddWorkCoordNumber();
};
class CTxVarWorkCoordNumber : public CTxVarEngineDouble {
public:
    CTxVarWorkCoordNumber();
};
class CTxVarLoadedToolNumber : public CTxVarEngineDouble {
public:
    CTxVarLoadedToolNumber();
};

// The positions whose X, Y and Z the position variables show.
txpos& macroEndPosition();
txpos& macroMachinePosition();
txpos& macroWorkPosition();
txpos& macroSkipWorkPosition();
txpos& macroSkipMachinePosition();
txpos& macroToolLengthCompAmount();
txpos& macroTouchPosition();

// One coordinate of such a position; the coordinate's own address word doubles the value read
// in diameter mode.
template <txpos& (*Position)(), wchar_t Axis>
class CTxVarPositionValue : public CTxVarEngineDouble {
public:
    CTxVarPositionValue()
        : CTxVarEngineDouble([] { txpos& p = Position(); return Axis == L'X' ? &p.x : Axis == L'Y' ? &p.y : &p.z; },
                             Axis)
    {
    }
};
using CTxVarEndPosX = CTxVarPositionValue<macroEndPosition, L'X'>;
using CTxVarEndPosY = CTxVarPositionValue<macroEndPosition, L'Y'>;
using CTxVarEndPosZ = CTxVarPositionValue<macroEndPosition, L'Z'>;
using CTxVarCurrentPosMachineX = CTxVarPositionValue<macroMachinePosition, L'X'>;
using CTxVarCurrentPosMachineY = CTxVarPositionValue<macroMachinePosition, L'Y'>;
using CTxVarCurrentPosMachineZ = CTxVarPositionValue<macroMachinePosition, L'Z'>;
using CTxVarCurrentPosWorkX = CTxVarPositionValue<macroWorkPosition, L'X'>;
using CTxVarCurrentPosWorkY = CTxVarPositionValue<macroWorkPosition, L'Y'>;
using CTxVarCurrentPosWorkZ = CTxVarPositionValue<macroWorkPosition, L'Z'>;
using CTxVarSkipPosWorkX = CTxVarPositionValue<macroSkipWorkPosition, L'X'>;
using CTxVarSkipPosWorkY = CTxVarPositionValue<macroSkipWorkPosition, L'Y'>;
using CTxVarSkipPosWorkZ = CTxVarPositionValue<macroSkipWorkPosition, L'Z'>;
using CTxVarSkipPosMachineX = CTxVarPositionValue<macroSkipMachinePosition, L'X'>;
using CTxVarSkipPosMachineY = CTxVarPositionValue<macroSkipMachinePosition, L'Y'>;
using CTxVarSkipPosMachineZ = CTxVarPositionValue<macroSkipMachinePosition, L'Z'>;
using CTxVarToolLengthCompValueX = CTxVarPositionValue<macroToolLengthCompAmount, L'X'>;
using CTxVarToolLengthCompValueY = CTxVarPositionValue<macroToolLengthCompAmount, L'Y'>;
using CTxVarToolLengthCompValueZ = CTxVarPositionValue<macroToolLengthCompAmount, L'Z'>;
using CTxVarZpil3TouchX = CTxVarPositionValue<macroTouchPosition, L'X'>;
using CTxVarZpil3TouchY = CTxVarPositionValue<macroTouchPosition, L'Y'>;
using CTxVarZpil3TouchZ = CTxVarPositionValue<macroTouchPosition, L'Z'>;

// One value of every axis of the axis table: element i is axis number i + 1. An axis
// without that value (or no axis) reads and writes nothing; a read is doubled when the
// axis's own address word is in diameter mode.
class CTxVarAxisValue : public CTxVariables {
public:
    uint32_t GetCount() const override { return kAxisCount; }
    bool GetElement(uint32_t index, vardats& value) override;
    bool SetElement(uint32_t index, const vardats& value) override;

protected:
    virtual double* AxisValue(const AxisRunRecord& axis) const = 0;

private:
    double* ValueOf(uint32_t index) const;
};

// The axis value one pointer field of the axis's run record gives.
template <double* AxisRunRecord::*Ref>
class CTxVarAxisRef : public CTxVarAxisValue {
    double* AxisValue(const AxisRunRecord& axis) const override { return axis.*Ref; }
};
class CTxVarEndPosition : public CTxVarAxisRef<&AxisRunRecord::endPositionRef> {};
class CTxVarCurrentPositionMachine : public CTxVarAxisRef<&AxisRunRecord::machinePositionRef> {};
class CTxVarCurrentPositionWork : public CTxVarAxisRef<&AxisRunRecord::workPositionRef> {};
class CTxVarSkipPositionProgram : public CTxVarAxisRef<&AxisRunRecord::skipPositionProgramRef> {};
class CTxVarToolLengthCompValue : public CTxVarAxisRef<&AxisRunRecord::toolLengthCompRef> {};
// The compensated skip position, or with useSkipAlternate the one without compensation.
class CTxVarSkipPositionWork : public CTxVarAxisValue {
public:
    explicit CTxVarSkipPositionWork(bool useSkipAlternate) : useSkipAlternate_(useSkipAlternate) {}

private:
    double* AxisValue(const AxisRunRecord& axis) const override
    {
        return axis.skipPositionWorkRef[useSkipAlternate_ ? 1 : 0];
    }
    bool useSkipAlternate_;
};

// The tool numbers the tool state keeps as integers: the loaded one and the one selected next.
class CTxVarLoadedToolNumberLong : public CTxVariablesLong {
public:
    uint32_t GetCount() const override { return 1; }
    int32_t* GetData() override;
};
class CTxVarSelectedToolNumber : public CTxVariablesLong {
public:
    uint32_t GetCount() const override { return 1; }
    int32_t* GetData() override;
};
// The attachment the path's last attachment record mounted (0 for none).
class CTxVarLoadedAttachmentNumber : public CTxVariablesLong {
public:
    uint32_t GetCount() const override { return 1; }
    int32_t* GetData() override;
};

// The modal G value of groups startGroup to 30; element i is group startGroup + i.
class CTxVarGcodeModal : public CTxVariables {
public:
    explicit CTxVarGcodeModal(int32_t startGroup) : startGroup_(startGroup) {}
    uint32_t GetCount() const override;
    bool GetElement(uint32_t index, vardats& value) override;

protected:
    int32_t startGroup_;
};

// The modal M value of the first M group.
class CTxVarMcodeModal : public CTxVariables {
public:
    uint32_t GetCount() const override { return 1; }
    bool GetElement(uint32_t index, vardats& value) override;
};

// The OSP form: the interpolation group reads replacementValue where its modal value is 0.
class CTxVarOspGcodeModal : public CTxVarGcodeModal {
public:
    CTxVarOspGcodeModal(int32_t startGroup, double replacementValue)
        : CTxVarGcodeModal(startGroup), replacementValue_(replacementValue)
    {
    }
    void AfterRead(uint32_t index, vardats& value) override;

private:
    double replacementValue_;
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

// The G54.2 fixture offset row (0 to 7) of the run's work offsets, records 308-315: its X, Y,
// Z, A, B, C, the row the selection applies; null outside.
double* macroFixtureOffsetRow(int row);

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
