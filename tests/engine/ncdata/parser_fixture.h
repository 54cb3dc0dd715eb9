// Parser tests over the sample machine definition, with handlers that record what ran in
// order and a view of the messages reported.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/controller_select.h"
#include "core/message_defs.h"
#include "core/message_list.h"
#include "core/nc_keyword_table.h"
#include "core/run_state.h"
#include "engine/ncdata/sample_definitions.h"
#include "ncdata/block_parser.h"
#include "ncdata/block_words.h"
#include "ncdata/parser_context.h"
#include "ncdata/word_duplication.h"

// What the recording handlers logged, in order.
using Ran = std::vector<std::wstring>;

class ParserFixture : public ::testing::Test {
protected:
    static std::vector<std::wstring>& Log()
    {
        static std::vector<std::wstring> log;
        return log;
    }
    static long Record(const BlockWords&, AddressDefinition* a, KeywordDefinition* d)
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
        msgRebuildFilteredList(0);
        msgSwitches() = MessageSwitches{};
        ncParserSettings() = ParserSettings{};
        ncRebuildCharClasses();
        ncModalCallView() = ModalCallView{};
        engRunState().runKind = kRunContinuous;
        engRunState().ncTraceLevel = 0;
        defs_.Install();
        wordDupCreate();
        wordDupBuildGroups(1);
    }
    void TearDown() override
    {
        SampleDefinitions::Uninstall();
        wordDupDestroy();
        engRunState().runKind = kRunIdle;
    }

    // As the run driver does: the block flags start clear.
    static const wchar_t* Parse(const wchar_t* block)
    {
        ncBlockState().ncBlockStatus = 0;
        ncBlockConsumed() = 0;
        InsertedBlock inserted;
        return ncParseBlock(kRequestParseBlock, block, inserted);
    }

    static std::vector<long> Reported()
    {
        std::vector<long> codes;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            codes.push_back(n->msg.code);
        return codes;
    }
    static BlockWord& Word(wchar_t c) { return ncBlockWords().at(c); }

    SampleDefinitions defs_{&ParserFixture::Record};
};
