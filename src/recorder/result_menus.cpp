// Result printers of character menus: the menu's type in words and, by type, its items (with
// child menus nested), its query, file, SQL, server-side or data-dictionary definition.
#include <iterator>
#include <string>

#include "recorder/printer_words.h"
#include "recorder/recorder.h"

using zqprint::Nested;
using zqprint::PrintWord;

namespace {

const char *const kMenuTypes[] = {"NONE", "LIST",        "QUERY",          "FILE",
                                  "SQL",  "SERVER SIDE", "DATA DICTIONARY"};
const char *const kFileLocations[] = {nullptr, "SERVER", "CLIENT"};

// Up to five label fields or indexes joined by ", ", stopping at the first 0 after the first.
template <typename T>
std::string Joined(const T *ids) {
    std::string text = std::to_string(ids[0]);
    for (int i = 1; i < ZQ_MAX_MENU_LEVELS && ids[i] != 0; ++i)
        text += ", " + std::to_string(ids[i]);
    return text;
}

void PrintQuery(const char *in, const ZQCharMenuQueryStruct &q) {
    ZQAPIPrint("%sChar Menu Query Struct:\n", in);
    ZQAPIPrintResChar("   Schema name:", q.schema);
    ZQAPIPrintResChar("   Server name:", q.server);
    ZQAPIPrintResZQQualifierStruct(Nested(in, 40).c_str(), &q.qualifier);
    ZQAPIPrint("%s   Label Field Id: %s\n", in, Joined(q.labelField).c_str());
    ZQAPIPrintResZQInternalId("   Value Field Id:", q.valueField);
    ZQAPIPrintResZQBoolean("   Sort on Label:", q.sortOnLabel);
    ZQAPIPrintResChar("   Sample Schema name:", q.sampleSchema);
    ZQAPIPrintResChar("   Sample Server name:", q.sampleServer);
}

void PrintSQL(const char *in, const ZQCharMenuSQLStruct &s) {
    ZQAPIPrint("%sChar Menu SQL Struct:\n", in);
    ZQAPIPrintResChar("   Server name:", s.server);
    ZQAPIPrintResChar("   SQL Command:", s.sqlCommand);
    ZQAPIPrint("%s   Label Index: %s\n", in, Joined(s.labelIndex).c_str());
    ZQAPIPrintResInt("   Value Index:", s.valueIndex);
}

void PrintServerSide(const char *in, const ZQCharMenuSSStruct &s) {
    ZQAPIPrint("%sChar Menu SS Struct:\n", in);
    ZQAPIPrintResChar("   Server Name:", s.server);
    ZQAPIPrintResChar("   Menu Name:", s.menuName);
    ZQAPIPrint("   Parameter List:\n");
    ZQAPIPrintResZQFieldValueList(Nested(in, 50).c_str(), &s.parameterList);
    ZQAPIPrint("   Keyword List:\n");
    ZQAPIPrintResZQFieldValueList(Nested(in, 50).c_str(), &s.keywordList);
}

void PrintDataDictionary(const char *in, const ZQCharMenuDDStruct &d) {
    ZQAPIPrint("%sChar Menu DD Struct:\n", in);
    ZQAPIPrintResChar("   Server Name:", d.server);
    ZQAPIPrintResZQInternalId("   Name Type:", d.nameType);
    ZQAPIPrintResZQInternalId("   Value Format:", d.valueFormat);
    if (d.structType == 1) {
        ZQAPIPrint("   Form Menu:\n");
        ZQAPIPrintResZQInternalId("      Schema Type:", d.u.formDefn.schemaType);
        ZQAPIPrintResZQBoolean("      Include hidden:", d.u.formDefn.includeHidden);
    } else if (d.structType == 2) {
        ZQAPIPrint("   Field Menu:\n");
        ZQAPIPrintResZQInternalId("      Field Type:", d.u.fieldDefn.fieldType);
        ZQAPIPrintResChar("      Form Name:", d.u.fieldDefn.schema);
    } else {
        ZQAPIPrint("   <undefined menu type = %u>\n", d.structType);
    }
}

}  // namespace

extern "C" {

void ZQAPIPrintResZQCharMenuList(const char *header, const ZQCharMenuList *value) {
    const char *in = header ? header : "";
    unsigned n = value && value->charMenuList ? value->numItems : 0;
    ZQAPIPrint("%sCharacter Menu List: %u items\n", in, n);
    std::string nested = Nested(in, 50);
    for (unsigned i = 0; i < n; ++i) {
        const ZQCharMenuItemStruct &item = value->charMenuList[i];
        ZQAPIPrint("%sChar Menu Item Struct:\n", nested.c_str());
        ZQAPIPrintResChar("   Label:", item.menuLabel);
        ZQAPIPrintResZQInternalId("   Type :", item.menuType);
        if (item.menuType == 1)
            ZQAPIPrintResChar("   Value:", item.u.menuValue);
        else if (item.menuType == 2 && item.u.childMenu)
            ZQAPIPrintResZQCharMenuStruct(Nested(nested.c_str(), 50).c_str(), item.u.childMenu);
    }
}

void ZQAPIPrintResZQCharMenuStruct(const char *header, const ZQCharMenuStruct *value) {
    if (value == nullptr) return;
    const char *in = header ? header : "";
    ZQAPIPrint("%sChar Menu Struct:\n", in);
    PrintWord((std::string(in) + "Type of Menu: ").c_str(), value->menuType,
              {kMenuTypes, std::size(kMenuTypes), "<undefined menu type = %u>"});
    std::string nested = Nested(in, 50);
    const auto &u = value->u;
    switch (value->menuType) {
        case 1:
            ZQAPIPrintResZQCharMenuList(nested.c_str(), &u.menuList);
            break;
        case 2:
            PrintQuery(nested.c_str(), u.menuQuery);
            break;
        case 3:
            PrintWord(
                (std::string(in) + "   File Location: ").c_str(), u.menuFile.fileLocation,
                {kFileLocations, std::size(kFileLocations), "   <undefined file location = %u>"});
            ZQAPIPrint("%s   Filename: %s\n", in, u.menuFile.filename ? u.menuFile.filename : "");
            break;
        case 4:
            PrintSQL(nested.c_str(), u.menuSQL);
            break;
        case 5:
            PrintServerSide(nested.c_str(), u.menuSS);
            break;
        case 6:
            PrintDataDictionary(nested.c_str(), u.menuDD);
            break;
        default:
            break;
    }
}

}  // extern "C"
