// Damaged project files: each is refused with its result and message, or read with the
// damaged value taken as 0, and a refused file hands nothing to the engine.
#include <gtest/gtest.h>

#include <string>

#include "plat_text.h"
#include "shell/project/prj_test_files.h"
#include "shell/project/prj_test_section.h"
#include "support/scratch_folder.h"

namespace {

// Refused: the parser or a section refused a line, named after the path ("(line 3)").
enum class Message { None, CannotRead, NotProject, Section, Refused };

struct BadCase {
    const char* name;
    std::string bytes;
    long result;
    Message message;
    long line = 3; // of a refused line
};

std::string project21(std::initializer_list<std::string> body) { return crlfLines({kHeader21}) + crlfLines(body); }

TEST(PrjBadInputTest, RefusedFilesReachNothing)
{
    const std::string tenMegabytes(10u << 20, 'v');
    const BadCase cases[] = {
        {"empty file", "", -1, Message::CannotRead},
        {"not a project", "hello\r\n.test.count 1\r\n", -1, Message::NotProject},
        {"version 3.0", "PROJECT_VERSION 3.0 _/_/_/_/\r\n.test.count 1\r\n", -1, Message::NotProject},
        {"CR inside a line", project21({".test.count 1", ".test.always 5\r7"}), -1, Message::Refused},
        {"line end inside quotes", project21({".test.count 1", ".test.file \"a", "b\""}), -1, Message::Refused},
        {"quote after a closing quote", project21({".test.count 1", ".test.file \"a\"\"b\""}), -1, Message::Refused},
        {"letter after a closing quote", project21({".test.count 1", ".test.file \"a\"b"}), -1, Message::Refused},
        {"sub-item before its parent", project21({".test.entry.note x", ".test.count 1", ".test.entry a 1"}), -1, Message::Refused, 2},
        {"missing value a section reads", project21({".test.count 1", ".test.entry alpha"}), -1, Message::CannotRead},
        {"NUL byte", project21({".test.count 1", std::string(".test.always 5\0 9", 17)}), -1, Message::CannotRead},
        {"byte outside code page 932", project21({".test.count 1", ".test.file \"a\xFD\xFE.nc\""}), -1, Message::CannotRead},
        {"path with a double quote", project21({".test.count 1", ".test.file #\"a"}), -1, Message::Section},
        {"10 MB unterminated quote", project21({".test.count 1", ".test.file \"" + tenMegabytes}), -1, Message::Refused},
    };
    TempFolder folder;
    for (const BadCase& c : cases) {
        const std::wstring path = folder.file(L"bad.prjx");
        writeBytes(path, c.bytes);
        PrjTestManager manager;
        manager.engine.count = 42;
        const PrjTestEngine before = manager.engine;
        EXPECT_EQ(manager.Load(path, false), c.result) << c.name;
        EXPECT_EQ(manager.engine, before) << c.name;
        if (manager.Section()) {
            EXPECT_EQ(manager.Section()->setCalls, 0) << c.name;
        }
        if (c.message == Message::Section) {
            EXPECT_NE(manager.GetErrorText().find(path), std::wstring::npos) << c.name;
        } else if (c.message == Message::Refused) {
            const std::wstring refused = L" (line " + std::to_wstring(c.line) + L")";
            EXPECT_EQ(manager.GetErrorText().rfind(PrjMessageText(kPrjMsgCannotRead) + L"\n" + path + refused, 0), 0u)
                << c.name << ": " << platToUtf8(manager.GetErrorText());
        } else {
            const std::wstring expected = c.message == Message::None ? std::wstring()
                : PrjMessageText(c.message == Message::CannotRead ? kPrjMsgCannotRead : kPrjMsgNotProject) + L"\n" + path;
            EXPECT_EQ(manager.GetErrorText(), expected) << c.name;
        }
        EXPECT_EQ(manager.GetLoadedType(), -1) << c.name;
    }
}

TEST(PrjBadInputTest, DamagedValuesReadAsFarAsTheyGo)
{
    const std::string hugeValue(10u << 20, 'k');
    TempFolder folder;
    const std::wstring path = folder.file(L"odd.prjx");
    writeBytes(path, project21({
                         ".test.count 12abc",
                         ".test.always abc",
                         ".test.ratio  -1.5e1x",
                         ".test.show on",
                         ".test.file \"\x83\x65\x83\x58\x83\x67.nc\"",
                         ".turn.viewsection 1 # keys of a section this program does not have",
                         ".test.legacy 99999999999",
                         ".future.key " + hugeValue,
                         ".test.count 12abc 7 extra values",
                     }));
    PrjTestManager manager;
    manager.engine.always = 3;
    ASSERT_EQ(manager.Load(path, false), 0) << platToUtf8(manager.GetErrorText());
    EXPECT_EQ(manager.engine.count, 12);
    EXPECT_EQ(manager.engine.always, 0);
    EXPECT_EQ(manager.engine.ratio, -15.0);
    EXPECT_EQ(manager.engine.show, 0) << "switches are case-sensitive";
    EXPECT_EQ(manager.engine.file, folder.file(L"\u30C6\u30B9\u30C8.nc"));
    EXPECT_EQ(manager.engine.legacy, 0) << "a 2.0 key in a 2.1 file is ignored";

    // The unknown lines survive a save, the long one whole; the path goes back in code page 932.
    ASSERT_EQ(manager.Save(path, 2, 1, true, nullptr), 0);
    const std::string saved = readBytes(path);
    EXPECT_NE(saved.find("\r\n.test.file \"\x83\x65\x83\x58\x83\x67.nc\"\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\n.turn.viewsection 1 # keys of a section this program does not have\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\n.future.key " + hugeValue + "\r\n"), std::string::npos);
}

} // namespace
