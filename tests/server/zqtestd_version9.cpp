// The field-list query of protocol versions 8 and 9 (procedure 73) over the entry store: the
// answer is a field-value list per entry, fieldPerEntry slots each (the asked fields in order),
// in chunks of at most maxResponse bytes of values. An entry that does not fit is cut: the chunk
// holds its first slots and field id 0 in the rest, the next chunk holds it again under the same
// id with field id 0 in the slots already sent; a character value cut at the chunk's end is sent
// in two parts at the same slot. numMatches comes with every chunk, totalSent counts the entries
// begun so far.
#include <algorithm>

#include "zqtestd_serve.h"

namespace {

using namespace zqtestd;

// One entry's slots in one chunk: the slot's field id (0: not in this chunk) and its value.
struct Piece {
    std::string id;
    std::vector<std::pair<ZqInternalId, std::string>> slots;  // text values; ints as text
    std::vector<unsigned> types;
};
struct Chunk9 {
    std::vector<Piece> entries;
    int totalSent = 0;
    u_int matches = 0;
};

// Each request id's chunks still to send.
std::map<int, std::vector<Chunk9>> gChunks;
int gNext = 1;

std::vector<Chunk9> Chunks(const ZqGetListEntry8In &in, u_int *matches) {
    std::vector<std::string> ids =
        QueryIds(in.schema, in.qualifier, in.sortList, in.firstRetrieve, in.maxRetrieve, matches);
    const ZqEntryListFieldList &fields = in.getListFields;
    size_t room = in.control.maxResponse > 0 ? in.control.maxResponse : SIZE_MAX;
    std::vector<Chunk9> chunks(1);
    size_t used = 0;
    int begun = 0;
    for (const std::string &id : ids) {
        ++begun;
        Piece piece{id, {}, {}};
        for (u_int f = 0; f < fields.ZqEntryListFieldList_len; ++f) {
            ZqInternalId field = fields.ZqEntryListFieldList_val[f].fieldId;
            ZqValueStruct v = {};
            bool stored = StoredValueOf(in.schema, id, field, &v);
            std::string text;
            unsigned type = stored ? v.dataType : 0;
            if (type == 4 && v.ZqValueStruct_u.charVal) text = v.ZqValueStruct_u.charVal;
            if (type == 2) text = std::to_string(v.ZqValueStruct_u.intVal);
            if (stored)
                xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqValueStruct),
                         reinterpret_cast<char *>(&v));
            piece.slots.push_back({field, text});
            piece.types.push_back(type == 4 || type == 2 ? type : 0);
        }
        // Cut the entry where the chunk is full; the rest goes on in the next chunks.
        size_t slot = 0, offset = 0;
        do {
            Piece part{id, {}, piece.types};
            part.slots.assign(piece.slots.size(), {0, ""});
            while (slot < piece.slots.size()) {
                const std::string &text = piece.slots[slot].second;
                size_t left = text.size() - offset, fits = room > used ? room - used : 0;
                bool cut = piece.types[slot] == 4 && left > fits && fits > 0;
                if (!cut && left > fits && used > 0) break;  // the next chunk starts here
                size_t take = cut ? fits : left;
                part.slots[slot] = {piece.slots[slot].first, text.substr(offset, take)};
                used += std::max<size_t>(take, 1);
                if (cut) {
                    offset += take;
                    break;
                }
                offset = 0;
                ++slot;
            }
            chunks.back().entries.push_back(std::move(part));
            chunks.back().totalSent = begun;
            if (slot < piece.slots.size()) {
                chunks.emplace_back();
                used = 0;
            }
        } while (slot < piece.slots.size());
    }
    return chunks;
}

void Fill(const Chunk9 &chunk, ZqGetListEntryWithFields6Out *out, int slots) {
    auto &list = out->entryList;
    list.ZqEntryListFieldValueList6_len = static_cast<u_int>(chunk.entries.size());
    list.ZqEntryListFieldValueList6_val = static_cast<ZqEntryListFieldValueStruct6 *>(
        calloc(chunk.entries.size() + 1, sizeof(ZqEntryListFieldValueStruct6)));
    for (size_t e = 0; e < chunk.entries.size(); ++e) {
        const Piece &p = chunk.entries[e];
        ZqEntryListFieldValueStruct6 &entry = list.ZqEntryListFieldValueList6_val[e];
        entry.entryId.ZqEntryIdList_len = 1;
        entry.entryId.ZqEntryIdList_val =
            static_cast<ZqEntryIdType *>(calloc(1, sizeof(ZqEntryIdType)));
        memcpy(entry.entryId.ZqEntryIdList_val[0], p.id.c_str(),
               std::min(p.id.size(), sizeof(ZqEntryIdType) - 1));
        entry.entryValues = static_cast<ZqFieldValueList *>(calloc(1, sizeof(ZqFieldValueList)));
        entry.entryValues->ZqFieldValueList_len = static_cast<u_int>(slots);
        entry.entryValues->ZqFieldValueList_val =
            static_cast<ZqFieldValueStruct *>(calloc(slots + 1, sizeof(ZqFieldValueStruct)));
        for (int s = 0; s < slots; ++s) {
            ZqFieldValueStruct &f = entry.entryValues->ZqFieldValueList_val[s];
            f.fieldId = p.slots[s].first;
            if (f.fieldId == 0 || p.types[s] == 0) continue;
            f.value.dataType = p.types[s];
            if (p.types[s] == 4) f.value.ZqValueStruct_u.charVal = Dup(p.slots[s].second);
            if (p.types[s] == 2) f.value.ZqValueStruct_u.intVal = std::stoi(p.slots[s].second);
        }
    }
}

bool ServeListWithFields9(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListEntry8In *>(a);
    auto *out = static_cast<ZqGetListEntryWithFields6Out *>(r);
    EchoControl(&in->control, &out->control);
    LogArgument(call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetListEntry8In), in);
    std::vector<Chunk9> chunks;
    auto it = gChunks.find(in->control.requestId);
    if (in->control.requestId != 0 && it != gChunks.end()) {
        chunks = std::move(it->second);
        gChunks.erase(it);
    } else {
        u_int matches = 0;
        chunks = Chunks(*in, &matches);
        for (Chunk9 &c : chunks) c.matches = matches;
    }
    Chunk9 chunk = std::move(chunks.front());
    chunks.erase(chunks.begin());
    int slots = static_cast<int>(in->getListFields.ZqEntryListFieldList_len);
    Fill(chunk, out, slots);
    out->numMatches = chunk.matches;
    out->totalSent = chunk.totalSent;
    out->fieldPerEntry = slots;
    out->control.done = chunks.empty();
    out->control.requestId = 0;
    if (!chunks.empty()) {
        out->control.requestId = gNext++;
        gChunks[out->control.requestId] = std::move(chunks);
    }
    SetStatus(&out->status, {}, call);
    return true;
}

const Procedure kVersion9Procedures[] = {
    {ZQ_PROC(73, 8, 9, false, ZqGetListEntry8In, ZqGetListEntryWithFields6Out),
     ServeListWithFields9, kC6},
};
ZQTESTD_SERVES(kVersion9Procedures);

}  // namespace
