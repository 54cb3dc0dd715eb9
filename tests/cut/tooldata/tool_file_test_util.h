// Writes small tool files into a private temporary folder and reads them into a magazine.
#pragma once
#include <string>

#include "support/scratch_folder.h"
#include "txl_magazine.h"

class ToolFileFixture {
public:
    ToolFileFixture() : magazine_(txlCreateToolMagazine()) {}
    ~ToolFileFixture() { txlDestroyToolMagazine(magazine_); }

    std::wstring Write(const std::string& name, const std::string& text) const
    {
        const std::wstring path = folder_.file(platFromUtf8(name));
        writeBytes(path, text);
        return path;
    }

    // Reads the text as a whole tool file into the magazine (default holder 40 x 100).
    long Read(const std::string& text, bool append = false)
    {
        return txlBuildToolMagazine(magazine_, Write("tools.tol", text).c_str(), 40, 100, append);
    }

    tagToolMagazine* magazine() const { return magazine_; }

private:
    const TempFolder folder_{"txl-test-"};
    tagToolMagazine* magazine_;
};
