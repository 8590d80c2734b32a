// twart OUTDIR: draws the plug-ins' pictures and writes them as .bmp and .cur files into OUTDIR,
// where the resource scripts under resources/ find them by name: the settings dialogs' logo,
// rotary knob, curve graph background and tool strips, the vectorscope graticule, the
// out-of-gamut mark and the nine monitor tool cursors. Everything is drawn here from code, so the
// pictures can be changed by editing this file. A file art.stamp marks a complete run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <initializer_list>
#include <utility>
#include <vector>

#include "resources/shared/ResourceIds.h"
#include "tools/art/ImageFiles.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const Rgb kKeyGrey = MakeRgb(TW_KEY_GREY);
const Rgb kKeyGreen = MakeRgb(TW_KEY_GREEN);
const Rgb kBlack = MakeRgb(0x000000);
const Rgb kWhite = MakeRgb(0xFFFFFF);
const Rgb kNavy = MakeRgb(0x000080);
const Rgb kGrey = MakeRgb(0x808080);
const Rgb kAmber = MakeRgb(0xCD9219);     // the vectorscope's graticule colour
const Rgb kDimAmber = MakeRgb(0x7B570F);  // its target centre marks and the I and Q axes

// Character art of the tool cells: each character one pixel of the 16-colour palette.
Rgb ToolColor(char ch)
{
    switch (ch) {
    case 'k': return MakeRgb(0x000000);
    case 'R': return MakeRgb(0x800000);
    case 'e': return MakeRgb(0x008000);
    case 'o': return MakeRgb(0x808000);
    case 'n': return MakeRgb(0x000080);
    case 'p': return MakeRgb(0x800080);
    case 't': return MakeRgb(0x008080);
    case 'g': return MakeRgb(0x808080);
    case 'r': return MakeRgb(0xFF0000);
    case 'G': return MakeRgb(0x00FF00);
    case 'y': return MakeRgb(0xFFFF00);
    case 'b': return MakeRgb(0x0000FF);
    case 'm': return MakeRgb(0xFF00FF);
    case 'c': return MakeRgb(0x00FFFF);
    case 'w': return MakeRgb(0xFFFFFF);
    default: return kKeyGrey;
    }
}

constexpr int kCell = TW_TOOL_CELL;

// The artwork shared by a tool cell and the matching cursor uses only black, white and '.'.
const char* const kMagnifier[kCell] = {
    "..kkkkk.......",
    ".kwwwwwk......",
    "kwwwwwwwk.....",
    "kwwwwwwwk.....",
    "kwwwwwwwk.....",
    "kwwwwwwwk.....",
    "kwwwwwwwk.....",
    ".kwwwwwkk.....",
    "..kkkkkkkk....",
    ".......kkkk...",
    "........kkkk..",
    ".........kkkk.",
    "..........kkk.",
    "..............",
};
constexpr int kLensX = 4, kLensY = 4;  // centre of the lens

const char* const kHand[kCell] = {
    "......kk......",
    "..kk.kwwkk....",
    ".kwwkkwwkwk...",
    ".kwwkkwwkwwk..",
    "..kwwkwwkwwkk.",
    "..kwwkwwkwwkwk",
    "kk.kwwwwwwkwwk",
    "kwkkwwwwwwwwwk",
    "kwwkwwwwwwwwk.",
    ".kwwwwwwwwwwk.",
    "..kwwwwwwwwk..",
    "...kwwwwwwwk..",
    "....kwwwwwk...",
    ".....kkkkkk...",
};

const char* const kEyedropper[kCell] = {
    "..............",
    "..........kk..",
    ".........kkkk.",
    "........kkkkk.",
    "......k.kkkk..",
    ".......kkkk...",
    "......kwkkk...",
    ".....kwwwk.k..",
    "....kwwwk.....",
    "...kwwwk......",
    "..kwwwk.......",
    "..kwwk........",
    ".kkk..........",
    "..............",
};
constexpr int kDropperTipX = 1, kDropperTipY = 12;

const char* const kSplitTool[kCell] = {
    "..............",
    ".kkkkkkkkkkkk.",
    ".kbbbbrrwwwwk.",
    ".kbyybrrwggwk.",
    ".kbyybrrwggwk.",
    ".kbbbbrrwwwwk.",
    ".keeeerrggggk.",
    ".keeeerrggggk.",
    ".kkkkkkkkkkkk.",
    "..............",
    "..k........k..",
    ".kkkkk..kkkkk.",
    "..k........k..",
    "..............",
};

const char* const kGamutWarning[kCell] = {
    "..............",
    "......kk......",
    "......kk......",
    ".....kyyk.....",
    ".....kyyk.....",
    "....kykkyk....",
    "....kykkyk....",
    "...kyykkyyk...",
    "...kyykkyyk...",
    "..kyyyyyyyyk..",
    "..kyyykkyyyk..",
    ".kyyyykkyyyyk.",
    ".kkkkkkkkkkkk.",
    "..............",
};

void ToolArt(Canvas& c, int cell, const char* const* rows)
{
    c.Art(cell * kCell, 0, rows, kCell, ToolColor, '\0');
}

// A small window with a navy title bar and a grey drop shadow: the "float it" buttons. The
// client area is x0+2..x0+11, rows 4..10.
void FloatingWindow(Canvas& c, int cell, Rgb client)
{
    const int x0 = cell * kCell;
    c.FillRect(x0 + 2, 2, x0 + 13, 12, kGrey);  // shadow, covered below but for its edge
    c.FillRect(x0 + 1, 1, x0 + 12, 11, kBlack);
    c.FillRect(x0 + 2, 2, x0 + 11, 2, kNavy);
    c.Set(x0 + 10, 2, kWhite);
    c.FillRect(x0 + 2, 4, x0 + 11, 10, client);
}

void PreviewPicture(Canvas& c, int cell)
{
    const int x0 = cell * kCell;
    FloatingWindow(c, cell, ToolColor('b'));
    c.FillRect(x0 + 3, 5, x0 + 4, 6, ToolColor('y'));  // sun
    for (int i = 0; i < 4; ++i)                         // hill
        c.FillRect(x0 + 7 - i, 7 + i, x0 + 8 + i, 7 + i, ToolColor('e'));
    c.FillRect(x0 + 2, 10, x0 + 11, 10, ToolColor('e'));
}

// Green trace of a waveform in the client area of a floating window, one point per column.
void WaveTrace(Canvas& c, int x0, Rgb color)
{
    for (int x = 0; x < 10; ++x)
        c.Set(x0 + 2 + x, 7 - int(std::lround(2.4 * std::sin(x * 0.75))), color);
}

void FloatingWaveform(Canvas& c, int cell)
{
    FloatingWindow(c, cell, kBlack);
    WaveTrace(c, cell * kCell, ToolColor('G'));
}

void ChromaDisplay(Canvas& c, int cell)
{
    const int x0 = cell * kCell;
    c.FillRect(x0 + 1, 2, x0 + 12, 11, kGrey);
    c.FillRect(x0 + 2, 3, x0 + 11, 10, kBlack);
    for (int x = 0; x < 10; ++x) {  // luma trace with the chroma envelope around it
        const int y = 7 - int(std::lround(1.6 * std::sin(x * 0.75)));
        c.Set(x0 + 2 + x, y - 2, ToolColor('m'));
        c.Set(x0 + 2 + x, y + 2, ToolColor('c'));
        c.Set(x0 + 2 + x, y, ToolColor('G'));
    }
}

void PeakIndicators(Canvas& c, int cell)
{
    const int x0 = cell * kCell;
    c.FillRect(x0 + 1, 2, x0 + 12, 11, kGrey);
    c.FillRect(x0 + 2, 3, x0 + 11, 10, kBlack);
    WaveTrace(c, x0, ToolColor('G'));
    c.FillRect(x0 + 2, 4, x0 + 11, 4, ToolColor('r'));   // held maximum
    c.FillRect(x0 + 2, 10, x0 + 11, 10, ToolColor('r'));  // held minimum
}

void FloatingVectorscope(Canvas& c, int cell)
{
    const int x0 = cell * kCell;
    FloatingWindow(c, cell, kBlack);
    const Rgb olive = ToolColor('o');
    const int cx = x0 + 6, cy = 7;
    for (int a = 0; a < 360; a += 10)
        c.Set(cx + int(std::lround(3.6 * std::cos(a * kPi / 180))), cy - int(std::lround(3.0 * std::sin(a * kPi / 180))), olive);
    c.Set(cx + 1, cy - 1, ToolColor('G'));
    c.Set(cx, cy, ToolColor('G'));
    c.Set(cx - 1, cy, ToolColor('G'));
    c.Set(cx - 2, cy + 1, ToolColor('G'));
}

void ZebraStripes(Canvas& c, int cell)
{
    const int x0 = cell * kCell;
    c.FillRect(x0 + 1, 1, x0 + 12, 12, kBlack);
    for (int y = 2; y <= 11; ++y)
        for (int x = 2; x <= 11; ++x)
            c.Set(x0 + x, y, ((x + y) / 2) % 2 == 0 ? kWhite : kBlack);
}

enum Tool { kSplit, kSample, kZoom, kHandTool, kFloat, kZebra, kGamut };

void DrawTool(Canvas& c, int cell, Tool t)
{
    switch (t) {
    case kSplit: ToolArt(c, cell, kSplitTool); break;
    case kSample: ToolArt(c, cell, kEyedropper); break;
    case kZoom: ToolArt(c, cell, kMagnifier); break;
    case kHandTool: ToolArt(c, cell, kHand); break;
    case kFloat: PreviewPicture(c, cell); break;
    case kZebra: ZebraStripes(c, cell); break;
    case kGamut: ToolArt(c, cell, kGamutWarning); break;
    }
}

Canvas ToolStrip(std::initializer_list<Tool> tools)
{
    Canvas c(int(tools.size()) * kCell, kCell, kKeyGrey);
    int cell = 0;
    for (Tool t : tools)
        DrawTool(c, cell++, t);
    return c;
}

// The logo: "TW" in a navy badge and the product name, on the transparent light grey.
Canvas Logo()
{
    Canvas c(TW_LOGO_WIDTH, TW_LOGO_HEIGHT, kKeyGrey);
    c.FillRect(3, 1, 34, 18, kNavy);
    c.FillRect(2, 2, 35, 17, kNavy);
    c.Text(3 + (32 - Canvas::TextWidth("TW", 2)) / 2, 3, "TW", kWhite, 2);
    const int x = 44, y = 2;
    c.Text(x + 1, y + 1, "Orvalin", kGrey, 2);
    c.Text(x, y, "Orvalin", kNavy, 2);
    c.FillRect(x, 18, x + Canvas::TextWidth("Orvalin", 2), 18, MakeRgb(0xFF0000));
    return c;
}

// Grid of the curve graph: the 128 x 128 plot (input along x, output up) centred in the
// 160 x 136 world, with lines every 32 codes and the identity diagonal, on near black.
Canvas CurveBackground()
{
    Canvas c(TW_CURVE_WIDTH, TW_CURVE_HEIGHT, MakeRgb(0x101010));
    const int x0 = (TW_CURVE_WIDTH - 128) / 2, y0 = TW_CURVE_HEIGHT - (TW_CURVE_HEIGHT - 128) / 2;
    const Rgb grid = MakeRgb(0x303838), frame = MakeRgb(0x707878);
    for (int i = 1; i < 8; ++i) {
        const Rgb col = i == 4 ? MakeRgb(0x404A4A) : grid;
        c.Line(x0 + 16 * i, y0 - 128, x0 + 16 * i, y0, col);
        c.Line(x0, y0 - 16 * i, x0 + 128, y0 - 16 * i, col);
    }
    for (int i = 0; i <= 128; i += 2)
        c.Set(x0 + i, y0 - i, MakeRgb(0x505858));
    c.Line(x0, y0 - 128, x0 + 128, y0 - 128, frame);
    c.Line(x0, y0, x0 + 128, y0, frame);
    c.Line(x0, y0 - 128, x0, y0, frame);
    c.Line(x0 + 128, y0 - 128, x0 + 128, y0, frame);
    return c;
}

// The docked vectorscope's graticule at 160 x 120: the layout the scope uses when it draws the
// graticule at larger sizes, in U/V code units of 19325/65536 pixel each.
Canvas Graticule()
{
    const int W = TW_GRATICULE_WIDTH, H = TW_GRATICULE_HEIGHT;
    Canvas c(W, H, kBlack);
    const double unit = (W * 19325 / 160) / 65536.0;
    const int cx = W / 2, cy = H / 2;
    auto u = [unit](double n) { return double(int(n * unit)); };
    const double R = u(180);
    auto at = [&](double deg, double r) {
        return std::pair<double, double>(cx + r * std::cos(deg * kPi / 180), cy - r * std::sin(deg * kPi / 180));
    };

    // I and Q axes, dim, under everything else.
    for (double deg : {123.0, 33.0}) {
        const auto a = at(deg, R), b = at(deg + 180, R);
        c.LineAA(a.first, a.second, b.first, b.second, kDimAmber);
    }
    c.Text(int(at(123, R - 7).first) - 4, int(at(123, R - 7).second) - 3, "I", kDimAmber);
    c.Text(int(at(33, R + 4).first), int(at(33, R + 4).second) - 3, "Q", kDimAmber);

    // B-Y and R-Y axes from 85 to 195 units out, and the centre cross.
    c.Line(cx - int(u(195)), cy, cx - int(u(85)), cy, kAmber);
    c.Line(cx + int(u(85)), cy, cx + int(u(195)), cy, kAmber);
    c.Line(cx - int(u(10)), cy, cx + int(u(10)), cy, kAmber);
    c.Line(cx, cy - int(u(195)), cx, cy - int(u(85)), kAmber);
    c.Line(cx, cy + int(u(85)), cx, cy + int(u(195)), kAmber);
    c.Line(cx, cy - int(u(10)), cx, cy + int(u(10)), kAmber);
    c.Text(W - Canvas::TextWidth("B-Y") - 1, cy - 8, "B-Y", kAmber);
    c.Text(cx + 3, 0, "R-Y", kAmber);

    // The circle with a tick every 10 degrees, longer every 30.
    c.ArcAA(cx, cy, R, 0, 360, kAmber);
    for (int deg = 0; deg < 360; deg += 10) {
        const double len = deg % 30 == 0 ? 3.0 : 1.5;
        const auto a = at(deg, R), b = at(deg, R - len);
        c.LineAA(a.first, a.second, b.first, b.second, kAmber);
    }

    // Colour bar targets: (box size, angle, magnitude) as the drawn graticule places them.
    struct Target { double box, angle, magnitude; };
    const Target targets[] = {{30, 61, 0.82}, {30, 103, 0.88}, {25, 167, 0.62},
                              {30, 241, 0.82}, {30, 283, 0.88}, {25, 347, 0.62}};
    auto radial = [&](double deg, double r1, double r2, Rgb col) {
        const auto a = at(deg, r1), b = at(deg, r2);
        c.LineAA(a.first, a.second, b.first, b.second, col);
    };
    for (const Target& t : targets) {
        const double lo = (t.magnitude - 0.045) * R, hi = (t.magnitude + 0.045) * R;
        c.ArcAA(cx, cy, t.magnitude * R, t.angle - 3, t.angle + 3, kDimAmber);
        radial(t.angle, lo, hi, kDimAmber);
        c.ArcAA(cx, cy, lo, t.angle - 3, t.angle + 3, kAmber);
        c.ArcAA(cx, cy, hi, t.angle - 3, t.angle + 3, kAmber);
        radial(t.angle - 3, lo, hi, kAmber);
        radial(t.angle + 3.2, lo, hi, kAmber);
        const double half = t.box * 0.005, tick = t.box / 300;
        const bool inside = t.magnitude + half < 1;
        for (double side : {-1.0, 1.0}) {
            const double a1 = t.angle + side * 10, a2 = t.angle + side * 7;
            c.ArcAA(cx, cy, (t.magnitude - half) * R, std::min(a1, a2), std::max(a1, a2), kAmber);
            if (inside)
                c.ArcAA(cx, cy, (t.magnitude + half) * R, std::min(a1, a2), std::max(a1, a2), kAmber);
            radial(a1, (t.magnitude - half) * R, (t.magnitude - tick) * R, kAmber);
            radial(a1, inside ? (t.magnitude + half) * R : R, (t.magnitude + tick) * R, kAmber);
        }
    }

    // Target labels, centred 14 pixels inward of their targets, clear of the corner marks.
    const char* const labels[] = {"Mg", "R", "Yl", "G", "Cy", "B"};
    for (size_t i = 0; i < 6; ++i) {
        const auto p = at(targets[i].angle, targets[i].magnitude * R - 14);
        c.Text(int(p.first) - Canvas::TextWidth(labels[i]) / 2, int(p.second) - 3, labels[i], kAmber);
    }
    return c;
}

Canvas GamutMark()
{
    Canvas c(TW_GAMUT_MARK_WIDTH, TW_GAMUT_MARK_HEIGHT, kKeyGrey);
    const Rgb yellow = MakeRgb(0xFFFF00), red = MakeRgb(0xFF0000);
    const int apex = TW_GAMUT_MARK_WIDTH / 2, base = TW_GAMUT_MARK_HEIGHT - 1;
    for (int y = 0; y <= base; ++y) {  // triangle, half a pixel wider on each side per row
        const int half = y * apex / base;
        c.FillRect(apex - half, y, apex + half, y, red);
        if (y > 1 && y < base)
            c.FillRect(apex - half + 2, y, apex + half - 2, y, yellow);
    }
    c.FillRect(apex, 4, apex, base - 5, kBlack);  // "!"
    c.FillRect(apex, base - 3, apex, base - 2, kBlack);
    return c;
}

// Cursors: the art's black and white, then a white rim around the black where the cursor is
// clear, so it shows on dark pictures too.
void CursorArt(CursorImage& cur, int x0, int y0, const char* const* rows, int rowCount)
{
    for (int y = 0; y < rowCount; ++y)
        for (int x = 0; rows[y][x] != '\0'; ++x) {
            const char ch = rows[y][x];
            if (ch == 'k' || ch == 'w')
                cur.px[y0 + y][x0 + x] = ch == 'k' ? CursorPixel::Black : CursorPixel::White;
        }
}

void AddRim(CursorImage& cur)
{
    constexpr int n = CursorImage::kSize;
    CursorImage out = cur;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (cur.px[y][x] != CursorPixel::Clear)
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx >= 0 && yy >= 0 && xx < n && yy < n && cur.px[yy][xx] == CursorPixel::Black)
                        out.px[y][x] = CursorPixel::White;
                }
        }
    cur = out;
}

void CursorDot(CursorImage& cur, int x, int y, CursorPixel p = CursorPixel::Black)
{
    if (x >= 0 && y >= 0 && x < CursorImage::kSize && y < CursorImage::kSize)
        cur.px[y][x] = p;
}

enum class LensSign { None, Plus, Minus, OnePlus, OneMinus };

// The magnifier with its sign in the lens; the "1" forms (at factor 1.0) carry the sign small at
// the lens's upper right. Offset by one pixel so the rim fits; the hot spot is the lens centre.
CursorImage ZoomCursor(LensSign sign)
{
    CursorImage cur;
    const int o = 1, cx = o + kLensX, cy = o + kLensY;
    CursorArt(cur, o, o, kMagnifier, kCell);
    const bool one = sign == LensSign::OnePlus || sign == LensSign::OneMinus;
    if (sign == LensSign::Plus || sign == LensSign::Minus) {
        for (int d = -2; d <= 2; ++d)
            CursorDot(cur, cx + d, cy);
        if (sign == LensSign::Plus)
            for (int d = -2; d <= 2; ++d)
                CursorDot(cur, cx, cy + d);
    }
    if (one) {
        for (int d = -2; d <= 2; ++d)
            CursorDot(cur, cx, cy + d);
        CursorDot(cur, cx - 1, cy - 1);
        const int sx = o + 12, sy = o + 1;  // the small sign
        for (int d = -1; d <= 1; ++d)
            CursorDot(cur, sx + d, sy);
        if (sign == LensSign::OnePlus) {
            CursorDot(cur, sx, sy - 1);
            CursorDot(cur, sx, sy + 1);
        }
    }
    AddRim(cur);
    cur.hotX = cx;
    cur.hotY = cy;
    return cur;
}

CursorImage ArtCursor(const char* const* rows, int hotX, int hotY)
{
    CursorImage cur;
    CursorArt(cur, 1, 1, rows, kCell);
    AddRim(cur);
    cur.hotX = 1 + hotX;
    cur.hotY = 1 + hotY;
    return cur;
}

// The split-screen cursor: the dividing line with arrows to both sides; `horizontal` turns it a
// quarter (the split across, chosen with Ctrl).
CursorImage SplitCursor(bool horizontal)
{
    static const char* const kRows[15] = {
        ".......k.......",
        ".......k.......",
        ".......k.......",
        ".......k.......",
        ".......k.......",
        "..k....k....k..",
        ".kk....k....kk.",
        "kkkkkk.k.kkkkkk",
        ".kk....k....kk.",
        "..k....k....k..",
        ".......k.......",
        ".......k.......",
        ".......k.......",
        ".......k.......",
        ".......k.......",
    };
    CursorImage cur;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            if (kRows[y][x] == 'k')
                CursorDot(cur, 1 + (horizontal ? y : x), 1 + (horizontal ? x : y));
    AddRim(cur);
    cur.hotX = 8;
    cur.hotY = 8;
    return cur;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: twart OUTDIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const std::vector<Rgb>& vga = StandardPalette16();
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        {"logo.bmp", EncodeBmp24(Logo())},
        {"vs_graticule.bmp", EncodeBmp24(Graticule())},
        {"curve_background.bmp", EncodeBmp24(CurveBackground())},
        {"tools_compact.bmp", EncodeBmpPalette(ToolStrip({kSplit, kZoom, kHandTool, kFloat}), vga, 4)},
        {"tools_monitor.bmp",
         EncodeBmpPalette(ToolStrip({kSplit, kSample, kZoom, kHandTool, kFloat, kZebra, kGamut}), vga, 4)},
        {"tools_waveform.bmp", EncodeBmpPalette([] {
             Canvas c(3 * kCell, kCell, kKeyGrey);
             FloatingWaveform(c, 0);
             ChromaDisplay(c, 1);
             PeakIndicators(c, 2);
             return c;
         }(), vga, 4)},
        {"tools_vectorscope.bmp", EncodeBmpPalette([] {
             Canvas c(kCell, kCell, kKeyGrey);
             FloatingVectorscope(c, 0);
             return c;
         }(), vga, 4)},
        {"gamut_mark.bmp", EncodeBmp24(GamutMark())},
        {"zoom_in.cur", EncodeCursor(ZoomCursor(LensSign::Plus))},
        {"zoom_out.cur", EncodeCursor(ZoomCursor(LensSign::Minus))},
        {"zoom_in_100.cur", EncodeCursor(ZoomCursor(LensSign::OnePlus))},
        {"zoom_out_100.cur", EncodeCursor(ZoomCursor(LensSign::OneMinus))},
        {"no_zoom.cur", EncodeCursor(ZoomCursor(LensSign::None))},
        {"hand.cur", EncodeCursor(ArtCursor(kHand, 7, 7))},
        {"split.cur", EncodeCursor(SplitCursor(false))},
        {"sample.cur", EncodeCursor(ArtCursor(kEyedropper, kDropperTipX, kDropperTipY))},
        {"split_ctrl.cur", EncodeCursor(SplitCursor(true))},
    };
    for (const auto& f : files)
        if (!WriteFileBytes(dir + f.first, f.second)) {
            std::fprintf(stderr, "twart: cannot write %s%s\n", dir.c_str(), f.first);
            return 1;
        }
    if (!WriteFileBytes(dir + "art.stamp", std::vector<uint8_t>{'o', 'k', '\n'})) {
        std::fprintf(stderr, "twart: cannot write %sart.stamp\n", dir.c_str());
        return 1;
    }
    return 0;
}
