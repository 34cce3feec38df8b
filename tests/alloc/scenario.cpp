// The child's side of the allocation-failure test: one recorded, encrypted session against a
// zqtestd, each exported call wrapped so that an exception crossing it is reported by name
// instead of ending the child, and the results a call says it delivered checked against what
// was asked. The parent (alloc_failure_test.cpp) judges what the child reports.
#include "scenario.h"

#include <execinfo.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <string>
#include <typeinfo>

#include <zq/zq.h>

namespace zqalloc {
namespace {

// Each report goes out in a single write from a stack buffer, with no stdio buffering in between,
// so a crash right after it loses nothing.
void Report(const char *format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(line, sizeof line - 1, format, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf returns the length the whole text would have had. A text of 600 characters is cut
    // to 510, the newline goes to index 510 and 511 bytes are written, so even a cut report ends
    // its line.
    if (n > static_cast<int>(sizeof line) - 2) n = sizeof line - 2;
    line[n++] = '\n';
    ssize_t ignored = write(STDOUT_FILENO, line, n);
    (void)ignored;
}

// The name of the exception in flight, for an exception that ends the child through terminate.
void OnTerminate() {
    const char *what = "no exception";
    std::exception_ptr current = std::current_exception();
    if (current) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception &e) {
            what = typeid(e).name();
        } catch (...) {
            what = "unknown exception";
        }
    }
    fprintf(stderr, "terminate called with %s\n", what);
    void *frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    // Where OnFatalSignal is installed, the SIGABRT raised here passes through it too, so a second
    // backtrace follows this one.
    abort();
}

// A fatal signal's backtrace on standard error before the signal ends the child (the sanitizers
// print their own).
[[maybe_unused]] void OnFatalSignal(int sig) {
    char head[64];
    int n = snprintf(head, sizeof head, "fatal signal %d:\n", sig);
    ssize_t ignored = write(STDERR_FILENO, head, n);
    (void)ignored;
    void *frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    // The default action has to be back before the signal is raised again: the child then ends by
    // that same signal and its wait status shows which. With the handler still in place the raise
    // would only lead back here.
    signal(sig, SIG_DFL);
    raise(sig);
}

void WatchTheEnd() {
    std::set_terminate(OnTerminate);
#if !defined(__SANITIZE_ADDRESS__)
    // Left out under AddressSanitizer, whose own handlers these would replace.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(sig, OnFatalSignal);
#endif
}

// For the char * members and parameters of the API. The result must not be written to or freed:
// the callers pass string literals, so the structures that hold them (values, limit, log) are
// never given to a FreeZQ function.
char *Text(const char *s) {
    return const_cast<char *>(s);
}

bool Has(const ZQStatusList &status, int number) {
    for (unsigned i = 0; i < status.numItems; ++i)
        if (status.statusList[i].messageNum == number) return true;
    return false;
}

// The message numbers with a semicolon after each: a list of 90 and 91 gives "90;91;", an empty
// one "none".
std::string Messages(const ZQStatusList &status) {
    std::string all;
    for (unsigned i = 0; i < status.numItems; ++i)
        all += std::to_string(status.statusList[i].messageNum) + ";";
    return all.empty() ? "none" : all;
}

// One session and its state. control_ and status_ are shared by all the steps, so the steps depend
// on their order: Open fills control_, Calls uses it, and status_ holds the messages of the latest
// call only.
class Scenario {
  public:
    Scenario(Failing mode, long run, const std::string &files)
        : mode_(mode), cmdLog_(files + ".cmd"), resLog_(files + ".res") {
        // Run 7 gives "AF-form-00000007". A number of its own for each run keeps the names apart
        // on a shared server, even when a run could not delete what it created.
        snprintf(form_, sizeof form_, "AF-form-%08ld", run);
        snprintf(filter_, sizeof filter_, "AF-filter-%08ld", run);
        // The run's own user names its calls in the server's call log, so the parent counts the
        // creates that reached the server from this run alone.
        snprintf(user_, sizeof user_, "%s", RunUser(run).c_str());
    }
    // The recorder's files go with the object, so their size has to be read before it is
    // destroyed, as Run does at its end.
    ~Scenario() {
        unlink(cmdLog_.c_str());
        unlink(resLog_.c_str());
    }
    Scenario(const Scenario &) = delete;
    Scenario &operator=(const Scenario &) = delete;

    void Run(long k) {
        Arm(mode_, k);
        bool opened = Open();
        if (opened) {
            Calls();
            // StillWorks runs with counting off, so its allocations neither move the count nor
            // fail. Rearm then goes on from the same count, which lets k fall inside ZQTermination
            // as well.
            Disarm();
            if (mode_ != Failing::kFromNow) StillWorks();
            Rearm();
            Step("ZQTermination", [&] { return ZQTermination(&control_, Reset()); });
        }
        Disarm();
        // Frees the messages of the last counted call. OpensAgain comes after this and so has to
        // free its own.
        Reset();
        if (!opened && mode_ != Failing::kFromNow) OpensAgain();
        struct stat st;
        Report("recorded %lld", stat(cmdLog_.c_str(), &st) == 0 ? (long long)st.st_size : -1LL);
    }

  private:
    // Called in the argument list of each API call, so the previous call's messages are freed just
    // before the next call fills the list. FALSE because status_ is a member and not a heap block
    // of its own.
    ZQStatusList *Reset() {
        FreeZQStatusList(&status_, FALSE);
        return &status_;
    }

    // Runs one exported call, reporting its return code or the exception that crossed it.
    template <typename F>
    int Step(const char *name, F &&call) {
        // The count before and after a call shows which values of k fall inside it: 120 before and
        // 150 after means that the 121st to the 150th allocation were made there.
        Report("call %s %ld", name, Counted());
        int rc = -1;
        try {
            rc = call();
        } catch (const std::exception &e) {
            Report("exception %s %s", name, typeid(e).name());
            // An exception leaves no return code. Ok turns -1 down, so no result is reported for
            // the call and the scenario goes on with the next one.
            return -1;
        } catch (...) {
            Report("exception %s unknown", name);
            return -1;
        }
        char numbers[96] = "";
        // A number takes at most 12 characters with its space, and 13 bytes with the terminator.
        // The loop goes on only while used is 83 or less, which leaves at least those 13 of the 96
        // bytes. With four-digit numbers, 5 characters each, the first 17 are listed and the rest
        // dropped.
        for (unsigned i = 0, used = 0; i < status_.numItems && used + 12 < sizeof numbers; ++i)
            used += snprintf(numbers + used, sizeof numbers - used, " %d",
                             status_.statusList[i].messageNum);
        Report("rc %s %d %ld%s", name, rc, Counted(), numbers);
        return rc;
    }
    // A warning counts as success: the call has delivered its results, and they are checked like
    // those of a clean return.
    static bool Ok(int rc) { return rc == ZQ_RETURN_OK || rc == ZQ_RETURN_WARNING; }

    bool Open() {
        memset(&control_, 0, sizeof control_);
        strcpy(control_.user, user_);
        strcpy(control_.server, "127.0.0.1");
        // The recorder writes every call of the session into the child's own two files. The
        // environment is the test's own doing: its allocations are not the session's.
        Disarm();
        setenv("ZQAPILOGGING", "1", 1);
        Rearm();
        int rc = Step("ZQInitializationWithLogs", [&] {
            return ZQInitializationWithLogs(&control_, cmdLog_.c_str(), resLog_.c_str(), TRUE,
                                            Reset());
        });
        // Removed whether or not the session opened, so that the later ZQInitialization in
        // OpensAgain does not find it set.
        unsetenv("ZQAPILOGGING");
        return Ok(rc);
    }

    // A step that fails does not end the sequence. The later calls still run, with empty or
    // substitute values where an earlier one delivered nothing, so every exported call here meets
    // the shortage whatever happened before it.
    void Calls() {
        // The first contact: encryption information, key exchange, server facts.
        unsigned options[] = {4, 23};
        ZQServerInfoRequestList request = {2, options};
        ZQServerInfoList info = {0, nullptr};
        int rc = Step("ZQGetServerInfo",
                      [&] { return ZQGetServerInfo(&control_, &request, &info, Reset()); });
        if (Ok(rc)) Result("ZQGetServerInfo", [&] { return Infos(info); });
        // Freed after a failed call too, which may have filled part of the list. It starts as {0,
        // nullptr}, so there is nothing to free if the call never touched it. The other output
        // lists below follow the same pattern.
        FreeZQServerInfoList(&info, FALSE);

        ZQCompoundSchema schema = {};
        schema.schemaType = ZQ_SCHEMA_REGULAR;
        ZQPermissionStruct perm = {3, 1};
        ZQPermissionList groups = {1, &perm};
        Step("ZQCreateSchema", [&] {
            return ZQCreateSchema(&control_, form_, &schema, nullptr, &groups, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  Text("made by the allocation test"), Text("Demo"), nullptr,
                                  nullptr, nullptr, Reset());
        });

        ZQFieldMappingStruct map = {};
        map.fieldType = 1;
        ZQFieldLimitStruct limit = {};
        limit.dataType = ZQ_DATA_TYPE_CHAR;
        limit.u.charLimits.maxLength = 80;
        limit.u.charLimits.menuStyle = 1;
        limit.u.charLimits.qbeMatchOperation = 1;
        limit.u.charLimits.pattern = Text("");
        ZQPermissionStruct fieldPerm = {0, 1};
        ZQPermissionList fieldPerms = {1, &fieldPerm};
        ZQInternalId field = 0;
        rc = Step("ZQCreateField", [&] {
            return ZQCreateField(&control_, form_, &field, FALSE, Text("Summary"), &map,
                                 ZQ_DATA_TYPE_CHAR, 2, 1, 0, nullptr, &fieldPerms, &limit, nullptr,
                                 Text("what it is about"), nullptr, nullptr, nullptr, Reset());
        });
        if (Ok(rc)) Result("ZQCreateField", [&] { return std::to_string(field); });
        // Without an id from the creation a fixed one stands in, so the calls on the entry still
        // run with two different field ids, 8 and this one.
        if (field == 0) field = 536870913;

        ZQFieldValueStruct values[2] = {};
        values[0].fieldId = 8;
        values[0].value.dataType = ZQ_DATA_TYPE_CHAR;
        values[0].value.u.charVal = Text("Printer on fire");
        values[1].fieldId = field;
        values[1].value.dataType = ZQ_DATA_TYPE_CHAR;
        values[1].value.u.charVal = Text("Print queue stuck");
        ZQFieldValueList list = {2, values};
        ZQEntryIdType entry = {};
        rc = Step("ZQCreateEntry",
                  [&] { return ZQCreateEntry(&control_, form_, &list, entry, Reset()); });
        // Only the length is reported. The text is compared with the dry run's, and the id that
        // the server gives may differ from one run to the next.
        if (Ok(rc)) Result("ZQCreateEntry", [&] { return std::to_string(strlen(entry)); });
        // Points at the entry variable itself, which stays an empty string if the creation failed;
        // the get, set and delete calls below then run with that empty id.
        ZQEntryIdList entryId = {1, &entry};

        ZQFieldValueList got = {0, nullptr};
        rc = Step("ZQGetEntry",
                  [&] { return ZQGetEntry(&control_, form_, &entryId, nullptr, &got, Reset()); });
        if (Ok(rc)) Result("ZQGetEntry", [&] { return Texts(got, {8, field}); });
        FreeZQFieldValueList(&got, FALSE);

        // A shallow copy: field id and data type stay those of values[0], and only the text
        // pointer is replaced, so values[0] keeps its own text.
        ZQFieldValueStruct change = values[0];
        change.value.u.charVal = Text("Printer cooled down");
        ZQFieldValueList changes = {1, &change};
        Step("ZQSetEntry",
             [&] { return ZQSetEntry(&control_, form_, &entryId, &changes, 0, 0, Reset()); });

        ZQQualifierStruct qual = {};
        rc = Step("ZQLoadZQQualifierStruct", [&] {
            // 'Summary' is the field created above, so the entry's "Print queue stuck" meets the
            // first condition.
            return ZQLoadZQQualifierStruct(&control_, form_, nullptr,
                                           "'Summary' LIKE \"Print%\" OR NOT 'Summary' = \"none\"",
                                           &qual, Reset());
        });
        // Without a loaded qualifier the later steps get a null pointer: the list call and the
        // filter go without one, and Codec returns at once.
        bool loaded = Ok(rc);
        if (loaded) Result("ZQLoadZQQualifierStruct", [&] { return Encoded(&qual); });

        ZQEntryListList entries = {0, nullptr};
        unsigned matches = 0;
        rc = Step("ZQGetListEntry", [&] {
            return ZQGetListEntry(&control_, form_, loaded ? &qual : nullptr, nullptr, nullptr, 0,
                                  0, FALSE, &entries, &matches, Reset());
        });
        if (Ok(rc))
            Result("ZQGetListEntry", [&] {
                return std::to_string(entries.numItems) + " of " + std::to_string(matches);
            });
        FreeZQEntryListList(&entries, FALSE);

        Codec(loaded ? &qual : nullptr);
        Currency();
        Filter(loaded ? &qual : nullptr);
        // Freed only here, since the list call, Codec and Filter all borrow it.
        FreeZQQualifierStruct(&qual, FALSE);

        // What was created goes in reverse order: the filter already inside Filter, then the
        // entry, then the form that holds it.
        Step("ZQDeleteEntry",
             [&] { return ZQDeleteEntry(&control_, form_, &entryId, 0, Reset()); });
        Step("ZQDeleteSchema",
             [&] { return ZQDeleteSchema(&control_, form_, 0, nullptr, Reset()); });
    }

    // The qualifier as serialised text and back.
    void Codec(ZQQualifierStruct *qual) {
        if (qual == nullptr) return;
        char *text = nullptr;
        int rc = Step("ZQEncodeZQQualifierStruct",
                      [&] { return ZQEncodeZQQualifierStruct(&control_, qual, &text, Reset()); });
        if (Ok(rc))
            Result("ZQEncodeZQQualifierStruct",
                   [&] { return std::string(text ? text : "(none)"); });
        // Decoding depends on the text and not on the return code, and text is freed only after
        // the decoder has read it.
        if (text != nullptr) {
            ZQQualifierStruct back = {};
            rc = Step("ZQDecodeZQQualifierStruct",
                      [&] { return ZQDecodeZQQualifierStruct(&control_, text, &back, Reset()); });
            // The decoded structure is encoded once more, so the comparison with the dry run is
            // one of texts and covers the whole round trip.
            if (Ok(rc)) Result("ZQDecodeZQQualifierStruct", [&] { return Encoded(&back); });
            FreeZQQualifierStruct(&back, FALSE);
        }
        free(text);
    }

    // A ratio looked up in a ratio set on the client: its only failure is one of memory, whose
    // message the call adds to its list, so a shortage that takes that message too must still
    // fail the call rather than leave it a success without a ratio.
    void Currency() {
        ZQValueStruct ratio = {};
        int rc = Step("ZQGetCurrencyRatio", [&] {
            return ZQGetCurrencyRatio(&control_, Text("EURUSD1.08/USDEUR0.92"), Text("USD"),
                                      Text("EUR"), &ratio, Reset());
        });
        // A success without a decimal value is written as "(no ratio)", which differs from the dry
        // run's text and so shows up in the comparison.
        if (Ok(rc))
            Result("ZQGetCurrencyRatio", [&] {
                return std::string(ratio.dataType == ZQ_DATA_TYPE_DECIMAL && ratio.u.decimalVal
                                       ? ratio.u.decimalVal
                                       : "(no ratio)");
            });
        FreeZQValueStruct(&ratio, FALSE);
    }

    // A filter of the form created, read back and deleted.
    void Filter(ZQQualifierStruct *qual) {
        // A name list points at elements of type ZQNameType, while form_ is an array of its own
        // size, so the name is copied into the right type first.
        ZQNameType formName;
        snprintf(formName, sizeof formName, "%s", form_);
        ZQNameList forms = {1, &formName};
        ZQWorkflowConnectStruct connect = {};
        connect.type = ZQ_WORKFLOW_CONNECT_SCHEMA_LIST;
        // connect and logs only borrow locals and literals, so they are not freed. What
        // ZQGetFilter delivers below is the caller's, and is freed after the result is written.
        connect.u.schemaList = &forms;
        ZQFilterActionStruct log = {};
        log.action = ZQ_FILTER_ACTION_LOG;
        log.u.logFile = Text("/tmp/filter.log");
        ZQFilterActionList logs = {1, &log};
        int rc = Step("ZQCreateFilter", [&] {
            return ZQCreateFilter(&control_, filter_, 5, &connect, 3, 1, qual, &logs, nullptr,
                                  Text("filter help"), Text("Demo"), nullptr, nullptr, 0, nullptr,
                                  nullptr, Reset());
        });

        unsigned order = 0, opSet = 0;
        ZQWorkflowConnectStruct connectBack = {};
        ZQQualifierStruct query = {};
        ZQFilterActionList actions = {0, nullptr};
        char *help = nullptr;
        ZQAccessNameType owner = "";
        rc = Step("ZQGetFilter", [&] {
            return ZQGetFilter(&control_, filter_, &order, &connectBack, &opSet, nullptr, &query,
                               &actions, nullptr, &help, nullptr, owner, nullptr, nullptr, nullptr,
                               nullptr, nullptr, Reset());
        });
        if (Ok(rc))
            Result("ZQGetFilter", [&] {
                // A filter that comes back as it was created starts with "5/3/filter help/".
                // Missing parts get a text of their own, and the first action is read only if
                // there is one.
                return std::to_string(order) + "/" + std::to_string(opSet) + "/" +
                       (help ? help : "(no help)") + "/" + owner + "/" +
                       std::to_string(actions.numItems) + "/" +
                       (actions.numItems ? actions.actionList[0].u.logFile : "") + "/" +
                       (connectBack.type == ZQ_WORKFLOW_CONNECT_SCHEMA_LIST &&
                                connectBack.u.schemaList
                            ? std::to_string(connectBack.u.schemaList->numItems)
                            : "no forms") +
                       "/" + Encoded(&query);
            });
        free(help);
        FreeZQWorkflowConnectStruct(&connectBack, FALSE);
        FreeZQQualifierStruct(&query, FALSE);
        FreeZQFilterActionList(&actions, FALSE);

        Step("ZQDeleteFilter",
             [&] { return ZQDeleteFilter(&control_, filter_, 0, nullptr, Reset()); });
    }

    // What a call delivered, written with allocation working (and not counted), for the parent
    // to hold to what the dry run's call delivered.
    template <typename F>
    void Result(const char *name, F &&describe) {
        // Describing a result builds strings and may call the library through Encoded. Counted,
        // these allocations would shift the later ones against k or take the failure themselves.
        // As the method ends in Rearm, it must only be called while armed: from StillWorks or
        // OpensAgain it would switch counting on again.
        Disarm();
        std::string text = describe();
        // The report is read line by line, so a newline inside a delivered text would look like
        // the start of another report.
        for (char &c : text)
            if (c == '\n') c = ' ';
        Report("result %s %s", name, text.c_str());
        Rearm();
    }
    std::string Encoded(ZQQualifierStruct *qual) {
        char *text = nullptr;
        // A status list of its own keeps the messages of the call being reported in status_. The
        // call does not go through Step, so it leaves no report line.
        ZQStatusList st = {0, nullptr};
        int rc = ZQEncodeZQQualifierStruct(&control_, qual, &text, &st);
        std::string out = rc < ZQ_RETURN_ERROR ? (text ? text : "(empty)") : "(not encoded)";
        free(text);
        FreeZQStatusList(&st, FALSE);
        return out;
    }
    static std::string Texts(const ZQFieldValueList &list,
                             std::initializer_list<ZQInternalId> ids) {
        std::string out;
        // The outer loop runs over the ids, so the text follows the order asked for and not that
        // of the list: "8=Printer on fire;" comes first, then the created field. An id that is
        // absent, or whose value is not text, adds nothing.
        for (ZQInternalId id : ids)
            for (unsigned i = 0; i < list.numItems; ++i) {
                const ZQValueStruct &v = list.fieldValueList[i].value;
                if (list.fieldValueList[i].fieldId == id && v.dataType == ZQ_DATA_TYPE_CHAR)
                    out += std::to_string(id) + "=" + (v.u.charVal ? v.u.charVal : "(null)") + ";";
            }
        return out;
    }
    static std::string Infos(const ZQServerInfoList &info) {
        std::string out;
        for (unsigned i = 0; i < info.numItems; ++i) {
            const ZQValueStruct &v = info.serverInfoList[i].value;
            // One "operation=value;" for each item, in the order of the list. A value that is not
            // text, or whose text is null, is shown by the number of its data type.
            out += std::to_string(info.serverInfoList[i].operation) + "=" +
                   (v.dataType == ZQ_DATA_TYPE_CHAR && v.u.charVal ? v.u.charVal
                                                                   : std::to_string(v.dataType)) +
                   ";";
        }
        return out;
    }

    // With allocation working again, an ordinary call of the session works, or the session
    // says that it is closed.
    void StillWorks() {
        unsigned options[] = {4};
        ZQServerInfoRequestList request = {1, options};
        ZQServerInfoList info = {0, nullptr};
        int rc = Step("ZQGetServerInfo(after)",
                      [&] { return ZQGetServerInfo(&control_, &request, &info, Reset()); });
        // One item was asked for, so a success with an empty list does not count as working.
        bool works = Ok(rc) && info.numItems == 1;
        FreeZQServerInfoList(&info, FALSE);
        // The only failure accepted is an error that carries ZQ_ERROR_NO_SESSION. An exception,
        // for which Step gave -1, is reported as unusable as well.
        if (!works && !(rc >= ZQ_RETURN_ERROR && Has(status_, ZQ_ERROR_NO_SESSION)))
            Report("unusable ZQGetServerInfo(after) %d %s", rc, Messages(status_).c_str());
    }

    // A session that could not open opens once allocation works again (nothing of the first
    // try's set-up was left half made).
    void OpensAgain() {
        // Cleared again so that nothing the failed attempt wrote into the structure is carried
        // into the new one.
        memset(&control_, 0, sizeof control_);
        strcpy(control_.user, user_);
        strcpy(control_.server, "127.0.0.1");
        int rc =
            Step("ZQInitialization(after)", [&] { return ZQInitialization(&control_, Reset()); });
        if (!Ok(rc)) {
            Report("unusable ZQInitialization(after) %d %s", rc, Messages(status_).c_str());
            Reset();
            return;
        }
        StillWorks();
        Step("ZQTermination(after)", [&] { return ZQTermination(&control_, Reset()); });
        Reset();
    }

    Failing mode_;
    // The longest case fits: "AF-filter-" has 10 characters, a long at most 20 with its sign, and
    // the terminator makes 31.
    char form_[32], filter_[32], user_[32];
    std::string cmdLog_, resLog_;
    ZQControlStruct control_ = {};
    ZQStatusList status_ = {0, nullptr};
};

}  // namespace

// Used by the Scenario constructor as well, so the session and whoever searches the call log agree
// on the name: run 42 is "AF-user-00000042".
std::string RunUser(long run) {
    char user[32];
    snprintf(user, sizeof user, "AF-user-%08ld", run);
    return user;
}

int RunScenario(Failing mode, long k, long run, unsigned port, const std::string &files) {
    WatchTheEnd();
    // The dry run has no failing allocation to trace.
    if (mode != Failing::kNever) TraceFailureTo(STDERR_FILENO);
    if (getenv("ZQ_ALLOC_SPARE_NEW")) SpareNew();
    // Set before the scenario opens its session, since the control structure is given only the
    // server's address and not the port.
    setenv("ZQTCPPORT", std::to_string(port).c_str(), 1);
    {
        // The block destroys the scenario, and with it the recorder's files, before "done" is
        // reported: a child whose output lacks that line ended early, at the latest in this
        // clean-up.
        Scenario scenario(mode, run, files);
        scenario.Run(k);
    }
    Report("done %ld", Counted());
    // Returned whatever the calls did; their failures are in the report lines, not in the exit
    // status.
    return 0;
}

}  // namespace zqalloc
