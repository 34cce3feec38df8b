/* zqapi: the client library of the request-tracking and workflow server. Include this header. */
#ifndef ZQ_ZQ_H
#define ZQ_ZQ_H

#include <zq/types.h>
#include <zq/messages.h>
#include <zq/control.h>
#include <zq/records_base.h>
#include <zq/records_query.h>
#include <zq/records_workflow.h>
#include <zq/records_definition.h>
#include <zq/records_entry.h>
#include <zq/release.h>
#include <zq/session.h>
#include <zq/session_config.h>
#include <zq/connection.h>
#include <zq/entry.h>
#include <zq/text_codec.h>

#endif
