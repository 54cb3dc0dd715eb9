// The GUI settings document's typed reads and writes, section listing and deletions, on
// files written to a scratch folder and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/tx_gui_xml.h"
#include "support/scratch_fixture.h"

namespace {

class GuiXml : public ScratchFolder {
protected:
    // A document loaded from the bytes.
    bool load(CTxGuiXML& xml, const std::string& bytes)
    {
        WriteBytes(Path("gui.xml"), bytes);
        return xml.Load(Path("gui.xml").c_str());
    }
};

TEST_F(GuiXml, TypedReads)
{
    CTxGuiXML xml;
    ASSERT_TRUE(load(xml, "<config><Common><n>12abc</n><letters>abc</letters><neg> -7x</neg><big>99999999999</big>"
                          "<plus>+5</plus></Common></config>"));
    struct Case {
        const wchar_t* section;
        const wchar_t* key;
        int32_t expected;
    };
    const Case cases[] = {
        {L"common", L"N", 12},           // lookups ignore the case of letters
        {L"Common", L"letters", 0},      // no digits
        {L"Common", L"neg", -7},         // blanks and sign
        {L"Common", L"big", 2147483647}, // saturates within 32 bits
        {L"Common", L"plus", 5},
        {L"Common", L"missing", 41}, // the default
        {L"Other", L"n", 41},
        {nullptr, L"n", 41},
        {L"Common", nullptr, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? c.key : L"(null)");
        EXPECT_EQ(xml.GetInt(c.section, c.key, 41), c.expected);
    }
    EXPECT_EQ(xml.GetString(L"COMMON", L"letters", L"d"), L"abc");
    EXPECT_EQ(xml.GetString(L"Common", L"missing", nullptr), L"");
    EXPECT_EQ(xml.GetString(nullptr, nullptr, L"d"), L"d");
}

TEST_F(GuiXml, UnreadableDocumentGivesDefaultsAndRefusesChanges)
{
    CTxGuiXML xml;
    EXPECT_FALSE(load(xml, "<config><!-- open <s><k>1</k></s></config>"));
    ASSERT_EQ(xml.m_loaded, 0);
    EXPECT_EQ(xml.GetInt(L"s", L"k", 3), 3);
    EXPECT_EQ(xml.WriteInt(L"s", L"k", 4), 0);
    EXPECT_EQ(xml.GetString(L"s", L"k", L"d"), L"d");
    // the section record is still appended, as the deletions do
    EXPECT_EQ(xml.DeleteSection(L"s"), 1);
    std::vector<std::wstring> names;
    EXPECT_EQ(xml.GetSectionNames(&names), 1);
    EXPECT_EQ(xml.m_modified, 0);
}

TEST_F(GuiXml, WritesListingAndDeletionsSurviveASave)
{
    CTxGuiXML xml;
    // A missing file loads as an empty document that takes changes.
    EXPECT_FALSE(xml.Load(Path("new.xml").c_str()));
    std::vector<std::wstring> names{L"untouched"};
    EXPECT_EQ(xml.GetSectionNames(&names), 0);
    EXPECT_EQ(names, std::vector<std::wstring>{L"untouched"});

    EXPECT_EQ(xml.WriteInt(L"A", L"n", -12), 1);
    EXPECT_EQ(xml.WriteInt(nullptr, L"n", 1), 0);
    xml.WriteString(L"B", L"x", L"1");
    xml.WriteString(L"B", L"y", L"2");
    xml.WriteString(L"C", L"z", L"3");
    EXPECT_EQ(xml.DeleteKey(L"b", L"X"), 1);
    EXPECT_EQ(xml.DeleteKey(L"B", L"never"), 0); // added empty, never saved
    EXPECT_EQ(xml.DeleteKey(L"", L"x"), 0);
    EXPECT_EQ(xml.DeleteSection(L"c"), 1);
    EXPECT_EQ(xml.DeleteSection(L""), 0);
    EXPECT_EQ(xml.GetSectionNames(&names), 2);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(xml.GetString(L"B", L"never", L"d"), L"");
    EXPECT_EQ(xml.GetInt(L"B", L"never", 9), 9);
    ASSERT_EQ(xml.Save(Path("new.xml").c_str()), kTxXmlOk);

    CTxGuiXML reloaded;
    ASSERT_TRUE(reloaded.Load(Path("new.xml").c_str()));
    EXPECT_EQ(reloaded.GetInt(L"A", L"n", 0), -12);
    EXPECT_EQ(reloaded.GetString(L"B", L"y", L""), L"2");
    EXPECT_EQ(reloaded.FindItem(reloaded.FindSection(L"B"), L"never"), nullptr);
    EXPECT_EQ(reloaded.FindSection(L"C"), nullptr);
}

} // namespace
