#pragma once
// The band templates shipped in Init/: for each band code a new configuration
// with a few channels a dealer can start from.

#include <filesystem>
#include <string>
#include <vector>

namespace krv {

// The band codes that have a template: every code of the band table.
std::vector<int> TemplateBandCodes();

// Writes Init/KRV620_<code>.dat and .fre for every band into folder.
// False (with the reason) when a file cannot be written.
bool WriteBandTemplates(const std::filesystem::path& folder, std::string& reason);

}  // namespace krv
