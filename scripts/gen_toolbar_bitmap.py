#!/usr/bin/env python3
"""Writes data/tarnel.bmp, the shipped tool-bar icon strip, and data/tarnel-icons.txt, the list
of what each icon shows.

The strip is a Windows device-independent bitmap: a 14-byte file header, a 40-byte
BITMAPINFOHEADER, the 16-entry colour table and uncompressed 4-bit rows stored bottom-up. It is
176 x 136 pixels: 64 icons of 21 x 16 in rows of eight at a pitch of 22 x 17, icon n at
x = (n mod 8) * 22, y = (n div 8) * 17; the spacing column and row after each icon keep the
background colour. The palette is the standard 16-colour VGA palette in the Windows order; the
background is its light grey (192, 192, 192), the colour of a button face.

Icons are pixel-art sprites drawn here as rows of palette letters (see PALETTE); a sprite may be
smaller than a cell and is placed at an offset, and '.' in a sprite is transparent, so small
parts (an arrow, a cross) can be laid over a larger one. ',' paints the background colour
opaquely.

Usage:
  scripts/gen_toolbar_bitmap.py                  write data/tarnel.bmp and data/tarnel-icons.txt
  scripts/gen_toolbar_bitmap.py --preview F.png  also write an enlarged preview with a grid
  scripts/gen_toolbar_bitmap.py --list           print the index -> icon list
Only the standard library is used; the output is the same on every run.
"""
import argparse
import os
import struct
import sys
import zlib

ICON_W, ICON_H = 21, 16
PITCH_X, PITCH_Y = 22, 17
PER_ROW, ROWS = 8, 8
STRIP_W, STRIP_H = PER_ROW * PITCH_X, ROWS * PITCH_Y

# Palette letter, VGA colour (Windows order of the 16-colour palette).
PALETTE = [
    ('k', (0, 0, 0)),        # 0 black
    ('r', (128, 0, 0)),      # 1 maroon
    ('g', (0, 128, 0)),      # 2 green
    ('y', (128, 128, 0)),    # 3 olive
    ('b', (0, 0, 128)),      # 4 navy
    ('m', (128, 0, 128)),    # 5 purple
    ('t', (0, 128, 128)),    # 6 teal
    (',', (192, 192, 192)),  # 7 light grey: the background and button face
    ('d', (128, 128, 128)),  # 8 dark grey
    ('R', (255, 0, 0)),      # 9 red
    ('G', (0, 255, 0)),      # 10 lime
    ('Y', (255, 255, 0)),    # 11 yellow
    ('B', (0, 0, 255)),      # 12 blue
    ('M', (255, 0, 255)),    # 13 fuchsia
    ('C', (0, 255, 255)),    # 14 aqua
    ('w', (255, 255, 255)),  # 15 white
]
INDEX = {letter: i for i, (letter, _) in enumerate(PALETTE)}
BACKGROUND = INDEX[',']
TRANSPARENT = '.'


class Icon:
    """One 21 x 16 cell being drawn; layers are painted in order."""

    def __init__(self):
        self.pixels = [[','] * ICON_W for _ in range(ICON_H)]

    def put(self, sprite, x=0, y=0, recolor=None):
        lines = sprite if isinstance(sprite, list) else rows(sprite)
        width = len(lines[0])
        for r, row in enumerate(lines):
            if len(row) != width:
                raise ValueError('ragged sprite row %d: %r' % (r, row))
            for c, ch in enumerate(row):
                if ch == TRANSPARENT:
                    continue
                if recolor and ch in recolor:
                    ch = recolor[ch]
                if ch not in INDEX:
                    raise ValueError('unknown colour letter %r' % ch)
                px, py = x + c, y + r
                if not (0 <= px < ICON_W and 0 <= py < ICON_H):
                    raise ValueError('sprite pixel outside the cell at (%d, %d)' % (px, py))
                self.pixels[py][px] = ch
        return self

    def text(self, string, x, y, colour='k', font=None):
        """Draws a string in the 3 x 5 font (or another one), a blank column between glyphs."""
        font = font or FONT3X5
        for ch in string:
            glyph = font[ch]
            self.put(glyph, x, y, {'k': colour})
            x += len(glyph[0]) + 1
        return self


def rows(text):
    return text.strip('\n').split('\n')


def mirror(sprite):
    return [row[::-1] for row in (sprite if isinstance(sprite, list) else rows(sprite))]


def flip(sprite):
    return list(reversed(sprite if isinstance(sprite, list) else rows(sprite)))


def recolor(sprite, mapping):
    src = sprite if isinstance(sprite, list) else rows(sprite)
    return [''.join(mapping.get(ch, ch) for ch in row) for row in src]


FONT3X5 = {ch: rows(g) for ch, g in {
    'A': '.k.\nk.k\nkkk\nk.k\nk.k',
    'B': 'kk.\nk.k\nkk.\nk.k\nkk.',
    'D': 'kk.\nk.k\nk.k\nk.k\nkk.',
    'E': 'kkk\nk..\nkk.\nk..\nkkk',
    'F': 'kkk\nk..\nkk.\nk..\nk..',
    'I': 'kkk\n.k.\n.k.\n.k.\nkkk',
    'P': 'kk.\nk.k\nkk.\nk..\nk..',
    'V': 'k.k\nk.k\nk.k\nk.k\n.k.',
    'Z': 'kkk\n..k\n.k.\nk..\nkkk',
    'a': '...\nkk.\n.kk\nk.k\nkkk',
    'b': 'k..\nk..\nkk.\nk.k\nkk.',
    'd': '..k\n..k\n.kk\nk.k\n.kk',
    'e': '...\n.k.\nkkk\nk..\n.kk',
    'g': '...\n.kk\nk.k\n.kk\n..k\nkk.',
    'i': 'k\n.\nk\nk\nk',
    'n': '...\nkk.\nk.k\nk.k\nk.k',
    '1': '.k.\nkk.\n.k.\n.k.\nkkk',
    '2': 'kk.\n..k\n.k.\nk..\nkkk',
    '3': 'kk.\n..k\n.k.\n..k\nkk.',
    '\\': 'k..\nk..\n.k.\n..k\n..k',
}.items()}

# Digits one row shorter, so that three numbered lines fit in a cell.
DIGITS3X4 = {ch: rows(g) for ch, g in {
    '1': '.k.\nkk.\n.k.\nkkk',
    '2': 'kk.\n..k\n.k.\nkkk',
    '3': 'kkk\n.kk\n..k\nkkk',
    '.': '.\n.\n.\nk',
}.items()}

# ---------------------------------------------------------------------------------------------
# Parts used by several icons.

PAGE = rows('''
kkkkkkk....
kwwwwwkk...
kwwwwwkwk..
kwwwwwkwwk.
kwwwwwkkkkk
kwwwwwwwwwk
kwwwwwwwwwk
kwwwwwwwwwk
kwwwwwwwwwk
kwwwwwwwwwk
kwwwwwwwwwk
kwwwwwwwwwk
kwwwwwwwwwk
kwwwwwwwwwk
kkkkkkkkkkk
''')

PAGE_LINES = rows('''
kkkkkkk....
kwwwwwkk...
kwddwwkwk..
kwwwwwkwwk.
kwdddwkkkkk
kwwwwwwwwwk
kwddddddwwk
kwwwwwwwwwk
kwdddddddwk
kwwwwwwwwwk
kwddddwwwwk
kwwwwwwwwwk
kwdddddddwk
kwwwwwwwwwk
kkkkkkkkkkk
''')

SMALL_PAGE = rows('''
kkkkkk...
kwwwwkk..
kwbbwkwk.
kwwwwkkkk
kwbbbbbwk
kwwwwwwwk
kwbbbbbwk
kwwwwwwwk
kwbbbbwwk
kwwwwwwwk
kwwwwwwwk
kkkkkkkkk
''')

FLOPPY = rows('''
kkkkkkkkkkkkkk
kbbk,,,,kk,kbk
kbbk,,,,kk,kbk
kbbk,,,,kk,kbk
kbbkkkkkkkkkbk
kbbbbbbbbbbbbk
kbbbbbbbbbbbbk
kbkkkkkkkkkkbk
kbkwwwwwwwwkbk
kbkwddddddwkbk
kbkwwwwwwwwkbk
kbkwddddddwkbk
kbkwwwwwwwwkbk
kkkkkkkkkkkkkk
''')

SMALL_FLOPPY = rows('''
kkkkkkkkkkk
kbk,,,kk,bk
kbk,,,kk,bk
kbkkkkkkkbk
kbbbbbbbbbk
kbbbbbbbbbk
kbkkkkkkkbk
kbkwwwwwkbk
kbkwdddwkbk
kbkwwwwwkbk
kkkkkkkkkkk
''')

PENCIL = rows('''
.......kk.
......kMMk
.....kMMk.
....kYYk..
...kYYk...
..kYYk....
.kwwk.....
.kwk......
kk........
''')

RED_CROSS = rows('''
RR...RR
RRR.RRR
.RRRRR.
..RRR..
.RRRRR.
RRR.RRR
RR...RR
''')

HOOK_ARROW = rows('''
...g.......
..gg.......
.gggggggg..
gggggggggg.
.ggg....ggg
..gg.....gg
...g.....gg
........ggg
...gggggggg
...ggggggg.
''')

GREEN_CHECK = rows('''
......gg
.....ggg
gg..ggg.
gggggg..
.gggg...
..gg....
''')

ARROW_RIGHT = rows('''
...b...
...bb..
bbbbBb.
bBBBBBb
bbbbBb.
...bb..
...b...
''')

ARROW_DOWN = rows('''
.bbb.
.bBb.
.bBb.
bbBbb
bBBBb
.bBb.
..b..
''')

MAGNIFIER = rows('''
...kkkkk.....
..kwwCCCk....
.kwwCCCCCk...
kwCCCCCCCCk..
kCCCCCCCCCk..
kCCCCCCCCCk..
kCCCCCCCCCk..
kCCCCCCCCCk..
.kCCCCCCCk...
..kCCCCCkkk..
...kkkkkkkkk.
.........kkkk
..........kkk
''')

SMALL_MAGNIFIER = rows('''
..kkkk....
.kwCCCk...
kwCCCCCk..
kCCCCCCk..
kCCCCCCk..
kCCCCCCk..
.kCCCCkkk.
..kkkkkkkk
.......kkk
''')

OPEN_BOOK = rows('''
.kkkk.....kkkk.
kwwwwkk.kkwwwwk
kwddwwwkwwwddwk
kwwwwddkddwwwwk
kwdddwwkwwdddwk
kwwwwddkddwwwwk
kwddwwwkwwwddwk
kwwwwwwkwwwwwwk
kkkkkkkkkkkkkkk
''')

BOOK = rows('''
..kkkkkkkkkkk
.kbBBBBBBBBBk
kbbBBBBBBBBBk
kbbBBBBBBBBBk
kbbBBBBBBBBBk
kbbBBBBBBBBBk
kbbBBBBBBBBBk
kbbBBBBBBBBBk
kbbBBBBBBBBBk
kbbBBBBBBBBBk
kbbkkkkkkkkkk
kbkwwwwwwwwwk
kkwwwwwwwwwk.
.kkkkkkkkkk..
''')

LETTER_A = rows('''
..kk..
.kkkk.
kk..kk
kk..kk
kkkkkk
kk..kk
kk..kk
''')

LETTER_Z = rows('''
kkkkkk
....kk
...kk.
..kk..
.kk...
kk....
kkkkkk
''')

LETTER_B = rows('''
kkkkk.
kk..kk
kk..kk
kkkkk.
kk..kk
kk..kk
kkkkk.
''')

WINDOW = rows('''
kkkkkkkkkkk
kbbbbbbbbbk
kwwwwwwwwwk
kwwwwwwwwwk
kwwwwwwwwwk
kwwwwwwwwwk
kwwwwwwwwwk
kwwwwwwwwwk
kkkkkkkkkkk
''')

# ---------------------------------------------------------------------------------------------
# The icons, in strip order: (name, what it shows, drawing).


def i_new():
    return Icon().put(PAGE, 5, 0)


def i_open():
    return Icon().put('''
...kkkkk.............
..kYYYYYk............
..kYYYYYYkkkkkkk.....
..kYyyyyyyyyyyyk.....
..kYyyyyyyyyyyyk.....
..kYyyyyyyyyyyyk.....
..kYyyykkkkkkkkkkkkk.
..kYyykYYYYYYYYYYYk..
..kYykYYYYYYYYYYYk...
..kYkYYYYYYYYYYYk....
..kkYYYYYYYYYYYk.....
..kkkkkkkkkkkkk......
''', 0, 2)


def i_save():
    return Icon().put(FLOPPY, 3, 1)


def i_save_all():
    return Icon().put(SMALL_FLOPPY, 3, 0).put(SMALL_FLOPPY, 8, 5)


def i_save_as():
    return Icon().put(SMALL_FLOPPY, 2, 1).put(PENCIL, 11, 6)


def i_close():
    return Icon().put(PAGE, 3, 0).put(RED_CROSS, 12, 8)


def i_print():
    return Icon().put('''
......kkkkkkkkk......
......kwwwwwwwk......
......kwdddddwk......
......kwwwwwwwk......
......kwdddddwk......
...kkkkkkkkkkkkkkk...
..kwwwwwwwwwwwwwwdk..
..kw,,,,,,,,,,,,,dk..
..kkkkkkkkkkkkkkkkk..
..k,,,,,,,,,,,,GG,k..
..k,,,,,,,,,,,,,,,k..
..kdddkkkkkkkkkdddk..
..kkkkwwwwwwwwwkkkk..
......kwdddddwk......
......kwwwwwwwk......
......kkkkkkkkk......
''')


def i_revert():
    return Icon().put(PAGE, 3, 0).put(HOOK_ARROW, 10, 6)


def i_cut():
    return Icon().put('''
.....kk.......kk.....
.....kwk.....kwk.....
......kwk...kwk......
......kwk...kwk......
.......kwk.kwk.......
.......kwk.kwk.......
........kwkwk........
.........kdk.........
.........kkk.........
........rr.rr........
....rrrrr...rrrrr....
...rr..rr...rr..rr...
...r....r...r....r...
...r....r...r....r...
...rr..rr...rr..rr...
....rrrr.....rrrr....
''')


def i_copy():
    return Icon().put(SMALL_PAGE, 3, 0).put(SMALL_PAGE, 9, 4)


CLIPBOARD = rows('''
......kkkkk......
..kkkkk,,,kkkkk..
.kyyyk,kkk,kyyyk.
.kyyykkkkkkkyyyk.
.kyyyyyyyyyyyyyk.
.kyyyyyyyyyyyyyk.
.kyyyyyyyyyyyyyk.
.kyyyyyyyyyyyyyk.
.kyyyyyyyyyyyyyk.
.kyyyyyyyyyyyyyk.
.kyyyyyyyyyyyyyk.
.kyyyyyyyyyyyyyk.
.kyyyyyyyyyyyyyk.
.kyyyyyyyyyyyyyk.
.kkkkkkkkkkkkkkk.
''')


def i_paste():
    return Icon().put(CLIPBOARD, 0, 0).put(SMALL_PAGE, 10, 4)


UNDO = rows('''
.........bbbbb.....
.......bbBBBBBbb...
......bBBbbbbbBBb..
.....bBBb.....bBBb.
.....bBb.......bBb.
.....bBb.......bBb.
..bbbbBbbbb....bBb.
...bBBBBBb....bBBb.
....bBBBb....bBBb..
.....bBb...bbBBb...
......b....bBBb....
...........bbb.....
''')


def i_undo():
    return Icon().put(UNDO, 0, 2)


def i_redo():
    return Icon().put(mirror(UNDO), 2, 2)


def i_delete():
    return Icon().put('''
RRR.....RRR
RRRR...RRRR
.RRRR.RRRR.
..RRRRRRR..
...RRRRR...
...RRRRR...
..RRRRRRR..
.RRRR.RRRR.
RRRR...RRRR
RRR.....RRR
''', 5, 3)


def i_append():
    return Icon().put(CLIPBOARD, 0, 0).put('''
...ggg...
...gGg...
...gGg...
gggggGggg
gGGGGGGGg
gggGGGggg
...gGg...
...gGg...
...ggg...
''', 11, 6)


def i_insert_file():
    return Icon().put(PAGE_LINES, 8, 0).put(ARROW_RIGHT, 1, 6)


def i_find():
    return Icon().put(MAGNIFIER, 4, 1)


def i_find_next():
    return Icon().put(MAGNIFIER, 1, 1).put(ARROW_RIGHT, 14, 2)


def i_find_previous():
    return Icon().put(MAGNIFIER, 7, 1).put(mirror(ARROW_RIGHT), 0, 2)


def i_replace():
    icon = Icon().put(LETTER_A, 1, 1).put(ARROW_RIGHT, 7, 1).put(LETTER_B, 14, 1, {'k': 'b'})
    for y, width in ((10, 20), (12, 12), (14, 16)):
        icon.put('d' * width, 0, y)
    return icon


def i_search_all():
    return Icon().put(SMALL_PAGE, 1, 0).put(SMALL_PAGE, 5, 3).put(MAGNIFIER, 8, 3)


def i_goto_line():
    icon = Icon().put(PAGE, 8, 0)
    for y in (3, 5, 9, 11, 13):
        icon.put('ddddddd', 10, y)
    icon.put('RRRRRRR', 10, 7)
    return icon.put(recolor(ARROW_RIGHT, {'b': 'r', 'B': 'R'}), 1, 4)


FLAG = rows('''
.kRRRRRRR.
.kRRRRRRRR
.kRRRRRRR.
.kRRRRRR..
.kRRRRRRRR
.kRRRRRRR.
.k........
.k........
.k........
.k........
.k........
kkk.......
''')


def i_bookmark_set():
    return Icon().put(FLAG, 3, 1).put('''
..ggg..
..gGg..
gggGggg
gGGGGGg
gggGggg
..gGg..
..ggg..
''', 13, 8)


def i_bookmark_goto():
    return Icon().put(FLAG, 3, 1).put(ARROW_RIGHT, 13, 8)


TEX = rows('''
kkkkkkkk.....kk....kk
kk.kk.kk......kk..kk.
...kk..........kkkk..
...kk..kkkkkk...kk...
...kk..kk......kkkk..
...kk..kkkk...kk..kk.
..kkkk.kk....kk....kk
.......kkkkkk........
''')


def i_latex():
    return Icon().put(TEX, 0, 3)


def i_pdflatex():
    return Icon().put(TEX, 0, 0).text('PDF', 6, 10, 'R')


def i_view_dvi():
    return Icon().put('''
.......kkkkkkk.......
....kkk,,,,,,,kkk....
..kk,,,,kkkkk,,,,kk..
.k,,,,,kbbbbbk,,,,,k.
k,,,,,kbbkkkbbk,,,,,k
k,,,,,kbbkkkbbk,,,,,k
.k,,,,,kbbbbbk,,,,,k.
..kk,,,,kkkkk,,,,kk..
....kkk,,,,,,,kkk....
.......kkkkkkk.......
''', 0, 1, {',': 'w'}).text('DVI', 5, 11, 'b')


def i_view_pdf():
    return Icon().put(PAGE_LINES, 5, 0).put(['R' * 13] * 6, 3, 8).text('PDF', 5, 8, 'w')


def i_bibtex():
    return Icon().put(BOOK, 4, 1).text('Bib', 8, 4, 'w')

ERROR_MARK = rows('''
.RRR.
RRRRR
RRRRR
.RRR.
.RRR.
..R..
.....
.RRR.
.RRR.
''')


def i_view_log():
    return Icon().put(PAGE_LINES, 2, 0).put('RRRRRR', 4, 8).put(ERROR_MARK, 14, 5)

def i_next_error():
    return Icon().put(ERROR_MARK, 4, 3).put(ARROW_DOWN, 12, 4)


def i_previous_error():
    return Icon().put(ERROR_MARK, 4, 3).put(flip(ARROW_DOWN), 12, 4)


BRACES = rows('''
...kk.......kk...
..kk.........kk..
..kk.........kk..
..kk.........kk..
.kk...........kk.
kk.............kk
.kk...........kk.
..kk.........kk..
..kk.........kk..
..kk.........kk..
...kk.......kk...
''')


def i_check_delimiters():
    return Icon().put(BRACES, 2, 2).put(GREEN_CHECK, 7, 5)


def i_match_delimiter():
    return Icon().put(BRACES, 2, 2).put('''
..b.....b..
.bb.....bb.
bBbbbbbbbBb
.bb.....bb.
..b.....b..
''', 5, 5)


def i_close_environment():
    icon = Icon().text('\\begin', 0, 0, 'd')
    icon.put('dddddddddd', 4, 7)
    return icon.text('\\end', 0, 10, 'R')

def i_trace_delimiters():
    return Icon().put(BRACES, 2, 2).put('''
YYYYYYYYY
YYYYYYYYY
YYYYYYYYY
YYYYYYYYY
YYYYYYYYY
YYYYYYYYY
YYYYYYYYY
''', 6, 4)


def i_insert_environment():
    icon = Icon().text('\\begin', 0, 0, 'b')
    icon.put('dddddddddd', 4, 7)
    return icon.text('\\end', 0, 10, 'b')

PERCENT = rows('''
.kk.....kk
kkkk...kk.
kkkk..kk..
.kk..kk...
....kk....
...kk..kk.
..kk..kkkk
.kk...kkkk
kk.....kk.
''')


def i_comment():
    icon = Icon().put(PERCENT, 1, 2, {'k': 'g'})
    for y in (3, 6, 9):
        icon.put('ddddddd', 13, y)
    return icon


def i_uncomment():
    icon = Icon().put(PERCENT, 1, 2, {'k': 'g'})
    for y in (3, 6, 9):
        icon.put('ddddddd', 13, y)
    return icon.put(RED_CROSS, 3, 3)


ABC_SPRITE = rows('''
..kk...kkkk....kkkk.
.kkkk..kk.kk..kk..kk
kk..kk.kk.kk.kk.....
kk..kk.kkkk..kk.....
kkkkkk.kk.kk.kk.....
kk..kk.kk.kk..kk..kk
kk..kk.kkkk....kkkk.
''')


def i_spell_check():
    return Icon().put(ABC_SPRITE, 0, 1, {'k': 'b'}).put(GREEN_CHECK, 12, 9)


LINES = ['dddddddddd', 'dddddddd', 'dddddddddd', 'dddddd', 'ddddddddd']


def i_indent():
    icon = Icon()
    for i, line in enumerate(LINES):
        icon.put(line, 10, 2 + 3 * i)
    return icon.put(ARROW_RIGHT, 1, 5)


def i_outdent():
    icon = Icon()
    for i, line in enumerate(LINES):
        icon.put(line, 10, 2 + 3 * i)
    return icon.put(mirror(ARROW_RIGHT), 1, 5)


def i_bold():
    return Icon().put('''
kkkkkkk..
.kkk.kkk.
.kkk.kkk.
.kkk.kkk.
.kkkkkk..
.kkk.kkk.
.kkk..kkk
.kkk..kkk
.kkk.kkk.
kkkkkkk..
''', 6, 3)


def i_italic():
    return Icon().put('''
....kkkkk
......kk.
......kk.
.....kk..
.....kk..
....kk...
....kk...
...kk....
...kk....
.kkkkk...
''', 6, 3)


def i_math():
    return Icon().put('''
kkkkkkkkk
kk.....kk
.kk......
..kk.....
...kk....
...kk....
..kk.....
.kk......
kk.....kk
kkkkkkkkk
''', 6, 3, {'k': 'b'})


def i_reformat():
    return Icon().put('''
..kkkkkk.
.kkkkk.k.
kkkkkk.k.
kkkkkk.k.
.kkkkk.k.
...kkk.k.
....kk.k.
....kk.k.
....kk.k.
....kk.k.
...kkkkkk
''', 6, 2)


def i_sort_lines():
    icon = Icon().put(LETTER_A, 3, 0, {'k': 'b'}).put(LETTER_Z, 3, 9, {'k': 'b'})
    return icon.put(ARROW_DOWN, 12, 4)


def i_enumerate_lines():
    icon = Icon()
    for i, digit in enumerate('123'):
        icon.text(digit + '.', 1, 1 + 5 * i, 'b', DIGITS3X4)
        icon.put('ddddddddddd', 8, 3 + 5 * i)
    return icon


def i_word_count():
    return Icon().put(SMALL_PAGE, 0, 2).text('123', 10, 6, 'b')


def i_dictionary():
    return Icon().put(OPEN_BOOK, 3, 6).text('AZ', 8, 0, 'b')


def i_spell_as_you_type():
    return Icon().put(ABC_SPRITE, 0, 2).put('.RR..RR..RR..RR..RR.\nR..RR..RR..RR..RR..R', 0, 11)


def i_macro_run():
    return Icon().put(PAGE_LINES, 1, 0).put('''
gg.....
gGgg...
gGGGgg.
gGGGGGg
gGGGgg.
gGgg...
gg.....
''', 13, 7)


def i_run_program():
    icon = Icon().put(['k' * 17, 'k' + 'b' * 15 + 'k'] + ['k' * 17] * 10, 2, 2)
    return icon.put('w..\n.w.\n..w\n.w.\nw..', 4, 5).put('wwww', 8, 9)


def i_options():
    icon = Icon().put('''
kkkkkkkkkkkkkkkkk
kbbbbbbbbbbbbbbbk
k,,,,,,,,,,,,,,,k
k,kkkk,,,,,,,,,,k
k,kwwk,ddddddd,,k
k,kwwk,,,,,,,,,,k
k,kkkk,,,,,,,,,,k
k,,,,,,,,,,,,,,,k
k,kkkk,,,,,,,,,,k
k,kwwk,ddddd,,,,k
k,kwwk,,,,,,,,,,k
k,kkkk,,,,,,,,,,k
k,,,,,,,,,,,,,,,k
kkkkkkkkkkkkkkkkk
''', 2, 1)
    return icon.put(GREEN_CHECK, 3, 2).put(GREEN_CHECK, 3, 7)


def i_change_case():
    return Icon().text('a', 1, 5, 'b').put(ARROW_RIGHT, 6, 4).put(LETTER_A, 14, 3)


def i_colours():
    return Icon().put('''
.....yyyyyyy.....
...yywwwwwwwyy...
..ywwRRwwwBBwwy..
.ywwwRRwwwBBwwwy.
ywGGwwwwwwwwYYwy.
ywGGwwwwwwwwYYwwy
ywwwwww..wwwwwwwy
.ywwwww..wwwwwwy.
..ywwwwwwwwwMMwy.
...yyywwwwwwMMy..
......yyyyyyyy...
''', 2, 2)


def i_tile():
    return Icon().put(WINDOW, 0, 3).put(WINDOW, 10, 3)


def i_cascade():
    return Icon().put(WINDOW, 2, 0).put(WINDOW, 5, 3).put(WINDOW, 8, 6)


def i_menu_setup():
    icon = Icon().put('''
kkkkkkkkkkkkkkkkkkk
kwkkwwwkkkkwwwkkkwk
kkkkkkkkkkkkkkkkkkk
''', 1, 1)
    return icon.put('''
kkkkkkkkkk
kbbbbbbbbk
kwwwwwwwwk
kwddddddwk
kwwwwwwwwk
kwdddddwwk
kwwwwwwwwk
kwddddddwk
kwwwwwwwwk
kkkkkkkkkk
''', 2, 3)


BUTTON = rows('''
wwwwwww
w,,,,,d
w,,,,,d
w,,,,,d
w,,,,,d
dddddd.
''')


def i_toolbar_setup():
    icon = Icon().put(BUTTON, 0, 1).put(BUTTON, 7, 1).put(BUTTON, 14, 1)
    icon.put('RRR', 2, 3).put('GGG', 9, 3).put('BBB', 16, 3)
    return icon.put(PENCIL, 9, 7)


QUESTION = rows('''
..kkkkkk..
.kkkkkkkk.
kkk....kkk
kk......kk
.......kkk
......kkk.
....kkkk..
....kkk...
....kk....
..........
....kk....
....kk....
''')


def i_help():
    return Icon().put(QUESTION, 5, 2, {'k': 'b'})


def i_help_search():
    return Icon().put(QUESTION, 1, 2, {'k': 'b'}).put(SMALL_MAGNIFIER, 10, 6)


def i_about():
    return Icon().put('''
....bbbbbbb....
..bbbbbbbbbbb..
.bbbbbbwwbbbbb.
.bbbbbbwwbbbbb.
bbbbbbbbbbbbbbb
bbbbbwwwwbbbbbb
bbbbbbbwwbbbbbb
bbbbbbbwwbbbbbb
bbbbbbbwwbbbbbb
.bbbbbbwwbbbbb.
.bbbbbwwwwbbbb.
..bbbbbbbbbbb..
....bbbbbbb....
''', 3, 1)


def i_exit():
    return Icon().put('''
kkkkkkkkk
kyyyyyyyk
ky,,,,,yk
ky,,,,,yk
ky,,,,,yk
ky,,,,,yk
ky,,,,,yk
ky,,,,,yk
ky,,,,,yk
ky,,,,,yk
ky,,,,,yk
ky,,,,,yk
kkkkkkkkk
''', 9, 1).put('''
kkk....
kyykk..
kyyyyk.
kyyyyk.
kyyyyk.
kyykyk.
kyyyyk.
kyyyyk.
kyyyyk.
kyyyyk.
kyyyykk
.kkyyyk
...kkkk
''', 9, 1).put(mirror(ARROW_RIGHT), 1, 5)


ICONS = [
    ('new', 'New document: a blank page', i_new),
    ('open', 'Open a file: an open folder', i_open),
    ('save', 'Save: a floppy disk', i_save),
    ('save-all', 'Save all documents: two floppy disks', i_save_all),
    ('save-as', 'Save as: a floppy disk and a pencil', i_save_as),
    ('close', 'Close the document: a page with a red cross', i_close),
    ('print', 'Print: a printer', i_print),
    ('revert', 'Revert to the saved file: a page with a green arrow turning back', i_revert),
    ('cut', 'Cut: scissors', i_cut),
    ('copy', 'Copy: two pages', i_copy),
    ('paste', 'Paste: a clipboard with a page', i_paste),
    ('undo', 'Undo: a blue arrow curving back to the left', i_undo),
    ('redo', 'Redo: a blue arrow curving on to the right', i_redo),
    ('delete', 'Clear the selection: a red cross', i_delete),
    ('append', 'Append to the clipboard: a clipboard with a green plus', i_append),
    ('insert-file', 'Insert a file: an arrow into a page', i_insert_file),
    ('find', 'Find: a magnifier', i_find),
    ('find-next', 'Find next: a magnifier and an arrow to the right', i_find_next),
    ('find-previous', 'Find previous: an arrow to the left and a magnifier', i_find_previous),
    ('replace', 'Replace: "A" arrow "B" over text lines', i_replace),
    ('search-all', 'Search all documents: a magnifier over two pages', i_search_all),
    ('goto-line', 'Go to line: a red arrow at a red line of a page', i_goto_line),
    ('bookmark-set', 'Set a bookmark: a red flag and a green plus', i_bookmark_set),
    ('bookmark-goto', 'Go to a bookmark: a red flag and a blue arrow', i_bookmark_goto),
    ('latex', 'Compile with LaTeX: the TeX logo', i_latex),
    ('pdflatex', 'Compile with pdfLaTeX: the TeX logo over a red "PDF"', i_pdflatex),
    ('view-dvi', 'View the DVI file: an eye over "DVI"', i_view_dvi),
    ('view-pdf', 'View the PDF file: a page with a red "PDF" band', i_view_pdf),
    ('bibtex', 'Run BibTeX: a blue book with "Bib"', i_bibtex),
    ('view-log', 'Show the LaTeX log: a page with a red line and a red "!"', i_view_log),
    ('next-error', 'Next LaTeX error: a red "!" and an arrow down', i_next_error),
    ('previous-error', 'Previous LaTeX error: a red "!" and an arrow up', i_previous_error),
    ('check-delimiters', 'Check delimiters: braces around a green check mark',
     i_check_delimiters),
    ('match-delimiter', 'Go to the matching delimiter: braces around a double arrow',
     i_match_delimiter),
    ('close-environment', 'Close the open environment: a grey "\\begin" over a red "\\end"',
     i_close_environment),
    ('trace-delimiters', 'Show the delimiter scope: braces around a yellow block',
     i_trace_delimiters),
    ('insert-environment', 'Insert \\begin{}...\\end{}: "\\begin", a line and "\\end"',
     i_insert_environment),
    ('comment', 'Comment out lines: a green "%" before lines', i_comment),
    ('uncomment', 'Uncomment lines: a crossed-out green "%"', i_uncomment),
    ('spell-check', 'Check spelling: "ABC" and a green check mark', i_spell_check),
    ('indent', 'Indent lines: an arrow to the right before lines', i_indent),
    ('outdent', 'Outdent lines: an arrow to the left before lines', i_outdent),
    ('bold', 'Insert bold (\\textbf): a bold "B"', i_bold),
    ('italic', 'Insert italic (\\textit): an italic "I"', i_italic),
    ('math', 'Insert math ($...$): a sigma', i_math),
    ('reformat', 'Reformat the paragraph: a pilcrow', i_reformat),
    ('sort-lines', 'Sort lines: "A", "Z" and an arrow down', i_sort_lines),
    ('enumerate-lines', 'Enumerate lines: "1." "2." "3." before lines', i_enumerate_lines),
    ('word-count', 'Word count and statistics: a page and "123"', i_word_count),
    ('dictionary', 'Dictionary manager: an open book under "AZ"', i_dictionary),
    ('spell-as-you-type', 'Spell as you type: "ABC" with a red wavy underline',
     i_spell_as_you_type),
    ('macro-run', 'Run a macro: a page with a green play triangle', i_macro_run),
    ('run-program', 'Run a program: a console window with a prompt', i_run_program),
    ('options', 'Options: a dialog with check boxes', i_options),
    ('change-case', 'Change case: "a" arrow "A"', i_change_case),
    ('colours', 'Colours: a painter\'s palette', i_colours),
    ('tile', 'Tile windows: two windows side by side', i_tile),
    ('cascade', 'Cascade windows: three overlapping windows', i_cascade),
    ('menu-setup', 'Menu setup: a menu bar with an open menu', i_menu_setup),
    ('toolbar-setup', 'Tool-bar setup: three buttons and a pencil', i_toolbar_setup),
    ('help', 'Help contents: a blue question mark', i_help),
    ('help-search', 'Search the help: a question mark and a magnifier', i_help_search),
    ('about', 'About: an "i" in a blue circle', i_about),
    ('exit', 'Exit: an arrow out of an open door', i_exit),
]

# ---------------------------------------------------------------------------------------------
# Output.


def strip_pixels():
    """The whole strip as rows (top first) of palette indices."""
    if len(ICONS) > PER_ROW * ROWS:
        raise ValueError('more icons than cells')
    strip = [[BACKGROUND] * STRIP_W for _ in range(STRIP_H)]
    for n, (_, _, draw) in enumerate(ICONS):
        icon = draw()
        x0, y0 = (n % PER_ROW) * PITCH_X, (n // PER_ROW) * PITCH_Y
        for r in range(ICON_H):
            for c in range(ICON_W):
                strip[y0 + r][x0 + c] = INDEX[icon.pixels[r][c]]
    return strip


def bmp_bytes(strip):
    stride = (STRIP_W * 4 + 31) // 32 * 4
    bits = bytearray()
    for row in reversed(strip):  # bottom-up
        line = bytearray(stride)
        for x in range(0, STRIP_W, 2):
            line[x // 2] = (row[x] << 4) | (row[x + 1] if x + 1 < STRIP_W else 0)
        bits += line
    colours = b''.join(struct.pack('<BBBB', b, g, r, 0) for _, (r, g, b) in PALETTE)
    offset = 14 + 40 + len(colours)
    info = struct.pack('<IiiHHIIiiII', 40, STRIP_W, STRIP_H, 1, 4, 0, len(bits),
                       2835, 2835, len(PALETTE), 0)
    header = struct.pack('<2sIHHI', b'BM', offset + len(bits), 0, 0, offset)
    return header + info + colours + bytes(bits)


def png_bytes(strip, scale):
    """An enlarged RGB preview with a dark grid between the cells."""
    grid = (96, 96, 96)
    width, height = STRIP_W * scale, STRIP_H * scale
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        sy = y // scale
        for x in range(width):
            sx = x // scale
            if sx % PITCH_X == PITCH_X - 1 or sy % PITCH_Y == PITCH_Y - 1:
                raw += bytes(grid)
            else:
                raw += bytes(PALETTE[strip[sy][sx]][1])

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(bytes(raw), 9))
            + chunk(b'IEND', b''))


def icon_list():
    lines = ['# Tool-bar icons of tarnel.bmp: index, name, what the icon shows.',
             '# Icon n lies at x = (n mod 8) * 22, y = (n div 8) * 17; written by',
             '# scripts/gen_toolbar_bitmap.py.']
    for n, (name, meaning, _) in enumerate(ICONS):
        lines.append('%2d  %-19s %s' % (n, name, meaning))
    return '\n'.join(lines) + '\n'


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--data', default=os.path.join(top, 'data'),
                        help='folder for tarnel.bmp and tarnel-icons.txt')
    parser.add_argument('--preview', help='also write an enlarged PNG preview here')
    parser.add_argument('--scale', type=int, default=4, help='preview enlargement')
    parser.add_argument('--list', action='store_true', help='print the icon list and stop')
    args = parser.parse_args()
    if args.list:
        sys.stdout.write(icon_list())
        return
    strip = strip_pixels()
    os.makedirs(args.data, exist_ok=True)
    with open(os.path.join(args.data, 'tarnel.bmp'), 'wb') as f:
        f.write(bmp_bytes(strip))
    with open(os.path.join(args.data, 'tarnel-icons.txt'), 'w', newline='\n') as f:
        f.write(icon_list())
    if args.preview:
        with open(args.preview, 'wb') as f:
            f.write(png_bytes(strip, args.scale))


if __name__ == '__main__':
    main()
