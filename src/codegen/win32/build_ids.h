// Control ids of the build dialogs (templates in build.rc). The Tool_Box ids
// are the ones its template has always had.
#pragma once

// Compile Tools
#define IDC_TB_PATH 315
#define IDC_TB_INCLUDE 11
#define IDC_TB_TOOLPATH 12
#define IDC_TB_UTILITY 312
#define IDC_TB_ADD 19
#define IDC_TB_REMOVE 328
#define IDC_TB_HELP 29
#define IDC_TB_GROUP 10
