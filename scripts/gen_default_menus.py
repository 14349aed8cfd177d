#!/usr/bin/env python3
"""Writes the shipped menus into data/tarnel.ini: section 20 (the menu bar, the popup menus and
their items) and section 27 (the tool-bar layout, the icons of the menu items in bar order).

The menu tree is written below as plain Python data. Each item is one of
  cmd(text, number, key, icon, tip)   a built-in command of the data file (requirement bits
                                      taken from tarnel.dat, Save gets "modified" added)
  fixed(text, number, key, icon)      a command whose menu id is its number (Exit, Menu Setup,
                                      Contents: the anchors the menu-bar rebuild looks for)
  util(text, line, title, flags, ...) a program started with %-parameters
  doc(text, file, ...)                a document opened by name
  SEP, sub(text, [items])             separators and submenus
Keys are written as "Ctrl+Shift+F5" and stored as set-1 scan codes with 0x400 Shift, 0x800
Ctrl and 0x1000 Alt. The section is written as the program's writer writes it (CR LF, one value
a line), so reading and writing the shipped file gives the same bytes.

Usage: scripts/gen_default_menus.py   (rewrites sections 20 and 27 of data/tarnel.ini)
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INI = os.path.join(ROOT, "data", "tarnel.ini")
DAT = os.path.join(ROOT, "data", "tarnel.dat")

SCAN = {
    "Esc": 0x01, "1": 0x02, "2": 0x03, "3": 0x04, "4": 0x05, "5": 0x06, "6": 0x07, "7": 0x08,
    "8": 0x09, "9": 0x0A, "0": 0x0B, "-": 0x0C, "=": 0x0D, "Q": 0x10, "W": 0x11, "E": 0x12,
    "R": 0x13, "T": 0x14, "Y": 0x15, "U": 0x16, "I": 0x17, "O": 0x18, "P": 0x19, "[": 0x1A,
    "]": 0x1B, "A": 0x1E, "S": 0x1F, "D": 0x20, "F": 0x21, "G": 0x22, "H": 0x23, "J": 0x24,
    "K": 0x25, "L": 0x26, ";": 0x27, "'": 0x28, "`": 0x29, "\\": 0x2B, "Z": 0x2C, "X": 0x2D,
    "C": 0x2E, "V": 0x2F, "B": 0x30, "N": 0x31, "M": 0x32, ",": 0x33, ".": 0x34, "/": 0x35,
    "Space": 0x39, "F1": 0x3B, "F2": 0x3C, "F3": 0x3D, "F4": 0x3E, "F5": 0x3F, "F6": 0x40,
    "F7": 0x41, "F8": 0x42, "F9": 0x43, "F10": 0x44, "F11": 0x57, "F12": 0x58,
    "Ins": 0x152, "Del": 0x153, "Home": 0x147, "End": 0x14F, "Page Up": 0x149,
    "Page Down": 0x151, "Left": 0x14B, "Right": 0x14D, "Up": 0x148, "Down": 0x150,
}
MODIFIERS = {"Shift": 0x400, "Ctrl": 0x800, "Alt": 0x1000}


def key(text):
    if not text:
        return 0
    *mods, name = text.split("+") if text != "+" else ["+"]
    code = SCAN[name]
    for m in mods:
        code |= MODIFIERS[m]
    return code


def requirement_bytes():
    """Command number -> requirement byte, from section 0 of the data file."""
    lines = open(DAT, encoding="cp1252").read().splitlines()
    table, i = {}, 0
    while i < len(lines) - 1:
        if lines[i] == "*" and lines[i + 1] == "0":
            for line in lines[i + 2:]:
                if not line:
                    return table
                number, bits, _ = line.split(" ", 2)
                table[int(number)] = int(bits)
        i += 1
    sys.exit("no section 0 in the data file")


REQ = requirement_bytes()

COMMAND, UTILITY, DOCUMENT, SUB_BEGIN, SUB_END, SEPARATOR, FIXED = 0x04, 0x02, 0x01, 0x10, 0x20, 0x40, 0x80
OPENED_DOC, SAVE_INPUT, CHANGE_FOLDER = 0x100, 0x800, 0x2000


def cmd(text, number, keys="", icon=-1, tip=""):
    if number not in REQ:
        sys.exit("command %d is not in the data file" % number)
    flags = COMMAND | (REQ[number] << 8)
    if number == 1357:
        flags |= 0x20000  # Save requires a modified document (added by the reader, kept here)
    return ("item", flags, key(keys), icon, number, tip, text)


def fixed(text, number, keys="", icon=-1):
    item = cmd(text, number, keys, icon)
    return ("item", item[1] | FIXED) + item[2:]


def util(text, line, title, keys="", icon=-1, tip="", flags=OPENED_DOC | SAVE_INPUT | CHANGE_FOLDER):
    return ("util", UTILITY | flags, key(keys), icon, tip, text, line, title)


def doc(text, name, keys="", icon=-1, tip="", flags=OPENED_DOC):
    return ("doc", DOCUMENT | flags, key(keys), icon, tip, text, name)


SEP = ("sep",)


def sub(text, items):
    return [("begin", text)] + items + [("end",)]


def flat(items):
    out = []
    for item in items:
        out.extend(item if isinstance(item, list) else [item])
    return out


MENU_BAR = [
    ("&File", 0x07, flat([
        cmd("&New", 1353, "Ctrl+N", 0, "New document"),
        cmd("&Open...", 1354, "Ctrl+O", 1, "Open a file"),
        SEP,
        cmd("&Save", 1357, "Ctrl+S", 2, "Save the document"),
        cmd("Save &As...", 1358, "", 4, "Save under another name"),
        cmd("Save A&ll", 1359, "Ctrl+Shift+S", 3, "Save all documents"),
        cmd("&Revert to Saved", 1356, "", 7),
        SEP,
        cmd("&Insert File...", 1355, "", 15),
        cmd("Cop&y As...", 1364),
        SEP,
        cmd("&Close", 1352, "Ctrl+W", 5, "Close the document"),
        cmd("Clos&e All", 1805),
        SEP,
        cmd("&Print...", 1360, "Ctrl+P", 6),
        SEP,
        sub("&Folders", [
            cmd("&Show Current Folder", 1361),
            cmd("Set Folder to &Document's Folder", 1362),
        ]),
        cmd("List &Key Bindings", 1363),
        SEP,
        fixed("E&xit", 1351, "Ctrl+Q", 63),
    ])),
    ("&Edit", 0x03, flat([
        cmd("&Undo", 1402, "Ctrl+Z", 11),
        cmd("&Redo", 1401, "Ctrl+Y", 12),
        cmd("Undo &All", 1404),
        cmd("Redo A&ll", 1403),
        cmd("Reset Undo Bu&ffer", 1405),
        SEP,
        cmd("Cu&t", 1406, "Ctrl+X", 8),
        cmd("&Copy", 1407, "Ctrl+C", 9),
        cmd("&Paste", 1409, "Ctrl+V", 10),
        cmd("Appe&nd to Clipboard", 1408, "", 14),
        cmd("Cl&ear", 1411, "", 13, "Clear the selection"),
        cmd("Empty Clip&board", 1410),
        SEP,
        cmd("Select &Word", 1929),
        cmd("Select Para&graph", 1609),
        cmd("Toggle Colu&mn Block", 1943),
        SEP,
        sub("&Delete", [
            cmd("Delete &Line", 1911),
            cmd("Delete &Word", 1912),
            cmd("Delete to &End of Line", 1913),
            cmd("Delete to &Start of Line", 1914),
            cmd("&Clear Line", 1915),
        ]),
        sub("&Insert", [
            cmd("&Character...", 1512),
            cmd("&Bullet", 1953),
            cmd("&Next Bullet", 1954, "Ctrl+J"),
            cmd("&Previous Bullet", 1955, "Ctrl+Shift+J"),
        ]),
        cmd("S&how Character Code", 1513),
        cmd("Run Active &String", 1414),
        SEP,
        cmd("Insert/O&verwrite", 1949, "Ins"),
        cmd("W&ord Wrap", 1946),
    ])),
    ("&Search", 0x03, flat([
        cmd("&Find...", 1501, "Ctrl+F", 16),
        cmd("&Replace...", 1502, "Ctrl+H", 19),
        cmd("Find &Next", 1503, "F3", 17),
        cmd("Find &Previous", 1504, "Shift+F3", 18),
        SEP,
        cmd("&Go to Line...", 1505, "Ctrl+G", 21),
        SEP,
        cmd("Set &Bookmark", 1507, "Ctrl+F2", 22),
        cmd("Go to Boo&kmark", 1508, "F2", 23),
        cmd("&Select to Bookmark", 1509, "Shift+F2"),
        cmd("Bookmark Sc&ope...", 1511),
    ])),
    ("F&ormat", 0x03, flat([
        cmd("&Format Paragraph", 1608, "Ctrl+R", 45, "Reformat the paragraph"),
        cmd("Format &Selection or Document", 1610),
        SEP,
        cmd("Align &Left", 1621),
        cmd("Align &Right", 1622),
        cmd("&Center Lines", 1623),
        cmd("&Justify Lines", 1624),
        SEP,
        cmd("&Indent Block", 1631, "Alt+Right", 40),
        cmd("&Unindent Block", 1632, "Alt+Left", 41),
        cmd("Co&mment Out Lines", 1635, "Ctrl+T", 37),
        cmd("Unc&omment Lines", 1636, "Ctrl+U", 38),
        cmd("Insert Strin&g...", 1633),
        cmd("Remove S&tring", 1634),
        SEP,
        cmd("&Enumerate Lines...", 1637, "", 47),
        cmd("Sort Li&nes...", 1413, "", 46),
        sub("Line S&pacing", [
            cmd("&Double Spacing", 1956),
            cmd("&Single Spacing", 1957),
            cmd("D&ouble Empty Lines", 1958),
            cmd("&Halve Empty Lines", 1959),
            cmd("&Remove Empty Lines", 1960),
        ]),
        sub("&Blanks", [
            cmd("&Compress Blanks", 1625),
            cmd("Remove &Trailing Blanks", 1626),
            cmd("&Append Blank to Lines", 1627),
        ]),
        sub("C&ase", [
            cmd("&Toggle Case", 1641, "", 54),
            cmd("&Upper Case", 1643),
            cmd("&Lower Case", 1644),
            cmd("&Capitalize Words", 1642),
        ]),
    ])),
    ("&TeX", 0x03, flat([
        util("&pdfLaTeX", 'pdflatex -interaction=nonstopmode -synctex=1 "%F"', "pdfLaTeX", "F5", 25,
             "Compile with pdfLaTeX"),
        util("&LaTeX", 'latex -interaction=nonstopmode "%F"', "LaTeX", "Shift+F5", 24, "Compile with LaTeX"),
        util("&BibTeX", 'bibtex "%N"', "BibTeX", "F6", 28, "Run BibTeX"),
        util("&MakeIndex", 'makeindex "%N.idx"', "MakeIndex", "Shift+F6"),
        SEP,
        util("View P&DF", 'xdg-open "%P/%N.pdf"', "PDF Viewer", "F8", 27, "View the PDF file",
             flags=OPENED_DOC),
        util("&View DVI", 'xdg-open "%P/%N.dvi"', "DVI Viewer", "Shift+F8", 26, "View the DVI file",
             flags=OPENED_DOC),
        doc("Open the Lo&g", "%P/%N.log", "", 29, "Open the LaTeX log"),
        SEP,
        cmd("&Next LaTeX Error", 1506, "F9", 30),
        SEP,
        cmd("M&atch Delimiter", 1651, "Ctrl+B", 33, "Go to the matching delimiter"),
        cmd("&Check Delimiters", 1653, "Ctrl+E", 32),
        cmd("&Trace Delimiters", 1652, "", 35, "Show the delimiter scope"),
        cmd("Trace Delimiters Sl&owly", 1654),
        cmd("Close Open D&elimiters", 1655, "Ctrl+Shift+E", 34),
        cmd("Close Open Delimiters Slowl&y", 1656),
        SEP,
        cmd("&Set Main Document", 1606),
        cmd("Clea&r Main Document", 1607),
        cmd("Pro&ject Setup...", 1605),
        SEP,
        cmd("&Word Count...", 1601, "", 48, "Word count and statistics"),
        cmd("Document Stat&us...", 1602),
    ])),
    ("S&pelling", 0x03, flat([
        cmd("&Spell Check...", 1412, "F7", 39),
        cmd("Spell as You &Type", 1952, "Shift+F7", 50),
        cmd("&Dictionary Manager...", 1717, "", 49),
    ])),
    ("Optio&ns", 0x03, flat([
        cmd("&Preferences...", 1701, "", 53),
        cmd("&Configuration...", 1702),
        cmd("&Font Selection...", 1703),
        cmd("Screen &Layout...", 1603),
        cmd("&Tabs Setup...", 1604),
        cmd("Selected Text C&olors...", 1705, "", 55),
        cmd("S&yntax Highlighting...", 1706),
        SEP,
        cmd("&Delimiters Setup...", 1707),
        cmd("LaTeX &Mode...", 1708),
        cmd("LaTeX &Error Messages...", 1709),
        SEP,
        cmd("Character Con&version Tables...", 1710),
        cmd("&Active Strings...", 1718),
        cmd("&String Parameters...", 1711),
        cmd("Filetype Filte&rs...", 1714),
        cmd("Printed Pa&ge Layout...", 1715),
        SEP,
        cmd("Tool &Bar Appearance...", 1713, "", 59),
        cmd("Pop&up Menus...", 1716),
        SEP,
        cmd("Save Setti&ngs As...", 1731),
    ])),
    ("&Window", 0x0B, flat([
        cmd("&Tile", 1803, "", 56),
        cmd("Tile &Horizontally", 1807),
        cmd("&Cascade", 1804, "", 57),
        cmd("&Arrange Icons", 1802),
        cmd("&Fit All Windows", 1806),
        SEP,
        fixed("&Menu Setup...", 1801, "", 58),
    ])),
    ("&Help", 0x13, flat([
        fixed("&Contents", 1901, "F1", 60),
        cmd("&Search Help...", 1902, "", 61),
        cmd("&Getting Started", 1905),
        cmd("&Help on Help", 1903),
        SEP,
        cmd("&About Tarnel...", 1904, "", 62),
    ])),
]

ENABLED, VISIBLE, TITLE, POPUP = 0x02, 0x40, 0x80, 0x21
CLIENT, FRAME, EDIT, SELECTED, NOT_SELECTED = 0x01, 0x02, 0x04, 0x08, 0x10

POPUPS = [
    ("Selected Text", POPUP | ENABLED | VISIBLE | TITLE, EDIT | SELECTED, "", flat([
        cmd("Cu&t", 1406), cmd("&Copy", 1407), cmd("Appe&nd to Clipboard", 1408), cmd("Cl&ear", 1411),
        SEP,
        cmd("Co&mment Out Lines", 1635), cmd("Unc&omment Lines", 1636),
        cmd("&Indent Block", 1631), cmd("&Unindent Block", 1632),
        SEP,
        sub("C&ase", [cmd("&Upper Case", 1643), cmd("&Lower Case", 1644), cmd("&Toggle Case", 1641)]),
        cmd("&Format Selection", 1610),
    ])),
    ("Text", POPUP | ENABLED | VISIBLE | TITLE, EDIT | NOT_SELECTED, "", flat([
        cmd("&Paste", 1409),
        SEP,
        cmd("Select &Word", 1929), cmd("Select Para&graph", 1609),
        SEP,
        cmd("M&atch Delimiter", 1651), cmd("&Check Delimiters", 1653), cmd("Close Open D&elimiters", 1655),
        SEP,
        cmd("&Format Paragraph", 1608), cmd("Set &Bookmark", 1507), cmd("Go to Boo&kmark", 1508),
        SEP,
        cmd("Word Cou&nt...", 1601),
    ])),
    ("Frame", POPUP | ENABLED | VISIBLE | TITLE, CLIENT | FRAME | SELECTED | NOT_SELECTED, "", flat([
        cmd("&New", 1353), cmd("&Open...", 1354),
        SEP,
        cmd("&Tile", 1803), cmd("&Cascade", 1804), cmd("&Arrange Icons", 1802),
        SEP,
        cmd("&Preferences...", 1701), cmd("Pop&up Menus...", 1716), cmd("Tool &Bar Appearance...", 1713),
    ])),
    # Ctrl+K, then a letter: the block commands by keyboard (not shown, named in the status bar).
    ("Ctrl+K Block", POPUP | ENABLED | TITLE, 0, "Ctrl+K", flat([
        cmd("&Comment Out Lines", 1635, "C"), cmd("&Uncomment Lines", 1636, "U"),
        cmd("&Indent Block", 1631, "I"), cmd("Unin&dent Block", 1632, "O"),
        cmd("&Match Delimiter", 1651, "M"), cmd("Check D&elimiters", 1653, "E"),
        cmd("Close Open Delimi&ters", 1655, "X"),
        cmd("&Lower Case", 1644, "L"), cmd("U&pper Case", 1643, "P"),
        cmd("&Select Paragraph", 1609, "S"), cmd("Select &Word", 1929, "W"),
    ])),
]

# The tool bar, in bar order: icons with gaps (-7) between the groups.
TOOL_BAR = [0, 1, 2, 3, 5, -7, 8, 9, 10, 11, 12, -7, 16, 17, 19, 21, 22, 23, -7, 25, 24, 28, 27, 29, 30, -7,
            33, 32, 34, -7, 37, 38, 40, 41, -7, 39, 50, -7, 6, -7, 48, 53, 56, 57, 60]


def item_lines(item):
    kind = item[0]
    if kind == "sep":
        return [str(SEPARATOR)]
    if kind == "end":
        return [str(SUB_END)]
    if kind == "begin":
        return [str(SUB_BEGIN), item[1]]
    if kind == "item":
        _, flags, k, icon, number, tip, text = item
        return [str(flags), "%d %d %d" % (k, icon, number), tip, text]
    if kind == "util":
        _, flags, k, icon, tip, text, line, title = item
        return [str(flags), "%d %d" % (k, icon), tip, text, line, title]
    if kind == "doc":
        _, flags, k, icon, tip, text, name = item
        return [str(flags), "%d %d" % (k, icon), tip, text, name]
    raise ValueError(kind)


def section20():
    lines = []
    for name, flags, areas, keys, items in POPUPS:
        lines += ["", str(flags), name, str(areas), str(key(keys))]
        for item in items:
            lines += item_lines(item)
    for caption, flags, items in MENU_BAR:
        lines += ["", str(flags), caption]
        for item in items:
            lines += item_lines(item)
    return lines + ["", "-1"]


def replace_section(text, number, body, before):
    """Replaces section `number` (or inserts it before section `before`)."""
    lines = text.split("\r\n")
    heads = [i for i in range(len(lines) - 1) if lines[i] == "*" and re.fullmatch(r"\d+", lines[i + 1])]
    numbered = {int(lines[i + 1]): i for i in heads}
    new = ["*", str(number)] + body
    if number in numbered:
        start = numbered[number]
        following = [h for h in heads if h > start]
        end = following[0] - 1 if following else len(lines)  # the empty line before the next head
        lines[start:end] = new
    else:
        at = numbered[before] - 1
        lines[at:at] = [""] + new
    return "\r\n".join(lines)


def main():
    text = open(INI, "rb").read().decode("cp1252")
    text = replace_section(text, 20, section20(), 21)
    text = replace_section(text, 27, [str(n) for n in TOOL_BAR] + ["-10000"], 28)
    open(INI, "wb").write(text.encode("cp1252"))


if __name__ == "__main__":
    main()
