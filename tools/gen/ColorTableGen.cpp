#include "tools/gen/ColorTableGen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace tablegen {

int32_t RoundScaled(int64_t v, int64_t weight, int64_t scale)
{
    const int64_t p = v * weight;
    const int64_t magnitude = ((p < 0 ? -p : p) + scale / 2) / scale;
    return static_cast<int32_t>(p < 0 ? -magnitude : magnitude);
}

int32_t RoundedSqrt(int64_t s)
{
    int64_t r = 0;
    while ((r + 1) * (r + 1) <= s)
        ++r;
    // r = floor(sqrt(s)). sqrt(s) >= r + 0.5 exactly when s >= r^2 + r + 0.25, that is (s being an
    // integer) when s > r^2 + r; the half itself never occurs.
    return static_cast<int32_t>(s > r * r + r ? r + 1 : r);
}

namespace {

// Weights in thousandths (YUV) and millionths (YCbCr).
const int64_t kLumaWeights[3] = {299, 587, 114};
const int64_t kChromaWeights[6] = {147, 289, 437, 615, 515, 100};
const int64_t kYuvToRgbWeights[4] = {1140, -394, -581, 2028};
const int64_t kYccChromaWeights[6] = {168736, 331264, 500000, 500000, 418688, 81312};
const int64_t kYccInverseWeights[4] = {1402000, 344136, 714136, 1772000};

// Values 16 to a line, each row of the table headed by its comment.
template <typename T>
void AppendValues(std::string& s, const std::vector<T>& values, int rowLength, const std::vector<std::string>& rowComments)
{
    char item[16];
    for (size_t i = 0; i < values.size(); ++i) {
        if (i % size_t(rowLength) == 0) {
            s += "    // ";
            s += rowComments[i / size_t(rowLength)];
            s += "\n";
        }
        if (i % 16 == 0)
            s += "   ";
        std::snprintf(item, sizeof item, " %d,", static_cast<int>(values[i]));
        s += item;
        if (i % 16 == 15 || i + 1 == values.size())
            s += "\n";
    }
}

// One array definition.
template <typename T>
void AppendRows(std::string& s, const char* type, const char* name, const std::vector<T>& values, int rowLength,
                const std::vector<std::string>& rowComments)
{
    char line[64];
    s += "const ";
    s += type;
    s += " ";
    s += name;
    std::snprintf(line, sizeof line, "[%d] = {\n", static_cast<int>(values.size()));
    s += line;
    AppendValues(s, values, rowLength, rowComments);
    s += "};\n";
}

}  // namespace

namespace {

// Rows of a table: row r holds x * weights[r] / scale for x = first .. first + count - 1.
template <typename T, size_t Rows>
std::vector<T> WeightRows(const int64_t (&weights)[Rows], int first, int count, int64_t scale)
{
    std::vector<T> t;
    for (int64_t w : weights)
        for (int x = first; x < first + count; ++x)
            t.push_back(static_cast<T>(RoundScaled(x, w, scale)));
    return t;
}

}  // namespace

std::vector<uint8_t> LumaWeights() { return WeightRows<uint8_t>(kLumaWeights, 0, 256, 1000); }
std::vector<uint8_t> ChromaTerms() { return WeightRows<uint8_t>(kChromaWeights, 0, 256, 1000); }
std::vector<int16_t> YuvToRgbTerms() { return WeightRows<int16_t>(kYuvToRgbWeights, -256, 512, 1000); }

FixedTerm FindFixedTerm(const int32_t* row, int32_t first, int32_t count)
{
    const int32_t last = first + count - 1;
    for (int32_t shift = 1; shift <= 14; ++shift) {
        const int64_t unit = int64_t(1) << shift;
        // The slope through the two ends, give or take 32 steps.
        const int64_t around = (int64_t(row[count - 1] - row[0]) * unit) / (last - first);
        for (int64_t multiplier = around - 32; multiplier <= around + 32; ++multiplier) {
            // Every x asks row * unit <= multiplier x + addend < (row + 1) * unit.
            int64_t low = INT64_MIN, high = INT64_MAX;
            for (int32_t i = 0; i < count; ++i) {
                const int64_t x = first + i;
                low = std::max(low, row[i] * unit - multiplier * x);
                high = std::min(high, (row[i] + 1) * unit - 1 - multiplier * x);
            }
            if (low <= high && multiplier >= -32768 && multiplier <= 32767 && high >= -32768 && low <= 32767)
                return {int32_t(multiplier), int32_t(std::max<int64_t>(low, -32768)), shift};
        }
    }
    return {0, 0, 0};
}

std::vector<FixedTerm> YccFixedTerms()
{
    std::vector<FixedTerm> terms;
    auto add = [&](const auto& table, int32_t rows, int32_t first) {
        for (int32_t r = 0; r < rows; ++r) {
            std::vector<int32_t> row(table.begin() + r * 256, table.begin() + (r + 1) * 256);
            terms.push_back(FindFixedTerm(row.data(), first, 256));
        }
    };
    add(LumaWeights(), 3, 0);
    add(YccChromaTerms(), 6, 0);
    add(YccInverseTerms(), 4, -128);
    return terms;
}

std::vector<uint8_t> ChromaMagnitudes()
{
    std::vector<uint8_t> t;
    for (int64_t u = 0; u < 160; ++u)
        for (int64_t v = 0; v < 160; ++v)
            t.push_back(static_cast<uint8_t>(RoundedSqrt(u * u + v * v)));
    return t;
}

std::vector<uint8_t> YccChromaTerms()
{
    std::vector<uint8_t> t = WeightRows<uint8_t>(kYccChromaWeights, 0, 256, 1000000);
    // The two 0.5 rows end at 127, not 128, so that Cb and Cr of pure blue and red stay within a
    // byte (127 + 128 = 255).
    t[2 * 256 + 255] = 127;
    t[3 * 256 + 255] = 127;
    return t;
}

// Indexed by the stored byte v = 0..255, the term of v - 128.
std::vector<int16_t> YccInverseTerms() { return WeightRows<int16_t>(kYccInverseWeights, -128, 256, 1000000); }

namespace {

const char kBanner[] = "// Generated by tools/gen/ColorTableGen.cpp (twgentables), DO NOT EDIT.\n";

}  // namespace

std::string ColorTablesSource()
{
    const std::vector<std::string> lumaRows = {"luma weights: 0.299 v", "0.587 v", "0.114 v"};
    const std::vector<std::string> chromaRows = {"T0: 0.147 v", "T1: 0.289 v", "T2: 0.437 v",
                                                 "T3: 0.615 v", "T4: 0.515 v", "T5: 0.100 v"};
    const std::vector<std::string> inverseRows = {"I0: 1.140 c, c = -256..255", "I1: -0.394 c", "I2: -0.581 c",
                                                  "I3: 2.028 c"};
    std::vector<std::string> magnitudeRows;
    for (int u = 0; u < 160; ++u)
        magnitudeRows.push_back("u = " + std::to_string(u));

    std::string s = kBanner;
    s += "#include \"host/ColorTables.h\"\n\n";
    s += "const YuvTables kYuvTables = {\n  {\n";
    AppendValues(s, LumaWeights(), 256, lumaRows);
    s += "  },\n  {\n";
    AppendValues(s, ChromaTerms(), 256, chromaRows);
    s += "  },\n  {\n";
    AppendValues(s, YuvToRgbTerms(), 512, inverseRows);
    s += "  },\n};\n\n";
    s += "// sqrt(u^2 + v^2), v = 0..159 along each row\n";
    AppendRows(s, "uint8_t", "kChromaMagnitudeTable", ChromaMagnitudes(), 160, magnitudeRows);
    return s;
}

std::string YccTablesSource()
{
    const std::vector<std::string> chromaRows = {"0.168736 v", "0.331264 v", "0.5 v (255 gives 127)",
                                                 "0.5 v (255 gives 127)", "0.418688 v", "0.081312 v"};
    const std::vector<std::string> inverseRows = {"1.402 (v - 128)", "0.344136 (v - 128)", "0.714136 (v - 128)",
                                                  "1.772 (v - 128)"};
    std::string s = kBanner;
    s += "#include \"filters/shared/YccTables.h\"\n\n";
    AppendRows(s, "uint8_t", "kYccChromaTable", YccChromaTerms(), 256, chromaRows);
    s += "\n";
    AppendRows(s, "int16_t", "kYccInverseTable", YccInverseTerms(), 256, inverseRows);
    s += "\n// The rows as floor((multiplier x + addend) / 2^shift) for the vector loops: luma 0.299,\n"
         "// 0.587, 0.114; chroma rows 0-5; inverse rows 0-3 over x = v - 128.\n";
    s += "const YccFixedTerm kYccFixedTerms[kYccFixedTermCount] = {\n";
    char line[64];
    for (const FixedTerm& t : YccFixedTerms()) {
        std::snprintf(line, sizeof line, "    {%d, %d, %d},\n", t.multiplier, t.addend, t.shift);
        s += line;
    }
    s += "};\n";
    return s;
}

}  // namespace tablegen
