// A fixture for the sections that reach the engine: the engine's settings are saved to a
// project of their own before each test and loaded back after it, and a table of lines
// can be sent through a load, a save and a second load and save.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui_engine.h"
#include "plat_text.h"
#include "project/prj_serialize_manager.h"
#include "shell/project/prj_engine_fixture.h"
#include "shell/project/prj_test_files.h"
#include "support/scratch_folder.h"

// Lines of one or more sections, as a file of the header's version holds them.
struct PrjSectionLines {
    const char* name;
    const char* header;
    std::vector<std::string> lines;
};

inline std::unique_ptr<tagGUIPackParams> engineSetting(long type)
{
    auto params = std::make_unique<tagGUIPackParams>();
    EXPECT_EQ(guiGetSimSetting(type, params.get()), 0) << "setting type " << type;
    return params;
}

inline uint32_t engineBits(long type) { return static_cast<uint32_t>(engineSetting(type)->ints[0]); }

// Sets the bits of mask in a masked engine setting to value.
inline void setEngineBits(long type, uint32_t value, uint32_t mask)
{
    auto params = std::make_unique<tagGUIPackParams>();
    params->ints[0] = static_cast<int32_t>(value);
    params->ints[1] = static_cast<int32_t>(mask);
    guiSetSimSetting(type, params.get(), false);
}

class PrjSectionTest : public PrjEngineTest {
protected:
    static constexpr long kToolColours = 7;
    std::unique_ptr<tagGUIPackParams> m_toolColours;

    void SetUp() override
    {
        PrjEngineTest::SetUp();
        ASSERT_EQ(CTxPrjSerializeManager().Save(folder.file(L"before.prjx"), 2, 1, true, nullptr), 0);
        m_toolColours = engineSetting(kToolColours);
    }
    void TearDown() override
    {
        EXPECT_EQ(CTxPrjSerializeManager().Load(folder.file(L"before.prjx"), false), 0);
        // A default colour scheme is not written, so the project alone cannot bring it back.
        guiSetSimSetting(kToolColours, m_toolColours.get(), false);
        PrjEngineTest::TearDown();
    }

    std::wstring write(const char* header, const std::vector<std::string>& lines, const wchar_t* name = L"job.prjx")
    {
        const std::wstring path = folder.file(name);
        std::string text = crlfLines({header});
        for (const std::string& line : lines)
            text += line + "\r\n";
        writeBytes(path, text);
        return path;
    }
    long load(const char* header, const std::vector<std::string>& lines) { return manager.Load(write(header, lines), false); }
    // The lines a save of the given format writes, each ended by '\n'.
    std::string savedText(int type = 2, int minor = 1)
    {
        std::wstring text;
        EXPECT_EQ(manager.SaveToText(folder.file(L"job.prjx"), type, minor, true, nullptr, &text), 0);
        return "\n" + platToUtf8(bodyOf(text));
    }

    // Each line comes back from a save in the file's own version; a second save, and a
    // save after loading the saved file, write the same bytes.
    void expectLinesComeBack(const PrjSectionLines& job)
    {
        SCOPED_TRACE(job.name);
        ASSERT_EQ(load(job.header, job.lines), 0) << platToUtf8(manager.GetErrorText());
        const int minor = std::string(job.header) == kHeader20 ? 0 : 1;
        const std::wstring saved = folder.file(L"saved.prjx");
        ASSERT_EQ(manager.Save(saved, 2, minor, true, nullptr), 0);
        const std::string first = readBytes(saved);
        for (const std::string& line : job.lines)
            EXPECT_NE(first.find("\n" + line + "\r\n"), std::string::npos) << line;
        ASSERT_EQ(manager.Save(saved, 2, minor, true, nullptr), 0);
        EXPECT_EQ(bodyOf(readBytes(saved)), bodyOf(first));
        CTxPrjSerializeManager reloaded;
        ASSERT_EQ(reloaded.Load(saved, false), 0) << platToUtf8(reloaded.GetErrorText());
        const std::wstring again = folder.file(L"again.prjx");
        ASSERT_EQ(reloaded.Save(again, 2, minor, true, nullptr), 0);
        EXPECT_EQ(bodyOf(readBytes(again)), bodyOf(first));
    }

    // After loading the lines, a version 2.1 save writes the line written, or (null) no
    // line with the key.
    void expectSaveWrites(const char* header, const std::vector<std::string>& lines, const char* written, const char* key)
    {
        SCOPED_TRACE(lines.front());
        ASSERT_EQ(load(header, lines), 0);
        const std::string text = savedText();
        if (written)
            EXPECT_NE(text.find("\n" + std::string(written) + "\n"), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("\n" + std::string(key) + " "), std::string::npos) << text;
    }

    TempFolder folder;
    CTxPrjSerializeManager manager;
};

inline bool hasLine(const std::string& text, const std::string& line) { return text.find("\n" + line + "\n") != std::string::npos; }
inline bool hasKey(const std::string& text, const std::string& key) { return text.find("\n" + key + " ") != std::string::npos; }
