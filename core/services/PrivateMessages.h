// Private window messages of the program (numbers from 0x400 up), with their parameters.
// Each number has one meaning across the program, except 0x417, which the status bar takes
// as "Locked" and a cell of a macro icon dialog as "set pressed": receivers dispatch by class.
#pragma once

#include "winapi/base/Types.h"

// ---- Document view and file (received by document windows) ----------------------------------

constexpr UINT UM_SET_POSITION = 0x40A;        // wParam column, lParam line: caret there, centred
// wParam starting status bits; lParam 131313 inserts at the caret; answers 1 when the file cannot be opened
constexpr UINT UM_READ_FILE = 0x40B;
// wParam save-as mode; lParam target name for Copy As; answers 1 on Abort
constexpr UINT UM_SAVE_FILE = 0x40C;
constexpr UINT UM_REPAINT = 0x40D;             // wParam 0 erases; at the frame: repaint every document
constexpr UINT UM_CHECK_FILE_CHANGED = 0x41D;  // posted to itself on gaining the focus

// ---- Document state reports (documents to the frame, forwarded to the status bar) ------------

constexpr UINT UM_STATUS_POSITION = 0x40E;     // wParam column, lParam line (0-based)
constexpr UINT UM_STATUS_COUNT = 0x40F;        // lParam line count
constexpr UINT UM_SB_FILE_NAME = 0x410;        // main-file box recomputed
// wParam non-zero from the active child; lParam low word status bits, high word mode bits
constexpr UINT UM_STATUS_MODES = 0x411;
constexpr UINT UM_STATUS_CLIPBOARD = 0x412;    // lParam low word 1: selection; high word 1: clipboard text
constexpr UINT UM_STATUS_UNDO = 0x413;         // lParam low word 1: undo; high word 1: redo
constexpr UINT UM_UPDATE_COMMANDS = 0x41B;     // frame recomputes its command states
constexpr UINT UM_DOCUMENT_CLOSED = 0x41C;     // lParam the closing window object
constexpr UINT UM_UPDATE_RECENT_FILES = 0x425; // wParam document window, lParam FileHistoryEntry or null

// ---- Tool bar --------------------------------------------------------------------------------

constexpr UINT UM_TB_BUTTON = 0x415;           // to the frame: wParam button index clicked
constexpr UINT UM_TB_ENABLE_BUTTON = 0x416;    // wParam button index, lParam 1 enable, 0 disable
constexpr UINT UM_TB_HIDE_TIPS = 0x431;        // hide the button tips

// ---- Status bar activity and hints -------------------------------------------------------------

// wParam button (64 none), lParam hint mode (1 pressed or tracked, 0 released)
constexpr UINT UM_SB_TOOL_HINT = 0x414;
constexpr UINT UM_SB_LOCKED = 0x417;           // "Locked" (Pause during a busy operation)
constexpr UINT UM_SB_WORKING = 0x418;          // "Working"
constexpr UINT UM_SB_BUSY = 0x419;             // "Working" (busy state begun)
constexpr UINT UM_SB_CLEAR = 0x41A;            // activity text emptied
constexpr UINT UM_SB_READING = 0x422;          // wParam the document's status flags: "Reading"
constexpr UINT UM_SB_SAVING = 0x423;           // wParam the document's status flags: "Saving"
constexpr UINT UM_SB_DDE = 0x424;              // wParam 0 server, 1 client, 2 execute or poke, 3 request
constexpr UINT UM_SB_TOOL_BAR = 0x426;         // "Tool Bar"
constexpr UINT UM_SB_TOOL_BAR_DRAG = 0x427;    // "Tool Bar..."
// wParam 1 and lParam -1 while a menu is browsed; else the armed popup
constexpr UINT UM_SB_MENU_HINT = 0x433;
constexpr UINT UM_SB_LOADING_DICTIONARY = 0x43E; // "Loading Dictionary"
constexpr UINT UM_SB_LEVEL = 0x44B;            // lParam nesting level, -1 clears

// ---- Macro icon dialog cells ---------------------------------------------------------------

constexpr UINT UM_CELL_SET_PRESSED = 0x417;    // wParam 1 sunken, 0 raised (same number as UM_SB_LOCKED)

// ---- Command line and second-instance hand-over (to the frame) --------------------------------

// wParam a global atom with the text, or 0: pieces follow; answers 1
constexpr UINT UM_PASS_COMMAND_LINE = 0x41E;
constexpr UINT UM_COMMAND_LINE_END = 0x41F;    // process the collected pieces, then clear them
constexpr UINT UM_COMMAND_LINE_CHUNK = 0x420;  // two characters in wParam, four in lParam
constexpr UINT UM_OPEN_NAMED_FILE = 0x421;     // process the buffer with the default extension added
constexpr UINT UM_RUN_COMMAND_LINE = 0x43B;    // lParam text run as a program command line

// ---- Settings broadcasts and frame placement ------------------------------------------------

constexpr UINT UM_FONT_CHANGED = 0x428;        // new fonts: scroller units and layout
constexpr UINT UM_SCROLLBARS_CHANGED = 0x429;  // show or hide the scroll bars after the preferences
constexpr UINT UM_COLORS_CHANGED = 0x42A;      // new text colours and class background brush
constexpr UINT UM_SYNC = 0x42E;                // documents pass it to the frame, which answers 0
constexpr UINT UM_MOVE_FRAME = 0x42F;          // wParam x, lParam low word y
constexpr UINT UM_SIZE_FRAME = 0x430;          // wParam width, lParam low word height

// ---- Printing --------------------------------------------------------------------------------

constexpr UINT UM_PRINT_END = 0x42B;           // the print dialog is gone
// wParam non-zero prints the selection only; the document answers its line count
constexpr UINT UM_PRINT_BEGIN = 0x42C;
// to the document: wParam the dialog; back to the dialog: wParam 1 more text, 0 done
constexpr UINT UM_PRINT_NEXT_PAGE = 0x42D;
// to the frame: lParam 0 prints, 0x12C04F79 opens the printer setup
constexpr UINT UM_PRINT = 0x449;

// ---- Editing requests to documents -------------------------------------------------------------

// convert the selected lines or the document with the custom table
constexpr UINT UM_CONVERT_LINES = 0x432;
constexpr UINT UM_REFRESH_STATUS = 0x43C;      // forced status update
constexpr UINT UM_DROP_BLOCK = 0x43D;          // drop the dragged selection at the drop position
// search went past the end: the frame moves to the next document, which searches from its start
constexpr UINT UM_SEARCH_NEXT_DOCUMENT = 0x43F;
constexpr UINT UM_AFTER_PAINT = 0x440;         // posted by painting to itself: repaint the caret cell
// posted by painting to itself: load the dictionaries its spelling marks needed, then repaint
constexpr UINT UM_LOAD_DICTIONARIES = 0x44F;

// ---- Macro dialogs and item gathering --------------------------------------------------------

// wParam 1 opened, 2 closed (lParam bits 0x1 box flag, 0x2 undo group), 0 liveness check
// (lParam the asking dialog's window)
constexpr UINT UM_MACRO_DIALOG_STATE = 0x434;
constexpr UINT UM_INSERT_ITEM_TEXT = 0x435;    // wParam length, lParam text inserted at the caret
// to the document: wParam 0 whole lines, 1 delimited items, lParam what to gather;
// to the list dialog: lParam one gathered item {text, data}
constexpr UINT UM_GATHER_ITEMS = 0x436;
constexpr UINT UM_GATHER_BEGIN = 0x437;        // to the list dialog: disable the list box
constexpr UINT UM_GATHER_END = 0x438;          // to the list dialog: enable the list box
constexpr UINT UM_FOLLOW_ITEM = 0x439;         // wParam text mode, lParam line (0-based): select that line

// ---- Parameter expansion and macros (to the frame) -------------------------------------------

// wParam 0 (512-byte result) or 8 (macro, 2,555 bytes), lParam ParameterExpansionRequest
constexpr UINT UM_EXPAND_PARAMETERS = 0x43A;
constexpr UINT UM_RUN_ACTIVE_STRING = 0x44A;   // wParam 0, lParam macro text

// ---- DDE: client requests to the frame and text blocks of documents --------------------------

constexpr UINT UM_DDE_TRANSACT = 0x441;        // lParam DdeClientRequest: one-shot transaction
// wParam global block inserted at the caret; answers 1 on success
constexpr UINT UM_INSERT_TEXT_BLOCK = 0x442;
// answers a global block with the selection or the whole text
constexpr UINT UM_GET_TEXT_BLOCK = 0x443;
constexpr UINT UM_DDE_CLOSE = 0x444;           // close the open conversation
constexpr UINT UM_DDE_OPEN = 0x445;            // lParam DdeClientRequest: open a conversation
constexpr UINT UM_DDE_EXECUTE = 0x446;         // lParam DdeClientRequest: execute on the open conversation
constexpr UINT UM_DDE_POKE = 0x447;            // lParam DdeClientRequest: poke on the open conversation
constexpr UINT UM_DDE_REQUEST = 0x448;         // lParam DdeClientRequest: request on the open conversation

// ---- Document message interface for macros (lParam the argument unless stated) ---------------

constexpr UINT UM_GOTO_COLUMN = 0x46D;         // column, 1-based
constexpr UINT UM_GOTO_LINE = 0x46E;           // line, 1-based
constexpr UINT UM_SELECT_LINE = 0x46F;         // text mode of the selected line
constexpr UINT UM_SET_SELECTION_MODE = 0x470;  // text mode, 0 none
constexpr UINT UM_SET_BOOKMARK = 0x471;        // bookmark 0..9
constexpr UINT UM_GOTO_BOOKMARK = 0x472;       // bookmark 0..9
constexpr UINT UM_WRITE_BLOCK = 0x473;         // selection to the macro output file
constexpr UINT UM_SET_EXTENSION = 0x474;       // new extension text (may be null)
constexpr UINT UM_INSERT_FILE = 0x475;         // file name (null: nothing)
constexpr UINT UM_INSERT_STRING = 0x476;       // text (null: nothing)
constexpr UINT UM_NEW_LINE = 0x477;            // split the line at the caret
constexpr UINT UM_NEW_LINE_IF_NOT_AT_START = 0x478; // split unless the caret is in column 0
constexpr UINT UM_SET_MODIFIED = 0x479;        // 1 sets, other clears
constexpr UINT UM_SET_READ_ONLY = 0x47A;       // 1 sets, other clears
constexpr UINT UM_SET_NEW_STATUS = 0x47B;      // 1 sets, other clears
constexpr UINT UM_SET_WATCH_FILE = 0x47C;      // not 0 = on
constexpr UINT UM_BEGIN_UNDO_GROUP = 0x47D;    // 1 whole-line group, other plain
constexpr UINT UM_END_UNDO_GROUP = 0x47E;      // as UM_BEGIN_UNDO_GROUP
constexpr UINT UM_SKIP_BLANKS = 0x47F;         // not 0 = left, 0 = right
constexpr UINT UM_SKIP_NONBLANKS = 0x480;      // as UM_SKIP_BLANKS
constexpr UINT UM_SURROUND_SELECTION_END = 0x481; // record of three strings (the parts to insert)
constexpr UINT UM_SURROUND_SELECTION = 0x482;  // record of six strings (parts to remove, parts to insert)
// wParam 1 always; lParam characters taken in before the word
constexpr UINT UM_SELECT_WORD_AT_CARET = 0x483;
constexpr UINT UM_POSITION_CARET_LINE = 0x484; // wParam 0 centre, 1 bottom, other top
constexpr UINT UM_SET_MARGIN_FROM_WIDTH = 0x485; // wParam columns left of the window's right edge
// wParam 0 skips comment and empty lines; lParam end marker or null
constexpr UINT UM_WRITE_TO_OUTPUT = 0x486;

// ---- Dialog companion -----------------------------------------------------------------------

constexpr UINT UM_DLG32_DONE = 0x69A;          // wParam non-zero: the companion's dialog was confirmed
