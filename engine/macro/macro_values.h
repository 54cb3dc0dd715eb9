// Macro variable value classes: each binds an element index to a piece of engine state
// (local and common storage, alarms, date and time) or to storage of its own. Tables map
// variable numbers onto elements; the classes hold no numbering.
#pragma once
#include <cstdint>
#include <vector>

#include "core/macro_value_record.h"
#include "core/engine_status.h"

constexpr int kLocalVariableCount = 256;
constexpr int kVolatileCommonCount = 200;
constexpr int kNonVolatileCommonCount = 4000;

// Variable storage and the alarm words the macro language owns.
struct MacroVariableStore {
    vardats ncLocalVarTable[kLocalVariableCount]; // the working locals of the current call level
    vardats volatileCommons[kVolatileCommonCount];
    vardats nonVolatileCommons[kNonVolatileCommonCount];
    double alarmValue = 0.0;       // #3000
    double stopMessageValue = 0.0; // #3006
    bool stopOnAlarm3006 = false;  // machine definition STOP_NCALARM3006
    double dateValue = 0.0;
    double timeValue = 0.0;
    int32_t mirrorImage = 0;
};
MacroVariableStore& ncMacroStore();

// The controllers' initialisation empties the non-volatile commons only while the user's
// switch for it is on; otherwise their values outlive every reset and every new definition.
void macSetInitNonVolatileVars(bool on);
void macResetNonVolatileVars();

// Messages the alarm variables raise.
constexpr long kMsgMacroStopMessage = -2098;

class CTxVariables {
public:
    virtual ~CTxVariables() = default;
    virtual uint32_t GetCount() const = 0;
    virtual void ClearElement(uint32_t) {}
    virtual void ClearAll() {}
    virtual void BeforeRead(uint32_t) {}
    virtual void AfterRead(uint32_t, vardats&) {}
    virtual void BeforeWrite() {}
    virtual void AfterWrite() {}
    virtual bool SetElement(uint32_t, const vardats&) { return false; }
    virtual bool GetElement(uint32_t, vardats&) { return false; }
    virtual bool SetStored(uint32_t, const vardats&) { return false; }
    virtual bool GetStored(uint32_t, vardats&) { return false; }

    // The one read sequence every table uses.
    bool ReadValue(uint32_t index, vardats& value);
    // The write sequence of the tables; false when the object is read-only or refuses.
    bool WriteValue(uint32_t index, const vardats& value);

    int32_t writable = 0;

private:
    void NoteOldValue(uint32_t index);
};

class CTxVariablesDouble : public CTxVariables {
public:
    virtual double* GetData() { return nullptr; }
    bool SetStored(uint32_t index, const vardats& value) override;
    bool GetStored(uint32_t index, vardats& value) override;
};

class CTxVariablesLong : public CTxVariables {
public:
    virtual int32_t* GetData() { return nullptr; }
    bool SetStored(uint32_t index, const vardats& value) override;
    bool GetStored(uint32_t index, vardats& value) override;
};

class CTxVariablesVardats : public CTxVariables {
public:
    virtual vardats* GetData() { return nullptr; }
    bool SetStored(uint32_t index, const vardats& value) override;
    bool GetStored(uint32_t index, vardats& value) override;
};

// Vardats storage of a fixed array; clearable unless the storage survives resets.
class CTxVarVardatsArray : public CTxVariablesVardats {
public:
    CTxVarVardatsArray(vardats* data, uint32_t count, bool clearable)
        : data_(data), count_(count), clearable_(clearable) {}
    uint32_t GetCount() const override { return count_; }
    vardats* GetData() override { return data_; }
    void ClearElement(uint32_t index) override;
    void ClearAll() override;

private:
    vardats* data_;
    uint32_t count_;
    bool clearable_;
};

class CNcLocalVariable : public CTxVarVardatsArray {
public:
    CNcLocalVariable() : CTxVarVardatsArray(ncMacroStore().ncLocalVarTable, kLocalVariableCount, true) {}
};
class CNcCommonVolatileVariable : public CTxVarVardatsArray {
public:
    CNcCommonVolatileVariable() : CTxVarVardatsArray(ncMacroStore().volatileCommons, kVolatileCommonCount, true) {}
};
class CNcCommonNonVolatileVariable : public CTxVarVardatsArray {
public:
    CNcCommonNonVolatileVariable()
        : CTxVarVardatsArray(ncMacroStore().nonVolatileCommons, kNonVolatileCommonCount, false) {}
};

// An owned array of doubles, all 0 at creation.
class CTxVarCustomVariable : public CTxVariablesDouble {
public:
    CTxVarCustomVariable(uint32_t count, bool clearable) : data_(count, 0.0), clearable_(clearable) {}
    uint32_t GetCount() const override { return static_cast<uint32_t>(data_.size()); }
    double* GetData() override { return data_.data(); }
    void ClearElement(uint32_t index) override;
    void ClearAll() override;

private:
    std::vector<double> data_;
    bool clearable_;
};

// An owned array of value records, vacant at creation.
class CTxVarCustomVardats : public CTxVariablesVardats {
public:
    CTxVarCustomVardats(uint32_t count, bool clearable) : data_(count), clearable_(clearable) {}
    uint32_t GetCount() const override { return static_cast<uint32_t>(data_.size()); }
    vardats* GetData() override { return data_.data(); }
    void ClearElement(uint32_t index) override;
    void ClearAll() override;

private:
    std::vector<vardats> data_;
    bool clearable_;
};

class CTxVarConstant : public CTxVariables {
public:
    explicit CTxVarConstant(double value) : constantValue(value) {}
    uint32_t GetCount() const override { return 1; }
    bool GetElement(uint32_t, vardats& value) override;
    double constantValue;
};

// One double of engine state.
class CTxVarSingleDouble : public CTxVariablesDouble {
public:
    explicit CTxVarSingleDouble(double* data) : data_(data) {}
    uint32_t GetCount() const override { return 1; }
    double* GetData() override { return data_; }

private:
    double* data_;
};

// A non-zero alarm word reports message at function with the block text, and the suffix when
// given, as detail; the word then returns to 0.
void macroRaiseAlarm(double& word, long message, int32_t function, const wchar_t* detailSuffix);

class CTxVarAlarm : public CTxVarSingleDouble {
public:
    CTxVarAlarm() : CTxVarSingleDouble(&ncMacroStore().alarmValue) {}
    void AfterWrite() override;
};

class CTxVarAlarm2 : public CTxVarSingleDouble {
public:
    CTxVarAlarm2() : CTxVarSingleDouble(&ncMacroStore().stopMessageValue) {}
    void AfterWrite() override;
};

class CTxVarDate : public CTxVarSingleDouble {
public:
    CTxVarDate() : CTxVarSingleDouble(&ncMacroStore().dateValue) {}
    void BeforeRead(uint32_t) override;
};

class CTxVarTime : public CTxVarSingleDouble {
public:
    CTxVarTime() : CTxVarSingleDouble(&ncMacroStore().timeValue) {}
    void BeforeRead(uint32_t) override;
};

class CTxVarMirrorImage : public CTxVariablesLong {
public:
    uint32_t GetCount() const override { return 1; }
    int32_t* GetData() override { return &ncMacroStore().mirrorImage; }
};
