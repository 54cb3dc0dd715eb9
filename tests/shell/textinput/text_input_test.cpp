// Reading files with the user's formats into targets that collect what they would apply,
// the formats' groups in the settings file, and the file-and-format choice played headless.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/tx_gui_xml.h"
#include "modal_host.h"
#include "support/scratch_folder.h"
#include "textinput/text_input.h"
#include "textinput/text_input_file_dlg.h"
#include "textinput/text_input_settings.h"

namespace {

// The offset records as they would reach the engine, without it.
class CollectedOffsets : public CTextInputOffset {
public:
    // Only Apply is replaced, so ReadFile's own parsing and record keeping run unchanged, and the
    // records can be inspected afterwards.
    CollectedOffsets() : CTextInputOffset(0) {}
    // Counting the calls shows both that a completed read applies once and that a failed one
    // doesn't apply.
    void Apply() override { ++applied; }
    int applied = 0;
};

// Fields other than the items and the delimiter keep the defaults of TextInputFormat. Delimiter 1
// splits the comma texts below; the text with blanks and a tab is read with 0.
TextInputFormat format(std::vector<TextInputItem> items, int32_t delimiter = 1)
{
    TextInputFormat f;
    f.delimiter = delimiter;
    f.items = std::move(items);
    return f;
}

// Gives each test its own scratch folder and a way to turn a literal text into a file path that
// ReadFile can open.
class TextInputFiles : public ::testing::Test {
protected:
    std::wstring file(const std::string& text) { return writeTempFile(scratch_.folder(), L"input", text); }
    const TempFolder scratch_{"text-input-"};
};

TEST_F(TextInputFiles, OffsetLinesGiveRecordsOnlyWithANumberAndAValue)
{
    using O = CTextInputOffset;
    const TextInputItem number{kItemOffsetNumber, L""}, skip{kItemDummy, L""}, length{kItemOffsetLength, L""},
        diameter{kItemOffsetDia, L""};
    // `count` is what ReadFile must return, and each record lists flags, number, length and
    // diameter. In the flags 0x1 stands for the number, 0x2 for the length and 0x4 for the
    // diameter. X in an expression is the field's value: "7,1" with X/2 gives 3.5, kept as number
    // 3. With 1/(X-5) a field of 5 divides by zero, so only that length is lost; the diameter 2
    // still makes a record with flags 0x5.
    struct Case {
        const char* what;
        TextInputFormat format;
        std::string text;
        long count;
        std::vector<O::OffsetData> records;
    } cases[] = {
        {"a skipped field between", format({number, skip, length}), "5,abc,120.5\n", 1, {{0x3, 5, 120.5, 0}}},
        {"number 0 is no offset", format({number, skip, length}), "0,abc,120.5\n", 0, {}},
        {"a number alone, and it does not carry over", format({number, length}), "7\n,3.5\n", 0, {}},
        {"a real expression", format({number, {kItemOffsetDia, L"X*2"}}), "1,5\n", 1, {{0x5, 1, 0, 10}}},
        {"an integer expression truncates", format({{kItemOffsetNumber, L"X/2"}, length}), "7,1\n", 1, {{0x3, 3, 1, 0}}},
        {"an expression that does not parse rejects", format({number, {kItemOffsetLength, L"(X+1"}}), "1,5\n", 0, {}},
        {"an expression that fails rejects", format({number, {kItemOffsetLength, L"1/(X-5)"}, diameter}), "1,5,2\n",
         1, {{0x5, 1, 0, 2}}},
        {"a short line fills the leading items", format({number, length, diameter}), "2,4\n", 1, {{0x3, 2, 4, 0}}},
        {"fields past the items are ignored", format({number, length}), "2,4,9,9\n", 1, {{0x3, 2, 4, 0}}},
        {"coordinate items read nothing here", format({{kItemCoordNumber, L""}, {kItemFirstAxis, L""}}), "1,2\n", 0, {}},
        {"an empty or unreadable field is absent", format({number, length, diameter}), "3,,x\n3,1.5e1,\n", 1,
         {{0x3, 3, 15, 0}}},
        {"leading blanks and trailing text", format({number, length}, 0), " 4x\t 2.5mm\n", 1, {{0x3, 4, 2.5, 0}}},
        {"both values of several lines", format({number, length, diameter}), "1,10,6\n2,20,8\n", 2,
         {{0x7, 1, 10, 6}, {0x7, 2, 20, 8}}},
    };
    for (const Case& c : cases) {
        // A fresh target for each case keeps the records and the apply count of one case out of
        // the next.
        CollectedOffsets target;
        EXPECT_EQ(target.ReadFile(file(c.text), c.format), c.count) << c.what;
        // This must be an ASSERT, because the loop below indexes the records by the expected size.
        // A mismatch ends the whole test, so the later cases don't run.
        ASSERT_EQ(target.Records().size(), c.records.size()) << c.what;
        for (size_t i = 0; i < c.records.size(); ++i) {
            const O::OffsetData &got = target.Records()[i], &want = c.records[i];
            EXPECT_EQ(got.flags, want.flags) << c.what;
            EXPECT_EQ(got.number, want.number) << c.what;
            // A value counts only when its flag is set. The 0 written in the table for an absent
            // length or diameter is a filler and isn't compared.
            if (want.flags & O::kLengthRead)
                EXPECT_DOUBLE_EQ(got.length, want.length) << c.what;
            if (want.flags & O::kDiameterRead)
                EXPECT_DOUBLE_EQ(got.diameter, want.diameter) << c.what;
        }
        // Apply runs once per file, not per record, and also when no line gave a record, as with
        // "0,abc,120.5".
        EXPECT_EQ(target.applied, 1) << c.what;
    }
}

// Values are held until a line supplies a number, and a row is handed on once both are there.
// After the skipped head, ",1.5,20" leaves X 1.5 and Z 20/10 = 2 waiting; "1,,,7" brings number
// 1+1 = 2 and completes the first row. "5" gives number 6 without values, then "2,3,,,4" replaces
// it with 3 and completes the second row with X 3 and W 4.
TEST_F(TextInputFiles, CoordinateValuesWaitForALineWithANumber)
{
    std::vector<std::pair<long, CTextInputCoord::Values>> rows;
    // The callback stores into `rows` by reference, so `rows` has to be declared before the target
    // and outlive it.
    CTextInputCoord target([&rows](long number, const CTextInputCoord::Values& values) {
        rows.emplace_back(number, values);
    });
    const TextInputFormat f = format({{kItemCoordNumber, L"X+1"},
                                      {kItemFirstAxis, L""},
                                      {kItemFirstAxis + 2, L"X/10"},
                                      {kItemOffsetLength, L""},
                                      {kItemFirstAxis + 8, L""}});
    // line 2 has only values, line 3 brings the number; line 4 has no values at all
    EXPECT_EQ(target.ReadFile(file("head\n,1.5,20\n1,,,7\n5\n2,3,,,4\n"), [&] {
                  // The start line is changed on a copy, because `f` is used again below for a
                  // file without a head line.
                  TextInputFormat skipHead = f;
                  skipHead.startLine = 2;
                  return skipHead;
              }()),
              2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, 2);
    EXPECT_EQ(rows[0].second, (CTextInputCoord::Values{{L'X', 1.5}, {L'Z', 2}})) << "the offset item is ignored";
    EXPECT_EQ(rows[1].first, 3) << "line 4's number was replaced by line 5's";
    EXPECT_EQ(rows[1].second, (CTextInputCoord::Values{{L'X', 3}, {L'W', 4}}));

    // "1,2" would make a complete row, number 2 with X 2, but without a callback to receive it the
    // row isn't counted.
    CTextInputCoord ownerless(nullptr);
    EXPECT_EQ(ownerless.ReadFile(file("1,2\n"), f), 0);
}

TEST_F(TextInputFiles, FixedColumnsAndFailures)
{
    CollectedOffsets target;
    // The delimiter stays 1 here, yet the fixed layout doesn't split at commas: "1,5" is one
    // field, and its number ends at the comma. The words of the header line start at columns 0 and
    // 5, as do the values in the lines below it.
    TextInputFormat fixed = format({{kItemOffsetNumber, L""}, {kItemOffsetLength, L""}});
    fixed.fixedWidth = 1;
    fixed.headerLine = 1;
    fixed.startLine = 2;
    EXPECT_EQ(target.ReadFile(file("No   H   \n12   3.25\n4    1,5\n"), fixed), 2);
    ASSERT_EQ(target.Records().size(), 2u);
    EXPECT_EQ(target.Records()[0].number, 12);
    EXPECT_DOUBLE_EQ(target.Records()[0].length, 3.25);
    EXPECT_DOUBLE_EQ(target.Records()[1].length, 1) << "reading stops at the comma";

    // One collector serves both failures, so a single check at the end covers them. -1 sets a
    // failure apart from 0, a file read without any usable line.
    CollectedOffsets failed;
    fixed.fixedWidth = 2;
    EXPECT_EQ(failed.ReadFile(file("1 2\n"), fixed), -1) << "no such layout";
    EXPECT_EQ(failed.ReadFile(scratch_.file(L"missing.txt"), format({})), -1);
    EXPECT_EQ(failed.applied, 0) << "nothing is applied after a failure";
}

// Groups are numbered through all kinds, offsets first: `second` becomes group 2 and `coord` group
// 3, although `coord` was added earlier.
TEST(TextInputSettings, FormatsRoundTripInNumberedGroups)
{
    const TempFolder scratch("text-input-settings-");
    const std::wstring path = scratch.file(L"settings.xml");
    CTextInputManager manager;
    TextInputFormat first = format({{kItemOffsetNumber, L""}, {kItemDummy, L""}, {kItemOffsetLength, L"X*2"}});
    first.name = L"Presetter";
    TextInputFormat second;
    second.name = L"Columns";
    second.fixedWidth = 1;
    second.headerLine = 3;
    second.startLine = 4;
    second.quotation = 0;
    second.mergeDelimiters = 1;
    second.delimiter = 2;
    TextInputFormat coord = format({{kItemCoordNumber, L""}, {kItemFirstAxis + 1, L""}}, 0);
    coord.quotation = L'\'';
    manager.AddFormat(kTextInputOffset, first);
    manager.AddFormat(kTextInputCoord, coord);
    manager.AddFormat(kTextInputOffset, second);
    // 7 is neither of the two kinds, and the format added under it must not turn up as a fourth
    // group.
    manager.AddFormat(7, coord);
    {
        // The writing document ends with this block, so the checks below see what reached the file
        // and not what was held in memory.
        CTxGuiXML xml;
        xml.Load(path.c_str());
        // four stale groups and, after a gap, a sixth
        for (const wchar_t* key : {L"TextInputType1", L"TextInputType2", L"TextInputType3", L"TextInputType4",
                                   L"TextInputName4", L"TextInputItemExpression3", L"TextInputType6"})
            xml.WriteString(L"Common", key, L"OFFSET");
        TxWriteTextInputFormats(xml, manager);
    }
    CTxGuiXML xml;
    xml.Load(path.c_str());
    EXPECT_EQ(xml.GetString(L"Common", L"TextInputType1", L""), L"OFFSET");
    EXPECT_EQ(xml.GetString(L"Common", L"TextInputType2", L""), L"OFFSET");
    EXPECT_EQ(xml.GetString(L"Common", L"TextInputType3", L""), L"COORD");
    EXPECT_EQ(xml.GetString(L"Common", L"TextInputItem1", L""), L"OFFSETNUMBER:DUMMY:OFFSETLENGTH");
    // Empty expressions keep their place between the colons, so the third item gets its X*2 back
    // on reading.
    EXPECT_EQ(xml.GetString(L"Common", L"TextInputItemExpression1", L"none"), L"::X*2");
    EXPECT_EQ(xml.GetString(L"Common", L"TextInputItemExpression3", L"none"), L"none") << "no expression: no key, the stale one removed";
    // The Csv key holds the opposite of fixedWidth: a fixed width of 1 is written as 0.
    EXPECT_EQ(xml.GetString(L"Common", L"TextInputCsv2", L""), L"0");
    EXPECT_EQ(xml.GetString(L"Common", L"TextInputDelimiter2", L""), L"SPACE");
    EXPECT_EQ(xml.GetString(L"Common", L"TextInputType4", L"none"), L"none") << "the stale group is gone";
    EXPECT_EQ(xml.GetString(L"Common", L"TextInputName4", L"none"), L"none");
    EXPECT_EQ(xml.GetString(L"Common", L"TextInputType6", L""), L"OFFSET") << "past the gap nothing is touched";

    CTextInputManager read;
    // This entry is there to be thrown away; if reading only appended, the coordinate list would
    // end up with two formats.
    read.AddFormat(kTextInputCoord, second);
    TxReadTextInputFormats(xml, read);
    ASSERT_EQ(read.Formats(kTextInputOffset).size(), 2u) << "the group after the gap is not read";
    EXPECT_EQ(read.Formats(kTextInputOffset)[0], first);
    EXPECT_EQ(read.Formats(kTextInputOffset)[1], second);
    ASSERT_EQ(read.Formats(kTextInputCoord).size(), 1u) << "reading empties the lists first";
    EXPECT_EQ(read.Formats(kTextInputCoord)[0], coord);
}

TEST(TextInputSettings, UnknownKeywordsReadAsTheFirstEntryOrAreDropped)
{
    const TempFolder scratch("text-input-keywords-");
    const std::wstring path = scratch.file(L"settings.xml");
    CTxGuiXML xml;
    xml.Load(path.c_str());
    // The empty item and BOGUS are dropped before the expressions are paired, so "a" goes to the
    // number, "b" to the length, and "c" is left over.
    const std::pair<const wchar_t*, const wchar_t*> keys[] = {
        {L"TextInputType1", L"offset"},         {L"TextInputDelimiter1", L"SEMICOLON"},
        {L"TextInputItem1", L"OFFSETNUMBER::BOGUS:OFFSETLENGTH"},
        {L"TextInputItemExpression1", L"a:b:c"}, {L"TextInputQuotation1", L"''"},
        {L"TextInputContDelimiter1", L"2"},      {L"TextInputCsv1", L"7"},
    };
    for (const auto& [key, value] : keys)
        xml.WriteString(L"Common", key, value);
    CTextInputManager manager;
    TxReadTextInputFormats(xml, manager);
    ASSERT_EQ(manager.Formats(kTextInputOffset).size(), 1u) << "an unknown kind reads as offsets";
    const TextInputFormat& f = manager.Formats(kTextInputOffset)[0];
    EXPECT_EQ(f.delimiter, 0);
    EXPECT_EQ(f.quotation, L'\'');
    EXPECT_EQ(f.mergeDelimiters, 0);
    EXPECT_EQ(f.fixedWidth, 1);
    // No start line was written, so this is the value for an absent key.
    EXPECT_EQ(f.startLine, 1);
    EXPECT_EQ(f.items, (std::vector<TextInputItem>{{kItemOffsetNumber, L"a"}, {kItemOffsetLength, L"b"}}))
        << "the expressions pair with the items left, by position";
}

class InputFromFile : public TextInputFiles {
protected:
    void SetUp() override
    {
        AfxSetBackend(&backend_);
        backend_.SetPolicy(TxModalPolicy::Strict);
    }
    // The backend is a member of the fixture, so it has to be unregistered before the fixture is
    // destroyed.
    void TearDown() override { AfxSetBackend(nullptr); }
    // Queues the answer to the next file dialog, so it must be called before InputFromFile. The
    // responder runs after this method has returned, hence the capture by value. With IDCANCEL the
    // fields are still filled in, but OnOK isn't called.
    void choose(const std::wstring& path, int formatIndex, INT_PTR end = IDOK)
    {
        backend_.AddResponder(CTextInputFileDlg::IDD, [=](CDialogEx& dialog) {
            auto& chooser = dynamic_cast<CTextInputFileDlg&>(dialog);
            chooser.FormTyped(CTextInputFileDlg::kFile, path);
            chooser.FormSelected(CTextInputFileDlg::kFormat, formatIndex);
            if (end == IDOK)
                chooser.OnOK();
            return end;
        });
    }
    HeadlessBackend backend_;
    CTextInputManager manager_;
};

TEST_F(InputFromFile, ReadsWithTheChosenFormatAndSaysHowItWent)
{
    manager_.AddFormat(kTextInputOffset, format({{kItemOffsetNumber, L""}, {kItemOffsetLength, L""}}, 0));
    // Two formats that differ in their second item make the chosen index visible in the record's
    // flags: index 1 must give a diameter and no length.
    manager_.AddFormat(kTextInputOffset, format({{kItemOffsetNumber, L""}, {kItemOffsetDia, L""}}));
    const std::wstring path = file("3,8\n4,9\n");

    CollectedOffsets target;
    choose(path, 1);
    backend_.ScriptBox(27504, IDOK);
    EXPECT_EQ(manager_.InputFromFile(kTextInputOffset, target, nullptr), 2);
    ASSERT_EQ(target.Records().size(), 2u);
    EXPECT_EQ(target.Records()[1].flags, CTextInputOffset::kNumberRead | CTextInputOffset::kDiameterRead);

    CollectedOffsets cancelled;
    choose(path, 0, IDCANCEL);
    EXPECT_EQ(manager_.InputFromFile(kTextInputOffset, cancelled, nullptr), 0) << "no box after a cancel";

    CollectedOffsets noFormat;
    // The path is the readable file from above, so the failure can come only from the coordinate
    // kind having no format.
    choose(path, 0);
    backend_.ScriptBox(27505, IDOK);
    EXPECT_EQ(manager_.InputFromFile(kTextInputCoord, noFormat, nullptr), -1) << "the kind has no format";
    EXPECT_EQ(noFormat.applied, 0);

    CollectedOffsets missing;
    choose(scratch_.file(L"none.txt"), 0);
    backend_.ScriptBox(27505, IDOK);
    EXPECT_EQ(manager_.InputFromFile(kTextInputOffset, missing, nullptr), -1);
    // Nothing left over means that each queued dialog and message box was really shown.
    EXPECT_EQ(backend_.UnusedScripts(), 0u);
}

} // namespace
