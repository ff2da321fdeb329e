#pragma once
// Folder and extension of a path as the user typed it.
#include <string>

namespace rv {

// Text up to and including the last "\", ":" or "/"; empty when there is none.
std::string FileFolder(const std::string& path);

// Text from the last "." after the folder, dot included; empty when there is none.
std::string FileExtension(const std::string& path);

// The path with its extension replaced by (or, without one, extended by) ext.
std::string ChangeFileExtension(const std::string& path, const std::string& ext);

// True when both paths name the same existing file on disk (links and
// different spellings included).
bool IsSameFile(const std::string& a, const std::string& b);

} // namespace rv
