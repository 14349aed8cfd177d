/*
 * Creates and frees the layout record and moves it to and from its section of the initialization
 * file. Values are passed without names, so the order of calls is the format: the reader has to
 * ask for them in the order the writer emits them. The reader skips values that older formats
 * lack, while the writer emits the complete list. Both return at once while
 * Settings.LayoutSettings is null.
 */
#include "core/settings/LayoutSettings.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"

std::unique_ptr<LayoutSettings> NewLayoutSettings() { return std::make_unique<LayoutSettings>(); }

void FreeLayoutSettings(std::unique_ptr<LayoutSettings>& record)
{
    // The font's objects are deleted while the record that holds them still exists; a null record
    // passes through unchanged.
    if (record)
        DeleteFontObjects(record->PrintFont);
    record.reset();
}

void ReadLayoutSection(InitFileReader& reader)
{
    if (!Settings.LayoutSettings)
        return;
    LayoutSettings& l = *Settings.LayoutSettings;
    int f = reader.Format();
    reader.Booleans({&l.InsertMode, &l.WrapMode, &l.AutoIndent, &l.KeepAllSpaces, &l.TrimLines, &l.TrimFiles,
                     &l.IndentedParagraphs, &l.TexCsParagraphs, &l.FormatIndentedLines});
    // A skipped field keeps the value it had. With format 2 the next value is StatusUseColors, so
    // reading LineWrappingEnabled there would shift everything after it by one.
    if (f > 2)
        reader.Boolean(l.LineWrappingEnabled);
    reader.Booleans({&l.StatusUseColors, &l.StatusRespondToClicks, &l.StatusNoToggleOnClicks, &l.StatusTime,
                     &l.StatusDate});
    if (f > 5)
        reader.Boolean(l.StatusMainFile);
    reader.Number(l.RightMargin, 1, 999);
    reader.Number(l.FormatLeftMargin, 0, 999);
    reader.Number(l.LineColumnLimit, 0, 999);
    reader.Number(l.ParagraphIndent, 0, 999);
    reader.Number(l.PrintLeft, 0, 99);
    reader.Number(l.PrintTop, 0, 99);
    reader.Number(l.PrintBottom, 0, 99);
    reader.Number(l.PrintLineSpacing, 500, 5000);
    reader.Booleans({&l.SpacingSingle, &l.SpacingDouble, &l.SpacingCustom, &l.UseDefaultPrinter});
    // Format 19 ends here, formats 20 and 21 go on with three Booleans and the font, and from 22
    // on three more Booleans stand between those.
    if (f < 20)
        return;
    reader.Booleans({&l.PrintUseCustomFont, &l.PrintHighlighting, &l.PrintInColors});
    if (f > 21)
        reader.Booleans({&l.PrintPageHeaders, &l.PrintLineNumbers, &l.PrintWrapLongLines});
    reader.Font(l.PrintFont);
}

void WriteLayoutSection(InitFileWriter& writer)
{
    if (!Settings.LayoutSettings)
        return;
    const LayoutSettings& l = *Settings.LayoutSettings;
    // A field added here needs the same place in the reader, behind a format test, or older files
    // no longer line up.
    for (Boolean16 value : {l.InsertMode, l.WrapMode, l.AutoIndent, l.KeepAllSpaces, l.TrimLines, l.TrimFiles,
                            l.IndentedParagraphs, l.TexCsParagraphs, l.FormatIndentedLines, l.LineWrappingEnabled,
                            l.StatusUseColors, l.StatusRespondToClicks, l.StatusNoToggleOnClicks, l.StatusTime,
                            l.StatusDate, l.StatusMainFile})
        writer.Boolean(value);
    for (long long value : {l.RightMargin, l.FormatLeftMargin, l.LineColumnLimit, l.ParagraphIndent, l.PrintLeft,
                            l.PrintTop, l.PrintBottom, l.PrintLineSpacing})
        writer.Number(value);
    for (Boolean16 value : {l.SpacingSingle, l.SpacingDouble, l.SpacingCustom, l.UseDefaultPrinter,
                            l.PrintUseCustomFont, l.PrintHighlighting, l.PrintInColors, l.PrintPageHeaders,
                            l.PrintLineNumbers, l.PrintWrapLongLines})
        writer.Boolean(value);
    writer.Font(l.PrintFont);
}
