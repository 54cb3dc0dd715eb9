// The safe monitor's records: the list the shell reads in place, its groups of one NC name,
// the deletion of a record's files, and the ".safemon" file that keeps the list beside the
// project.
#pragma once
#include <cstdint>
#include <string>

struct safemoninfo;

// Adds a record for the current block with the captured texts; false when out of memory.
bool smonAddRecord(int32_t fileNumber);
void smonRenumber();
// Removes the records whose message number is 0 (and their files) unless a record without
// files of their group still needs them.
void smonPurge(long kind);
// Deletes a record's files: 2 its A and B files, 3 also its NC copies and motion-record file.
// Folders are never deleted.
void smonDeleteFiles(int level, const safemoninfo* record);
void smonFreeRecords(long kind, const wchar_t* name);
// 0 written (or nothing to write), 1 no folder or name set, -5 the file cannot be written.
int smonWriteFile();
// 0 read, 1 no file set or none kept yet, -5 the file cannot be read or is no well-formed
// record file.
int smonReadFile();
// The A or B file of a record's pair in its NC folder; empty when the NC name is not a plain
// folder name.
std::wstring smonPairFile(const safemoninfo& record, wchar_t letter, int32_t fileNumber);
std::wstring smonNcFolderOf(const std::wstring& ncName);
// Two NC names are the same group when they are equal ignoring case.
bool sameNc(const wchar_t* a, const wchar_t* b);
// Copies text into a fixed field, cut to fit with its terminating zero.
void smonCopyField(wchar_t* field, size_t chars, const std::wstring& text);
