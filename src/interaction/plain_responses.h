// The plain responses of the rooms: a verb at a colour that always chooses the same
// page, and the one page a verb gives at every other point. They are content, kept
// in content/scenario/responses.tsv and compiled into a table at build time; this
// is the reading side.
#pragma once

#include <span>

#include "platform/types.h"

namespace kiri {

struct TPlainResponse {
    int verb;
    // True for the verb's default: it takes every probe result that neither a colour
    // entry nor a conditional row of the verb has taken, black and off-mask included.
    bool otherPoints;
    TColor colour;  // the probe colour; unused for a default
    int page;
};

// The plain responses of a room id: its colour entries in the order written, then at
// most one default per verb. Empty for a room without any.
std::span<const TPlainResponse> plainResponses(int room);

}  // namespace kiri
