// Reads a PE file's import and export tables from its bytes, to check what a plug-in links.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PeImport {
    std::string dll;
    std::vector<int32_t> ordinals;    // imports by ordinal
    std::vector<std::string> names;   // imports by name
};

struct PeImage {
    bool ok = false;
    std::vector<PeImport> imports;
    std::vector<std::string> exportNames;
    int32_t exportCount = 0;          // functions, named or not
};

PeImage ReadPeImage(const std::string& path);
