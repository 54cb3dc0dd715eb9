// Writes small tool files into a private temporary folder and reads them into a magazine.
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "txl_magazine.h"

class ToolFileFixture {
public:
    ToolFileFixture()
    {
        char pattern[] = "/tmp/txl-test-XXXXXX";
        folder_ = mkdtemp(pattern);
        magazine_ = txlCreateToolMagazine();
    }
    ~ToolFileFixture()
    {
        txlDestroyToolMagazine(magazine_);
        std::filesystem::remove_all(folder_);
    }

    std::wstring Write(const std::string& name, const std::string& text) const
    {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return std::wstring(path.begin(), path.end());
    }

    // Reads the text as a whole tool file into the magazine (default holder 40 x 100).
    long Read(const std::string& text, bool append = false)
    {
        return txlBuildToolMagazine(magazine_, Write("tools.tol", text).c_str(), 40, 100, append);
    }

    tagToolMagazine* magazine() const { return magazine_; }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    tagToolMagazine* magazine_;
};
