// What the calls that move raw data in chunks share: the steps of a transfer (no list count, the
// bytes kept out of code-set conversion while a request is under way), a reply's bytes taken out
// of it, the size of the chunks a call sends, and the block a transfer gathers against the length
// its first chunk announces.
// Relies on the call frame and the status lists.
#ifndef ZQ_API_TRANSFER_STEPS_H
#define ZQ_API_TRANSFER_STEPS_H

#include <stdint.h>
#include <stdlib.h>

#include <algorithm>

#include "api/call_frame.h"

namespace zqapi {

// The chunked steps of a transfer: its answer is no query's count, and its bytes pass the wire
// unconverted.
template <typename In, typename Out>
struct TransferSteps : CallSteps<In, Out> {
    static constexpr bool kCounts = false;
    void BeforeRequest() { this->session->wire.skipSvrClntBytesConversion = TRUE; }
    void AfterRequest() { this->session->wire.skipSvrClntBytesConversion = FALSE; }
};

// A reply's bytes, taken out of the reply (the result slot keeps nothing of them) and freed when
// this goes.
struct ChunkBytes {
    explicit ChunkBytes(ZqGuardedBytes *b)
        : data(b->ZqGuardedBytes_val), len(b->ZqGuardedBytes_len) {
        *b = {0, nullptr};
    }
    ~ChunkBytes() { free(data); }
    ChunkBytes(const ChunkBytes &) = delete;
    ChunkBytes &operator=(const ChunkBytes &) = delete;
    char *data;
    size_t len;
};

// A chunk a call sends: the session's chunk size less what the call keeps back for the rest of its
// request, and never below the smallest chunk a session may be given less that reserve, so that a
// transfer always advances whatever the chunk size says.
inline size_t SentChunk(int32_t chunkSize, int32_t reserve) {
    int64_t floor = int64_t{ZQ_MIN_CHUNK_SIZE} - reserve;
    return static_cast<size_t>(std::max<int64_t>(int64_t{chunkSize} - reserve, floor));
}

// The bytes of a transfer whose first chunk begins with an 8-byte header: a flag (non-zero: the
// data is compressed) and the length of the data that follows, both most significant byte first.
// Every chunk is counted against that length: more is refused, and the transfer is complete only
// when all of it arrived. The data is kept only when asked (a plain attachment written to a file
// as it arrives is only counted).
class AnnouncedBlock {
  public:
    static constexpr size_t kHeader = 8;
    AnnouncedBlock() = default;
    AnnouncedBlock(const AnnouncedBlock &) = delete;
    AnnouncedBlock &operator=(const AnnouncedBlock &) = delete;
    ~AnnouncedBlock() { Discard(); }

    bool Started() const { return started_; }
    bool Compressed() const { return compressed_; }
    bool Complete() const { return started_ && got_ == announced_; }
    size_t Length() const { return got_; }

    // The header of the first chunk; *rest the bytes of data after it. 8701 when the chunk is
    // too short to hold the header, 233 when the length it announces passes bound.
    int Start(const char *bytes, size_t len, size_t bound, ZQStatusList *status, size_t *rest);
    // Decides whether the data is kept (call once, after Start).
    void Keep(bool keep) { keep_ = keep; }
    // One chunk's data: counted and, when kept, appended (154, 8702 added to status).
    int Append(const char *bytes, size_t len, ZQStatusList *status);
    // 8701 unless every announced byte arrived.
    int CheckComplete(ZQStatusList *status) const;
    // The kept data, NUL-terminated in a block of at least length + 1 bytes; the caller's.
    unsigned char *Take(size_t *len);
    void Discard();

  private:
    bool started_ = false, compressed_ = false, keep_ = false;
    size_t announced_ = 0, got_ = 0, capacity_ = 0;
    unsigned char *data_ = nullptr;
};

}  // namespace zqapi

#endif
