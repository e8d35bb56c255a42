// Resource and command ids of the workbench. Commands 100-151, 160 and 161
// are routed by the frame's command table; MDI child windows take ids from
// 500.
#pragma once

// Menu and toolbar commands arrive as WM_COMMAND with the id in the low word of wParam, so no two
// of these values may be equal.
#define IDM_NEWVORN 100
#define IDM_OPENVORN 101
#define IDM_SAVEVORN 102
#define IDM_SAVEASVORN 103
#define IDM_CLOSEVORN 104
#define IDM_EXIT 105
#define IDM_HISLEN 106
#define IDM_ADDRESULT 107
#define IDM_ADDKNOW 108
#define IDM_RESREMOVE 109
#define IDM_NEWENGINE 110
#define IDM_ADDRULES 111
#define IDM_RULES 112
#define IDM_TILEH 113
#define IDM_CASCADE 114
#define IDM_OPENENGINE 115
#define IDM_TILEV 116
#define IDM_OPENRESOURCE 117
#define IDM_NEWTAG 118
#define IDM_NEWRESULT 119
#define IDM_SAVEENGINE 120
#define IDM_SAVEASENGINE 121
#define IDM_CLOSEENGINE 122
#define IDM_ARRANGE 123
#define IDM_TOOLS 124
#define IDM_NEWKNOWLEDGE 125
#define IDM_COMPILE 126
#define IDM_ADDOPPOSITE 127
#define IDM_ADDHEADER 128
#define IDM_ADDLOCALVAR 129
#define IDM_NEWDDE 130
#define IDM_LOADDDE 131
#define IDM_DEBUG 132
// 160 to 162 stand ahead of 133, so a new id has to be checked against the whole list, not just
// its neighbours.
#define IDM_DEEPCHECK 160
#define IDM_TESTCASES 161
// Lies outside the ranges that the frame's command table routes.
#define IDM_PLAINEDITOR 162
#define IDM_HELPINDEX 133
#define IDM_ABOUT 134
#define IDM_HELPCONTENTS 135
#define IDM_NEWFILE 136
#define IDM_ADDMAIN 137
#define IDM_ADDENGINE 138
#define IDM_ADDEXTERN 139
#define IDM_REMOVE 140
#define IDM_ADDDDE 141
#define IDM_UNDO 142
#define IDM_CUT 143
#define IDM_COPY 144
#define IDM_PASTE 145
#define IDM_OPENFILE 146
#define IDM_SAVEFILE 147
#define IDM_SAVEASFILE 148
#define IDM_CLOSEFILE 149
#define IDM_KNOWVALUE 150
#define IDM_EXECUTE 151

// Windows numbers MDI children upwards from here (500, 501, ...), so command ids must stay below
// it.
#define IDC_FIRSTCHILD 500

// Icons and bitmaps are separate resource types, so their numbers may overlap.
#define IDI_FRAME 1
#define IDI_PROJECT 2
#define IDI_EDITOR 3
#define IDI_MESSAGE 4
#define IDI_SYSTEM 5
#define IDI_ABOUT 78

// Toolbar pictures: each button's picture at rest and while held.
#define IDB_NEWPRO 8
// A held picture's id is its resting id plus one, as 8 and 9 here.
#define IDB_NEWPRO_DOWN 9
#define IDB_EXECUTE 10
#define IDB_EXECUTE_DOWN 11
// 12 is skipped, so the ids up to IDB_LAST are not contiguous.
#define IDB_NEWSYS 13
#define IDB_NEWSYS_DOWN 14
#define IDB_OPENPRO 15
#define IDB_OPENPRO_DOWN 16
#define IDB_OPENSYS 17
#define IDB_OPENSYS_DOWN 18
#define IDB_NEWFILE 19
#define IDB_NEWFILE_DOWN 20
#define IDB_COMPILE 21
#define IDB_COMPILE_DOWN 22
#define IDB_DEBUG 23
#define IDB_DEBUG_DOWN 24
// Equals the highest picture id and has to rise with it.
#define IDB_LAST 24
