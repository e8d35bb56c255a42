// Control ids of the rule language dialogs (templates in rules.rc).
#pragma once

// Debug
#define IDC_DB_RULE 300
#define IDC_DB_PROJECT 303
#define IDC_DB_OK 317
#define IDC_DB_CHAR 319
#define IDC_DB_SYSTEM 321
#define IDC_DB_RULES 343
