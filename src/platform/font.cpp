#include "platform/font.h"

#include <fcntl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/bitmap.h"
#include "platform/font_locator.h"

namespace kiri {

namespace {

// Sizes beyond this would only make huge glyph images; nothing the game shows
// comes near it.
constexpr int kMaxPixelHeight = 1024;
// Bytes of rendered glyphs kept before the cache starts over; the game's whole
// character set at its handful of sizes fits with room to spare.
constexpr std::size_t kMaxCachedGlyphBytes = std::size_t{16} << 20;
// Synthetic bold widens every stroke and every advance by one pixel, as the
// original platform's does.
constexpr FT_Pos kBoldStrength = 64;
// Synthetic italic leans glyphs by about 12 degrees around the baseline.
constexpr FT_Fixed kItalicShear = 0x0366A;

// The layout names faces of the original platform, which no free system has and
// which fontconfig does not alias on its own. Each maps to installed free faces,
// tried in order; every list ends, after these, with IPA PGothic and then whatever
// sans-serif face fontconfig offers.
struct TFamilyMapping {
    std::string_view layoutName;
    std::array<const char*, 2> families;
};

constexpr std::array<TFamilyMapping, 5> kFamilyTable{{
    {"ＭＳ 明朝", {"IPAMincho", nullptr}},
    {"ＭＳ Ｐゴシック", {"IPAPGothic", nullptr}},
    {"ＭＳ ゴシック", {"IPAGothic", nullptr}},
    // The title menu's brush script: the brush face is the nearest free one.
    {"HG正楷書体-PRO", {"KouzanBrushFont", "IPAMincho"}},
    {"Comic Sans MS", {"DejaVu Sans", nullptr}},
}};

constexpr const char* kDefaultFamily = "IPAPGothic";

// Family names compare as the platform compares them: ASCII letters in any case.
bool sameFamilyName(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

std::vector<const char*> candidateFamilies(std::string_view layoutName) {
    std::vector<const char*> list;
    for (const TFamilyMapping& m : kFamilyTable) {
        if (sameFamilyName(m.layoutName, layoutName)) {
            for (const char* f : m.families) {
                if (f != nullptr) list.push_back(f);
            }
        }
    }
    list.push_back(kDefaultFamily);
    list.push_back(kAnySansFamily);
    return list;
}

// The next code point of UTF-8 text. A malformed sequence gives U+FFFD and
// consumes its longest valid beginning (at least one byte), so no input stalls
// the walk or reads past the end.
char32_t nextCodePoint(std::string_view s, std::size_t& pos) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned b0 = byteAt(pos++);
    if (b0 < 0x80) return b0;

    int more = 0;
    unsigned lo = 0x80;
    unsigned hi = 0xBF;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        more = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        more = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        more = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;  // no overlong forms
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return kReplacement;
    }
    for (int i = 0; i < more; ++i) {
        if (pos >= s.size()) return kReplacement;
        const unsigned b = byteAt(pos);
        if (b < lo || b > hi) return kReplacement;
        cp = cp << 6 | (b & 0x3F);
        ++pos;
        lo = 0x80;
        hi = 0xBF;
    }
    return cp;
}

// One face at one pixel size, with the cell metrics text is laid out by.
struct TSizedFace {
    FT_Face face = nullptr;
    int ascent = 0;        // pixels from the cell's top to the baseline
    int descent = 0;       // pixels from the baseline to the cell's bottom
    int underlineRow = 0;  // row of the underline, counted from the cell's top
};

struct TGlyph {
    int advance = 0;
    int left = 0;  // image offset from the pen, right positive
    int top = 0;   // image offset above the baseline
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;  // 0..255, width × rows
};

// What one piece of text becomes: its face, cell and glyphs with their pens.
struct TLayout {
    const TSizedFace* face = nullptr;
    long long width = 0;
    int height = 0;
    std::vector<std::pair<long long, const TGlyph*>> glyphs;
};

// Everything fonts need that is worth keeping between two drawings: typing puts
// one character on the screen per step, and none of them may go back to
// fontconfig or open a face again.
class TFontCache {
public:
    TFontCache() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~TFontCache() {
        for (auto& [key, sized] : faces_) {
            if (sized.face != nullptr) FT_Done_Face(sized.face);
        }
        if (library_ != nullptr) FT_Done_FreeType(library_);
    }
    TFontCache(const TFontCache&) = delete;
    TFontCache& operator=(const TFontCache&) = delete;

    std::mutex mutex;

    const TFaceChoice& choose(std::string_view layoutName, bool bold, bool italic) {
        auto key = std::make_tuple(std::string(layoutName), bold, italic);
        auto it = choices_.find(key);
        if (it == choices_.end()) {
            it = choices_.emplace(std::move(key), resolve(layoutName, bold, italic)).first;
        }
        return it->second;
    }

    TLayout layout(const TFont& font, std::string_view utf8) {
        const int pixels = std::clamp(font.height, 1, kMaxPixelHeight);
        const TFaceChoice& choice = choose(font.name, font.bold, font.italic);
        TLayout result;
        result.face = sizedFace(choice, pixels);
        if (result.face == nullptr) {
            result.height = pixels;
            return result;
        }
        result.height = result.face->ascent + result.face->descent;
        if (glyphBytes_ > kMaxCachedGlyphBytes) {
            glyphs_.clear();
            glyphBytes_ = 0;
        }
        // Styles the face does not have are made up when drawing.
        const FT_Long styles = result.face->face->style_flags;
        const bool fakeBold = font.bold && (styles & FT_STYLE_FLAG_BOLD) == 0;
        const bool fakeItalic = font.italic && (styles & FT_STYLE_FLAG_ITALIC) == 0;
        std::size_t pos = 0;
        while (pos < utf8.size()) {
            const char32_t cp = nextCodePoint(utf8, pos);
            // A character the face lacks maps to glyph 0, its .notdef box.
            const FT_UInt index = FT_Get_Char_Index(result.face->face, cp);
            const TGlyph& g = glyph(*result.face, index, fakeBold, fakeItalic);
            result.glyphs.emplace_back(result.width, &g);
            result.width += g.advance;
        }
        return result;
    }

private:
    static TFaceChoice resolve(std::string_view layoutName, bool bold, bool italic) {
        for (const char* family : candidateFamilies(layoutName)) {
            TFaceChoice choice = locateFace(family, bold, italic);
            if (!choice.file.empty()) return choice;
        }
        return {};
    }

    const TSizedFace* sizedFace(const TFaceChoice& choice, int pixels) {
        if (choice.file.empty() || library_ == nullptr) return nullptr;
        auto key = std::make_tuple(choice.file, choice.index, pixels);
        auto it = faces_.find(key);
        if (it == faces_.end()) it = faces_.emplace(std::move(key), openFace(choice, pixels)).first;
        return it->second.face != nullptr ? &it->second : nullptr;
    }

    // A face reads its file through pread rather than FreeType's own mapping of it:
    // the glyphs of a Japanese text are spread over a file of megabytes, and every
    // page a mapping touched would stay resident for as long as the face is open.
    static unsigned long readFont(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                                  unsigned long count) {
        if (count == 0) return 0;  // a seek, which pread needs no help with
        const ssize_t n = pread(static_cast<int>(stream->descriptor.value), buffer, count,
                                static_cast<off_t>(offset));
        return n < 0 ? 0 : static_cast<unsigned long>(n);
    }
    // FreeType calls this when the face is done with, and when it cannot be opened.
    static void closeFont(FT_Stream stream) {
        close(static_cast<int>(stream->descriptor.value));
        delete stream;
    }

    TSizedFace openFace(const TFaceChoice& choice, int pixels) {
        TSizedFace sized;
        const int file = open(choice.file.c_str(), O_RDONLY | O_CLOEXEC);
        if (file < 0) return sized;
        const off_t size = lseek(file, 0, SEEK_END);
        if (size <= 0) {
            close(file);
            return sized;
        }
        auto* stream = new FT_StreamRec{};
        stream->size = static_cast<unsigned long>(size);
        stream->descriptor.value = file;
        stream->read = &TFontCache::readFont;
        stream->close = &TFontCache::closeFont;
        FT_Open_Args args{};
        args.flags = FT_OPEN_STREAM;
        args.stream = stream;
        FT_Face face = nullptr;
        if (FT_Open_Face(library_, &args, choice.index, &face) != 0) return sized;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
            FT_Done_Face(face);
            return sized;
        }
        // The cell spans the face's ascender and descender, internal leading
        // included, as the platform's text height does.
        const FT_Size_Metrics& m = face->size->metrics;
        sized.face = face;
        sized.ascent = static_cast<int>((m.ascender + 63) >> 6);
        sized.descent = static_cast<int>((-m.descender + 63) >> 6);
        if (sized.ascent + sized.descent <= 0) sized.ascent = pixels;

        // The underline sits where the face puts it, one pixel thick, always
        // below the baseline and inside the cell.
        int below = 1;
        if (FT_IS_SCALABLE(face) && face->units_per_EM != 0) {
            const long long position = -static_cast<long long>(face->underline_position);
            below =
                static_cast<int>((position * pixels + face->units_per_EM / 2) / face->units_per_EM);
        }
        const int lastRow = sized.ascent + sized.descent - 1;
        sized.underlineRow = std::min(sized.ascent + std::max(below - 1, 0), lastRow);
        return sized;
    }

    const TGlyph& glyph(const TSizedFace& sized, FT_UInt index, bool bold, bool italic) {
        auto key = std::make_tuple(sized.face, index, bold, italic);
        auto it = glyphs_.find(key);
        if (it == glyphs_.end()) {
            it = glyphs_.emplace(key, render(sized.face, index, bold, italic)).first;
            glyphBytes_ += sizeof(TGlyph) + it->second.coverage.size();
        }
        return it->second;
    }

    static TGlyph render(FT_Face face, FT_UInt index, bool bold, bool italic) {
        TGlyph g;
        // Outlines rather than any embedded bitmaps, so every size is smooth and
        // can be made bold or italic; bitmap-only faces still load.
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0 &&
            FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT) != 0) {
            return g;
        }
        FT_GlyphSlot slot = face->glyph;
        // Advances are whole pixels per glyph, without kerning, as the platform
        // spaces its text.
        const FT_Fixed exact =
            FT_IS_SCALABLE(face) ? slot->linearHoriAdvance : FT_Fixed{slot->advance.x} << 10;
        g.advance = static_cast<int>((exact + 0x8000) >> 16);
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (bold) {
                // Thicken every stroke by a pixel and shift the glyph so that all
                // of the growth lies to the right: the left edge stays where it
                // was and the advance grows by the added pixel.
                FT_Outline_EmboldenXY(&slot->outline, kBoldStrength, 0);
                FT_Outline_Translate(&slot->outline, kBoldStrength / 2, 0);
                g.advance += static_cast<int>(kBoldStrength >> 6);
            }
            if (italic) {
                FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
                FT_Outline_Transform(&slot->outline, &shear);
            }
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;

        const FT_Bitmap& bm = slot->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) return g;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
        const int grays = std::max(bm.num_grays - 1, 1);
        for (int row = 0; row < g.rows; ++row) {
            const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
            std::uint8_t* dst = g.coverage.data() + static_cast<std::size_t>(row) * g.width;
            for (int col = 0; col < g.width; ++col) {
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                    dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) != 0 ? 255 : 0;
                } else {
                    dst[col] = static_cast<std::uint8_t>(src[col] * 255 / grays);
                }
            }
        }
        return g;
    }

    FT_Library library_ = nullptr;
    std::map<std::tuple<std::string, bool, bool>, TFaceChoice> choices_;
    std::map<std::tuple<std::string, int, int>, TSizedFace> faces_;
    std::map<std::tuple<FT_Face, FT_UInt, bool, bool>, TGlyph> glyphs_;
    std::size_t glyphBytes_ = 0;
};

TFontCache& fontCache() {
    static TFontCache cache;
    return cache;
}

// Rows top..bottom-1 and columns left..right-1, cut to the bitmap.
struct TSpan {
    int left, top, right, bottom;
};

TSpan clipped(const TBitmap& target, long long left, long long top, long long right,
              long long bottom) {
    const auto cut = [](long long v, int limit) {
        return static_cast<int>(std::clamp<long long>(v, 0, limit));
    };
    return TSpan{cut(left, target.width()), cut(top, target.height()), cut(right, target.width()),
                 cut(bottom, target.height())};
}

void fill(TBitmap& target, const TSpan& s, TColor color) {
    for (int y = s.top; y < s.bottom; ++y) {
        std::uint8_t* p = target.scanLine(y) + static_cast<std::size_t>(s.left) * 3;
        for (int x = s.left; x < s.right; ++x, p += 3) {
            p[0] = static_cast<std::uint8_t>(blueOf(color));
            p[1] = static_cast<std::uint8_t>(greenOf(color));
            p[2] = static_cast<std::uint8_t>(redOf(color));
        }
    }
}

std::uint8_t blend(unsigned under, unsigned over, unsigned alpha) {
    return static_cast<std::uint8_t>((under * (255 - alpha) + over * alpha + 127) / 255);
}

void blendGlyph(TBitmap& target, long long originX, long long originY, const TGlyph& g,
                TColor color) {
    const TSpan s = clipped(target, originX, originY, originX + g.width, originY + g.rows);
    for (int y = s.top; y < s.bottom; ++y) {
        const std::uint8_t* cov =
            g.coverage.data() + static_cast<std::size_t>(y - originY) * g.width;
        std::uint8_t* p = target.scanLine(y) + static_cast<std::size_t>(s.left) * 3;
        for (int x = s.left; x < s.right; ++x, p += 3) {
            const unsigned a = cov[x - originX];
            if (a == 0) continue;
            p[0] = blend(p[0], blueOf(color), a);
            p[1] = blend(p[1], greenOf(color), a);
            p[2] = blend(p[2], redOf(color), a);
        }
    }
}

}  // namespace

void TFont::setSizePoints(int points) {
    height = pointsToPixels(points);
}

int pointsToPixels(int points) {
    const long long scaled = static_cast<long long>(points) * 96;
    const long long half = scaled < 0 ? -36 : 36;
    return static_cast<int>((scaled + half) / 72);
}

std::string fontFileFor(std::string_view familyName) {
    TFontCache& cache = fontCache();
    std::lock_guard lock(cache.mutex);
    return cache.choose(familyName, false, false).file;
}

TSize textExtent(const TFont& font, std::string_view utf8) {
    TFontCache& cache = fontCache();
    std::lock_guard lock(cache.mutex);
    const TLayout text = cache.layout(font, utf8);
    return TSize{static_cast<int>(std::min<long long>(text.width, std::numeric_limits<int>::max())),
                 text.height};
}

void drawText(TBitmap& target, int x, int y, std::string_view utf8, const TFont& font, bool opaque,
              TColor background) {
    TFontCache& cache = fontCache();
    std::lock_guard lock(cache.mutex);
    const TLayout text = cache.layout(font, utf8);
    // Positions far off the bitmap must not overflow on the way to being clipped.
    const long long left = x;
    const long long top = y;
    if (opaque)
        fill(target, clipped(target, left, top, left + text.width, top + text.height), background);
    if (text.face == nullptr) return;

    const long long baseline = top + text.face->ascent;
    for (const auto& [pen, g] : text.glyphs) {
        blendGlyph(target, left + pen + g->left, baseline - g->top, *g, font.color);
    }
    if (font.underline) {
        const long long row = top + text.face->underlineRow;
        fill(target, clipped(target, left, row, left + text.width, row + 1), font.color);
    }
}

}  // namespace kiri
