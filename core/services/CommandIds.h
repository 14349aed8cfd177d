// Built-in command numbers of the whole program, and the numbers reserved for user menu items,
// recent files and the three items of the menu resource. Command n travels as WM_COMMAND with
// the menu id 0xA000 + n; the data file gives each built-in command its name and requirements.
#pragma once

#include "winapi/base/Types.h"

// ---- Numbering rules ------------------------------------------------------------------------

// Command n is dispatched under the id 0xA000 + n (handler tables, menu ids, tool-bar clicks).
constexpr int CommandIdBase = 0xA000;

constexpr WORD CommandToMenuId(int command)
{
    return static_cast<WORD>(CommandIdBase + command);
}

// The frame takes every menu id back to its command number in 16-bit arithmetic.
constexpr WORD MenuIdToCommand(WORD menuId)
{
    return static_cast<WORD>(menuId - CommandIdBase);
}

// A Command item whose command is 0 opens help topic 0 instead of running anything.
constexpr int CM_NONE = 0;

// User menu items take the numbers below this one (their running index in the menu model).
constexpr int UserItemLimit = 1111;

// Recent-file entries of the File menu; entry i of the remembered files is 1300 + i.
constexpr int FirstRecentFileCommand = 1300;
constexpr int LastRecentFileCommand = 1309;

// ---- Editing accelerators (fixed keys of "TARNEL_ACCEL"; their keys cannot be re-bound) ------

constexpr int FirstAcceleratorCommand = 1221;
constexpr int LastAcceleratorCommand = 1278;

// Enter, the three string-parameter macros, Tab, Delete, Backspace and the position history.
constexpr int CM_NEW_LINE = 1221;
constexpr int CM_RUN_PARAM9_MACRO = 1222;  // Alt+Enter
constexpr int CM_RUN_PARAM8_MACRO = 1223;  // Shift+Enter
constexpr int CM_RUN_PARAM7_MACRO = 1224;  // Ctrl+Enter
constexpr int CM_TAB = 1225;
constexpr int CM_DELETE = 1226;
constexpr int CM_BACKSPACE = 1227;
constexpr int CM_HISTORY_BACK = 1228;      // Ctrl+Backspace
constexpr int CM_HISTORY_FORWARD = 1229;   // Ctrl+Shift+Backspace

// Alt with Page Up, Page Down, Home, End: place the caret line in the window, redraw.
constexpr int CM_LINE_TO_TOP = 1231;
constexpr int CM_LINE_TO_BOTTOM = 1232;
constexpr int CM_LINE_TO_CENTER = 1233;
constexpr int CM_REDRAW = 1234;

// Home, End, Left, Right, Up, Down, Page Up, Page Down.
constexpr int CM_LINE_START = 1241;
constexpr int CM_LINE_END = 1242;
constexpr int CM_CHAR_LEFT = 1243;
constexpr int CM_CHAR_RIGHT = 1244;
constexpr int CM_LINE_UP = 1245;
constexpr int CM_LINE_DOWN = 1246;
constexpr int CM_PAGE_UP = 1247;
constexpr int CM_PAGE_DOWN = 1248;

// The same keys with Ctrl.
constexpr int CM_DOC_START = 1251;
constexpr int CM_DOC_END = 1252;
constexpr int CM_WORD_LEFT = 1253;
constexpr int CM_WORD_RIGHT = 1254;
constexpr int CM_PARAGRAPH_UP = 1255;
constexpr int CM_PARAGRAPH_DOWN = 1256;
constexpr int CM_FIRST_LINE = 1257;
constexpr int CM_LAST_LINE = 1258;

// With Shift: anchor a selection, then run the plain move (command - 20).
constexpr int CM_SELECT_LINE_START = 1261;
constexpr int CM_SELECT_LINE_END = 1262;
constexpr int CM_SELECT_CHAR_LEFT = 1263;
constexpr int CM_SELECT_CHAR_RIGHT = 1264;
constexpr int CM_SELECT_LINE_UP = 1265;
constexpr int CM_SELECT_LINE_DOWN = 1266;
constexpr int CM_SELECT_PAGE_UP = 1267;
constexpr int CM_SELECT_PAGE_DOWN = 1268;

// With Ctrl+Shift.
constexpr int CM_SELECT_DOC_START = 1271;
constexpr int CM_SELECT_DOC_END = 1272;
constexpr int CM_SELECT_WORD_LEFT = 1273;
constexpr int CM_SELECT_WORD_RIGHT = 1274;
constexpr int CM_SELECT_PARAGRAPH_UP = 1275;
constexpr int CM_SELECT_PARAGRAPH_DOWN = 1276;
constexpr int CM_SELECT_FIRST_LINE = 1277;
constexpr int CM_SELECT_LAST_LINE = 1278;

// ---- File commands (frame, except Insert File and Copy As, which the document handles) -------

constexpr int CM_EXIT = 1351;  // fixed item of the menu resource
constexpr int CM_CLOSE = 1352;
constexpr int CM_NEW = 1353;
constexpr int CM_OPEN = 1354;
constexpr int CM_INSERT_FILE = 1355;
constexpr int CM_REVERT = 1356;
constexpr int CM_SAVE = 1357;  // the menu reader adds the "modified" requirement itself
constexpr int CM_SAVE_AS = 1358;
constexpr int CM_SAVE_ALL = 1359;
constexpr int CM_PRINT = 1360;
constexpr int CM_SHOW_DIRECTORY = 1361;
constexpr int CM_SET_DIRECTORY = 1362;
constexpr int CM_LIST_KEY_BINDINGS = 1363;
constexpr int CM_COPY_AS = 1364;

// ---- Undo, clipboard and block commands of the document --------------------------------------

constexpr int CM_REDO = 1401;
constexpr int CM_UNDO = 1402;
constexpr int CM_REDO_ALL = 1403;
constexpr int CM_UNDO_ALL = 1404;
constexpr int CM_RESET_UNDO = 1405;
constexpr int CM_CUT = 1406;
constexpr int CM_COPY = 1407;
constexpr int CM_APPEND_TO_CLIPBOARD = 1408;
constexpr int CM_PASTE = 1409;
constexpr int CM_EMPTY_CLIPBOARD = 1410;
constexpr int CM_CLEAR = 1411;  // runs the handler of CM_DELETE
constexpr int CM_SPELL_CHECK = 1412;  // document run, or the spelling dialog at the frame
constexpr int CM_SORT_LINES = 1413;
constexpr int CM_EXECUTE_ACTIVE_STRINGS = 1414;

// ---- Search, go to, bookmarks, log navigation ------------------------------------------------

constexpr int CM_FIND = 1501;
constexpr int CM_REPLACE = 1502;
constexpr int CM_FIND_NEXT = 1503;
constexpr int CM_FIND_REVERSE = 1504;
constexpr int CM_GOTO_LINE = 1505;
constexpr int CM_NEXT_LOG_ERROR = 1506;  // frame
constexpr int CM_SET_BOOKMARK = 1507;
constexpr int CM_GOTO_BOOKMARK = 1508;
constexpr int CM_SELECT_TO_BOOKMARK = 1509;
constexpr int CM_SWAP_ANCHOR = 1510;
constexpr int CM_BOOKMARK_SCOPE = 1511;
constexpr int CM_INSERT_CHAR_CODE = 1512;
constexpr int CM_SHOW_CHAR_CODE = 1513;
constexpr int CM_FIND_NEXT_FORWARD = 1514;
constexpr int CM_FIND_NEXT_BACKWARD = 1515;

// ---- Document information and the main document (frame) -------------------------------------

constexpr int CM_WORD_COUNT = 1601;
constexpr int CM_DOCUMENT_STATUS = 1602;
constexpr int CM_SCREEN_LAYOUT = 1603;
constexpr int CM_TABS_SETUP = 1604;
constexpr int CM_PROJECT_SETUP = 1605;
constexpr int CM_SET_MAIN_DOCUMENT = 1606;
constexpr int CM_CLEAR_MAIN_DOCUMENT = 1607;

// ---- Paragraphs, alignment and case ----------------------------------------------------------

constexpr int CM_FORMAT_PARAGRAPH = 1608;
constexpr int CM_SELECT_PARAGRAPH = 1609;
constexpr int CM_FORMAT_SELECTION = 1610;
constexpr int CM_ALIGN_LEFT = 1621;
constexpr int CM_ALIGN_RIGHT = 1622;
constexpr int CM_CENTER_LINES = 1623;
constexpr int CM_JUSTIFY_LINES = 1624;
constexpr int CM_COMPRESS_BLANKS = 1625;
constexpr int CM_REMOVE_TRAILING_BLANKS = 1626;
constexpr int CM_APPEND_BLANK = 1627;
constexpr int CM_TOGGLE_CASE = 1641;
constexpr int CM_CAPITALIZE = 1642;
constexpr int CM_UPPER_CASE = 1643;
constexpr int CM_LOWER_CASE = 1644;

// ---- Block line commands ----------------------------------------------------------------------

constexpr int CM_INDENT_BLOCK = 1631;
constexpr int CM_UNINDENT_BLOCK = 1632;
constexpr int CM_INSERT_STRING = 1633;
constexpr int CM_REMOVE_STRING = 1634;
constexpr int CM_COMMENT_BLOCK = 1635;
constexpr int CM_UNCOMMENT_BLOCK = 1636;
constexpr int CM_ENUMERATE_LINES = 1637;

// ---- Delimiters ------------------------------------------------------------------------------

constexpr int CM_MATCH_DELIMITER = 1651;
constexpr int CM_TRACE_DELIMITERS = 1652;
constexpr int CM_CHECK_DELIMITERS = 1653;
constexpr int CM_TRACE_DELIMITERS_SLOW = 1654;
constexpr int CM_CLOSE_DELIMITERS = 1655;
constexpr int CM_CLOSE_DELIMITERS_SLOW = 1656;

// ---- Option dialogs (frame) ------------------------------------------------------------------

constexpr int CM_PREFERENCES = 1701;
constexpr int CM_CONFIGURATION = 1702;
constexpr int CM_FONT_SELECTION = 1703;
constexpr int CM_TEXT_COLORS = 1705;
constexpr int CM_SYNTAX_HIGHLIGHTING = 1706;
constexpr int CM_DELIMITERS_SETUP = 1707;
constexpr int CM_LATEX_MODE = 1708;
constexpr int CM_LATEX_ERRORS_SETUP = 1709;
constexpr int CM_CONVERSION_TABLES = 1710;
constexpr int CM_STRING_PARAMETERS = 1711;
constexpr int CM_TOOL_BAR_SETUP = 1713;
constexpr int CM_FILETYPE_FILTERS = 1714;
constexpr int CM_PAGE_LAYOUT = 1715;
constexpr int CM_POPUP_MENUS = 1716;
constexpr int CM_DICTIONARY_MANAGER = 1717;
constexpr int CM_ACTIVE_STRINGS = 1718;
constexpr int CM_SAVE_INIT_FILE_AS = 1731;

// ---- Window menu (frame and MDI client) ------------------------------------------------------

constexpr int CM_MENU_SETUP = 1801;  // fixed item of the menu resource; opens the Menu Bar dialog
constexpr int CM_ARRANGE_ICONS = 1802;
constexpr int CM_TILE = 1803;
constexpr int CM_CASCADE = 1804;
constexpr int CM_CLOSE_ALL = 1805;
constexpr int CM_FIT_ALL = 1806;
constexpr int CM_TILE_HORIZONTALLY = 1807;

// ---- Help (frame) ----------------------------------------------------------------------------

constexpr int CM_HELP_CONTENTS = 1901;  // fixed item of the menu resource
constexpr int CM_HELP_SEARCH = 1902;
constexpr int CM_HELP_ON_HELP = 1903;
constexpr int CM_ABOUT = 1904;
constexpr int CM_HELP_TOPIC = 1905;  // help topic 1

// ---- Line deletion and word selection (document) ---------------------------------------------

constexpr int CM_DELETE_LINE = 1911;
constexpr int CM_DELETE_WORD = 1912;
constexpr int CM_DELETE_TO_LINE_END = 1913;
constexpr int CM_DELETE_TO_LINE_START = 1914;
constexpr int CM_CLEAR_LINE = 1915;
constexpr int CM_SELECT_WORD = 1929;

// ---- Menu aliases: hand the message on to an editing accelerator, so menus and key
// bindings can reach the accelerator commands ---------------------------------------------------

constexpr int CM_MENU_BACKSPACE = 1916;             // CM_BACKSPACE
constexpr int CM_MENU_DOC_START = 1917;             // CM_DOC_START
constexpr int CM_MENU_DOC_END = 1918;               // CM_DOC_END
constexpr int CM_MENU_LINE_START = 1919;            // CM_LINE_START
constexpr int CM_MENU_LINE_END = 1920;              // CM_LINE_END
constexpr int CM_MENU_CHAR_LEFT = 1921;             // CM_CHAR_LEFT
constexpr int CM_MENU_CHAR_RIGHT = 1922;            // CM_CHAR_RIGHT
constexpr int CM_MENU_LINE_UP = 1923;               // CM_LINE_UP
constexpr int CM_MENU_LINE_DOWN = 1924;             // CM_LINE_DOWN
constexpr int CM_MENU_WORD_RIGHT = 1925;            // CM_WORD_RIGHT
constexpr int CM_MENU_WORD_LEFT = 1926;             // CM_WORD_LEFT
constexpr int CM_MENU_PARAGRAPH_UP = 1927;          // CM_PARAGRAPH_UP
constexpr int CM_MENU_PARAGRAPH_DOWN = 1928;        // CM_PARAGRAPH_DOWN
constexpr int CM_MENU_SELECT_DOC_START = 1930;      // CM_SELECT_DOC_START
constexpr int CM_MENU_SELECT_DOC_END = 1931;        // CM_SELECT_DOC_END
constexpr int CM_MENU_SELECT_LINE_START = 1932;     // CM_SELECT_LINE_START
constexpr int CM_MENU_SELECT_LINE_END = 1933;       // CM_SELECT_LINE_END
constexpr int CM_MENU_SELECT_CHAR_LEFT = 1934;      // CM_SELECT_CHAR_LEFT
constexpr int CM_MENU_SELECT_CHAR_RIGHT = 1935;     // CM_SELECT_CHAR_RIGHT
constexpr int CM_MENU_SELECT_LINE_UP = 1936;        // CM_SELECT_LINE_UP
constexpr int CM_MENU_SELECT_LINE_DOWN = 1937;      // CM_SELECT_LINE_DOWN

// The accelerator command that a menu alias hands its message to; 0 for any other number.
constexpr int MenuAliasTarget(int command)
{
    switch (command) {
    case CM_MENU_BACKSPACE: return CM_BACKSPACE;
    case CM_MENU_DOC_START: return CM_DOC_START;
    case CM_MENU_DOC_END: return CM_DOC_END;
    case CM_MENU_WORD_RIGHT: return CM_WORD_RIGHT;
    case CM_MENU_WORD_LEFT: return CM_WORD_LEFT;
    case CM_MENU_PARAGRAPH_UP: return CM_PARAGRAPH_UP;
    case CM_MENU_PARAGRAPH_DOWN: return CM_PARAGRAPH_DOWN;
    case CM_MENU_SELECT_DOC_START: return CM_SELECT_DOC_START;
    case CM_MENU_SELECT_DOC_END: return CM_SELECT_DOC_END;
    default: break;
    }
    if (command >= CM_MENU_LINE_START && command <= CM_MENU_LINE_DOWN)
        return CM_LINE_START + (command - CM_MENU_LINE_START);
    if (command >= CM_MENU_SELECT_LINE_START && command <= CM_MENU_SELECT_LINE_DOWN)
        return CM_SELECT_LINE_START + (command - CM_MENU_SELECT_LINE_START);
    return 0;
}

// ---- Document state commands: caret, repaint, selection, modes -------------------------------

constexpr int CM_UPDATE_CARET = 1938;
constexpr int CM_REPAINT = 1939;
constexpr int CM_CLEAR_SELECTION = 1940;
constexpr int CM_COLUMN_BLOCK_ON = 1941;
constexpr int CM_COLUMN_BLOCK_OFF = 1942;
constexpr int CM_COLUMN_BLOCK_TOGGLE = 1943;
constexpr int CM_WRAP_ON = 1944;
constexpr int CM_WRAP_OFF = 1945;
constexpr int CM_WRAP_TOGGLE = 1946;
constexpr int CM_INSERT_MODE = 1947;
constexpr int CM_OVERWRITE_MODE = 1948;
constexpr int CM_INSERT_MODE_TOGGLE = 1949;
constexpr int CM_SPELL_AS_YOU_TYPE_ON = 1950;
constexpr int CM_SPELL_AS_YOU_TYPE_OFF = 1951;
constexpr int CM_SPELL_AS_YOU_TYPE_TOGGLE = 1952;

// ---- Bullets and line spacing (document) -----------------------------------------------------

constexpr int CM_INSERT_BULLET = 1953;
constexpr int CM_NEXT_BULLET = 1954;
constexpr int CM_PREVIOUS_BULLET = 1955;
constexpr int CM_DOUBLE_SPACE = 1956;
constexpr int CM_SINGLE_SPACE = 1957;
constexpr int CM_DOUBLE_EMPTY_LINES = 1958;
constexpr int CM_SQUEEZE_EMPTY_LINES = 1959;
constexpr int CM_REMOVE_EMPTY_LINES = 1960;
