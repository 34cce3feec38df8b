// The per-thread table of the messages that status lists lost for want of memory.
#include "base/lost_messages.h"

#include <algorithm>
#include <type_traits>

namespace zq {

namespace {

// Stops the build if a member that needs a destructor is added.
static_assert(std::is_trivially_destructible_v<LostMessages>);

thread_local LostMessages tLost = {};

}  // namespace

void NoteLost(const void *list, unsigned type) noexcept {
    if (list == nullptr || type == 0) return;
    // The table keeps one byte per type, so 300 is noted as 255 and does not wrap to 44.
    const auto noted = static_cast<unsigned char>(std::min(type, 255u));
    int free = -1;
    // Looks at every row before taking a free one, since ForgetLost can leave a gap ahead of the
    // list's own row.
    for (int i = 0; i < LostMessages::kRows; ++i) {
        if (tLost.list[i] == list) {
            tLost.type[i] = std::max(tLost.type[i], noted);
            return;
        }
        if (free < 0 && tLost.list[i] == nullptr) free = i;
    }
    if (free < 0) {
        tLost.everyList = std::max(tLost.everyList, noted);
        return;
    }
    tLost.list[free] = list;
    tLost.type[free] = noted;
}

// The worse of the list's own note and everyList: 1 and 2 give 2.
unsigned LostType(const void *list) noexcept {
    if (list == nullptr) return 0;
    unsigned worst = tLost.everyList;
    for (int i = 0; i < LostMessages::kRows; ++i)
        if (tLost.list[i] == list) worst = std::max<unsigned>(worst, tLost.type[i]);
    return worst;
}

// everyList stays, as it cannot be tied to one list; TakeLost clears it.
void ForgetLost(const void *list) noexcept {
    if (list == nullptr) return;
    for (int i = 0; i < LostMessages::kRows; ++i)
        if (tLost.list[i] == list) {
            tLost.list[i] = nullptr;
            tLost.type[i] = 0;
        }
}

LostMessages TakeLost() noexcept {
    LostMessages saved = tLost;
    tLost = LostMessages{};
    return saved;
}

// Replaces the whole table, so notes made since TakeLost are dropped.
void PutLost(const LostMessages &saved) noexcept {
    tLost = saved;
}

}  // namespace zq
