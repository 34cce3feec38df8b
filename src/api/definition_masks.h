/* The bit masks of the form and field calls: which attributes a get call asks for and which a
 * set call changes. The loopback test server reads the same bits. Constants only. */
#ifndef ZQ_API_DEFINITION_MASKS_H
#define ZQ_API_DEFINITION_MASKS_H

/* Form get. */
#define ZQ_GS_COMPOUND 0x1u
#define ZQ_GS_GROUPS 0x2u
#define ZQ_GS_ADMIN_GROUPS 0x4u
#define ZQ_GS_LIST_FIELDS 0x8u
#define ZQ_GS_SORT 0x10u
#define ZQ_GS_INDEXES 0x20u
#define ZQ_GS_HELP 0x40u
#define ZQ_GS_DIARY 0x80u
#define ZQ_GS_PROPS 0x100u
#define ZQ_GS_ARCHIVE 0x200u
#define ZQ_GS_AUDIT 0x400u
#define ZQ_GS_OWNER 0x800u
#define ZQ_GS_LAST_CHANGED 0x1000u
#define ZQ_GS_ASSIGNED_GROUPS 0x2000u
#define ZQ_GS_ASSOCIATIONS 0x4000u

/* Form set: the get bits of the attributes that can be set, and three of its own (the
 * inheritance list, the default view and the time stamp come with every get). */
#define ZQ_SS_INHERITANCE 0x8000u
#define ZQ_SS_DEFAULT_VUI 0x10000u
#define ZQ_SS_NAME 0x20000u

/* Form get-multiple: one bit per attribute list wanted (the exist and name lists always come). */
#define ZQ_GMS_COMPOUND 0x2u
#define ZQ_GMS_INHERITANCE 0x4u
#define ZQ_GMS_ASSIGNED_GROUPS 0x8u
#define ZQ_GMS_GROUPS 0x10u
#define ZQ_GMS_ADMIN_GROUPS 0x20u
#define ZQ_GMS_LIST_FIELDS 0x40u
#define ZQ_GMS_SORT 0x80u
#define ZQ_GMS_INDEXES 0x100u
#define ZQ_GMS_ARCHIVE 0x200u
#define ZQ_GMS_AUDIT 0x400u
#define ZQ_GMS_ASSOCIATIONS 0x800u
#define ZQ_GMS_DEFAULT_VUI 0x1000u
#define ZQ_GMS_HELP 0x2000u
#define ZQ_GMS_TIMESTAMPS 0x4000u
#define ZQ_GMS_OWNERS 0x8000u
#define ZQ_GMS_LAST_CHANGED 0x10000u
#define ZQ_GMS_DIARIES 0x20000u
#define ZQ_GMS_PROPS 0x40000u

/* Field get. */
#define ZQ_GF_MAPPING 0x1u
#define ZQ_GF_DEFAULT 0x2u
#define ZQ_GF_PERMISSIONS 0x4u
#define ZQ_GF_LIMIT 0x8u
#define ZQ_GF_DISPLAY 0x10u
#define ZQ_GF_HELP 0x20u
#define ZQ_GF_DIARY 0x40u
#define ZQ_GF_OWNER 0x80u
#define ZQ_GF_LAST_CHANGED 0x100u
#define ZQ_GF_ASSIGNED_GROUPS 0x200u
#define ZQ_GF_PROPS 0x400u

/* Field set. */
#define ZQ_SF_NAME 0x1u
#define ZQ_SF_OPTION 0x2u
#define ZQ_SF_CREATE_MODE 0x4u
#define ZQ_SF_DEFAULT 0x8u
#define ZQ_SF_PERMISSIONS 0x10u
#define ZQ_SF_LIMIT 0x20u
#define ZQ_SF_DISPLAY 0x40u
#define ZQ_SF_HELP 0x80u
#define ZQ_SF_OWNER 0x100u
#define ZQ_SF_DIARY 0x200u
#define ZQ_SF_MAPPING 0x400u
#define ZQ_SF_FIELD_OPTION 0x800u
#define ZQ_SF_SET_OPTIONS_SHIFT 12
#define ZQ_SF_PROPS 0x4000u

/* Field get-multiple: one bit per list wanted. */
#define ZQ_GMF_IDS 0x1u
#define ZQ_GMF_NAMES 0x2u
#define ZQ_GMF_MAPPINGS 0x4u
#define ZQ_GMF_DATA_TYPES 0x8u
#define ZQ_GMF_OPTIONS 0x10u
#define ZQ_GMF_CREATE_MODES 0x20u
#define ZQ_GMF_DEFAULTS 0x40u
#define ZQ_GMF_PERMISSIONS 0x80u
#define ZQ_GMF_LIMITS 0x100u
#define ZQ_GMF_DISPLAYS 0x200u
#define ZQ_GMF_HELP 0x400u
#define ZQ_GMF_TIMESTAMPS 0x800u
#define ZQ_GMF_OWNERS 0x1000u
#define ZQ_GMF_LAST_CHANGED 0x2000u
#define ZQ_GMF_DIARIES 0x4000u
#define ZQ_GMF_FIELD_OPTIONS 0x8000u
#define ZQ_GMF_ASSIGNED_GROUPS 0x10000u
#define ZQ_GMF_PROPS 0x20000u

#endif
