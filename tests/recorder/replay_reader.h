// A replay reader of command files, for the tests only (no replay driver ships with the library):
// it walks the same grammar table the call writers walk and reads each call's lines back into
// the call's arguments, so that a test can compare them with what the caller passed.
#ifndef ZQ_TESTS_RECORDER_REPLAY_READER_H
#define ZQ_TESTS_RECORDER_REPLAY_READER_H

#include <string>
#include <vector>

#include <zq/records_base.h>
#include <zq/records_query.h>
#include <zq/records_workflow.h>

#include "recorder/call_grammar.h"

namespace replay {

// A value record as read back: its type and the member its type selects.
struct Value {
    unsigned type = 0;
    long long integer = 0;  // keyword, integer, enumeration, bit mask, times, dates, unsigned
    double real = 0;
    std::string text;  // character, diary, decimal, view, display
    unsigned byteType = 0;
    std::vector<unsigned> bytes;
    std::vector<std::pair<long, long>> coords;
};

// A field value, property or server option: its number and value.
struct Numbered {
    unsigned number = 0;
    Value value;
};

// A qualifier as the nested lines it was read from, one token a line.
using Tokens = std::vector<std::string>;

// One argument item of a call.
struct Item {
    ZqLogItem kind;
    bool present = true;             // flagged and presence items; FALSE for "F"
    unsigned number = 0;             // number items
    int signedNumber = 0;            // signed items
    std::string text;                // char and long-text items
    bool masked = false;             // a password placeholder followed the user name
    std::vector<unsigned> numbers;   // id, timestamp and request lists
    std::vector<std::string> texts;  // name and entry-id lists
    std::vector<std::vector<std::string>> textLists;  // entry-id list lists
    std::vector<Numbered> numbered;  // field value, property and server information lists
    std::vector<std::pair<unsigned, unsigned>> pairs;  // sort lists
    Value value;                                       // a value record
    Tokens tokens;                                     // qualifier and operand records
};

struct Call {
    const ZqLogCallRow *row = nullptr;  // nullptr for a pause entry
    std::string pause;                  // "st" or "msst" of a pause entry
    std::string name;                   // the header's name line
    unsigned number = 0;                // the header's number line
    std::vector<Item> items;
};

// Reads a command file; FALSE with a reason in *error on a line the grammar does not expect.
bool ReadCommandFile(const std::string &path, std::vector<Call> *calls, std::string *error);
// The same for the text of a command file.
bool ReadCommandText(const std::string &text, std::vector<Call> *calls, std::string *error);

}  // namespace replay

#endif
