// The command writers of the API calls, each the entry of its row in the grammar table with the
// call's arguments in the row's order.
#include <initializer_list>

#include "recorder/call_grammar.h"
#include "recorder/recorder.h"

namespace {

void Write(const char *call, std::initializer_list<const void *> args) {
    ZQLogWriteCall(ZQLogFindCall(call), args.begin());
}

}  // namespace

extern "C" {

void LogInitialization(void) {
    Write("ZQInitialization", {nullptr});
}

void LogTermination(void) {
    Write("ZQTermination", {nullptr});
}

void LogGetServerInfo(const ZQServerInfoRequestList *requestList) {
    Write("ZQGetServerInfo", {nullptr, requestList});
}

void LogSetServerInfo(const ZQServerInfoList *serverInfoList) {
    Write("ZQSetServerInfo", {nullptr, serverInfoList});
}

void LogGetServerStatistics(const ZQServerInfoRequestList *requestList) {
    Write("ZQGetServerStatistics", {nullptr, requestList});
}

void LogGetSessionConfiguration(unsigned int variableId) {
    Write("ZQGetSessionConfiguration", {nullptr, &variableId});
}

void LogSetSessionConfiguration(unsigned int variableId, const ZQValueStruct *variableValue) {
    Write("ZQSetSessionConfiguration", {nullptr, &variableId, variableValue});
}

void LogGetEntry(const char *schema, const ZQEntryIdList *entryId, const ZQInternalIdList *idList) {
    Write("ZQGetEntry", {schema, entryId, idList});
}

void LogGetListGroup(const char *userName) {
    Write("ZQGetListGroup", {nullptr, userName});
}

}  // extern "C"
