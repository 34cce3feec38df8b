// The Japanese converters that need no tables from outside: Shift-JIS, EUC-JP and JIS
// (ISO-2022-JP) among one another by byte-pair arithmetic, the lengths of a text in a sibling code
// set and a sniffer that guesses the Japanese code set of a file. Output is bounded by ConvSink.
#include <stdio.h>

#include "text/codeset.h"
#include "text/conv_sink.h"

using zq::text::ConvSink;

namespace {

using Byte = unsigned char;

constexpr bool In(unsigned b, unsigned lo, unsigned hi) {
    return b >= lo && b <= hi;
}

// The gap between the two ranges, A0 to DF, is where Kana() lies, so a byte is never both a lead
// byte and a half-width katakana. Bytes from F0 up are not leads here; the converters copy them as
// single bytes.
bool SjisLead(unsigned b) {
    return In(b, 0x81, 0x9F) || In(b, 0xE0, 0xEF);
}
bool SjisTrail(unsigned b) {
    return In(b, 0x40, 0xFC);
}
bool Kana(unsigned b) {
    return In(b, 0xA1, 0xDF);
}
bool EucByte(unsigned b) {
    return In(b, 0xA1, 0xFE);
}

// Half-width katakana A1..DF to the Shift-JIS code of the full-width character (JIS X 0201 to
// JIS X 0208); the voiced and semi-voiced marks stay marks of their own.
constexpr unsigned short mtable[63] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
    0x8383, 0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A,
    0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360,
    0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374,
    0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,
};

// JIS output: two-byte mode is entered with ESC $ B and left with ESC ( J.
class JisWriter {
  public:
    explicit JisWriter(ConvSink &out) : out_(out) {}
    // The escape goes out only on a change of mode, so a run of pairs shares one ESC $ B.
    void pair(unsigned a, unsigned b) {
        if (!twoByte_) {
            out_.put3(0x1B, 0x24, 0x42);
            twoByte_ = true;
        }
        out_.put2(a, b);
    }
    void single(unsigned b) {
        // The mode has to be left first, or a reader would take b as the first half of a pair.
        leave();
        out_.put(b);
    }
    void raw(unsigned b) { out_.put(b); }
    // Does nothing in single-byte mode, so converters can call it unconditionally at the end of
    // the text.
    void leave() {
        if (twoByte_) {
            out_.put3(0x1B, 0x28, 0x4A);
            twoByte_ = false;
        }
    }

  private:
    ConvSink &out_;
    bool twoByte_ = false;
};

// A half-width katakana as its full-width JIS pair.
void KanaToJis(unsigned kana, unsigned *p1, unsigned *p2) {
    *p1 = kana;
    *p2 = 0;
    // Goes by way of Shift-JIS because mtable holds Shift-JIS codes: B1 becomes 83 41, which
    // sjis2jis turns into 25 22. The null input pointer is fine because han2zen does not read it.
    han2zen(nullptr, p1, p2, 1);
    sjis2jis(p1, p2);
}

// JIS input: escape sequences switch two-byte mode; in it each two bytes are one pair, handed to
// pair(); outside it bytes are copied.
template <typename PairWriter>
unsigned char *FromJis(Byte *in, ConvSink out, PairWriter writePair) {
    int twoByte = 0;
    while (*in != '\0') {
        unsigned b = *in++;
        if (b == 0x1B) {
            // An ESC as the last byte is dropped; reading on would step past the terminator.
            if (*in == '\0') break;
            unsigned temp = *in++;
            SkipESCSeq(&in, static_cast<int>(temp), &twoByte);
        } else if (b == 0x0A || b == 0x0D) {
            // A line end always returns to single-byte mode, so a lost closing escape garbles one
            // line at most.
            twoByte = 0;
            out.put(b);
        } else if (twoByte) {
            if (*in == '\0') break;  // half a pair at the end is dropped
            unsigned t = *in++;
            writePair(out, b, t);
        } else {
            out.put(b);
        }
    }
    return out.finish();
}

int NextByte(FILE *in) {
    return getc(in);
}

}  // namespace

// A JIS X 0212 character (0x8F and two EUC bytes): neither Shift-JIS nor JIS can hold it, so
// it becomes one substitution character instead of bytes that read as two other characters.
static bool SupplementaryKanji(unsigned b, const unsigned char *in) {
    // The tests run left to right and stop at the first failure, so in[1] is read only when in[0]
    // is not the terminator.
    return b == 0x8F && in[0] >= 0xA1 && in[0] <= 0xFE && in[1] >= 0xA1 && in[1] <= 0xFE;
}

extern "C" {

// Each lead byte covers two JIS rows: trail bytes below 9F belong to the odd row, the rest to the
// even one. 82 A0 gives (82 - 70) * 2 = 24 and A0 - 7E = 22; 83 41 gives 13 * 2 - 1 = 25 and 41 -
// 1F = 22. Both bytes must already be a valid pair, as nothing is checked here.
void sjis2jis(unsigned *p1, unsigned *p2) {
    unsigned adjust = *p2 < 0x9F ? 1 : 0;
    unsigned rowOffset = *p1 < 0xA0 ? 0x70 : 0xB0;
    // Shift-JIS trail bytes skip 7F, so those above it subtract one more to keep the JIS cells
    // contiguous: 7E becomes 5F and 80 becomes 60.
    unsigned cellOffset = adjust ? (*p2 > 0x7F ? 0x20 : 0x1F) : 0x7E;
    *p1 = ((*p1 - rowOffset) << 1) - adjust;
    *p2 -= cellOffset;
}

// The inverse of sjis2jis: 24 22 becomes (25 >> 1) + 70 = 82 and 22 + 7E = A0. Rows from 5F up
// take the larger offset, which jumps over the half-width katakana: row 5E maps to lead 9F, row 5F
// to E0.
void jis2sjis(unsigned *p1, unsigned *p2) {
    unsigned rowOffset = *p1 < 0x5F ? 0x70 : 0xB0;
    // Depends on whether the row is odd, so it must be computed before *p1 is overwritten.
    unsigned cellOffset = (*p1 & 1) ? (*p2 > 0x5F ? 0x20 : 0x1F) : 0x7E;
    *p1 = ((*p1 + 1) >> 1) + rowOffset;
    *p2 += cellOffset;
}

void han2zen(unsigned char ** /*in*/, unsigned *p1, unsigned *p2, int /*incode*/) {
    // With the only input mode the converters use, nothing further is read: a following voiced
    // mark stays a character of its own.
    if (!Kana(*p1)) return;
    // The Kana check above keeps the index within 0 to 62, the whole of mtable.
    unsigned code = mtable[*p1 - 0xA1];
    *p1 = code >> 8;
    *p2 = code & 0xFF;
}

// Expects temp to be the byte after ESC and *in to point behind it. Sets the mode and returns
// whether it changed, a result FromJis does not use.
int SkipESCSeq(unsigned char **in, int temp, int *intwobyte) {
    int before = *intwobyte;
    // These two introducers have one more byte, such as the B of ESC $ B, which would otherwise be
    // read as text. The terminator is left in place for the caller's loop.
    if ((temp == 0x24 || temp == 0x28) && **in != '\0') ++*in;
    *intwobyte = (temp == 0x4B || temp == 0x24) ? 1 : 0;
    return before != *intwobyte;
}

unsigned char *shift2eucx(unsigned char *in, unsigned char *out, size_t outSize) {
    ConvSink sink(out, outSize);
    while (*in != '\0') {
        unsigned b = *in++;
        if (SjisLead(b)) {
            if (*in == '\0') {
                sink.put(b);
                break;
            }
            unsigned t = *in++;
            // With an invalid trail byte both bytes pass through unchanged.
            if (SjisTrail(t)) {
                sjis2jis(&b, &t);
                // EUC is the JIS pair with the high bits set: 82 A0 becomes 24 22, then A4 A2.
                b += 0x80;
                t += 0x80;
            }
            sink.put2(b, t);
        } else if (Kana(b)) {
            // EUC marks a half-width katakana with the prefix 8E, so this one byte grows to two.
            sink.put2(0x8E, b);
        } else {
            sink.put(b);
        }
    }
    return sink.finish();
}

unsigned char *euc2shiftx(unsigned char *in, unsigned char *out, size_t outSize) {
    ConvSink sink(out, outSize);
    while (*in != '\0') {
        unsigned b = *in++;
        // Must come before the pair test: 8F is no EucByte and would be copied alone, leaving its
        // two followers to be converted as a pair.
        if (SupplementaryKanji(b, in)) {
            sink.put('?');
            in += 2;
            continue;
        }
        if (EucByte(b) || b == 0x8E) {
            if (*in == '\0') {
                sink.put(b);
                break;
            }
            unsigned t = *in++;
            // The prefix 8E is dropped before a katakana, since Shift-JIS holds that byte as it
            // is.
            if (b == 0x8E) {
                if (Kana(t)) {
                    sink.put(t);
                } else {
                    sink.put2(b, t);
                }
                continue;
            }
            if (EucByte(t)) {
                b -= 0x80;
                t -= 0x80;
                jis2sjis(&b, &t);
            }
            sink.put2(b, t);
        } else {
            sink.put(b);
        }
    }
    return sink.finish();
}

unsigned char *shift2jisx(unsigned char *in, unsigned char *out, size_t outSize) {
    ConvSink sink(out, outSize);
    JisWriter jis(sink);
    while (*in != '\0') {
        unsigned b = *in++;
        // A lead byte at the very end fails this test and reaches single(), so it is copied alone.
        if (SjisLead(b) && *in != '\0') {
            unsigned t = *in++;
            if (SjisTrail(t)) {
                sjis2jis(&b, &t);
                jis.pair(b, t);
            } else {
                jis.raw(b);
                jis.raw(t);
            }
        } else if (Kana(b)) {
            unsigned p1, p2;
            KanaToJis(b, &p1, &p2);
            jis.pair(p1, p2);
        } else {
            jis.single(b);
        }
    }
    // Returns the text to single-byte mode if it ended on a pair.
    jis.leave();
    return sink.finish();
}

unsigned char *euc2jisx(unsigned char *in, unsigned char *out, size_t outSize) {
    ConvSink sink(out, outSize);
    JisWriter jis(sink);
    while (*in != '\0') {
        unsigned b = *in++;
        if (SupplementaryKanji(b, in)) {
            jis.single('?');
            in += 2;
            continue;
        }
        if ((EucByte(b) || b == 0x8E) && *in != '\0') {
            unsigned t = *in++;
            if (b == 0x8E && Kana(t)) {
                unsigned p1, p2;
                KanaToJis(t, &p1, &p2);
                jis.pair(p1, p2);
            } else if (b != 0x8E && EucByte(t)) {
                // Clearing the high bits is all a valid EUC pair needs: A4 A2 becomes 24 22.
                jis.pair(b - 0x80, t - 0x80);
            } else {
                jis.raw(b);
                jis.raw(t);
            }
        } else {
            jis.single(b);
        }
    }
    jis.leave();
    return sink.finish();
}

unsigned char *jis2shiftx(unsigned char *in, unsigned char *out, size_t outSize) {
    // The pair arrives by value, so jis2sjis can rewrite it in place.
    return FromJis(in, ConvSink(out, outSize), [](ConvSink &sink, unsigned a, unsigned b) {
        jis2sjis(&a, &b);
        sink.put2(a, b);
    });
}

unsigned char *jis2eucx(unsigned char *in, unsigned char *out, size_t outSize) {
    return FromJis(in, ConvSink(out, outSize),
                   [](ConvSink &sink, unsigned a, unsigned b) { sink.put2(a + 0x80, b + 0x80); });
}

// Judges by the first byte alone, so the caller must check that the remaining bytes are there.
// Null or the terminator gives 0, a byte that starts no character gives -1.
int bytesInEucChar(unsigned char *in) {
    if (in == nullptr || *in == 0) return 0;
    if (EucByte(*in) || *in == 0x8E) return 2;
    if (*in == 0x8F) return 3;
    return *in >= 0x80 ? -1 : 1;
}

int bytesInShiftChar(unsigned char *in) {
    if (in == nullptr || *in == 0) return 0;
    if (SjisLead(*in)) return 2;
    if (*in < 0x80 || Kana(*in)) return 1;
    // Reached by 80, A0 and F0 to FF.
    return -1;
}

// Accepts a value that is a complete one-byte character, control codes included; lead bytes and
// two-byte codes give 0.
int ismbcprintInSJIS(int c) {
    return (In(c, 0, 0x7F) || In(c, 0xA1, 0xDF)) ? 1 : 0;
}

// Counts the bytes shift2eucx needs, without a terminator. A lead byte cut off by the end counts 2
// although one byte is written, so the result can be too high but not too low.
unsigned eucLength(unsigned char *in) {
    unsigned n = 0;
    while (*in != '\0') {
        if (SjisLead(*in)) {
            n += 2;
            in += in[1] != '\0' ? 2 : 1;
        } else {
            n += Kana(*in) ? 2 : 1;
            ++in;
        }
    }
    return n;
}

// An upper bound for euc2shiftx, without a terminator: 8E and a katakana count 1, while a
// three-byte 8F character counts 3 although it becomes a single "?".
unsigned shiftLength(unsigned char *in) {
    unsigned n = 0;
    while (*in != '\0') {
        if (EucByte(*in) || *in == 0x8E) {
            n += (*in == 0x8E && Kana(in[1])) ? 1 : 2;
            in += in[1] != '\0' ? 2 : 1;
        } else {
            n += 1;
            ++in;
        }
    }
    return n;
}

// Reads from the current position and does not restore it, so a caller that wants the text must
// reposition the stream.
int DetectJPCodeType(FILE *in) {
    if (in == nullptr) return 0;
    int result = 0;
    int c;
    // 6 means the bytes so far fit both EUC and Shift-JIS, so reading goes on until a byte settles
    // it; at the end of the file 6 stands.
    while ((result == 0 || result == 6) && (c = NextByte(in)) != EOF) {
        if (c == 0x1B) {
            c = NextByte(in);
            if (c == 0x24) {
                c = NextByte(in);
                if (c == 0x42 || c == 0x40) result = 3;
            } else if (c == 0x4B) {
                result = 3;
            }
        } else if (In(c, 0x81, 0x8D) || In(c, 0x8F, 0x9F)) {
            result = 5;
        } else if (c == 0x8E) {
            // 8E is a Shift-JIS lead byte as well as the EUC katakana prefix. Only a following A1
            // to DF suits both; the other ranges tested are Shift-JIS trail bytes alone.
            c = NextByte(in);
            if (In(c, 0x40, 0x7E) || In(c, 0x80, 0xA0) || In(c, 0xE0, 0xFC)) {
                result = 5;
            } else if (Kana(c)) {
                result = 6;
            }
        } else if (Kana(c)) {
            // The first byte is either a Shift-JIS katakana or the first half of an EUC pair, so
            // the second has to decide.
            c = NextByte(in);
            if (In(c, 0xF0, 0xFE)) {
                result = 4;
            } else if (Kana(c)) {
                result = 6;
            } else if (In(c, 0xE0, 0xEF)) {
                result = 6;
                // Scans the rest of the run for a byte that only one code set uses. 8E is passed
                // over because it occurs in both; a byte below 40, or EOF, which is negative, ends
                // the scan.
                while (c >= 0x40 && c != EOF && result == 6) {
                    if (In(c, 0x81, 0x8D) || In(c, 0x8F, 0x9F)) {
                        result = 5;
                    } else if (In(c, 0xFD, 0xFE)) {
                        result = 4;
                    }
                    c = NextByte(in);
                }
            } else if (c <= 0x9F) {  // the end of the file too
                result = 5;
            }
        } else if (In(c, 0xF0, 0xFE)) {
            result = 4;
        } else if (In(c, 0xE0, 0xEF)) {
            // E0 to EF lead a pair in both code sets. Trail bytes below A1 occur only in
            // Shift-JIS, FD and FE only in EUC, and those between leave it open.
            c = NextByte(in);
            if (In(c, 0x40, 0x7E) || In(c, 0x80, 0xA0)) {
                result = 5;
            } else if (In(c, 0xFD, 0xFE)) {
                result = 4;
            } else if (In(c, 0xA1, 0xFC)) {
                result = 6;
            }
        }
    }
    return result;
}

}  // extern "C"
