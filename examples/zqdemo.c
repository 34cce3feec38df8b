/* zqdemo: a small client of the library. It opens a session, lists the servers it may connect
 * to, shows the session's settings, reads the server information of the server named on the
 * command line (reached through ZQTCPPORT or the port mapper), creates an entry there, reads it
 * back, changes it, lists the form's entries with a list query, deletes it, lists the server's
 * forms with the names and data types of their fields, and closes the session. With -q TEXT FORM
 * [SERVER] it parses the qualification TEXT against the fields of FORM and prints the tree instead
 * of the server information and the entry round trip. The server list is the file "zq" of
 * ZQCONFIGDIR, else of the folder "conf" beside the program (the build puts examples/conf there).
 */
#include "zqexample.h"

/* The first call to a server connects, runs the key exchange and asks its server information. */
static int show_server_info(ZQControlStruct *control, const char *server) {
    static unsigned int options[] = {4, 55, 23, 246};
    static const char *const names[] = {"version", "language", "server id", "request limit"};
    ZQServerInfoRequestList request = {4, options};
    ZQServerInfoList info = {0, NULL};
    ZQStatusList status = {0, NULL};
    snprintf(control->server, sizeof control->server, "%s", server);
    int rc = ZQGetServerInfo(control, &request, &info, &status);
    if (example_status("server information", rc, &status) < ZQ_RETURN_ERROR)
        printf("server information of %s (%d):\n", server, rc);
    for (unsigned i = 0; i < info.numItems && rc < ZQ_RETURN_ERROR; ++i) {
        const ZQServerInfoStruct *item = &info.serverInfoList[i];
        const char *name = "option";
        for (unsigned k = 0; k < 4; ++k)
            if (options[k] == item->operation) name = names[k];
        if (item->value.dataType == ZQ_DATA_TYPE_CHAR)
            printf("  %-16s \"%s\"\n", name, item->value.u.charVal ? item->value.u.charVal : "");
        else
            printf("  %-16s %d\n", name, (int)item->value.u.intVal);
    }
    FreeZQServerInfoList(&info, FALSE);
    return rc;
}

/* The server's forms, each with its fields: id, name and data type. */
static int list_forms(ZQControlStruct *control) {
    ZQStatusList status = {0, NULL};
    ZQNameList forms = {0, NULL};
    int rc = ZQGetListSchema(control, 0, 0, NULL, NULL, NULL, &forms, &status);
    if (example_status("form list", rc, &status) < ZQ_RETURN_ERROR)
        printf("%u form(s) on the server (%d):\n", forms.numItems, rc);
    for (unsigned i = 0; i < forms.numItems && rc < ZQ_RETURN_ERROR; ++i) {
        ZQInternalIdList ids = {0, NULL};
        rc = ZQGetListField(control, forms.nameList[i], 1, 0, NULL, &ids, &status);
        if (example_status("field list", rc, &status) < ZQ_RETURN_ERROR)
            printf("  %s: %u field(s)\n", forms.nameList[i], ids.numItems);
        for (unsigned k = 0; k < ids.numItems && rc < ZQ_RETURN_ERROR; ++k) {
            ZQNameType name = "";
            unsigned int dataType = 0;
            rc = ZQGetField(control, forms.nameList[i], ids.internalIdList[k], name, NULL,
                            &dataType, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                            NULL, NULL, NULL, NULL, &status);
            if (example_status("field", rc, &status) < ZQ_RETURN_ERROR)
                printf("    %10u  %-24s data type %u\n", ids.internalIdList[k], name, dataType);
        }
        FreeZQInternalIdList(&ids, FALSE);
    }
    FreeZQNameList(&forms, FALSE);
    return rc;
}

/* The form's entries whose field 7 is at least 1, with their short descriptions. */
static int list_entries(ZQControlStruct *control, char *form) {
    ZQStatusList status = {0, NULL};
    ZQRelOpStruct relOp;
    memset(&relOp, 0, sizeof relOp);
    relOp.operation = 3; /* greater or equal */
    relOp.operandLeft.tag = ZQ_FIELD;
    relOp.operandLeft.u.fieldId = 7;
    relOp.operandRight.tag = ZQ_VALUE;
    relOp.operandRight.u.value.dataType = ZQ_DATA_TYPE_INTEGER;
    relOp.operandRight.u.value.u.intVal = 1;
    ZQQualifierStruct qualifier;
    memset(&qualifier, 0, sizeof qualifier);
    qualifier.operation = ZQ_COND_OP_REL_OP;
    qualifier.u.relOp = &relOp;
    ZQEntryListFieldStruct shown = {8, 30, " "};
    ZQEntryListFieldList fields = {1, &shown};
    ZQEntryListList list = {0, NULL};
    unsigned int matches = 0;
    int rc = ZQGetListEntry(control, form, &qualifier, &fields, NULL, 0, 0, FALSE, &list, &matches,
                            &status);
    if (example_status("list entries", rc, &status) < ZQ_RETURN_ERROR)
        printf("list query: %u of %u match(es) (%d)\n", list.numItems, matches, rc);
    for (unsigned i = 0; i < list.numItems && rc < ZQ_RETURN_ERROR; ++i)
        printf("  %s  %s\n",
               list.entryList[i].entryId.numItems ? list.entryList[i].entryId.entryIdList[0] : "",
               list.entryList[i].shortDesc ? list.entryList[i].shortDesc : "");
    FreeZQEntryListList(&list, FALSE);
    return rc;
}

/* The entry round trip on the form "Demo Form": create, get, set, get, list, delete. The first
 * call that fails ends it, but the entry, once created, is deleted; the worst result. */
static int entry_round_trip(ZQControlStruct *control) {
    static char form[] = "Demo Form";
    ZQStatusList status = {0, NULL};
    ZQFieldValueStruct values[2];
    memset(values, 0, sizeof values);
    values[0].fieldId = 8;
    values[0].value.dataType = ZQ_DATA_TYPE_CHAR;
    values[0].value.u.charVal = "Printer on fire";
    values[1].fieldId = 7;
    values[1].value.dataType = ZQ_DATA_TYPE_INTEGER;
    values[1].value.u.intVal = 1;
    ZQFieldValueList list = {2, values};
    ZQEntryIdType id = "";
    int rc = ZQCreateEntry(control, form, &list, id, &status);
    if (example_status("create entry", rc, &status) >= ZQ_RETURN_ERROR) return rc;
    printf("created entry %s (%d)\n", id, rc);
    ZQEntryIdList entry = {1, &id};
    for (int round = 0; round < 2; ++round) {
        ZQFieldValueList got = {0, NULL};
        rc = ZQGetEntry(control, form, &entry, NULL, &got, &status);
        if (example_status("get entry", rc, &status) < ZQ_RETURN_ERROR)
            printf("entry %s (%d):\n", id, rc);
        for (unsigned i = 0; i < got.numItems && rc < ZQ_RETURN_ERROR; ++i) {
            const ZQFieldValueStruct *f = &got.fieldValueList[i];
            if (f->value.dataType == ZQ_DATA_TYPE_CHAR)
                printf("  field %u: \"%s\"\n", (unsigned)f->fieldId, f->value.u.charVal);
            else if (f->value.dataType == ZQ_DATA_TYPE_INTEGER)
                printf("  field %u: %d\n", (unsigned)f->fieldId, (int)f->value.u.intVal);
        }
        FreeZQFieldValueList(&got, FALSE);
        if (rc >= ZQ_RETURN_ERROR || round == 1) break;
        values[0].value.u.charVal = "Printer cooled down";
        ZQFieldValueList change = {1, values};
        rc = ZQSetEntry(control, form, &entry, &change, 0, 0, &status);
        if (example_status("set entry", rc, &status) >= ZQ_RETURN_ERROR) break;
        printf("changed entry %s (%d)\n", id, rc);
    }
    if (rc < ZQ_RETURN_ERROR) rc = list_entries(control, form);
    int deleted = ZQDeleteEntry(control, form, &entry, 0, &status);
    if (example_status("delete entry", deleted, &status) < ZQ_RETURN_ERROR)
        printf("deleted entry %s (%d)\n", id, deleted);
    return rc > deleted ? rc : deleted;
}

static void print_operand(const ZQFieldValueOrArithStruct *o) {
    static const char *const arith[] = {"?", "+", "-", "*", "/", "%", "-"};
    switch (o->tag) {
        case ZQ_FIELD:
            printf("field %u", (unsigned)o->u.fieldId);
            break;
        case ZQ_VALUE:
            if (o->u.value.dataType == ZQ_DATA_TYPE_CHAR)
                printf("\"%s\"", o->u.value.u.charVal ? o->u.value.u.charVal : "");
            else if (o->u.value.dataType == ZQ_DATA_TYPE_REAL)
                printf("%g", o->u.value.u.realVal);
            else if (o->u.value.dataType == ZQ_DATA_TYPE_NULL)
                printf("NULL");
            else
                printf("%d (type %u)", (int)o->u.value.u.intVal, o->u.value.dataType);
            break;
        case ZQ_ARITHMETIC: {
            const ZQArithOpStruct *a = o->u.arithOp;
            unsigned op = a->operation <= 6 ? a->operation : 0;
            printf("(");
            if (op != ZQ_ARITH_OP_NEGATE) {
                print_operand(&a->operandLeft);
                printf(" ");
            }
            printf("%s ", arith[op]);
            print_operand(&a->operandRight);
            printf(")");
            break;
        }
        case ZQ_STAT_HISTORY:
            printf("status history %u.%u", (unsigned)o->u.statHistory.enumVal,
                   o->u.statHistory.userOrTime);
            break;
        case ZQ_CURRENCY_FLD:
            printf("currency field %u part %u%s", (unsigned)o->u.currencyField->fieldId,
                   o->u.currencyField->partTag, o->u.currencyField->currencyCode);
            break;
        default:
            printf("(none)");
            break;
    }
}

static void print_qualifier(const ZQQualifierStruct *q, int depth) {
    static const char *const rel[] = {"?", "=", ">", ">=", "<", "<=", "!=", "LIKE"};
    printf("%*s", depth * 2, "");
    switch (q ? q->operation : 0) {
        case ZQ_COND_OP_AND:
        case ZQ_COND_OP_OR:
            printf("%s\n", q->operation == ZQ_COND_OP_AND ? "AND" : "OR");
            print_qualifier(q->u.andor.operandLeft, depth + 1);
            print_qualifier(q->u.andor.operandRight, depth + 1);
            break;
        case ZQ_COND_OP_NOT:
            printf("NOT\n");
            print_qualifier(q->u.notQual, depth + 1);
            break;
        case ZQ_COND_OP_REL_OP:
            print_operand(&q->u.relOp->operandLeft);
            printf(" %s ", rel[q->u.relOp->operation <= 7 ? q->u.relOp->operation : 0]);
            print_operand(&q->u.relOp->operandRight);
            printf("\n");
            break;
        default:
            printf("(empty)\n");
            break;
    }
}

/* Parses text against the fields of form (read from the server of the control record). */
static int show_qualifier(ZQControlStruct *control, const char *text, const char *form) {
    ZQQualifierStruct q; /* filled by the parser, a partial tree after a failure too */
    memset(&q, 0, sizeof q);
    ZQStatusList status = {0, NULL};
    int rc = ZQLoadZQQualifierStruct(control, form, NULL, text, &q, &status);
    if (example_status("qualification", rc, &status) < ZQ_RETURN_ERROR) {
        printf("qualification (%d):\n", rc);
        print_qualifier(&q, 1);
    }
    FreeZQQualifierStruct(&q, FALSE);
    return rc;
}

int main(int argc, char **argv) {
    static const char usage[] = "[<server> [<password>]] | -q <text> <form> [<server>]";
    int query = argc > 1 && strcmp(argv[1], "-q") == 0;
    if (query) { /* -q and its two or three arguments */
        if (argc < 4 || argc > 5) return example_usage(1, argv[0], usage);
        example_locate(argv[0]);
    } else { /* at most a server and its password */
        int code = example_start(argc, argv, 0, 2, usage);
        if (code >= 0) return code;
    }

    ZQControlStruct control;
    ZQStatusList status = {0, NULL};
    memset(&control, 0, sizeof control);
    strcpy(control.user, "Demo");

    int rc = ZQInitialization(&control, &status);
    if (example_status("open", rc, &status) >= ZQ_RETURN_ERROR) return 1;
    printf("session opened\n");
    int worst = rc; /* the worst result of the calls: the exit code is 1 when one failed */

    static const struct {
        unsigned id;
        const char *name;
    } settings[] = {{ZQ_SESS_TIMEOUT_NORMAL, "normal time-out (s)"},
                    {ZQ_SESS_TIMEOUT_LONG, "long time-out (s)"},
                    {ZQ_SESS_TIMEOUT_XLONG, "extra-long time-out (s)"},
                    {ZQ_SESS_CHUNK_RESPONSE_SIZE, "chunk size (bytes)"},
                    {ZQ_SESS_PRIVATE_RPC_SOCKET, "private RPC program"},
                    {ZQ_SESS_DESIGN_OVERLAYGROUP, "design overlay group"},
                    {ZQ_SESS_OVERLAYGROUP, "overlay group"}};
    printf("session settings:\n");
    for (size_t i = 0; i < sizeof settings / sizeof settings[0]; ++i) {
        ZQValueStruct value;
        rc = ZQGetSessionConfiguration(&control, settings[i].id, &value, &status);
        if (rc == 0) {
            if (value.dataType == ZQ_DATA_TYPE_CHAR)
                printf("  %-24s \"%s\"\n", settings[i].name,
                       value.u.charVal ? value.u.charVal : "");
            else if (value.dataType == ZQ_DATA_TYPE_ULONG)
                printf("  %-24s %u\n", settings[i].name, (unsigned)value.u.ulongVal);
            else
                printf("  %-24s %d\n", settings[i].name, (int)value.u.intVal);
            FreeZQValueStruct(&value, FALSE);
        }
        if (example_status(settings[i].name, rc, &status) > worst) worst = rc;
    }

    ZQServerNameList servers = {0, NULL};
    rc = ZQGetListServer(&control, &servers, &status);
    if (example_status("server list", rc, &status) < ZQ_RETURN_ERROR) {
        printf("%u server(s) in the server list\n", servers.numItems);
        for (unsigned i = 0; i < servers.numItems; ++i) printf("  %s\n", servers.nameList[i]);
    }
    if (rc > worst) worst = rc;
    FreeZQServerNameList(&servers, FALSE);

    rc = 0;
    if (query) {
        snprintf(control.server, sizeof control.server, "%s", argc > 4 ? argv[4] : "");
        rc = show_qualifier(&control, argv[2], argv[3]);
    } else if (argc > 1) {
        snprintf(control.password, sizeof control.password, "%s", argc > 2 ? argv[2] : "");
        rc = show_server_info(&control, argv[1]);
        if (rc < ZQ_RETURN_ERROR) rc = entry_round_trip(&control);
        if (rc < ZQ_RETURN_ERROR) rc = list_forms(&control);
    }
    if (rc > worst) worst = rc;

    rc = ZQTermination(&control, &status);
    if (example_status("close", rc, &status) < ZQ_RETURN_ERROR) printf("session closed (%d)\n", rc);
    if (rc > worst) worst = rc;
    return worst >= ZQ_RETURN_ERROR ? 1 : 0;
}
