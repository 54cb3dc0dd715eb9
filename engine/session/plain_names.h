// File names read from the engine's own index files name files directly inside the folder
// the index belongs to; anything that could reach elsewhere is refused.
#pragma once
#include <string>

// True for a non-empty name without a folder separator, drive colon or control character
// that is neither "." nor "..".
bool isPlainFileName(const std::wstring& name);
// folder + "/" + name for a plain name; empty otherwise.
std::wstring pathInFolder(const std::wstring& folder, const std::wstring& name);
// The name with every character isPlainFileName refuses turned into "_".
std::wstring plainFileNameOf(std::wstring name);
