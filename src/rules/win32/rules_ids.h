// Control ids of the rule language dialogs (templates in rules.rc).
#pragma once

// Debug
#define IDC_DB_RULE 300
#define IDC_DB_PROJECT 303
#define IDC_DB_OK 317
#define IDC_DB_CHAR 319
#define IDC_DB_SYSTEM 321
#define IDC_DB_RULES 343

// Rules ("Rule_Box")
#define IDC_RB_TAGS 318
#define IDC_RB_ENDRULE 325
#define IDC_RB_RULENUM 333
#define IDC_RB_RULE 336
#define IDC_RB_RULES 340
// "Rules_Menu"
#define IDM_RB_REMOVE 200
#define IDM_RB_CLOSE 201
#define IDM_RB_SAVEAS 203
#define IDM_RB_NEW 204
#define IDM_RB_MOVE 205
#define IDM_RB_CLOSETAGS 206
#define IDM_RB_OPENTAGS 202
#define IDM_RB_OPEN 207
#define IDM_RB_SAVE 209
