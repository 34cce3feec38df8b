// The block a chunked transfer gathers against the length its first chunk announces.
#include "api/transfer_steps.h"

#include <string.h>

namespace zqapi {

namespace {

// What is reserved at first for a transfer: the announced length, but no more than this, so that
// a header that lies about a huge length costs nothing until the data really comes.
constexpr size_t kFirstReserve = size_t{16} << 20;

uint32_t BigEndian32(const unsigned char *p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

int AnnouncedBlock::Start(const char *bytes, size_t len, size_t bound, ZQStatusList *status,
                          size_t *rest) {
    if (len < kHeader)
        return ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_TRANSFER_ENDED_EARLY,
                                  "%zu of %zu header bytes", len, kHeader);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    if (BigEndian32(p + 4) > bound)
        return ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_INVALID_DATA,
                                  "%u bytes announced, the most an answer may hold is %zu",
                                  BigEndian32(p + 4), bound);
    compressed_ = BigEndian32(p) != 0;
    announced_ = BigEndian32(p + 4);
    got_ = 0;
    started_ = true;
    *rest = kHeader;
    return 0;
}

int AnnouncedBlock::Append(const char *bytes, size_t len, ZQStatusList *status) {
    if (len > announced_ - got_)
        return ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_TRANSFER_OVERFLOW,
                                  "%zu bytes, %zu announced", got_ + len, announced_);
    if (keep_) {
        size_t need = got_ + len + 1;
        if (need > capacity_) {
            size_t want =
                std::min(announced_ + 1,
                         std::max({need, capacity_ * 2, std::min(announced_ + 1, kFirstReserve)}));
            void *grown = realloc(data_, want);
            if (grown == nullptr)
                return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
            data_ = static_cast<unsigned char *>(grown);
            capacity_ = want;
        }
        if (len > 0) memcpy(data_ + got_, bytes, len);
        data_[got_ + len] = '\0';
    }
    got_ += len;
    return 0;
}

int AnnouncedBlock::CheckComplete(ZQStatusList *status) const {
    if (Complete()) return 0;
    if (!started_)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_TRANSFER_ENDED_EARLY, "no data");
    return ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_TRANSFER_ENDED_EARLY,
                              "%zu of %zu bytes", got_, announced_);
}

unsigned char *AnnouncedBlock::Take(size_t *len) {
    if (keep_ && data_ == nullptr) {
        // An empty attachment is still a block of one NUL byte.
        data_ = static_cast<unsigned char *>(calloc(1, 1));
    }
    unsigned char *data = data_;
    *len = data ? got_ : 0;
    data_ = nullptr;
    capacity_ = 0;
    return data;
}

void AnnouncedBlock::Discard() {
    free(data_);
    data_ = nullptr;
    capacity_ = 0;
    got_ = 0;
    started_ = false;
}

}  // namespace zqapi
