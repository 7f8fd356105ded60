/*
 * Turns rendered RGBA images into 24-bit bitmaps and turns finished bitmaps into bytes or C++
 * source. renderPicture drives the first half: it renders, flattens over black and, for a mask,
 * snaps the result to the palette and throws if a pixel would not snap. writeImagePack and
 * writeBuiltinPictures form the second half; they take bitmaps as given and check only their
 * number, size or emptiness.
 */
#include "art/picture.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "interaction/mask_palette.h"
#include "platform/bmp_codec.h"
#include "ui/builtin_pictures.h"

namespace kiri::art {

namespace {

// Limits the positions quoted in an error message, not the number of pixels counted.
constexpr std::size_t kReportedPixels = 5;

// The largest of the three channel differences, so one channel far off is enough to reject a
// colour: (250,10,0) against (255,0,0) gives 5, 10 and 0, hence 10, beyond the tolerance of 8. The
// values are unsigned, so the smaller is taken from the larger to avoid wrapping.
unsigned channelDistance(TColor a, TColor b) {
    const auto diff = [](unsigned x, unsigned y) { return x > y ? x - y : y - x; };
    const unsigned dr = diff(redOf(a), redOf(b));
    const unsigned dg = diff(greenOf(a), greenOf(b));
    const unsigned db = diff(blueOf(a), blueOf(b));
    return std::max({dr, dg, db});
}

// The search starts from black, which makes black a valid answer whether or not the palette lists
// it. A tie keeps the earlier candidate.
TColor nearestMaskColour(TColor c, unsigned& distance) {
    TColor best = clBlack;
    distance = channelDistance(c, clBlack);
    for (const TMaskColour& entry : kMaskPalette) {
        const unsigned d = channelDistance(c, entry.value);
        if (d < distance) {
            distance = d;
            best = entry.value;
        }
    }
    return best;
}

std::string hexColour(TColor c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", redOf(c), greenOf(c), blueOf(c));
    return text;
}

}  // namespace

TBitmap flattenOnBlack(const TRgbaImage& image) {
    TBitmap bitmap(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* in = image.rgba.data() + std::size_t(y) * image.width * 4;
        std::uint8_t* out = bitmap.scanLine(y);
        for (int x = 0; x < image.width; ++x, in += 4, out += 3) {
            const unsigned a = in[3];
            // The bitmap stores blue first, hence 2 - c. Adding 127 rounds to nearest: 200 at
            // alpha 128 gives 25727 / 255 = 100, and alpha 255 leaves the value unchanged.
            for (int c = 0; c < 3; ++c)
                out[2 - c] = static_cast<std::uint8_t>((in[c] * a + 127) / 255);
        }
    }
    return bitmap;
}

TMaskCheck snapToMaskPalette(TBitmap& mask) {
    TMaskCheck check;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            unsigned distance = 0;
            const TColor snapped = nearestMaskColour(mask.canvas().pixel(x, y), distance);
            if (distance <= kMaskSnapTolerance) {
                mask.canvas().setPixel(x, y, snapped);
            } else {
                // The count goes on after the list is full, because ok() depends on the count
                // alone.
                if (check.firstAmbiguous.size() < kReportedPixels)
                    check.firstAmbiguous.push_back({x, y});
                ++check.ambiguousCount;
            }
        }
    }
    return check;
}

TBitmap renderPicture(const TSvgSource& source) {
    // Flattening comes before the mask check, so a fully transparent mask pixel is already black
    // and passes. A half transparent one has become a darker colour that must itself lie near the
    // palette.
    TBitmap bitmap = flattenOnBlack(renderSvg(source));
    if (!source.isMask()) return bitmap;
    // Ambiguous pixels keep their rendered colour, which the message shows.
    const TMaskCheck check = snapToMaskPalette(bitmap);
    if (check.ok()) return bitmap;
    std::string message = source.describe() + ": " + std::to_string(check.ambiguousCount) +
                          " pixels lie between mask colours (antialiasing or blending left on?):";
    for (const TPoint& p : check.firstAmbiguous)
        message += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ") " +
                   hexColour(bitmap.canvas().pixel(p.x, p.y));
    throw std::runtime_error(message);
}

std::vector<std::uint8_t> writeImagePack(std::span<const TBitmap> pictures) {
    std::vector<std::uint8_t> pack;
    for (const TBitmap& picture : pictures) {
        if (picture.empty()) throw std::invalid_argument("an image pack entry cannot be empty");
        const std::vector<std::uint8_t> file = encodeBmp24(picture);
        // The length is written from an unsigned value but read as signed, so the limit is the
        // signed maximum.
        if (file.size() > std::size_t(std::numeric_limits<std::int32_t>::max()))
            throw std::length_error("an image pack entry is too large for its length field");
        const auto length = static_cast<std::uint32_t>(file.size());
        // Lowest byte first: a file of 3126 bytes (0x0C36) is preceded by 36 0C 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            pack.push_back(static_cast<std::uint8_t>(length >> shift));
        pack.insert(pack.end(), file.begin(), file.end());
    }
    return pack;
}

std::string writeBuiltinPictures(const TBitmap& windowIcon, std::span<const TBitmap> itemIcons) {
    // The generated array has a fixed number of rows, one for the window icon and one per item.
    if (itemIcons.size() != std::size_t(kItemIconCount))
        throw std::invalid_argument("the program holds exactly " + std::to_string(kItemIconCount) +
                                    " item icons");
    std::string out =
        "// Made by kiri_art from the SVG sources in content/art; the build writes it.\n"
        "#include \"ui/builtin_pictures.h\"\n\n"
        "namespace kiri {\nnamespace {\n\n"
        "constexpr std::uint8_t kPixels[" +
        std::to_string(kItemIconCount + 1) + "][" + std::to_string(kBuiltinPictureBytes) +
        "] = {\n";
    // Writes one row of the array, 24 numbers to a line, which is eight pixels of three bytes. The
    // second condition ends a last line that is shorter.
    const auto emit = [&out](const TBitmap& picture, const std::string& name) {
        if (picture.width() != kBuiltinPictureSide || picture.height() != kBuiltinPictureSide)
            throw std::invalid_argument(name + " must be " + std::to_string(kBuiltinPictureSide) +
                                        "×" + std::to_string(kBuiltinPictureSide));
        out += "    {  // " + name + "\n";
        const auto bytes = picture.bytes();
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            out += (i % 24 == 0) ? "        " : " ";
            out += std::to_string(bytes[i]) + ",";
            if (i % 24 == 23 || i + 1 == bytes.size()) out += "\n";
        }
        out += "    },\n";
    };
    // The window icon must come first: it takes row 0, so item N lands in row N and the generated
    // itemIconPixels can index without an offset.
    emit(windowIcon, "window icon");
    for (std::size_t i = 0; i < itemIcons.size(); ++i)
        emit(itemIcons[i], "item " + std::to_string(i + 1));
    out +=
        "};\n\n}  // namespace\n\n"
        "std::span<const std::uint8_t> itemIconPixels(int item) {\n"
        "    if (item < 1 || item > kItemIconCount) return {};\n"
        "    return kPixels[item];\n}\n\n"
        "std::span<const std::uint8_t> windowIconPixels() { return kPixels[0]; }\n\n"
        "}  // namespace kiri\n";
    return out;
}

}  // namespace kiri::art
