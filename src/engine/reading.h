// The player's ways of reading the story: how fast the strip types, skipping the
// pages read before (in this run or an earlier one), and reading on by itself.
// None of them changes what a page does: a skipped page still plays its scene,
// its sounds and its music, and only its text goes by without a click.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scenario_types.h"

namespace kiri {

// Normal is the game's own typing: one character a step. Slow types at half that
// pace, fast three characters a step, and instant shows the text whole at once.
enum class TTextSpeed { Slow, Normal, Fast, Instant };

struct TReadingOptions {
    TTextSpeed textSpeed = TTextSpeed::Normal;
    // Read pages go by until the first unread page or free play, which end it.
    bool skipMode = false;
    // Every page waiting for its click moves on by itself after a pause that grows
    // with the length of its text.
    bool autoMode = false;
};

// The pause of auto mode after a text of `bytes` CP932 bytes is whole on the strip.
constexpr int autoPauseMs(int bytes) {
    constexpr int kBaseMs = 1000;
    constexpr int kPerCharacterMs = 50;
    return kBaseMs + kPerCharacterMs * (bytes / 2);
}

// The pages whose text the player has seen whole, by page number. It is kept
// across runs as a small file: "KRP1", the page count as two bytes (low byte
// first), and one bit per page, page 0 in the lowest bit of the first byte.
class TReadPages {
public:
    static constexpr std::string_view kMagic = "KRP1";

    bool contains(int page) const;
    // Marks a page read; false when it was already, or lies outside the story.
    bool mark(int page);
    std::size_t count() const { return pages_.count(); }
    bool operator==(const TReadPages&) const = default;

    // The file's bytes: always the story's page count.
    std::string bytes() const;
    // The pages of a file, or what is wrong with it. A file of a longer story (or
    // one that grew) is read up to the pages this story has.
    struct TRead;
    static TRead fromBytes(std::string_view bytes);

private:
    std::bitset<kPageCount> pages_;
};

struct TReadPages::TRead {
    TReadPages pages;
    std::optional<std::string> problem;
};

}  // namespace kiri
