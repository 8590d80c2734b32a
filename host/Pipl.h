// The host resources every plug-in carries: "TYPE", "TEXT" and "FLVS" 1000, and the PiPL 16000
// property list (kind, name, version words, 'aFLT' and one 100-byte 'aPAR' per record entry).
#pragma once

#include <cstdint>
#include <vector>

#include "host/RecordLayout.h"

std::vector<uint8_t> BuildTypeResource();
std::vector<uint8_t> BuildTextResource(const char* menuName);
std::vector<uint8_t> BuildFlvsResource();
std::vector<uint8_t> BuildPipl(const char* menuName, const PiplEntry* entries, int32_t count);
