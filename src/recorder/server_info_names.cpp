// The names in words of the server-information options and of the server statistics, as the
// result file prints them, and the printers of their lists. A password option's value is masked
// in the result file as it is in the command file.
#include <algorithm>
#include <iterator>

#include <zq/server_info.h>

#include "recorder/recorder.h"

namespace {

struct Name {
    unsigned number;
    const char *text;
};

// The option names come from the public option table, in number order; the texts are printed as
// they stand (285 keeps its trailing blank).
const Name kOptionNames[] = {
#define ZQ_OPTION_NAME(number, name, text) {number, text},
    ZQ_SERVER_INFO_OPTION_TABLE(ZQ_OPTION_NAME)
#undef ZQ_OPTION_NAME
};

const Name kStatisticNames[] = {
    {1, "START TIME"},
    {2, "NUMBER BAD PASSWORD LOGIN ATTEMPTS"},
    {5, "NUMBER CURRENT USERS"},
    {12, "NUMBER API REQUESTS"},
    {13, "API SECONDS"},
    {14, "ZQxxxEntry SECONDS"},
    {15, "RESTRUCTURE SECONDS"},
    {16, "OTHER SECONDS"},
    {17, "CACHE SECONDS"},
    {18, "NUMBER GET ENTRY"},
    {19, "GET ENTRY SECONDS"},
    {20, "NUMBER SET ENTRY"},
    {21, "SET ENTRY SECONDS"},
    {22, "NUMBER CREATE ENTRY"},
    {23, "CREATE ENTRY SECONDS"},
    {24, "NUMBER DELETE ENTRY"},
    {25, "DELETE ENTRY SECONDS"},
    {26, "NUMBER MERGE ENTRY"},
    {27, "MERGE ENTRY SECONDS"},
    {28, "NUMBER GETLIST ENTRY"},
    {29, "GETLIST ENTRY SECONDS"},
    {30, "NUMBER ENTRY STATISTICS"},
    {31, "ENTRY STATISTICS SECONDS"},
    {32, "NUMBER FILTERS PASSED QUAL"},
    {33, "NUMBER FILTERS FAILED QUAL"},
    {34, "NUMBER FILTERS DISABLED"},
    {35, "NUMBER FILTER NOTIFY ACTIONS"},
    {36, "NUMBER FILTER MESSAGE ACTIONS"},
    {37, "NUMBER FILTER LOG ACTIONS"},
    {38, "NUMBER FILTER FIELDS ACTIONS"},
    {39, "NUMBER FILTER PROCESS ACTIONS"},
    {40, "FILTER SECONDS"},
    {41, "NUMBER ESCALATIONS PASSED QUAL"},
    {42, "NUMBER ESCALATIONS FAILED QUAL"},
    {43, "NUMBER ESCALATIONS DISABLED"},
    {44, "NUMBER ESCALATION NOTIFY ACTIONS"},
    {45, "NUMBER ESCALATION LOG ACTIONS"},
    {46, "NUMBER ESCALATION FIELDS ACTIONS"},
    {47, "NUMBER ESCALATION PROCESS ACTIONS"},
    {48, "ESCALATION SECONDS"},
    {49, "TIMES AT LEAST ONE REQUEST IN QUEUE"},
    {50, "TOTAL NUMBER IN QUEUE DURING RUN"},
    {51, "CPU TIME FOR SERVER PROCESS"},
    {52, "NUMBER SQL DB OPERTIONS"},
    {53, "SQL DB TIME"},
    {54, "NUMBER FULLTEXT SEARCH OPERTIONS"},
    {55, "SQL FULLTEXT SEARCH TIME"},
    {56, "TIME SINCE START TIME"},
    {57, "IDLE TIME"},
    {58, "TIME FOR NETWORK RESPONSE"},
    {59, "NUMBER FILTER PUSH FIELDS ACTIONS"},
    {60, "NUMBER ESCALATION PUSH FIELDS ACTIONS"},
    {61, "NUMBER FILTER DIRECT SQL ACTIONS"},
    {62, "NUMBER ESCALATION DIRECT SQL ACTIONS"},
    {63, "NUMBER OF THREADS"},
    {64, "NUMBER FILTER GO TO ACTIONS"},
    {65, "NUMBER FILTER CALL GUIDE ACTIONS"},
    {66, "NUMBER FILTER EXIT GUIDE ACTIONS"},
    {67, "NUMBER FILTER GOTO LABEL ACTIONS"},
    {68, "NUMBER FILTER FIELDS-SQL ACTIONS"},
    {69, "NUMBER FILTER FIELDS-PROCESS ACTIONS"},
    {70, "NUMBER FILTER FIELDS-FILTER API ACTIONS"},
    {71, "NUMBER ESCALATION FIELDS-SQL ACTIONS"},
    {72, "NUMBER ESCALATION FIELDS-PROCESS ACTIONS"},
    {73, "NUMBER ESCALATION FIELDS-FILTER API ACTIONS"},
};

const unsigned kSecretOptions[] = {10, 151, 152, 153, 154, 161, 163, 164, 165, 318};

template <size_t N>
const char *Lookup(const Name (&table)[N], unsigned number) {
    auto it = std::lower_bound(std::begin(table), std::end(table), number,
                               [](const Name &n, unsigned v) { return n.number < v; });
    return it != std::end(table) && it->number == number ? it->text : nullptr;
}

void PrintItem(const ZQServerInfoStruct *value, const char *name) {
    if (value == nullptr) return;
    if (name)
        ZQAPIPrint("   Server Info Struct: %s\n", name);
    else
        ZQAPIPrint("   Server Info Struct: <undefined operation = %u>\n", value->operation);
}

}  // namespace

extern "C" {

ZQBoolean ZqLogIsSecretServerOption(unsigned int option) {
    return std::find(std::begin(kSecretOptions), std::end(kSecretOptions), option) !=
           std::end(kSecretOptions);
}

const char *ZqServerInfoOptionName(unsigned int option) {
    return Lookup(kOptionNames, option);
}

const char *ZqServerStatisticName(unsigned int statistic) {
    return Lookup(kStatisticNames, statistic);
}

void ZQAPIPrintResZQServerInfoStruct(const ZQServerInfoStruct *value) {
    if (value == nullptr) return;
    PrintItem(value, ZqServerInfoOptionName(value->operation));
    if (ZqLogIsSecretServerOption(value->operation))
        ZQAPIPrintResMaskedValue("      ", &value->value);
    else
        ZQAPIPrintResZQValueStruct("      ", &value->value);
}

void ZQAPIPrintResZQServerInfoList(const ZQServerInfoList *value) {
    unsigned n = value && value->serverInfoList ? value->numItems : 0;
    ZQAPIPrint("Server Info List: %u items\n", n);
    for (unsigned i = 0; i < n; ++i) ZQAPIPrintResZQServerInfoStruct(&value->serverInfoList[i]);
}

void ZQAPIPrintResZQServerInfoStruct2(const ZQServerInfoStruct *value) {
    if (value == nullptr) return;
    PrintItem(value, ZqServerStatisticName(value->operation));
    ZQAPIPrintResZQValueStruct("      ", &value->value);
}

void ZQAPIPrintResZQServerInfoList2(const ZQServerInfoList *value) {
    unsigned n = value && value->serverInfoList ? value->numItems : 0;
    ZQAPIPrint("Server Info List: %u items\n", n);
    for (unsigned i = 0; i < n; ++i) ZQAPIPrintResZQServerInfoStruct2(&value->serverInfoList[i]);
}

}  // extern "C"
