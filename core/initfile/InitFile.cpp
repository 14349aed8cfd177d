#include "core/initfile/InitFile.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileSections.h"
#include "core/initfile/InitFileWriter.h"
#include "core/services/MessageBoxes.h"
#include "core/initfile/BackupCopy.h"
#include "core/menus/MenuSection.h"
#include "core/startup/ProgramFilePaths.h"
#include "core/services/Busy.h"
#include "core/settings/SettingsRecords.h"
#include "platform/PathServices.h"
#include "platform/PlatformFlags.h"
#include "winapi/kernel/FileHandles.h"
#include "winapi/user/MessageBox.h"
#include "winapi/kernel/TextFile.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

int InitFileFormat = 0;

namespace {
constexpr const char* HeaderErrorText = "Error reading initialization file's header!";
constexpr const char* ForeignVersionText =
    "This version of Tarnel does not recognize the format of your initialization file!";
constexpr const char* CorruptedText = "Initialization File is Corrupted!";
constexpr const char* WriteErrorText = "Error Writing Initialization File!";

std::array<InitFileSection, LastInitFileSection + 1>& SectionTable()
{
    static std::array<InitFileSection, LastInitFileSection + 1> table = [] {
        std::array<InitFileSection, LastInitFileSection + 1> rows{};
        for (int n = 0; n <= LastInitFileSection; ++n)
            rows[static_cast<std::size_t>(n)].Number = n;
        for (const InitFileSection& row : BuiltInInitFileSections())
            rows[static_cast<std::size_t>(row.Number)] = row;
        return rows;
    }();
    return table;
}

bool VersionAccepted(const std::string& line) { return line.rfind(InitFileVersionPrefix, 0) == 0; }

bool ParseNumberLine(const std::string& line, long long& value)
{
    std::size_t next = 0;
    return ParseInitNumber(line.data(), line.size(), next, value);
}

// The longest line kept of a section this build does not read; longer lines are cut there.
constexpr std::size_t KeptLineLength = TextFile::kDefaultMaxLine;

// A section number alone on its line, as the writer writes it in a head.
bool IsHeadNumberLine(const std::string& line, long long& number)
{
    if (line.empty() || line.size() > 2 || line.find_first_not_of("0123456789") != std::string::npos)
        return false;
    long long value = std::stoll(line);
    if (value < FirstInitFileSection || value > InitFileEndSection)
        return false;
    number = value;
    return true;
}

// Finds the next section head and reads its number; false at the end of the file or after
// a failure. A "*" line whose next line is no number is not a head: values such as "*.tex"
// pass like any other line. With `passed`, every line before the head is added to it as it
// was read, and only a head as the writer writes it ends the lines: an empty line, a line
// "*" and a section number alone on its line. The lines of a section without a reader are
// not understood, so a value such as "*", "*.*" or "/*" followed by a number line must not
// end them: they would be cut there, and the rest read as if it were a section.
bool NextSectionNumber(InitFileReader& reader, long long& number, std::vector<std::string>* passed = nullptr)
{
    std::size_t length = passed ? KeptLineLength : InitFileReader::ValueLineLength;
    std::string line;
    bool afterStar = false;      // the previous line began with "*"
    bool afterEmpty = false;     // the previous line was empty
    bool afterHeadStar = false;  // the previous two lines were an empty line and "*"
    while (reader.ReadLine(line, length)) {
        if (passed ? afterHeadStar && IsHeadNumberLine(line, number) : afterStar && ParseNumberLine(line, number)) {
            if (passed)
                passed->pop_back();  // the "*" of the head
            return true;
        }
        afterStar = !line.empty() && line[0] == '*';
        afterHeadStar = afterEmpty && line == "*";
        afterEmpty = line.empty();
        if (passed)
            passed->push_back(line);
    }
    return false;
}

// Reads the body of a section that has no reader, from after its number line up to the
// next head, into kept (the empty line before that head belongs to the head). A body that
// runs to the end of the file is kept only after the end section: before it, the file was
// cut inside the body, which must not be written back as if it were whole. The next head's
// number goes to number.
bool KeepSection(InitFileReader& reader, const TextFile& file, int section, bool afterEnd,
                 long long& number, KeptInitSections& kept)
{
    std::vector<std::string> body;
    bool atHead = NextSectionNumber(reader, number, &body);
    if (atHead && !body.empty() && body.back().empty())
        body.pop_back();
    if (atHead || (afterEnd && !reader.Failed() && file.IOResult() == 0))
        kept.Bodies[section] = std::move(body);
    return atHead;
}

// Dispatches every section; the body of one without a reader is kept for the writer. True
// when the end section was seen and nothing failed.
bool ReadSections(InitFileReader& reader, const TextFile& file, KeptInitSections& kept)
{
    bool complete = false;
    long long number = 0;
    bool atHead = NextSectionNumber(reader, number);
    while (atHead && !reader.Failed()) {
        if (number == InitFileEndSection)
            complete = true;
        bool numbered = number >= FirstInitFileSection && number <= LastInitFileSection;
        InitSectionReader read = numbered ? InitFileSectionFor(static_cast<int>(number)).Read : nullptr;
        if (numbered && !read) {
            atHead = KeepSection(reader, file, static_cast<int>(number), complete, number, kept);
            continue;
        }
        if (read)
            read(reader);
        atHead = !reader.Failed() && NextSectionNumber(reader, number);
    }
    return complete && !reader.Failed();
}

void WriteHeader(InitFileWriter& writer)
{
    writer.Number(InitFileFormatWritten);
    writer.Line(InitFileVersionLine);
    writer.String(Settings.Preferences ? Settings.Preferences->WindowTitle : std::string());
    writer.Boolean(Settings.ConfigurationSettings ? Settings.ConfigurationSettings->OneInstanceOnly : 0);
}

// The body kept from the last read for a section without a writer; null when there is none.
const std::vector<std::string>* KeptBody(int number)
{
    if (!Settings.KeptInitSections)
        return nullptr;
    auto found = Settings.KeptInitSections->Bodies.find(number);
    return found == Settings.KeptInitSections->Bodies.end() ? nullptr : &found->second;
}

// Every section in numeric order: one with a writer from its record, one without from the
// body kept when it was read, so a section this build does not know yet survives a save.
void WriteSections(InitFileWriter& writer)
{
    for (int n = FirstInitFileSection; n <= LastInitFileSection; ++n) {
        InitFileSection section = InitFileSectionFor(n);
        if (section.Write) {
            if (writer.SectionHead(n))
                section.Write(writer);
        } else if (const std::vector<std::string>* body = KeptBody(n); body && writer.SectionHead(n)) {
            for (const std::string& line : *body)
                writer.RawLine(line);
        }
    }
    writer.SectionHead(InitFileEndSection);
    writer.Line();
    if (!writer.Failed()) {
        writer.Line();
        writer.Line(">");
        writer.Line();
    }
}

// The whole file as bytes; false when it cannot be read.
bool ReadFileBytes(const std::string& path, std::string& bytes)
{
    HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR)
        return false;
    bytes.clear();
    std::array<char, 32768> block;
    LONG n = 0;
    while ((n = _lread(file, block.data(), static_cast<UINT>(block.size()))) > 0)
        bytes.append(block.data(), static_cast<std::size_t>(n));
    _lclose(file);
    return n == 0;
}

// Copies the previous file, byte for byte, to its backup name (as "Backup Files" would name
// it, whatever that option says), only when it is a good initialization file: a damaged file
// must never replace a good backup. The previous file stays where it is until the new one
// replaces it in one step, so the working name never holds less than a good file, and a
// link keeps pointing at its file. The backup has the file's permissions: a private
// settings file does not leave a readable copy.
void BackUpPreviousFile(const std::string& path)
{
    if (!Settings.Preferences || !IsGoodInitFile(path))
        return;
    std::string source = Platform().LongFileNames ? ToLongPathName(path) : ToShortPathName(path);
    std::string backup = BackupName(source, CurrentBackupNaming());
    std::string bytes;
    if (backup.empty() || !ReadFileBytes(path, bytes))
        return;
    TextFile copy;
    if (!copy.CreateReplacing(backup.c_str()))
        return;
    copy.TakePermissionsOf(path.c_str());
    if (copy.Write(bytes))
        copy.Close();
}

// Writes the header, every section and the end into a new file beside path, which replaces
// the previous file only when everything was written. The backup is copied from the
// previous file just before the replacement.
bool WriteWholeFile(const std::string& path)
{
    TextFile file;
    if (!file.CreateReplacing(path.c_str(), TextFile::LineEnd::CrLf))
        return false;
    InitFileWriter writer(file);
    WriteHeader(writer);
    WriteSections(writer);
    bool ok = !writer.Failed() && file.Commit();
    if (ok && Settings.ConfigurationSettings && Settings.ConfigurationSettings->BackupSettings)
        BackUpPreviousFile(path);
    return file.Close() && ok;
}

const std::string& ConfiguredPath()
{
    static const std::string none;
    return Settings.ConfigurationSettings ? Settings.ConfigurationSettings->InitFilePath : none;
}
}

bool RegisterInitFileSection(int number, InitSectionReader read, InitSectionWriter write)
{
    if (number < FirstInitFileSection || number > LastInitFileSection)
        return false;
    SectionTable()[static_cast<std::size_t>(number)] = InitFileSection{number, read, write};
    return true;
}

InitFileSection InitFileSectionFor(int number)
{
    if (number < FirstInitFileSection || number > LastInitFileSection)
        return InitFileSection{number, nullptr, nullptr};
    return SectionTable()[static_cast<std::size_t>(number)];
}

InitFileHooks& InitFileHooksInForce()
{
    static InitFileHooks hooks;
    return hooks;
}

bool CheckInitFileHeader(const std::string& path, const InitFileHeaderSwitches& switches,
                         const std::function<void()>& handOver)
{
    TextFile file;
    bool opened = file.OpenRead(path.c_str());
    std::string line, version, title;
    long long format = 0, oneInstance = 0;
    bool formatRead = opened && file.ReadLine(line) && ParseNumberLine(line, format);
    if (formatRead)
        InitFileFormat = format < 0 ? 0 : static_cast<int>(std::min<long long>(format, 9999));
    bool versionRead = opened && file.ReadLine(version, StringFieldLength);
    if (versionRead && !VersionAccepted(version)) {
        ShowFatalError(ForeignVersionText);
        return false;
    }
    bool titleRead = versionRead && file.ReadLine(title, StringFieldLength);
    if (titleRead && !switches.TitleGiven && Settings.ProjectSettings)
        Settings.ProjectSettings->InstanceTitle = title.substr(0, title.find('\0'));
    bool oneInstanceRead = titleRead && file.ReadLine(line) && ParseNumberLine(line, oneInstance);
    bool handOverDue = switches.InstanceSearchMode == 2 || (switches.InstanceSearchMode == 0 && oneInstance > 0);
    if (oneInstanceRead && handOverDue && handOver)
        handOver();
    if (!(formatRead && oneInstanceRead) || file.IOResult() != 0) {
        ShowFatalError(HeaderErrorText);
        return false;
    }
    return true;
}

bool LoadInitFile(const std::string& path)
{
    InitFileHooks& hooks = InitFileHooksInForce();
    if (hooks.CreateSharedResources)
        hooks.CreateSharedResources();
    if (Settings.PageHeaderSettings)
        Settings.PageHeaderSettings->SectionRead = 0;
    if (Settings.MenuModel)
        Settings.MenuModel->SectionRead = false;

    // Each read replaces the kept sections whole, also when it fails: what one file kept
    // is never mixed with another's.
    auto kept = std::make_unique<KeptInitSections>();
    TextFile file;
    bool result = false;
    if (file.OpenRead(path.c_str())) {
        InitFileReader reader(file, InitFileFormat);
        result = ReadSections(reader, file, *kept) && file.IOResult() == 0;
    }
    Settings.KeptInitSections = std::move(kept);
    if (!result) {
        MessageBeep(0);
        ShowFatalError(CorruptedText);
        MessageBeep(0);
    } else if (hooks.AfterSectionsRead) {
        hooks.AfterSectionsRead(InitFileFormat);
    }
    bool closed = !file.IsOpen() || file.Close();
    if (result && closed && hooks.LoadDataFile)
        hooks.LoadDataFile();
    if (Settings.PageHeaderSettings && !Settings.PageHeaderSettings->SectionRead)
        SetDefaultPageHeader(*Settings.PageHeaderSettings, Settings.EditorFont.get());
    // A file made before the menus were kept in it must not leave the menu bar empty.
    if (result && Settings.MenuModel && !Settings.MenuModel->SectionRead && Settings.ProgramFiles)
        TakeShippedMenuDefinition(ShippedFilePath(Settings.ProgramFiles->ProgramPath, ".ini"));
    return result;
}

bool LoadInitFile() { return LoadInitFile(ConfiguredPath()); }

bool SaveInitFile(const std::string& path, bool quiet)
{
    BusyPhase busy;
    bool ok = WriteWholeFile(path);
    if (!ok && !quiet) {
        MessageBeep(0);
        ShowWarning(WriteErrorText);
        MessageBeep(0);
    }
    // Dictionaries hold the user's words: they are saved whatever happened to the file.
    InitFileHooks& hooks = InitFileHooksInForce();
    if (hooks.WriteModifiedDictionaries && !hooks.WriteModifiedDictionaries())
        ok = false;
    return ok;
}

bool SaveInitFile(bool quiet) { return SaveInitFile(ConfiguredPath(), quiet); }

bool ReadInitFileSection(const std::string& path, int number)
{
    InitSectionReader read = InitFileSectionFor(number).Read;
    TextFile file;
    if (!read || !file.OpenRead(path.c_str()))
        return false;
    InitFileReader reader(file, InitFileFormat);
    long long found = 0;
    while (NextSectionNumber(reader, found))
        if (found == number) {
            read(reader);
            return !reader.Failed() && file.IOResult() == 0;
        }
    return false;
}

bool IsGoodInitFile(const std::string& path)
{
    TextFile file;
    if (!file.OpenRead(path.c_str()))
        return false;
    InitFileReader reader(file, 0);
    int format = 0;
    std::string version;
    if (!reader.Number(format) || !reader.String(version) || !VersionAccepted(version))
        return false;
    long long number = 0;
    while (NextSectionNumber(reader, number))
        if (number == InitFileEndSection)
            return true;
    return false;
}
