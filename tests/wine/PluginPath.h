// Where the Wine tests find the plug-ins: the build puts every Windows program and plug-in into
// one folder, so a plug-in lies beside the running test program.
#pragma once

#include <windows.h>

#include <string>

// "Fl-TWAdjust" -> "<folder of this program>\Fl-TWAdjust.prm"
inline std::string PluginFilePath(const std::string& fileName)
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string program = path;
    return program.substr(0, program.find_last_of("\\/") + 1) + fileName + ".prm";
}
