#include "ani/ani_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace kiri::ani {

namespace {

class TWriter {
public:
    void u16(unsigned v) {
        bytes.push_back(std::uint8_t(v));
        bytes.push_back(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void tag(std::string_view fourcc) { bytes.insert(bytes.end(), fourcc.begin(), fourcc.end()); }

    // Opens a chunk and returns where its size goes; closeChunk fills it in and pads
    // the chunk to an even length, as RIFF wants.
    std::size_t openChunk(std::string_view fourcc) {
        tag(fourcc);
        u32(0);
        return bytes.size();
    }
    void closeChunk(std::size_t start) {
        const std::size_t size = bytes.size() - start;
        for (int i = 0; i < 4; ++i) bytes[start - 4 + i] = std::uint8_t(size >> (8 * i));
        if (size % 2) bytes.push_back(0);
    }

    std::vector<std::uint8_t> bytes;
};

constexpr std::uint32_t kFrameIsCursorFile = 0x1;  // the header's "icon" attribute

// One frame as a cursor file with a single image: directory, info header, the colour
// rows bottom-up, then the mask rows (1 = transparent), each row padded to 32 bits.
void writeCursorFile(TWriter& w, const art::TRgbaImage& frame, int hotX, int hotY) {
    const std::uint32_t maskRow = ((frame.width + 31) / 32) * 4;
    const std::uint32_t imageBytes = 40 + frame.width * frame.height * 4 + maskRow * frame.height;
    w.u16(0);  // reserved
    w.u16(2);  // a cursor
    w.u16(1);  // one image
    w.bytes.push_back(std::uint8_t(frame.width));
    w.bytes.push_back(std::uint8_t(frame.height));
    w.bytes.push_back(0);  // no palette
    w.bytes.push_back(0);
    w.u16(hotX);
    w.u16(hotY);
    w.u32(imageBytes);
    w.u32(6 + 16);  // the image follows the directory

    w.u32(40);
    w.u32(frame.width);
    w.u32(frame.height * 2);  // colour rows and mask rows together
    w.u16(1);
    w.u16(32);
    w.u32(0);  // uncompressed
    w.u32(imageBytes - 40);
    for (int i = 0; i < 4; ++i) w.u32(0);

    for (int y = frame.height - 1; y >= 0; --y) {
        const std::uint8_t* p = frame.rgba.data() + std::size_t(y) * frame.width * 4;
        for (int x = 0; x < frame.width; ++x, p += 4) {
            const bool clear = p[3] == 0;
            w.bytes.push_back(clear ? 0 : p[2]);
            w.bytes.push_back(clear ? 0 : p[1]);
            w.bytes.push_back(clear ? 0 : p[0]);
            w.bytes.push_back(p[3]);
        }
    }
    for (int y = frame.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRow, 0);
        for (int x = 0; x < frame.width; ++x)
            if (frame.rgba[(std::size_t(y) * frame.width + x) * 4 + 3] == 0)
                row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
        w.bytes.insert(w.bytes.end(), row.begin(), row.end());
    }
}

void validate(const TAnimatedCursor& cursor) {
    if (cursor.frames.empty()) throw std::invalid_argument("a cursor needs at least one frame");
    const int width = cursor.frames.front().width;
    const int height = cursor.frames.front().height;
    if (width < 1 || height < 1 || width > kMaxCursorSide || height > kMaxCursorSide)
        throw std::invalid_argument("a cursor frame must be 1 to 255 pixels each way");
    for (const art::TRgbaImage& frame : cursor.frames)
        if (frame.width != width || frame.height != height ||
            frame.rgba.size() != std::size_t(width) * height * 4)
            throw std::invalid_argument("all frames of a cursor must have one size");
    if (cursor.hotX < 0 || cursor.hotY < 0 || cursor.hotX >= width || cursor.hotY >= height)
        throw std::invalid_argument("the hot spot must lie on the frame");
    if (cursor.jiffies.size() != cursor.frames.size() ||
        std::find(cursor.jiffies.begin(), cursor.jiffies.end(), 0u) != cursor.jiffies.end())
        throw std::invalid_argument("every frame needs a duration of at least one jiffy");
}

}  // namespace

std::vector<std::uint8_t> writeAni(const TAnimatedCursor& cursor) {
    validate(cursor);
    const auto frameCount = static_cast<std::uint32_t>(cursor.frames.size());
    const bool evenPace = std::all_of(cursor.jiffies.begin(), cursor.jiffies.end(),
                                      [&](std::uint32_t j) { return j == cursor.jiffies[0]; });

    TWriter w;
    const std::size_t riff = w.openChunk("RIFF");
    w.tag("ACON");

    const std::size_t header = w.openChunk("anih");
    w.u32(36);          // size of this header
    w.u32(frameCount);  // frames
    w.u32(frameCount);  // steps: the frames in their own order, no sequence chunk
    for (int i = 0; i < 4; ++i) w.u32(0);  // size, depth, planes: only raw frames use them
    w.u32(cursor.jiffies[0]);
    w.u32(kFrameIsCursorFile);
    w.closeChunk(header);

    // Frames of their own pace each get a duration; an even pace is the header's rate.
    if (!evenPace) {
        const std::size_t rate = w.openChunk("rate");
        for (std::uint32_t j : cursor.jiffies) w.u32(j);
        w.closeChunk(rate);
    }

    const std::size_t list = w.openChunk("LIST");
    w.tag("fram");
    for (const art::TRgbaImage& frame : cursor.frames) {
        const std::size_t icon = w.openChunk("icon");
        writeCursorFile(w, frame, cursor.hotX, cursor.hotY);
        w.closeChunk(icon);
    }
    w.closeChunk(list);
    w.closeChunk(riff);
    return std::move(w.bytes);
}

}  // namespace kiri::ani
