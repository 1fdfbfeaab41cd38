/* Resource, control and command ids, shared by the program and mikazuki.rc. */
#pragma once

/* Resources. */
#define IDB_BANNER 101       /* About window banner, 200 x 40, 8 bpp */
#define IDI_TRAY 102         /* tray icon, 16 to 256 px (draw_resources.py) */
#define IDI_MIKAZUKI 103     /* class and About window icon, 16 to 256 px */
#define IDB_BANNER_LARGE 104 /* the banner drawn at 1.5 times the size, 300 x 60, 8 bpp */

/* Main window controls. */
#define IDC_MAIN_LIST 1000
#define IDC_SELECTED_TEXT 1001
#define IDC_SHOW_RADIO 1002
#define IDC_VANISH_RADIO 1003
#define IDC_ACTION_BUTTON 1004
#define IDC_CAPTURE_CHECK 1005
#define IDC_HINT_1 1006
#define IDC_HINT_2 1007
#define IDC_HINT_3 1008
#define IDC_HINT_4 1009

/* About window controls (ids shared with the main window are read per window). */
#define IDC_ABOUT_VERSION_LABEL 1001
#define IDC_ABOUT_CLOSE 1004
#define IDC_ABOUT_TITLE 1006
#define IDC_ABOUT_VERSION 1007
#define IDC_ABOUT_EDITION 1008
#define IDC_BANNER 1010

/* Mini window controls. */
#define IDC_MINI_SHOW 1004
#define IDC_MINI_LIST 1011
#define IDC_MINI_HIDE 1012

/* Menu commands. */
#define IDM_MINI_WINDOW 1013
#define IDM_TRAY 1014
#define IDM_ABOUT 1015
