/*
 * Keeps a picture as 32-bit pixels in one vector, reads and writes it as a BMP file, and draws a
 * numbered test picture. Pixel access goes through View, which lends out the vector's memory
 * without copying. ReadBmp and MakeTestFrame fill a frame through At, which counts rows from the
 * top, while WriteBmp walks the stored order directly because it already matches the file's.
 * Failures are reported by a false result and a message.
 */
#include "standin/core/Frame.h"

#include <cstdio>
#include <cstring>
#include <memory>

// Negative sizes become 0 before the product is taken, so it cannot wrap to a huge count. The
// pixel count relies on width_ and height_ being declared before pixels_, as members are
// initialised in that order.
Frame::Frame(int32_t width, int32_t height, uint32_t fill)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      pixels_(size_t(width_) * size_t(height_), fill)
{
}

PixelMap Frame::View() const
{
    PixelMap m;
    m.width = width_;
    m.height = height_;
    m.rowBytes = width_ * 4;
    // The const_cast lets one View serve both forms of At. The map borrows the vector's memory, so
    // it must not outlive the frame or an assignment to it.
    m.pixels = reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(pixels_.data()));
    return m;
}

PixMapHandle Frame::Handle()
{
    // The record is rebuilt on each call, so it follows the current pixels_. Handles from earlier
    // calls on this frame point at the same cell and see the new values too.
    std::memset(&pixMap_, 0, sizeof pixMap_);
    pixMap_.bounds = {0, 0, width_, height_};
    pixMap_.rowBytes = width_ * 4;
    pixMap_.pixels = reinterpret_cast<uint8_t*>(pixels_.data());
    pixMapCell_ = &pixMap_;
    return &pixMapCell_;
}

namespace {

// The top byte is widened before its shift, because shifting an int by 24 could reach the sign
// bit. Bytes 36 04 00 00 (hex) give 0x436, or 1078.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(uint8_t(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

bool ReadBmp(const std::string& path, Frame& out, std::string& error)
{
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0)
        data.insert(data.end(), buf, buf + n);
    // 54 bytes are the 14-byte file header and the 40-byte info header, so the fixed offsets read
    // below are within the data once this check has passed.
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') {
        error = path + ": not a BMP file";
        return false;
    }
    const uint32_t offset = Le32(&data[10]);
    const int32_t width = int32_t(Le32(&data[18]));
    const int32_t rawHeight = int32_t(Le32(&data[22]));
    const uint16_t bits = Le16(&data[28]);
    const uint32_t compression = Le32(&data[30]);
    // The lower limit on rawHeight also keeps its negation below from overflowing.
    if (width <= 0 || width > 16384 || rawHeight == 0 || rawHeight < -16384 || rawHeight > 16384 ||
        (bits != 24 && bits != 32) || (compression != 0 && !(compression == 3 && bits == 32))) {
        error = path + ": only uncompressed 24- and 32-bit BMP files are read";
        return false;
    }
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and give a
    // stride of 16.
    const size_t stride = (size_t(width) * bits / 8 + 3) & ~size_t(3);
    // Offset is checked first so that the subtraction cannot wrap, and dividing by the stride
    // avoids a product that could overflow.
    if (offset > data.size() || (data.size() - offset) / stride < size_t(height)) {
        error = path + ": file is shorter than its header says";
        return false;
    }
    Frame frame(width, height);
    for (int32_t y = 0; y < height; ++y) {
        // A positive height means the file starts with the bottom row. With height 3, y = 0 then
        // reads file row 2.
        const int32_t fileRow = topDown ? y : height - 1 - y;
        const uint8_t* src = &data[offset + size_t(fileRow) * stride];
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = src + size_t(x) * (bits / 8);
            // 24-bit files carry no alpha, so their pixels are made opaque.
            uint32_t a = bits == 32 ? p[3] : 0xFF;
            frame.At(x, y) = a << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
    }
    // The caller's frame is replaced only here, so it keeps its old picture on every failure
    // above.
    out = std::move(frame);
    return true;
}

bool WriteBmp(const std::string& path, const Frame& frame, std::string& error)
{
    const uint32_t imageBytes = uint32_t(frame.Width()) * uint32_t(frame.Height()) * 4;
    std::vector<uint8_t> v;
    v.push_back('B');
    v.push_back('M');
    // The size field covers headers and pixels: a 2 by 2 frame has 16 image bytes and makes a
    // 70-byte file.
    Put32(v, 54 + imageBytes);
    Put32(v, 0);
    Put32(v, 54);
    Put32(v, 40);
    Put32(v, uint32_t(frame.Width()));
    Put32(v, uint32_t(frame.Height()));  // bottom-up, like the frame
    Put16(v, 1);
    Put16(v, 32);
    Put32(v, 0);
    Put32(v, imageBytes);
    Put32(v, 2835);
    Put32(v, 2835);
    Put32(v, 0);
    Put32(v, 0);
    // Low byte first puts each pixel down as blue, green, red, alpha, and 4-byte pixels need no
    // row padding.
    for (uint32_t p : frame.Stored())
        Put32(v, p);
    // Written to a temporary name first, so that a failed write leaves no half file behind.
    const std::string temp = path + ".part";
    {
        std::unique_ptr<FILE, FileCloser> f(std::fopen(temp.c_str(), "wb"));
        if (!f || std::fwrite(v.data(), 1, v.size(), f.get()) != v.size()) {
            error = "cannot write " + path;
            std::remove(temp.c_str());
            return false;
        }
    }
    // C leaves it to the platform whether rename replaces an existing file, so the old one is
    // removed first. The scope above has already closed the temporary file.
    std::remove(path.c_str());
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path;
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

namespace {

// Each channel is held to 0..255, so a value such as 260 becomes 255 and cannot spill into its
// neighbour.
uint32_t Rgb(int r, int g, int b)
{
    auto c = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

// Each step can be undone (a xor with a shift, or a multiplication by an odd number), so different
// inputs give different results. 0 stays 0.
uint32_t Hash(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

}  // namespace

// The background is painted first, then the square, then the streaks, and later layers overwrite
// earlier ones. Width and height must be at least 1, as the streak positions are remainders by
// both.
Frame MakeTestFrame(int32_t width, int32_t height, int32_t index)
{
    Frame f(width, height);
    static const int kBars[8][3] = {{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                                    {191, 0, 191},   {191, 0, 0},   {0, 0, 191},   {16, 16, 16}};
    // For height 480 the bars take rows 0 to 191, the ramp 192 to 239 and the three patches the
    // rest.
    const int32_t barsEnd = height * 2 / 5;
    const int32_t rampEnd = height / 2;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint32_t p;
            if (y < barsEnd) {
                const int* c = kBars[int64_t(x) * 8 / width];
                p = Rgb(c[0], c[1], c[2]);
            } else if (y < rampEnd) {
                // Dividing by width - 1 makes the last column exactly 255, and a width of 1
                // divides by 1 instead of 0.
                const int v = int(int64_t(x) * 255 / (width > 1 ? width - 1 : 1));
                p = Rgb(v, v, v);
            } else if (x < width / 3) {
                // Skin tones with fine texture.
                const int t = int((Hash(uint32_t(x * 7919 + y * 104729)) & 31)) - 16;
                // t runs from -16 to 15 and depends on x and y alone, so this texture stands still
                // between frames.
                p = Rgb(224 + t / 2, 172 + t, 140 + t);
            } else if (x < 2 * width / 3) {
                // Fine detail: thin lines and a checkerboard for the sharpen, soften and bandwidth
                // filters; saturated colours near the gamut edge.
                const bool line = (x % 6) < 1 || (y % 9) < 1;
                const bool check = ((x / 3) + (y / 3)) % 2 == 0;
                p = line ? Rgb(250, 250, 250) : check ? Rgb(255, 40, 200) : Rgb(20, 240, 60);
            } else {
                // A dark, noisy area whose noise changes from frame to frame.
                const int n = int(Hash(uint32_t(x * 31 + y * 131071 + index * 2654435761u)) & 15);
                p = Rgb(30 + n, 34 + n, 40 + n);
            }
            f.At(x, y) = p;
        }
    }
    // A moving square.
    const int32_t side = height / 6 > 2 ? height / 6 : 2;
    // Multiplying before dividing keeps the rounding from adding up over the frames. At 640 by 480
    // the side is 80 and the remainder is by 560: index 0 gives 213, 13 gives 559, and 14 wraps to
    // 26.
    const int32_t sx = (index * width / 24 + width / 3) % (width > side ? width - side : 1);
    const int32_t sy = rampEnd + (height - rampEnd - side) / 2;
    for (int32_t y = sy; y < sy + side && y < height; ++y)
        for (int32_t x = sx; x < sx + side && x < width; ++x)
            f.At(x, y) = Rgb(250, 200, 30);
    // Dropout streaks: short white and black horizontal runs, in other places on every frame.
    for (int k = 0; k < 6; ++k) {
        // One hash gives both the row and, from its higher bits, the start column. A streak is
        // width / 20 long, so frames narrower than 20 pixels get none.
        const uint32_t h = Hash(uint32_t(index * 97 + k));
        const int32_t y = int32_t(h % uint32_t(height));
        const int32_t x0 = int32_t((h >> 8) % uint32_t(width));
        for (int32_t x = x0; x < x0 + width / 20 && x < width; ++x)
            f.At(x, y) = (k & 1) ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
    }
    return f;
}
