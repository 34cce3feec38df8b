/* An outside program of the XML calls: writes an image into a document through the companion
 * that libzqapi.so finds beside itself, and prints the document. Exit 0 on success. */
#include <stdio.h>
#include <string.h>
#include <zq/zq.h>

int main(void) {
    ZQXMLOutputDoc doc;
    ZQStatusList status = {0, NULL};
    unsigned char bytes[] = {0x89, 'P', 'N', 'G'};
    ZQImageDataStruct image = {sizeof bytes, bytes};
    char name[] = "logo", type[] = "png";
    int rc;
    memset(&doc, 0, sizeof doc);
    doc.docType = ZQ_XML_DOC_CHAR_STR;
    rc = ZQSetImageToXML(NULL, &doc, TRUE, name, &image, type, NULL, NULL, NULL, NULL, NULL, NULL,
                         NULL, &status);
    if (rc != ZQ_RETURN_OK) {
        printf("ZQSetImageToXML: %d, message %d\n", rc,
               status.numItems ? (int)status.statusList[0].messageNum : 0);
        FreeZQStatusList(&status, FALSE);
        return 1;
    }
    fputs(doc.u.charBuffer, stdout);
    FreeZQXMLOutputDoc(&doc, FALSE);
    FreeZQStatusList(&status, FALSE);
    return 0;
}
