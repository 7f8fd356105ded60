// TTextLog: the pages the player has read in this run, oldest first, for the log
// the player can open (履歴). A page counts as read once its text starts typing.
// Only the page numbers are kept, as the text stays in the story tables; past
// kCapacity pages the oldest go. Nothing here is saved or touches the game.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kiri {

class TTextLog {
public:
    static constexpr std::size_t kCapacity = 1000;

    // Looks at the engine after a step or an input: a text that has begun typing
    // since the last look adds its page. Called often enough that no text can
    // start and end between two looks (each typing step is an idle call).
    void follow(int phase, int page);

    std::size_t size() const { return count_; }
    // The page read `i` pages after the oldest one kept.
    int page(std::size_t i) const;

private:
    void add(int page);

    // A ring of page numbers; pages run up to 680, so two bytes each.
    std::array<std::uint16_t, kCapacity> pages_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    bool typing_ = false;
    int typingPage_ = 0;
};

}  // namespace kiri
