// A small machine definition for the parser's tests, fuzz target and benchmark: an
// address list, keyword bindings taken from the real keyword table, and the motion, plane
// and cycle groups. Installing it makes it the parser's definitions until it goes.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "core/nc_keyword_table.h"
#include "mchdef/mch_settings.h"
#include "ncdata/parser_context.h"

class SampleDefinitions {
public:
    explicit SampleDefinitions(kwHandler handler) : m_handler(handler)
    {
        m_groupsG.assign(kModalGroupsG, ModalGroup{});
        m_groupsM.assign(kModalGroupsM, ModalGroup{});
        m_groupsG[1].members = {L"G00", L"G01", L"G02", L"G03"};
        m_groupsG[2].members = {L"G17", L"G18"};
        m_groupsG[9].members = {L"G80", L"G81"};
        for (wchar_t c : std::wstring(L"N/XYZGMTDHAPIFS"))
            AddAddress(c);
        const struct {
            wchar_t letter;
            const wchar_t* keyword;
        } anyValue[] = {{L'X', L"X_AXIS"},  {L'Y', L"Y_AXIS"},       {L'Z', L"Z_AXIS"},
                        {L'A', L"A_AXIS"},  {L'I', L"I_AXIS"},       {L'N', L"SEQUENCE_NUMBER"},
                        {L'T', L"TOOL_NUMBER"}, {L'D', L"SET_CUTTER_DIAMETER_OFFSET"},
                        {L'H', L"SET_CUTTER_LENGTH_OFFSET"}, {L'P', L"PROGRAM_NUMBER"},
                        {L'/', L"OPTIONAL_SKIP"}, {L'F', L"FEEDRATE"}, {L'S', L"SPINDLE_SPEED"}};
        for (const auto& b : anyValue)
            Bind(b.letter, b.keyword);
        rapidMove = Bind(L'G', L"RAPID_MOVE", 0, &m_groupsG[1]);
        Bind(L'G', L"CUTTING_MOVE", 1, &m_groupsG[1]);
        Bind(L'G', L"CLW_MOVE", 2, &m_groupsG[1]);
        Bind(L'G', L"SELECT_XYPLANE", 17, &m_groupsG[2]);
        Bind(L'G', L"SELECT_ZXPLANE", 18, &m_groupsG[2]);
        Bind(L'G', L"RADIUS_COMP_LEFT", 41);
        Bind(L'G', L"LENGTH_COMP_ON", 43);
        Bind(L'G', L"CALL_SUBPRO_G65", 65);
        Bind(L'G', L"MC_CYCLE80", 80, &m_groupsG[9]);
        Bind(L'G', L"MC_CYCLE81", 81, &m_groupsG[9]);
        Bind(L'M', L"CALL_SUBPRO_M98", 98);
    }

    void Install()
    {
        ParserDefinitions& d = ncParserDefinitions();
        d.installed = true;
        d.serial = mchNewWordsSerial();
        d.ncFunctionBindings = m_first;
        d.groupsG = m_groupsG.data();
        d.groupsM = m_groupsM.data();
        d.interpolationGroup = 1;
        d.cycleGroup = 9;
        d.rapidMove = rapidMove;
    }
    static void Uninstall() { ncParserDefinitions() = ParserDefinitions{}; }

    AddressDefinition* Find(wchar_t c)
    {
        for (AddressDefinition* a = m_first; a; a = a->next)
            if (a->letter == c)
                return a;
        return nullptr;
    }
    // Binds a keyword row to a code, or to any value when code is -1; newest first.
    KeywordDefinition* Bind(wchar_t letter, const wchar_t* keyword, double code = -1, ModalGroup* group = nullptr)
    {
        const int row = mchFindKeyword(ncKeywordTable(), keyword);
        AddressDefinition* a = Find(letter);
        if (row < 0 || !a)
            return nullptr;
        const NcKeywordRow& r = ncKeywordTable()[row];
        KeywordDefinition& d = m_defs.emplace_back();
        d.keywordRow = row;
        d.kind = code < 0 ? kDefKindAnyValue : kDefKindCode;
        d.value = code < 0 ? kNcValueNotSet : code;
        d.handler = m_handler;
        d.exclusive = static_cast<int16_t>(r.flags & 0xFFFF);
        d.runFirst = static_cast<int16_t>(r.flags >> 16);
        d.callFlags = static_cast<int16_t>(r.callClass);
        d.group = group;
        d.next = a->defs;
        a->defs = &d;
        if (ParserDefinitions& installed = ncParserDefinitions(); installed.installed && installed.ncFunctionBindings == m_first)
            installed.serial = mchNewWordsSerial(); // the parser indexes the set again
        return &d;
    }

    KeywordDefinition* rapidMove = nullptr;

private:
    void AddAddress(wchar_t c)
    {
        AddressDefinition& a = m_addresses.emplace_back();
        a.letter = c;
        a.maxIntDigits = c == L'G' || c == L'M' ? 3 : 7;
        a.maxDecDigits = c == L'M' ? 0 : c == L'G' ? 1 : 3;
        if (m_last)
            m_last->next = &a;
        else
            m_first = &a;
        m_last = &a;
    }

    kwHandler m_handler;
    std::deque<AddressDefinition> m_addresses;
    std::deque<KeywordDefinition> m_defs;
    std::vector<ModalGroup> m_groupsG, m_groupsM;
    AddressDefinition* m_first = nullptr;
    AddressDefinition* m_last = nullptr;
};
