/*
 * Compares a composed frame with a PNG on disk and puts the outcome into words.
 * checkReferenceFrame either rewrites the reference or loads it. A reference that is absent,
 * unreadable or of another size leaves `expected` empty and goes straight to the common ending,
 * which saves the frame and returns the message. Only a reference of the frame's own size reaches
 * the pixel comparison.
 */
#include "headless/reference_frame.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "headless/png_codec.h"

namespace kiri {

namespace fs = std::filesystem;

namespace {

void writePng(const fs::path& path, const TBitmap& bitmap,
              TPngPacking packing = TPngPacking::Quick) {
    const std::vector<std::uint8_t> bytes = encodePng(bitmap, packing);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Tested after the write, which also catches a file that could not be opened, since such a
    // stream stays failed.
    if (!out) throw EPngError("cannot write " + path.string());
}

std::string sizeOf(const TBitmap& b) {
    return std::to_string(b.width()) + "x" + std::to_string(b.height());
}

}  // namespace

TBitmap differencePicture(const TBitmap& frame, const TBitmap& reference) {
    TBitmap out = TBitmap::uninitialized(frame.width(), frame.height());
    for (int y = 0; y < frame.height(); ++y) {
        const std::uint8_t* a = frame.scanLine(y);
        const std::uint8_t* b = reference.scanLine(y);
        std::uint8_t* o = out.scanLine(y);
        for (int x = 0; x < frame.width() * 3; x += 3) {
            if (std::equal(a + x, a + x + 3, b + x)) {
                // The sum of three bytes is at most 765, and 765 / 12 is 63, so the grey runs from
                // 64 for black to 127 for white.
                const auto grey = static_cast<std::uint8_t>(64 + (a[x] + a[x + 1] + a[x + 2]) / 12);
                std::fill(o + x, o + x + 3, grey);
            } else {
                o[x] = 0xFF;  // blue, green, red: magenta
                o[x + 1] = 0x00;
                o[x + 2] = 0xFF;
            }
        }
    }
    return out;
}

std::optional<std::string> checkReferenceFrame(const TBitmap& frame, const std::string& name,
                                               const TReferenceFrames& where,
                                               std::size_t tolerance) {
    // An absolute `name` replaces the folder, by the rule of the path operator.
    const fs::path reference = where.referenceDir / name;
    // Returns before the old reference is read, so one that is absent or damaged can be replaced
    // too.
    if (where.rewrite) {
        writePng(reference, frame, TPngPacking::Smallest);
        return std::nullopt;
    }
    std::string found;
    std::optional<TBitmap> expected;
    std::ifstream in(reference, std::ios::binary);
    if (!in) {
        found = "there is no reference frame " + reference.string() +
                " (KIRIMIYA_REWRITE_FRAMES=1 writes it)";
    } else {
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        try {
            expected = decodePng(bytes);
        } catch (const EPngError& e) {
            found = "the reference frame " + reference.string() + " cannot be read: " + e.what();
        }
    }
    if (expected && (expected->width() != frame.width() || expected->height() != frame.height())) {
        found = "the frame is " + sizeOf(frame) + ", the reference " + reference.string() + " " +
                sizeOf(*expected);
        // Emptied to keep the loop below, which reads both pictures at the frame's coordinates,
        // from running past a smaller reference.
        expected.reset();
    }
    // Only the last part of `name` counts here: "menus/title.png" gives "title.actual.png"
    // directly in the output folder.
    const fs::path stem = fs::absolute(where.outputDir / fs::path(name).stem()).lexically_normal();
    const fs::path actual = stem.string() + ".actual.png";
    if (expected) {
        if (samePixels(frame, *expected)) return std::nullopt;
        std::size_t count = 0;
        // Starts inside out, so the first differing pixel sets all four edges. Right and bottom
        // are exclusive: a single pixel at (5, 7) is reported as between (5, 7) and (6, 8).
        TRect box{frame.width(), frame.height(), 0, 0};
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                if (std::equal(frame.scanLine(y) + x * 3, frame.scanLine(y) + x * 3 + 3,
                               expected->scanLine(y) + x * 3))
                    continue;
                ++count;
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
        // Within the tolerance the frame passes, and neither picture is written.
        if (count <= tolerance) return std::nullopt;
        const fs::path diff = stem.string() + ".diff.png";
        writePng(diff, differencePicture(frame, *expected));
        found = "the frame differs from " + reference.string() + " in " + std::to_string(count) +
                " pixels between (" + std::to_string(box.left) + ", " + std::to_string(box.top) +
                ") and (" + std::to_string(box.right) + ", " + std::to_string(box.bottom) +
                "); the differences are in " + diff.string();
    }
    writePng(actual, frame);
    return found + "; the frame is in " + actual.string();
}

}  // namespace kiri
