/*
 * Turns a family name, weight and slant into a font file and face index by asking fontconfig for
 * its best match. The match is then checked against the name asked for, so a substitute comes back
 * as an empty choice and the caller can try its next family. The configuration is loaded on the
 * first call and shared by later ones.
 */
#include "platform/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <string_view>

namespace kiri {

namespace {

std::string patternString(FcPattern* p, const char* object) {
    FcChar8* s = nullptr;
    if (FcPatternGetString(p, object, 0, &s) != FcResultMatch) return {};
    // The string belongs to the pattern, so it is copied out before the pattern is destroyed.
    return reinterpret_cast<const char*>(s);
}

int patternInteger(FcPattern* p, const char* object) {
    int value = 0;
    return FcPatternGetInteger(p, object, 0, &value) == FcResultMatch ? value : 0;
}

// A face can list several family names, for instance one per language, so they are tried in turn
// until one matches, ignoring ASCII case.
bool hasFamily(FcPattern* p, const char* family) {
    FcChar8* s = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &s) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(s, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    }
    return false;
}

// fontconfig's configuration, read once: reading it takes a while.
class TFontConfig {
public:
    TFontConfig() : config_(FcInitLoadConfigAndFonts()) {}
    ~TFontConfig() {
        if (config_ != nullptr) FcConfigDestroy(config_);
    }
    TFontConfig(const TFontConfig&) = delete;
    TFontConfig& operator=(const TFontConfig&) = delete;

    FcConfig* get() const { return config_; }

private:
    FcConfig* config_;
};

}  // namespace

TFaceChoice locateFace(const char* family, bool bold, bool italic) {
    static TFontConfig config;
    if (config.get() == nullptr) return {};
    FcPattern* want = FcPatternCreate();
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(want, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(want, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must run before FcFontMatch, which expects the configuration's rules and
    // the defaults already applied to the pattern.
    FcConfigSubstitute(config.get(), want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config.get(), want, &result);
    FcPatternDestroy(want);
    if (found == nullptr) return {};
    // fontconfig always offers something; a named face counts only when it is
    // really there, the generic last resort takes what comes.
    TFaceChoice choice;
    if (std::string_view(family) == kAnySansFamily || hasFamily(found, family)) {
        choice.file = patternString(found, FC_FILE);
        choice.index = patternInteger(found, FC_INDEX);
    }
    FcPatternDestroy(found);
    return choice;
}

}  // namespace kiri
