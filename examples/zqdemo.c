/* zqdemo: a small client of the library. It opens a session, lists the servers it may connect
 * to, shows the session's settings, reads the server information of the server named on the
 * command line (reached through ZQTCPPORT or the port mapper), creates an entry there, reads it
 * back, changes it, lists the form's entries with a list query, deletes it, lists the server's
 * forms with the names and data types of their fields, and closes the session. With -q TEXT FORM
 * [SERVER] it parses the qualification TEXT against the fields of FORM and prints the tree instead
 * of the server information and the entry round trip. */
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
    example_status("server information", 0, &status);
    printf("server information of %s (%d):\n", server, rc);
    for (unsigned i = 0; i < info.numItems; ++i) {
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
    example_status("form list", 0, &status);
    printf("%u form(s) on the server (%d):\n", forms.numItems, rc);
    for (unsigned i = 0; i < forms.numItems && rc < ZQ_RETURN_ERROR; ++i) {
        ZQInternalIdList ids = {0, NULL};
        rc = ZQGetListField(control, forms.nameList[i], 1, 0, NULL, &ids, &status);
        example_status("field list", 0, &status);
        printf("  %s: %u field(s)\n", forms.nameList[i], ids.numItems);
        for (unsigned k = 0; k < ids.numItems && rc < ZQ_RETURN_ERROR; ++k) {
            ZQNameType name = "";
            unsigned int dataType = 0;
            rc = ZQGetField(control, forms.nameList[i], ids.internalIdList[k], name, NULL,
                            &dataType, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                            NULL, NULL, NULL, NULL, &status);
            example_status("field", 0, &status);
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
    example_status("list entries", 0, &status);
    printf("list query: %u of %u match(es) (%d)\n", list.numItems, matches, rc);
    for (unsigned i = 0; i < list.numItems; ++i)
        printf("  %s  %s\n",
               list.entryList[i].entryId.numItems ? list.entryList[i].entryId.entryIdList[0] : "",
               list.entryList[i].shortDesc ? list.entryList[i].shortDesc : "");
    FreeZQEntryListList(&list, FALSE);
    return rc;
}

/* The entry round trip on the form "Demo Form": create, get, set, get, list, delete. */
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
    example_status("create entry", 0, &status);
    printf("created entry %s (%d)\n", id, rc);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    ZQEntryIdList entry = {1, &id};
    for (int round = 0; round < 2; ++round) {
        ZQFieldValueList got = {0, NULL};
        rc = ZQGetEntry(control, form, &entry, NULL, &got, &status);
        example_status("get entry", 0, &status);
        printf("entry %s (%d):\n", id, rc);
        for (unsigned i = 0; i < got.numItems; ++i) {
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
        example_status("set entry", 0, &status);
        printf("changed entry %s (%d)\n", id, rc);
    }
    rc = list_entries(control, form);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    rc = ZQDeleteEntry(control, form, &entry, 0, &status);
    example_status("delete entry", 0, &status);
    printf("deleted entry %s (%d)\n", id, rc);
    return rc;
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
    ZQQualifierStruct q;
    ZQStatusList status = {0, NULL};
    int rc = ZQLoadZQQualifierStruct(control, form, NULL, text, &q, &status);
    example_status("qualification", 0, &status);
    printf("qualification (%d):\n", rc);
    if (rc < ZQ_RETURN_ERROR) print_qualifier(&q, 1);
    FreeZQQualifierStruct(&q, FALSE);
    return rc;
}

int main(int argc, char **argv) {
    ZQControlStruct control;
    ZQStatusList status = {0, NULL};
    memset(&control, 0, sizeof control);
    strcpy(control.user, "Demo");

    int rc = ZQInitialization(&control, &status);
    example_status("open", 0, &status);
    if (rc >= ZQ_RETURN_ERROR) return 1;
    printf("session opened\n");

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
        if (ZQGetSessionConfiguration(&control, settings[i].id, &value, &status) == 0) {
            if (value.dataType == ZQ_DATA_TYPE_CHAR)
                printf("  %-24s \"%s\"\n", settings[i].name,
                       value.u.charVal ? value.u.charVal : "");
            else if (value.dataType == ZQ_DATA_TYPE_ULONG)
                printf("  %-24s %u\n", settings[i].name, (unsigned)value.u.ulongVal);
            else
                printf("  %-24s %d\n", settings[i].name, (int)value.u.intVal);
            FreeZQValueStruct(&value, FALSE);
        }
        example_status(settings[i].name, 0, &status);
    }

    ZQServerNameList servers = {0, NULL};
    rc = ZQGetListServer(&control, &servers, &status);
    example_status("server list", 0, &status);
    printf("%u server(s) in the server list\n", servers.numItems);
    for (unsigned i = 0; i < servers.numItems; ++i) printf("  %s\n", servers.nameList[i]);
    FreeZQServerNameList(&servers, FALSE);

    int infoRc = 0;
    if (argc > 3 && strcmp(argv[1], "-q") == 0) {
        snprintf(control.server, sizeof control.server, "%s", argc > 4 ? argv[4] : "");
        infoRc = show_qualifier(&control, argv[2], argv[3]);
    } else if (argc > 1) {
        snprintf(control.password, sizeof control.password, "%s", argc > 2 ? argv[2] : "");
        infoRc = show_server_info(&control, argv[1]);
        if (infoRc < ZQ_RETURN_ERROR) infoRc = entry_round_trip(&control);
        if (infoRc < ZQ_RETURN_ERROR) infoRc = list_forms(&control);
    }

    int closeRc = ZQTermination(&control, &status);
    example_status("close", 0, &status);
    printf("session closed (%d)\n", closeRc);
    return (infoRc >= ZQ_RETURN_ERROR || closeRc >= ZQ_RETURN_ERROR) ? 1 : 0;
}
