/* The report files of an active link: "Report: " lines of its run-macro and open-window texts
 * name client files that are sent as support files after the active link is stored (marked
 * "!n!" in the text the server gets), or support files that the text no longer embeds and that
 * are deleted. The create and set active-link calls run the pre-processing before their call and
 * the post-processing after it. */
#ifndef ZQ_QUERY_REPORT_FILES_H
#define ZQ_QUERY_REPORT_FILES_H

#include <zq/control.h>
#include <zq/records_workflow.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

#define ZQ_REPORT_DELETE 1 /* delete the stored support file */
#define ZQ_REPORT_SEND 2   /* send the client file */
/* The largest report file sent; a larger one is reported and not sent. */
#define ZQ_REPORT_FILE_MAX_BYTES (64L * 1024 * 1024)

typedef struct ZQActlinkFileSubsStruct {
    int fileID;
    char filename[256];
    int position;            /* of the report name in the caller's text; -1 once replaced */
    char **rptStringPtr;     /* the action's text pointer, NULL when another record restores it */
    char *originalRptString; /* the caller's text */
    int operationType;       /* ZQ_REPORT_DELETE or ZQ_REPORT_SEND */
    struct ZQActlinkFileSubsStruct *next;
} ZQActlinkFileSubsStruct;

int WalkForReportLines(char **rptString, int actionType, ZQActlinkFileSubsStruct **subsList,
                       int *largestIDInUse, ZQStatusList *status);
int ZQPreprocessInActiveLink(ZQActiveLinkActionList *actionList, ZQActiveLinkActionList *elseList,
                             ZQActlinkFileSubsStruct **subsList, ZQStatusList *status);
int ZQPostprocessInActiveLink(ZQControlStruct *control, const char *name,
                              ZQActlinkFileSubsStruct *subsList, ZQBoolean resultFlag,
                              ZQStatusList *status);
void ZQRestoreActiveLinkActions(ZQActlinkFileSubsStruct *subsList);
void FreeZQActlinkFileSubsStruct(ZQActlinkFileSubsStruct *subsList);

ZQ_EXTERN_C_END

#endif
