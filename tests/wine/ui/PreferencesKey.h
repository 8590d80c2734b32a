// The preferences' registry key as the Wine tests see it: removed before and after each test
// (with its parents when nothing else lies under them), and read back value by value.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/Preferences.h"

struct Stored {
    DWORD type;
    std::vector<uint8_t> bytes;
};

inline void RemoveKey()
{
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tarnwick\\Orvalin\\Settings");
    // The parents go too when nothing else lies under them (RegDeleteKey refuses a key with subkeys).
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tarnwick\\Orvalin");
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tarnwick");
}

inline std::map<std::string, Stored> ReadKey()
{
    std::map<std::string, Stored> values;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kPreferencesKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nameLength = sizeof name, type = 0, size = 64;
        uint8_t data[64];
        if (RegEnumValueA(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS)
            break;
        values[name] = {type, std::vector<uint8_t>(data, data + size)};
    }
    RegCloseKey(key);
    return values;
}
