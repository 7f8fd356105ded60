/*
 * Turns repeated looks at phase and page into a ring of read pages; page() counts from first_, the
 * oldest kept.
 */
#include "ui/text_log.h"

#include "engine/phases.h"

namespace kiri {

void TTextLog::follow(int phase, int page) {
    const bool typing = phase == phTyping;
    if (typing && (!typing_ || page != typingPage_)) add(page);
    typing_ = typing;
    typingPage_ = page;
}

void TTextLog::add(int page) {
    const auto value = static_cast<std::uint16_t>(page);
    if (count_ < kCapacity) {
        pages_[(first_ + count_) % kCapacity] = value;
        ++count_;
    } else {
        // Full: the newest page takes the oldest slot, and first_ moves on.
        pages_[first_] = value;
        first_ = (first_ + 1) % kCapacity;
    }
}

int TTextLog::page(std::size_t i) const {
    return pages_[(first_ + i) % kCapacity];
}

}  // namespace kiri
