#include "tx_xml.h"

#include "support/scratch_fixture.h"

#include <ctime>

namespace {

namespace fs = std::filesystem;

// The sections and keys of a document as one text: "sec:key=value,key=value|sec:...".
std::wstring dump(const CTxXML& xml)
{
    std::wstring text;
    for (const CTxXMLSection& section : xml.m_sections) {
        text += (text.empty() ? L"" : L"|") + section.name + L":";
        bool first = true;
        for (const CTxXMLKey& key : section.keys) {
            text += (first ? L"" : L",") + key.name + L"=" + key.value;
            first = false;
        }
    }
    return text;
}

class TxXml : public ScratchFolder {};

TEST_F(TxXml, SaveWritesTheFixedLayoutAndReloadKeepsEverything)
{
    const std::wstring file = Path("settings.xml");
    {
        CTxXML xml;
        EXPECT_FALSE(xml.Load(file.c_str())); // missing file: empty but writable
        ASSERT_NE(xml.WriteString(L"Window", L"Title", L"a<b & \"c\" > 'd'"), nullptr);
        ASSERT_NE(xml.WriteString(L"window", L"Size", L"640"), nullptr); // same section
        EXPECT_EQ(xml.Save(file.c_str()), kTxXmlOk);
        EXPECT_EQ(xml.m_modified, 0);
    }
    EXPECT_EQ(ReadBytes(file), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                               "<config>\r\n"
                               "  <Window>\r\n"
                               "    <Title>a&lt;b &amp; &quot;c&quot; &gt; &apos;d&apos;</Title>\r\n"
                               "    <Size>640</Size>\r\n"
                               "  </Window>\r\n"
                               "</config>\r\n");
    CTxXML reloaded;
    EXPECT_TRUE(reloaded.Load(file.c_str()));
    EXPECT_EQ(dump(reloaded), L"Window:Title=a<b & \"c\" > 'd',Size=640");
}

TEST_F(TxXml, LoadCases)
{
    struct Case {
        const char* name;
        std::string content;
        bool result;
        int loaded;
        std::wstring sections;
        int duplicateSection = 0;
        int duplicateKeys = 0;
    };
    const Case cases[] = {
        {"empty file", "", false, 1, L""},
        {"other root", "<other><s><k>v</k></s></other>", false, 1, L""},
        {"unbalanced comment", "<config><!-- open <s><k>v</k></s></config>", false, 0, L""},
        {"nested comment", "<config><!-- a <!-- b --></config>", false, 0, L""},
        {"comment ending where it starts", "<config><s><k>a<!-->b</k></s></config>", false, 0, L""},
        // Erasing the inner comment joins "<!" and "--" into the start of another.
        {"comment joined by an erased one", "<config><s><k>v</k></s><!<!-- x -->-- y --></config>", true, 1,
         L"s:k=v"},
        {"comments between keys", "<config><!--x--><s><k>v</k><!-- y --><k2>w</k2></s></config>", true, 1,
         L"s:k=v,k2=w"},
        {"declaration and attributes",
         "<?xml version=\"1.0\"?>\r\n<!DOCTYPE config>\r\n<config a=\"1\">\r\n  <s id='2'>\r\n"
         "    <k x=\"y\">v</k>\r\n    <e/>\r\n    <f />\r\n  </s>\r\n</config>\r\n",
         true, 1, L"s:k=v"},
        {"blanks trimmed, tabs and line breaks blank", "<config><s><k>  a\tb\r\nc  </k></s></config>", true, 1,
         L"s:k=a b c"},
        {"section differing in case repeats", "<config><s><k>1</k></s><S><k>2</k></S><t><k>3</k></t></config>",
         false, 1, L"s:k=1", 1},
        {"repeated key skipped", "<config><s><k>1</k><K>2</K><j>3</j></s></config>", true, 1, L"s:k=1,j=3", 0, 1},
        {"keyless element makes no section", "<config><s><e/></s><S><k>1</k></S></config>", true, 1, L"S:k=1"},
        {"section with text skipped", "<config><s>text<k>1</k>more</s><t><k>2</k></t></config>", true, 1,
         L"t:k=2"},
        {"deeper elements ignored", "<config><s><k><deep>1</deep></k><j>2</j></s></config>", true, 1, L"s:j=2"},
        {"entities decoded once", "<config><s><k>&amp;lt;&#65;</k></s></config>", true, 1, L"s:k=&lt;&#65;"},
        {"utf-8 text", "<config><s><k>\xef\xbc\xae\xef\xbc\xa3</k></s></config>", true, 1, L"s:k=ＮＣ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring file = Path("load.xml");
        WriteBytes(file, c.content);
        CTxXML xml;
        EXPECT_EQ(xml.Load(file.c_str()), c.result);
        EXPECT_EQ(xml.m_loaded, c.loaded);
        EXPECT_EQ(dump(xml), c.sections);
        EXPECT_EQ(xml.m_duplicateSection, c.duplicateSection);
        EXPECT_EQ(xml.m_duplicateKeyCount, c.duplicateKeys);
    }
}

TEST_F(TxXml, KeyEdits)
{
    CTxXML xml;
    CTxXMLSection detached{L"s", {}};
    EXPECT_EQ(xml.SetKey(&detached, L"k", L"v"), nullptr); // not loaded: refused
    ASSERT_FALSE(xml.Load(Path("missing.xml").c_str()));

    xml.WriteString(L"s", L"a", L"1");
    xml.WriteString(L"s", L"b", L"2");
    CTxXMLSection* section = xml.FindSection(L"S");
    ASSERT_NE(section, nullptr);
    section->keys.push_back({L"A", L"dup"});
    EXPECT_EQ(xml.FindItem(section, L"A")->value, L"1");
    EXPECT_EQ(xml.WriteString(L"s", L"a", nullptr), nullptr); // removes both "a" keys
    EXPECT_EQ(dump(xml), L"s:b=2");
    CTxXMLKey* empty = xml.SetKey(section, L"c", nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->value, L"");
    xml.WriteString(L"only-empty", L"k", L"");
    EXPECT_EQ(xml.SetKey(section, nullptr, nullptr), nullptr);
    EXPECT_EQ(dump(xml), L"s:|only-empty:k=");
    EXPECT_EQ(xml.WriteString(L"", L"k", L"v"), nullptr);
    EXPECT_EQ(xml.FindSection(nullptr), nullptr);

    // Keys and sections without a value are kept in memory but not written.
    xml.WriteString(L"t", L"k", L"v");
    ASSERT_EQ(xml.Save(Path("edits.xml").c_str()), kTxXmlOk);
    CTxXML reloaded;
    reloaded.Load(Path("edits.xml").c_str());
    EXPECT_EQ(dump(reloaded), L"t:k=v");
}

TEST_F(TxXml, DestructorSavesChangesButNeverOverwritesAnUnreadableFile)
{
    const std::wstring good = Path("good.xml");
    {
        CTxXML xml;
        xml.Load(good.c_str());
        xml.WriteString(L"s", L"k", L"v");
    }
    CTxXML reloaded;
    EXPECT_TRUE(reloaded.Load(good.c_str()));
    EXPECT_EQ(dump(reloaded), L"s:k=v");

    const std::wstring broken = Path("broken.xml");
    const std::string content = "<config><!-- never closed <s><k>v</k></s></config>";
    WriteBytes(broken, content);
    {
        CTxXML xml;
        EXPECT_FALSE(xml.Load(broken.c_str()));
        EXPECT_EQ(xml.WriteString(L"s", L"k", L"new"), nullptr);
    }
    EXPECT_EQ(ReadBytes(broken), content);
}

TEST_F(TxXml, SaveReportsWriteFailures)
{
    CTxXML xml;
    xml.Load(Path("missing.xml").c_str());
    xml.WriteString(L"s", L"k", L"v");
    EXPECT_EQ(xml.Save(Path("no/such/folder/x.xml").c_str()), kTxFailed);
    EXPECT_EQ(xml.Save(L""), kTxFailed);
    EXPECT_EQ(xml.m_modified, 1);
    EXPECT_FALSE(fs::exists(root_ / "no"));
    EXPECT_EQ(TempFilesLeft(), 0u);
    xml.m_modified = 0;
}

// A save never empties the settings file: not without a temporary folder, not when the
// disk fills (a file-size limit here).
TEST_F(TxXml, SaveWithoutTempFolderOrRoomKeepsTheOldFile)
{
    const std::wstring file = Path("settings.xml");
    {
        CTxXML xml;
        xml.Load(file.c_str());
        xml.WriteString(L"s", L"k", L"old");
        ASSERT_EQ(xml.Save(file.c_str()), kTxXmlOk);
    }
    const std::string old = ReadBytes(file);
    const auto saveManyKeys = [&] {
        CTxXML xml;
        xml.Load(file.c_str());
        for (int i = 0; i < 200; ++i)
            xml.WriteString(L"s", (L"key" + std::to_wstring(i)).c_str(), L"a value of some length");
        const int result = xml.Save(file.c_str());
        xml.m_modified = 0;
        return result == kTxXmlOk ? 1 : 0;
    };

    EXPECT_EQ(runWithFileSizeLimit(1024, saveManyKeys), 0);
    EXPECT_EQ(ReadBytes(file), old);
    MakeTempFolderUnusable();
    EXPECT_EQ(runWithFileSizeLimit(1024, saveManyKeys), 0);
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_EQ(TempFilesLeft(), 0u);

    EXPECT_EQ(runWithFileSizeLimit(RLIM_INFINITY, saveManyKeys), 1);
    CTxXML reloaded;
    EXPECT_TRUE(reloaded.Load(file.c_str()));
    EXPECT_EQ(reloaded.m_sections.front().keys.size(), 201u);
}

// Loading costs about one step per section and key, with comments anywhere.
TEST_F(TxXml, LargeDocumentLoadsInLinearTime)
{
    std::string content = "<config><big>";
    const int keys = 20000;
    for (int i = 0; i < keys; ++i)
        content += "<key" + std::to_string(i) + ">" + std::to_string(i) + "</key" + std::to_string(i) + "><!--c-->";
    content += "<KEY7>again</KEY7></big>";
    for (int i = 0; i < keys; ++i)
        content += "<s" + std::to_string(i) + "><k>v</k></s" + std::to_string(i) + ">";
    content += "<S5><k>again</k></S5><after><k>v</k></after></config>";
    const std::wstring file = Path("big.xml");
    WriteBytes(file, content);

    // Processor time, so a busy machine does not count.
    const std::clock_t started = std::clock();
    CTxXML xml;
    EXPECT_FALSE(xml.Load(file.c_str()));
    const double seconds = double(std::clock() - started) / CLOCKS_PER_SEC;
    EXPECT_LT(seconds, 5.0); // a comparison per pair of names took 18 s
    ASSERT_EQ(xml.m_sections.size(), 1u + keys);
    EXPECT_EQ(xml.m_sections.front().keys.size(), size_t(keys));
    EXPECT_EQ(xml.m_duplicateKeyCount, 1);
    EXPECT_EQ(xml.m_duplicateSection, 1);
    EXPECT_EQ(xml.FindItem(xml.FindSection(L"BIG"), L"Key19999")->value, L"19999");
}

TEST(XmlParser, TreeShape)
{
    CTxXMLParser parser;
    ASSERT_EQ(parser.ParseText(L"<?xml?> <  root  a=\"1\" ><s x='y'><k>v</k>tail</s><e/>after</root>"), 1);
    const CTxXMLElm& root = parser.GetRoot();
    EXPECT_EQ(root.m_name, L"root");
    EXPECT_EQ(root.m_attributes, L"a=\"1\"");
    ASSERT_EQ(root.m_children.size(), 2u);
    const CTxXMLElm& s = root.m_children.front();
    EXPECT_EQ(s.m_name, L"s");
    EXPECT_EQ(s.m_attributes, L"x='y'");
    EXPECT_EQ(s.m_text, L"tail");
    EXPECT_EQ(s.m_children.front().m_text, L"v");
    EXPECT_EQ(s.m_parent, &root);
    EXPECT_EQ(root.m_children.back().m_name, L"e");
    EXPECT_EQ(root.m_text, L"after");
    EXPECT_EQ(parser.ParseText(nullptr), 0);
}

// Deep nesting must neither recurse while parsing nor while freeing the tree.
TEST(XmlParser, DeepNestingIsHandledWithoutRecursion)
{
    std::wstring text = L"<config>";
    for (int i = 0; i < 200000; ++i)
        text += L"<a>";
    CTxXMLParser parser;
    EXPECT_EQ(parser.ParseText(text.c_str()), 1);
    EXPECT_EQ(parser.ParseText(L"<config/>"), 1);
    EXPECT_TRUE(parser.GetRoot().m_children.empty());
}

TEST(XmlEntities, EscapeAndUnescape)
{
    struct Case {
        const wchar_t* plain;
        const wchar_t* escaped;
    };
    const Case cases[] = {
        {L"a&b", L"a&amp;b"},
        {L"<tag attr=\"x\" v='y'>", L"&lt;tag attr=&quot;x&quot; v=&apos;y&apos;&gt;"},
        {L"&lt;", L"&amp;lt;"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TxXmlEscape(c.plain), c.escaped);
        EXPECT_EQ(TxXmlUnescape(c.escaped), c.plain);
    }
    EXPECT_EQ(TxXmlUnescape(L"&#65;&nbsp;"), L"&#65;&nbsp;");
}

} // namespace
