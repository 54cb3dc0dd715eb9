// The OSP system variables by name (VTOFH[5], VGCOD[3], VZOFX[2], VNTOL, VAPAX ...): one
// named table over the engine's own values. The classic controllers read the same values
// with their own index rules (offset numbers from 1, G groups from 0), and every classic
// row takes a write.
#pragma once
#include <memory>

#include "core/macro_value_record.h"
#include "macro/variable_tables.h"

class CNcOspSystemVariables : public CNCSystemVariables {
public:
    explicit CNcOspSystemVariables(bool classic = false) : classic_(classic) { prefix = L"V"; }
    std::wstring GetNameFormat() const override { return L"%s[%ld]"; }
    void Build() override;
    void AfterReadByName(vardats& value) override;

private:
    void AddConstants();
    bool classic_;
};

// Named access with the index rules of the table (classic false) or of the classic rows.
class OspSystemVariables {
public:
    explicit OspSystemVariables(bool classic);
    // False when no system variable has the record's name; a known name whose element does
    // not exist reads vacant.
    bool Read(vardats& record, long index);
    // False only when no system variable has the record's name: a write the variable cannot
    // store (read-only, no such element) is dropped and still counts as done.
    bool Write(const vardats& record, long index);
    // Whether the name is a system variable at all.
    bool Knows(const wchar_t* name) const;

private:
    bool MapIndex(const wchar_t* name, long index, long& mapped, bool& zero) const;
    bool classic_;
    std::unique_ptr<CNcOspSystemVariables> table_;
};
