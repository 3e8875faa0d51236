// Ids of the language library that more than one part of the application
// uses, each with its one name here.
#pragma once

#include "win32/base.h"

// Texts.
inline constexpr UINT IDS_FILTER_ALL_FILES = 110;  // "description\npattern" of all files
inline constexpr UINT IDS_PDF_DRIVER = 117;        // the PDF output driver as the platform names it
inline constexpr UINT IDS_ENVELOPE_233X391 = 128;  // the envelope papers' names
inline constexpr UINT IDS_ENVELOPE_243X296 = 129;
inline constexpr UINT IDS_ENVELOPE_233X296 = 40001;
inline constexpr UINT IDS_DUPLEX_FIRST = 387;  // none, long edge, short edge
inline constexpr UINT IDS_PAPER_A4 = 390;      // the enclosure papers' names
inline constexpr UINT IDS_PAPER_B5 = 391;
inline constexpr UINT IDS_PAPER_LETTER = 392;
inline constexpr UINT IDS_PAPER_LEGAL = 393;
inline constexpr UINT IDS_FRONT_SIDE = 125;     // a front panel or page column
inline constexpr UINT IDS_BACK_SIDE = 126;      // a back panel or page column
inline constexpr UINT IDS_TRAY_4 = 486;         // tray 4, the printer button's text
inline constexpr UINT IDS_TRAY_4_OPTION = 491;  // tray 4 on a printer with the fourth feeder
inline constexpr UINT IDS_BUTTON_CANCEL = 35302;
inline constexpr UINT IDS_BUTTON_OK = 35305;
inline constexpr UINT IDS_FILTER_DOCUMENT = 40004;  // the documents the converter takes

// The open command; its text is the title of every file chooser.
inline constexpr int ID_FILE_OPEN = 57601;

// The window id of the view a docking pane holds.
inline constexpr UINT ID_PANE_VIEW = 59649;
