/* zqxmlexport: a definition exported as an XML document and read back. It creates a list menu on
 * the server, reads its definition back, writes it as an XML document in memory with the XML
 * companion library (installed beside libzqapi.so), lists the objects the document holds, reads
 * the menu out of it again, and deletes the menu on the server. */
#include "zqexample.h"

static char kMenu[] = "Example Priorities";

static int create_menu(ZQControlStruct *control) {
    ZQCharMenuItemStruct items[2];
    memset(items, 0, sizeof items);
    snprintf(items[0].menuLabel, sizeof items[0].menuLabel, "%s", "High");
    items[0].menuType = ZQ_MENU_TYPE_VALUE;
    items[0].u.menuValue = "1";
    snprintf(items[1].menuLabel, sizeof items[1].menuLabel, "%s", "Low");
    items[1].menuType = ZQ_MENU_TYPE_VALUE;
    items[1].u.menuValue = "3";
    ZQCharMenuStruct menu;
    memset(&menu, 0, sizeof menu);
    menu.menuType = ZQ_CHAR_MENU_LIST;
    menu.u.menuList.numItems = 2;
    menu.u.menuList.charMenuList = items;
    ZQStatusList status = {0, NULL};
    /* refresh code 1 (on first open), a help text, no owner, diary, properties or log label */
    int rc = ZQCreateCharMenu(control, kMenu, 1, &menu, "Priorities of a request", NULL, NULL, NULL,
                              NULL, &status);
    if (example_status("create menu", rc, &status) < ZQ_RETURN_ERROR)
        printf("created menu %s (%d)\n", kMenu, rc);
    return rc;
}

/* Reads the menu from the server and appends it to doc as a document of its own. */
static int export_menu(ZQControlStruct *control, ZQXMLOutputDoc *doc) {
    ZQStatusList status = {0, NULL};
    unsigned int refresh = 0;
    ZQCharMenuStruct menu; /* FreeZQCharMenuStruct releases it */
    memset(&menu, 0, sizeof menu);
    char *help = NULL;
    ZQTimestamp changed = 0;
    ZQAccessNameType owner = "", lastChanged = "";
    int rc = ZQGetCharMenu(control, kMenu, &refresh, &menu, &help, &changed, owner, lastChanged,
                           NULL, NULL, &status);
    if (example_status("get menu", rc, &status) < ZQ_RETURN_ERROR) {
        printf("menu %s (%d): %u item(s), changed by \"%s\"\n", kMenu, rc,
               menu.menuType == ZQ_CHAR_MENU_LIST ? menu.u.menuList.numItems : 0, lastChanged);
        unsigned int docVersion = ZQ_XML_DOC_VERSION;
        rc = ZQSetMenuToXML(control, doc, TRUE, kMenu, &refresh, &menu, help, &changed, owner,
                            lastChanged, NULL, NULL, &docVersion, &status);
        example_status("write XML", rc, &status);
    }
    FreeZQCharMenuStruct(&menu, FALSE);
    free(help);
    return rc;
}

/* Lists the objects of the document, then reads the menu out of it. */
static int read_back(ZQControlStruct *control, char *text) {
    ZQStatusList status = {0, NULL};
    ZQXMLInputDoc in;
    in.docType = ZQ_XML_DOC_CHAR_STR;
    in.u.charBuffer = text;
    ZQObjectInfoList objects = {0, NULL}; /* FreeZQObjectInfoList releases it */
    int rc = ZQGetListXMLObjects(control, &in, &objects, &status);
    if (example_status("list XML objects", rc, &status) < ZQ_RETURN_ERROR) {
        printf("the document holds %u object(s) (%d):\n", objects.numItems, rc);
        for (unsigned i = 0; i < objects.numItems; ++i)
            printf("  type %u: %s\n", objects.objectInfoList[i].type,
                   objects.objectInfoList[i].name);
    }
    FreeZQObjectInfoList(&objects, FALSE);
    if (rc >= ZQ_RETURN_ERROR) return rc;

    ZQXMLParsedStream parsed = {NULL}; /* FreeZQXMLParsedStream releases it */
    rc = ZQParseXMLDocument(control, &in, NULL, &parsed, NULL, NULL, &status);
    example_status("parse XML", rc, &status);
    if (rc < ZQ_RETURN_ERROR) {
        ZQCharMenuStruct menu;
        memset(&menu, 0, sizeof menu);
        rc = ZQGetMenuFromXML(control, &parsed, kMenu, NULL, NULL, &menu, NULL, NULL, NULL, NULL,
                              NULL, NULL, NULL, &status);
        example_status("menu from XML", rc, &status);
        if (rc < ZQ_RETURN_ERROR && menu.menuType == ZQ_CHAR_MENU_LIST)
            for (unsigned i = 0; i < menu.u.menuList.numItems; ++i)
                printf("  item %s = %s\n", menu.u.menuList.charMenuList[i].menuLabel,
                       menu.u.menuList.charMenuList[i].u.menuValue);
        FreeZQCharMenuStruct(&menu, FALSE);
    }
    FreeZQXMLParsedStream(&parsed, FALSE);
    return rc;
}

int main(int argc, char **argv) {
    int code = example_start(argc, argv, 2, 2, "<server> <password>");
    if (code >= 0) return code;
    ZQControlStruct control;
    if (example_open(argv[1], argv[2], &control) != 0) return 1;
    int rc = create_menu(&control);
    if (rc < ZQ_RETURN_ERROR) {
        ZQXMLOutputDoc doc; /* the document grows in doc.u.charBuffer: FreeZQXMLOutputDoc */
        doc.docType = ZQ_XML_DOC_CHAR_STR;
        doc.u.charBuffer = NULL;
        rc = export_menu(&control, &doc);
        if (rc < ZQ_RETURN_ERROR) {
            printf("%s\n", doc.u.charBuffer);
            rc = read_back(&control, doc.u.charBuffer);
        }
        FreeZQXMLOutputDoc(&doc, FALSE);

        ZQStatusList status = {0, NULL};
        int deleted = ZQDeleteCharMenu(&control, kMenu, 0, NULL, &status);
        if (example_status("delete menu", deleted, &status) >= ZQ_RETURN_ERROR)
            rc = deleted;
        else
            printf("deleted menu %s (%d)\n", kMenu, deleted);
    }
    return example_close(&control, rc < ZQ_RETURN_ERROR);
}
