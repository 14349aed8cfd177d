// The font sections of the initialization file: section 24, the editor font, and section 25,
// the status-bar font. Each holds the sixteen font lines; the fonts are made once read.
#pragma once

class InitFileReader;
class InitFileWriter;

// Files of this format or older kept no printing font of their own: it becomes the editor's.
constexpr int LastFormatWithoutPrintFont = 20;

void ReadEditorFontSection(InitFileReader& reader);
void WriteEditorFontSection(InitFileWriter& writer);
void ReadStatusBarFontSection(InitFileReader& reader);
void WriteStatusBarFontSection(InitFileWriter& writer);
