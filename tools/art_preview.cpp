// Renders every picture (8x, and at 2x and true size) and the title banner into one labelled
// sheet, /tmp/art_preview.png, for looking at the art. Built with the tests:
//   cmake --build build/test --target spookwick_art_preview && build/test/tools/spookwick_art_preview
// Writes a PPM and lets ImageMagick's `convert` add the labels and make the PNG.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "layout/banner.h"
#include "vocab/pictures.h"

namespace {

using spookwick::Art;

// Indexed by the Art value. The assertion below catches a missing name but not a swapped pair, so
// a new picture needs its name at the same position.
const char* const kNames[] = {
    "None",   "Pelaaja1", "Pelaaja2", "Pelaaja3",  "Pelaaja4",  "Pallo1",    "Pallo2", "Pallo3",
    "Kurp1",  "Kurp2",    "Kurp3",    "Piraatti1", "Piraatti2", "Piraatti3", "Haamu1", "Haamu2",
    "Haamu3", "Kytkin1",  "Kytkin2",  "Ase",       "Puuk",      "Kynt",      "Task",   "Tuul",
    "Kark",   "Koir",     "Ener",     "Candy",     "Icon",
};
constexpr int kCount = static_cast<int>(Art::Count);
static_assert(sizeof kNames / sizeof kNames[0] == kCount);

struct Sheet {
    int width, height;
    std::vector<std::uint32_t> pixels;

    Sheet(int w, int h, std::uint32_t fill) : width(w), height(h), pixels(w * h, fill) {}

    // Anything off the sheet is dropped, so callers may draw past its edges. A pixel is replaced,
    // not blended, whatever its alpha.
    void put(int x, int y, std::uint32_t argb) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[y * width + x] = argb;
    }

    void picture(Art art, int left, int top, int scale) {
        const auto& art_pixels = spookwick::artPixels(art);
        // Each source pixel becomes a square: at scale 8, x from 0 to 7 reads column 0 and x = 8
        // reads column 1.
        for (int y = 0; y < spookwick::kArtSize * scale; ++y) {
            for (int x = 0; x < spookwick::kArtSize * scale; ++x) {
                put(left + x, top + y, art_pixels[(y / scale) * spookwick::kArtSize + x / scale]);
            }
        }
    }

    // A line `thickness` pixels wide with round ends, as a pen of that width draws it.
    void line(double x1, double y1, double x2, double y2, double thickness, std::uint32_t argb) {
        const double r = thickness / 2;
        const int minx = static_cast<int>(std::floor(std::min(x1, x2) - r));
        const int maxx = static_cast<int>(std::ceil(std::max(x1, x2) + r));
        const int miny = static_cast<int>(std::floor(std::min(y1, y2) - r));
        const int maxy = static_cast<int>(std::ceil(std::max(y1, y2) + r));
        const double dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
        for (int y = miny; y <= maxy; ++y) {
            for (int x = minx; x <= maxx; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                // t is the position along the segment nearest to the pixel's centre, 0 at one end
                // and 1 at the other. A segment of no length would divide by zero, so t stays 0
                // and a round dot is drawn.
                double t = len2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / len2 : 0;
                // Clamping makes pixels beyond an end measure to the end point itself, which
                // rounds the ends.
                t = std::fmax(0, std::fmin(1, t));
                const double ex = px - (x1 + t * dx), ey = py - (y1 + t * dy);
                // With thickness 5, r is 2.5: a level stroke at y = 10.5 paints rows 8 to 12,
                // whose centres lie at most 2 away.
                if (ex * ex + ey * ey <= r * r) put(x, y, argb);
            }
        }
    }

    bool writePpm(const char* path) const {
        std::FILE* f = std::fopen(path, "wb");
        if (!f) return false;
        std::fprintf(f, "P6\n%d %d\n255\n", width, height);
        for (std::uint32_t p : pixels) {
            // Separate bytes keep the order red, green, blue on any machine; 0xFFFF8000 is written
            // as 255, 128, 0 and its alpha dropped.
            const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                          static_cast<unsigned char>(p >> 8),
                                          static_cast<unsigned char>(p)};
            std::fwrite(rgb, 1, 3, f);
        }
        // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
        return std::fclose(f) == 0;
    }
};

}  // namespace

int main() {
    constexpr int kScale = 8, kColumns = 6, kGap = 10, kLabel = 22;
    constexpr int kCell = spookwick::kArtSize * kScale;
    // Rounded up: 29 pictures in 6 columns give (29 + 5) / 6 = 5 rows.
    const int rows = (kCount + kColumns - 1) / kColumns;
    const int gridHeight = rows * (kCell + kLabel + kGap);
    const int width = kColumns * (kCell + kGap) + kGap;
    constexpr int kStep = 2 * spookwick::kArtSize + 4;  // one picture in the strips
    const int perLine = (width - kGap) / kStep;
    const int stripLines = (kCount + perLine - 1) / perLine;
    const int stripTop = gridHeight + kGap;
    // Both strips use the double-size step, so a true-size picture stands in the same column as
    // its larger copy.
    const int trueSizeTop = stripTop + stripLines * kStep;
    const int bannerTop = trueSizeTop + stripLines * kStep + kLabel;
    // 80 + 20 + 22 = 122 pixels from the banner's top, enough for its 88-pixel backdrop.
    const int height = bannerTop + 1200 / 15 + 2 * kGap + kLabel;

    Sheet sheet(width, height, 0xFF202830);
    std::string labels;
    for (int i = 0; i < kCount; ++i) {
        const int left = kGap + (i % kColumns) * (kCell + kGap);
        const int top = (i / kColumns) * (kCell + kLabel + kGap) + kLabel;
        sheet.picture(static_cast<Art>(i), left, top, kScale);
        // The name goes into a shell command in single quotes, so kNames must not contain one.
        labels += " -annotate +" + std::to_string(left) + "+" + std::to_string(top - 5) + " '" +
                  std::to_string(i) + " " + kNames[i] + "'";
        // Twice and true size, in strips under the grid.
        const int stripLeft = kGap + (i % perLine) * kStep, stripLine = (i / perLine) * kStep;
        sheet.picture(static_cast<Art>(i), stripLeft, stripTop + stripLine, 2);
        sheet.picture(static_cast<Art>(i), stripLeft, trueSizeTop + stripLine, 1);
    }

    // The banner at true size: twips / 15, 5 pixel orange pen, on the window's black.
    const int bannerLeft = kGap;
    for (int y = 0; y < 1320 / 15; ++y) {
        for (int x = 0; x < 13080 / 15; ++x) sheet.put(bannerLeft + x, bannerTop + y, 0xFF000000);
    }
    // Dividing by 15.0 keeps fractions of a pixel: 100 twips are about 6.67, not 6.
    for (const spookwick::Segment& s : spookwick::kTitleBanner) {
        sheet.line(bannerLeft + s.x1 / 15.0, bannerTop + s.y1 / 15.0, bannerLeft + s.x2 / 15.0,
                   bannerTop + s.y2 / 15.0, 5, 0xFFFF8000);
    }
    labels += " -annotate +" + std::to_string(bannerLeft) + "+" + std::to_string(bannerTop - 5) +
              " 'title banner, true size'";

    const char* ppm = "/tmp/art_preview.ppm";
    if (!sheet.writePpm(ppm)) {
        std::perror(ppm);
        return 1;
    }
    // ImageMagick applies settings to the operators after them, so fill, font and size must come
    // before the labels.
    const std::string command = std::string("convert ") + ppm +
                                " -fill white -font DejaVu-Sans -pointsize 15" + labels +
                                " /tmp/art_preview.png";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "convert failed\n");
        return 1;
    }
    std::printf("/tmp/art_preview.png\n");
    return 0;
}
