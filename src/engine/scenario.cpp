/*
 * Both accessors check a number against their own table's size before indexing, and throw an error
 * naming the valid range.
 */
#include "engine/scenario.h"

#include <string>

#include "platform/errors.h"

namespace kiri {

namespace {

[[noreturn]] void outOfTable(const char* what, int n, std::size_t size) {
    // 681 rows give the range 0–680; the signed cast lets an empty table give -1 instead of
    // wrapping.
    throw EPlatformError(std::string(what) + " " + std::to_string(n) + " はありません (0–" +
                         std::to_string(static_cast<long long>(size) - 1) + ")");
}

}  // namespace

const TPageRecord& TScenario::page(int pageNo) const {
    if (pageNo < 0 || static_cast<std::size_t>(pageNo) >= pages_.size())
        outOfTable("ページ", pageNo, pages_.size());
    return pages_[static_cast<std::size_t>(pageNo)];
}

std::string_view TScenario::message(int messageNo) const {
    if (messageNo < 0 || static_cast<std::size_t>(messageNo) >= messages_.size())
        outOfTable("メッセージ", messageNo, messages_.size());
    const TShortString& text = messages_[static_cast<std::size_t>(messageNo)].text;
    // The view points into the table row itself, so it must not outlive the table.
    return {reinterpret_cast<const char*>(text.bytes.data()), text.length};
}

}  // namespace kiri
