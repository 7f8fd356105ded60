// Read access to the story tables. The engine holds them by reference, so the
// game hands it the built-in tables and tests hand it small ones of their own.
#pragma once

#include <span>
#include <string_view>

#include "engine/scenario_types.h"

namespace kiri {

class TScenario {
public:
    TScenario(std::span<const TPageRecord> pages, std::span<const TMessageRecord> messages)
        : pages_(pages), messages_(messages) {}

    // The row of a page. A number outside the table is a fault in the content or
    // the rules; it is reported, never read past.
    const TPageRecord& page(int pageNo) const;
    // The CP932 bytes of a message row (its length is the row's length byte).
    std::string_view message(int messageNo) const;

private:
    std::span<const TPageRecord> pages_;
    std::span<const TMessageRecord> messages_;
};

}  // namespace kiri
