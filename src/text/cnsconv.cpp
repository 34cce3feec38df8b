// Big5 and EUC-TW (the CNS 11643 planes) both ways, through the range table of the Big5 to CNS
// correspondence kept below; plus the Big5 and EUC-TW length measures. Table-free otherwise;
// output is bounded by ConvSink. A character without a counterpart becomes two question marks.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <array>

#include "text/codeset.h"
#include "text/conv_sink.h"

using zq::text::ConvSink;

namespace {

// One range of the correspondence: Big5 orders b5Start..b5End map to as many CNS orders from
// cnsStart on, in plane cnsPlane (plane 0: cnsStart and cnsEnd are plane-wide orders).
struct B5CnsTableItem {
    int32_t b5Start, b5End, cnsStart, cnsEnd, cnsPlane;
};

// The compact form kept in the source: Big5 first and last order, plane, first CNS order.
struct B5Range {
    int32_t b5Start, b5End, plane, cnsStart;
};

constexpr B5Range kBig5Ranges[] = {
    {0, 147, 1, 0},          {148, 148, 1, 149},      {149, 149, 1, 148},
    {150, 233, 1, 150},      {234, 407, 1, 282},      {408, 440, 1, 3102},
    {471, 1882, 1, 3290},    {1883, 1883, 1, 5126},   {1884, 2307, 1, 4702},
    {2308, 4183, 1, 5127},   {4184, 4570, 1, 7004},   {4571, 4571, 1, 7003},
    {4572, 5096, 1, 7391},   {5097, 5285, 1, 7917},   {5286, 5286, 1, 7916},
    {5287, 5370, 1, 8106},   {5371, 5424, 1, 8191},   {5425, 5425, 1, 8246},
    {5426, 5426, 1, 8245},   {5427, 5516, 1, 8247},   {5517, 5517, 1, 8190},
    {5518, 5871, 1, 8337},   {5872, 5881, 1, 470},    {5882, 5891, 1, 480},
    {5892, 5901, 1, 490},    {5902, 5903, 1, 566},    {5904, 5904, 1, 569},
    {5905, 5905, 1, 571},    {5906, 5908, 1, 576},    {5909, 5909, 1, 583},
    {5910, 5910, 1, 586},    {5911, 5911, 1, 589},    {5912, 5912, 1, 591},
    {5913, 5913, 1, 597},    {5914, 5914, 1, 602},    {5915, 5915, 1, 609},
    {5916, 5916, 1, 614},    {5917, 5918, 1, 615},    {5919, 5920, 1, 620},
    {5921, 5921, 1, 628},    {5922, 5922, 1, 633},    {5923, 5924, 1, 666},
    {5925, 5925, 1, 724},    {5926, 5926, 1, 733},    {6180, 6180, 4, 2},
    {6182, 6182, 4, 3},      {6184, 6184, 4, 9},      {6187, 6187, 4, 49},
    {6290, 6290, 1, 3323},   {6280, 6289, 2, 0},      {6291, 6323, 2, 10},
    {6324, 6371, 2, 44},     {6372, 6372, 2, 43},     {6373, 6418, 2, 92},
    {6419, 6585, 2, 139},    {6586, 6586, 2, 138},    {6587, 8426, 2, 306},
    {8427, 8427, 2, 2792},   {8428, 8535, 2, 2147},   {8536, 8536, 2, 2893},
    {8537, 9073, 2, 2255},   {9074, 9074, 2, 2146},   {9075, 9174, 2, 2793},
    {9175, 9573, 2, 2894},   {9574, 9574, 2, 3093},   {9575, 11211, 2, 3293},
    {11212, 11357, 2, 4931}, {11358, 11644, 2, 5078}, {11645, 11760, 2, 5366},
    {11761, 11761, 2, 4930}, {11762, 11898, 2, 5482}, {11899, 11899, 2, 5077},
    {11900, 12003, 2, 5619}, {12004, 12225, 2, 5724}, {12226, 12226, 2, 6312},
    {12227, 12424, 2, 5946}, {12425, 12425, 2, 5723}, {12426, 12507, 2, 6144},
    {12508, 12508, 2, 5365}, {12509, 12594, 2, 6226}, {12595, 12602, 2, 6313},
    {12603, 12603, 2, 6644}, {12604, 12756, 2, 6321}, {12757, 12757, 2, 6787},
    {12758, 12813, 2, 6474}, {12814, 12926, 2, 6531}, {12927, 13068, 2, 6645},
    {13069, 13113, 2, 6788}, {13114, 13114, 2, 6530}, {13115, 13185, 2, 6833},
    {13186, 13379, 2, 6905}, {13380, 13380, 2, 6904}, {13381, 13870, 2, 7099},
    {13871, 13913, 2, 7590}, {13914, 13914, 2, 7589}, {13915, 13915, 2, 7633},
    {13916, 13916, 2, 7645}, {13917, 13927, 2, 7634}, {13928, 13931, 2, 7646},
    {13932, 13932, 3, 3218}, {13933, 13933, 3, 4371}, {13934, 13934, 3, 3335},
    {13935, 13935, 3, 4459}, {13936, 13936, 3, 1094}, {13937, 13937, 3, 2725},
    {13938, 13938, 3, 4007},
};

constexpr int Big5CnsTableSize = 106;
static_assert(sizeof kBig5Ranges / sizeof kBig5Ranges[0] == Big5CnsTableSize);

constexpr int32_t kPlaneSize = 94 * 94;  // 8836 codes per CNS plane

constexpr std::array<B5CnsTableItem, Big5CnsTableSize> MakeBig5ToCns() {
    std::array<B5CnsTableItem, Big5CnsTableSize> t{};
    for (int i = 0; i < Big5CnsTableSize; ++i) {
        const B5Range &r = kBig5Ranges[i];
        t[i] = {r.b5Start, r.b5End, r.cnsStart, r.cnsStart + (r.b5End - r.b5Start), r.plane};
    }
    return t;
}

// The opposite direction, searched in CNS order; the single code 6290 (plane 1, 3323) lies inside
// an earlier range, so its row stands last and the earlier range wins.
constexpr std::array<B5CnsTableItem, Big5CnsTableSize> MakeCnsToBig5() {
    std::array<B5CnsTableItem, Big5CnsTableSize> t{};
    int n = 0;
    B5CnsTableItem lastRow{};
    for (const B5CnsTableItem &r : MakeBig5ToCns()) {
        int32_t start = (r.cnsPlane - 1) * kPlaneSize + r.cnsStart;
        B5CnsTableItem row{r.b5Start, r.b5End, start, start + (r.cnsEnd - r.cnsStart), 0};
        if (r.b5Start == 6290)
            lastRow = row;
        else
            t[n++] = row;
    }
    // Insertion sort by plane-wide first CNS order (constexpr, stable).
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && t[j - 1].cnsStart > t[j].cnsStart; --j) std::swap(t[j - 1], t[j]);
    t[n] = lastRow;
    return t;
}

constexpr std::array<B5CnsTableItem, Big5CnsTableSize> Big5ToCnsTable = MakeBig5ToCns();
constexpr std::array<B5CnsTableItem, Big5CnsTableSize> CnsToBig5Table = MakeCnsToBig5();

constexpr bool In(unsigned b, unsigned lo, unsigned hi) {
    return b >= lo && b <= hi;
}

int Big5Order(const unsigned char *code) {
    unsigned lead = code[0], trail = code[1];
    if (!In(lead, 0xA1, 0xFE)) return -1;
    int t;
    if (In(trail, 0x40, 0x7E))
        t = static_cast<int>(trail) - 0x40;
    else if (In(trail, 0xA1, 0xFE))
        t = static_cast<int>(trail) - 0x62;
    else
        return -1;
    return static_cast<int>(lead - 0xA1) * 157 + t;
}

int Big5Code(int order, unsigned char *code) {
    code[0] = static_cast<unsigned char>(order / 157 + 0xA1);
    int t = order % 157 + 0x40;
    if (t > 0x7E) t += 0x22;
    code[1] = static_cast<unsigned char>(t);
    return 0;
}

int CnsOrder(const unsigned char *code) {
    if (!In(code[0], 0xA1, 0xFE) || !In(code[1], 0xA1, 0xFE)) return -1;
    return static_cast<int>(code[0] - 0xA1) * 94 + static_cast<int>(code[1] - 0xA1);
}

int CnsCode(int order, unsigned char *code) {
    code[0] = static_cast<unsigned char>(order / 94 + 0xA1);
    code[1] = static_cast<unsigned char>(order % 94 + 0xA1);
    return 0;
}

// The row of the Big5 to CNS table that holds a Big5 order, or NULL.
const B5CnsTableItem *FindBig5(int order) {
    if (order < 0) return nullptr;
    for (const B5CnsTableItem &r : Big5ToCnsTable)
        if (r.b5Start <= order && order <= r.b5End) return &r;
    return nullptr;
}

const B5CnsTableItem *FindCns(int order) {
    if (order < 0) return nullptr;
    for (const B5CnsTableItem &r : CnsToBig5Table)
        if (r.cnsStart <= order && order <= r.cnsEnd) return &r;
    return nullptr;
}

void PutUnknown(ConvSink &sink) {
    sink.put2('?', '?');
}

}  // namespace

extern "C" {

int Big5ToCnsCodeConvert(unsigned char *b_code, unsigned char *c_code) {
    if (b_code == nullptr || c_code == nullptr || b_code[0] == '\0') return -1;
    const B5CnsTableItem *row = FindBig5(Big5Order(b_code));
    if (row == nullptr) return -1;
    CnsCode(Big5Order(b_code) - row->b5Start + row->cnsStart, c_code);
    return 0;
}

unsigned char *big2euchx(unsigned char *in, unsigned char *out, size_t outSize) {
    ConvSink sink(out, outSize);
    while (*in != '\0') {
        unsigned b = *in;
        if (b < 0xA1 || b == 0xFF) {
            sink.put(b);
            ++in;
            continue;
        }
        if (in[1] == '\0') {  // a lead byte cut off by the end
            PutUnknown(sink);
            break;
        }
        int order = Big5Order(in);
        in += 2;
        const B5CnsTableItem *row = FindBig5(order);
        if (row == nullptr) {
            PutUnknown(sink);
            continue;
        }
        unsigned char cns[2];
        CnsCode(order - row->b5Start + row->cnsStart, cns);
        if (row->cnsPlane != 1) sink.put2(0x8E, 0xA0 + static_cast<unsigned>(row->cnsPlane));
        sink.put2(cns[0], cns[1]);
    }
    return sink.finish();
}

unsigned char *euch2bigx(unsigned char *in, unsigned char *out, size_t outSize) {
    ConvSink sink(out, outSize);
    while (*in != '\0') {
        unsigned b = *in;
        int order;
        if (In(b, 0xA1, 0xFE)) {
            if (in[1] == '\0') {
                PutUnknown(sink);
                break;
            }
            order = CnsOrder(in);
            in += 2;
        } else if (b == 0x8E) {
            if (in[1] == '\0' || in[2] == '\0' || in[3] == '\0') {
                PutUnknown(sink);
                break;
            }
            int within = CnsOrder(in + 2);
            order = within < 0 ? -1 : (static_cast<int>(in[1]) - 0xA1) * kPlaneSize + within;
            in += 4;
        } else {
            sink.put(b);
            ++in;
            continue;
        }
        const B5CnsTableItem *row = FindCns(order);
        if (row == nullptr) {
            PutUnknown(sink);
            continue;
        }
        unsigned char big5[2];
        Big5Code(order - row->cnsStart + row->b5Start, big5);
        sink.put2(big5[0], big5[1]);
    }
    return sink.finish();
}

unsigned big5Length(unsigned char *in) {
    unsigned n = 0;
    while (*in != '\0') {
        if (In(*in, 0xA1, 0xFE) || *in == 0x8E) {
            size_t step = *in == 0x8E ? 4 : 2;
            n += 2;
            // Step over the character without passing the terminator of a cut one.
            size_t k = 1;
            while (k < step && in[k] != '\0') ++k;
            in += k;
        } else {
            n += 1;
            ++in;
        }
    }
    return n;
}

unsigned euchLength(unsigned char *in) {
    size_t size = 2 * strlen(reinterpret_cast<char *>(in)) + 2;
    auto *scratch = static_cast<unsigned char *>(malloc(size));
    if (scratch == nullptr) return 0;
    unsigned n = 0;
    if (big2euchx(in, scratch, size) != nullptr)
        n = static_cast<unsigned>(strlen(reinterpret_cast<char *>(scratch)));
    free(scratch);
    return n;
}

}  // extern "C"
