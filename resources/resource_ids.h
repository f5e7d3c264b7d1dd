/* The numbers that the resource script and the program share: resources,
   menu commands and controls, and the main window's size at start-up. Only
   #define lines, so that windres reads it as the compiler does. */
#pragma once

#define IDS_WINDOW_TITLE 103
#define IDS_WINDOW_CLASS 109
#define IDI_LARGE_ICON 107
#define IDI_SMALL_ICON 108
#define IDR_MENU 109
#define IDR_ACCELERATORS 109
#define IDD_ABOUT 103
#define IDD_INSTRUCTIONS 161
#define IDB_FRAME 129
#define IDB_FRAME_MASK 130

/* Menu commands; both accelerators send IDM_ABOUT. */
#define IDM_ABOUT 104
#define IDM_EXIT 105
#define IDM_INSTRUCTIONS 162
#define IDM_PHOSPHATIDYL_ETHANOLAMINE 140
#define IDM_PHOSPHATIDYL_CHOLINE 141
#define IDM_UREA 142
#define IDM_WATER 143
#define IDM_HYALURONIC_ACID 144
#define IDM_SUCROSE 145
#define IDM_OLEIC_ACID 150
#define IDM_CHOLESTEROL 152
#define IDM_PALMITIC_ACID 153
#define IDM_LINOLEIC_ACID 154
#define IDM_VITAMIN_C 156
#define IDM_ALDOSTERONE 157
#define IDM_TRIGLYCERIDE 159
#define IDM_VITAMIN_E 160

/* The About dialog's icon control. */
#define IDC_ABOUT_ICON 2

/* The main window's outer size at creation, which is also the client
   rectangle the viewport starts from and falls back to, and the viewport
   that the resize rule fits to that rectangle; at 96 dpi, the program
   scales them to the screen's. */
#define STARTUP_WINDOW_WIDTH 533
#define STARTUP_WINDOW_HEIGHT 584
#define STARTUP_VIEWPORT_X 0
#define STARTUP_VIEWPORT_Y 23
#define STARTUP_VIEWPORT_WIDTH 533
#define STARTUP_VIEWPORT_HEIGHT 538
