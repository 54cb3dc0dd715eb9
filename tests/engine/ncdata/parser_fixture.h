// A small machine definition for parser tests: address list, keyword bindings from the
// real keyword table and G-code groups, with handlers that record what ran in order.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "block_parser.h"
#include "block_words.h"
#include "message_defs.h"
#include "message_list.h"
#include "nc_keyword_table.h"
#include "parser_context.h"
#include "run_state.h"
#include "word_duplication.h"

class ParserFixture : public ::testing::Test {
protected:
    static std::vector<std::wstring>& Log()
    {
        static std::vector<std::wstring> log;
        return log;
    }
    static long Record(AddressDefinition* a, KeywordDefinition* d)
    {
        if (!a || !d) {
            Log().push_back(L"modal");
            return 0;
        }
        wchar_t buf[64];
        const double v = d->kind == kDefKindCode ? d->value : a->lastValue;
        std::swprintf(buf, 64, L"%lc%g", static_cast<wint_t>(a->letter), v);
        Log().push_back(buf);
        return 0;
    }

    void SetUp() override
    {
        Log().clear();
        msgInitList();
        msgSetActiveRowCount(static_cast<int>(msgDefinitions().size()));
        msgResetList(0);
        msgSwitches() = MessageSwitches{};
        ncParserSettings() = ParserSettings{};
        ncRebuildCharClasses();
        ncModalCallView() = ModalCallView{};
        runState().runKind = kRunContinuous;
        runState().traceMode = 0;
        groupsG_.assign(kModalGroupsG, ModalGroup{});
        groupsM_.assign(kModalGroupsM, ModalGroup{});
        groupsG_[1].members = {L"G00", L"G01", L"G02", L"G03"};
        groupsG_[2].members = {L"G17", L"G18"};
        groupsG_[9].members = {L"G80", L"G81"};
        // address list front to back
        for (wchar_t c : std::wstring(L"N/XYZGMTDHAPI"))
            Address(c);
        Bind(L'X', L"X_AXIS");
        Bind(L'Y', L"Y_AXIS");
        Bind(L'Z', L"Z_AXIS");
        Bind(L'A', L"A_AXIS");
        Bind(L'I', L"I_AXIS");
        Bind(L'N', L"SEQUENCE_NUMBER");
        Bind(L'T', L"TOOL_NUMBER");
        Bind(L'D', L"SET_CUTTER_DIAMETER_OFFSET");
        Bind(L'H', L"SET_CUTTER_LENGTH_OFFSET");
        Bind(L'P', L"PROGRAM_NUMBER");
        Bind(L'/', L"OPTIONAL_SKIP");
        defs().rapidMove = Bind(L'G', L"RAPID_MOVE", 0, &groupsG_[1]);
        Bind(L'G', L"CUTTING_MOVE", 1, &groupsG_[1]);
        Bind(L'G', L"CLW_MOVE", 2, &groupsG_[1]);
        Bind(L'G', L"SELECT_XYPLANE", 17, &groupsG_[2]);
        Bind(L'G', L"SELECT_ZXPLANE", 18, &groupsG_[2]);
        Bind(L'G', L"RADIUS_COMP_LEFT", 41);
        Bind(L'G', L"LENGTH_COMP_ON", 43);
        Bind(L'G', L"CALL_SUBPRO_G65", 65);
        Bind(L'G', L"MC_CYCLE80", 80, &groupsG_[9]);
        Bind(L'G', L"MC_CYCLE81", 81, &groupsG_[9]);
        Bind(L'M', L"CALL_SUBPRO_M98", 98);
        defs().addresses = first_;
        defs().groupsG = groupsG_.data();
        defs().groupsM = groupsM_.data();
        defs().interpolationGroup = 1;
        defs().cycleGroup = 9;
        wordDupCreate();
        wordDupBuildGroups(1);
    }
    void TearDown() override
    {
        defs() = ParserDefinitions{};
        wordDupDestroy();
        runState().runKind = kRunIdle;
    }

    static ParserDefinitions& defs() { return ncParserDefinitions(); }

    AddressDefinition* Address(wchar_t c)
    {
        AddressDefinition& a = addresses_.emplace_back();
        a.letter = c;
        a.maxIntDigits = c == L'G' || c == L'M' ? 3 : 7;
        a.maxDecDigits = c == L'M' ? 0 : c == L'G' ? 1 : 3;
        if (last_)
            last_->next = &a;
        else
            first_ = &a;
        last_ = &a;
        return &a;
    }
    AddressDefinition* Find(wchar_t c)
    {
        for (AddressDefinition* a = first_; a; a = a->next)
            if (a->letter == c)
                return a;
        return nullptr;
    }
    // Binds a keyword row: a code, or any value when code is -1; newest first.
    KeywordDefinition* Bind(wchar_t letter, const wchar_t* keyword, double code = -1, ModalGroup* group = nullptr)
    {
        const int row = mchFindKeyword(ncKeywordTable(), keyword);
        EXPECT_GE(row, 0) << "no keyword row";
        const NcKeywordRow& r = ncKeywordTable()[row];
        KeywordDefinition& d = defs_.emplace_back();
        d.keywordRow = row;
        d.kind = code < 0 ? kDefKindAnyValue : kDefKindCode;
        d.value = code < 0 ? kNcValueNotSet : code;
        d.handler = &ParserFixture::Record;
        d.exclusive = static_cast<int16_t>(r.flags & 0xFFFF);
        d.runFirst = static_cast<int16_t>(r.flags >> 16);
        d.callFlags = static_cast<int16_t>(r.callClass);
        d.group = group;
        AddressDefinition* a = Find(letter);
        d.next = a->defs;
        a->defs = &d;
        return &d;
    }

    // As the run driver does: the block flags start clear.
    static const wchar_t* Parse(const wchar_t* block)
    {
        ncBlockState().flags = 0;
        ncBlockState().moveDone = 0;
        return ncParseBlock(kRequestParseBlock, block);
    }

    static std::vector<long> Reported()
    {
        std::vector<long> codes;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            codes.push_back(n->msg.code);
        return codes;
    }
    static BlockWord& Word(wchar_t c) { return ncBlockWords().at(c); }

    std::deque<AddressDefinition> addresses_;
    std::deque<KeywordDefinition> defs_;
    std::vector<ModalGroup> groupsG_, groupsM_;
    AddressDefinition* first_ = nullptr;
    AddressDefinition* last_ = nullptr;
};
