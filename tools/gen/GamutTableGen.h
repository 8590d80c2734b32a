// The generators of the gamut limit and skin detail plug-ins' constant tables. Each rule is
// evaluated in exact integer arithmetic (coefficients as integers over 1000), so no binary
// floating-point rounding reaches the data. The checked-in sources are this code's output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// YIQ forward rows F0-F5 (6 x 256 bytes) and inverse rows J0-J5 (6 x 512, entry v + 256).
void BuildYiqTables(std::vector<uint8_t>& forward, std::vector<int16_t>& inverse);
// SaturationTable: 180 rows (|U|) of 256 bytes (|V|).
void BuildSaturationTable(std::vector<uint8_t>& table);

// The complete source files as they are checked in.
std::string YiqTablesSource();
std::string SaturationTableSource();
