// Document files in every line-end, TAB and conversion mode: any bytes are read (or refused
// with a box), and a document read and saved, then read and saved again, gives the same bytes
// as the first save.
#include "tests/fuzz/FuzzSupport.h"

#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentFile.h"
#include "editor/DocumentWindow.h"
#include "tests/editor/DocumentTestSupport.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

namespace {
// The document tests' frame and settings, made once for the whole run.
class Documents : public DocumentFixture {
public:
    // The object is made with new rather than by a test runner, so SetUp and TearDown are called
    // by hand, and the empty TestBody is there only to allow that.
    Documents() { SetUp(); }
    void End() { TearDown(); }
    void TestBody() override {}

    // Reads the file into a new document; null when the read failed.
    DocumentWindow* Read(const std::string& path)
    {
        DocumentWindow* doc = OpenDocument(path.c_str(), "", 40, 10);
        // Has to be set before UM_READ_FILE is sent, so that the read already sees the line-end
        // mode. A nonzero result means the read failed; the window is then closed here, and a
        // caller that gets null has nothing to close.
        doc->Buffer.KeepOwnLineEnds = Settings.ConversionTableSet->KeepOriginalEoln != 0;
        if (SendMessage(doc->Handle, UM_READ_FILE, 0, 0) != 0) {
            Close(doc);
            return nullptr;
        }
        return doc;
    }
    bool Save(DocumentWindow& doc) { return SendMessage(doc.Handle, UM_SAVE_FILE, 0, 0) == 0; }
    void Close(DocumentWindow* doc)
    {
        // Set before DestroyWindow, so the flag is already on when the window handles its
        // destruction.
        doc->Buffer.Closing = true;
        DestroyWindow(doc->Handle);
    }
};

// Turns the first two choice bytes into TAB and conversion settings. A missing byte counts as 0,
// so an input without a NUL runs with AlignTabs, a TAB length of 1 and the character maps off.
void SetModes(std::string_view choices)
{
    TabSettings& tabs = *Settings.TabSettings;
    tabs = TabSettings{};
    unsigned t = fuzz::Choice(choices, 0);
    switch (t & 3) {
    case 0: tabs.AlignTabs = 1; break;
    case 1: tabs.ExpandTabs = 1; break;
    case 2: tabs.DisplayTabs = 1; break;
    default: tabs.IgnoreTabs = 1; break;
    }
    tabs.OptimizeLeadingSpaces = (t >> 2) & 1;
    tabs.OptimizeNonLeadingSpaces = (t >> 3) & 1;
    // The high four bits give a length from 1 to 9: 0x80 gives 1 + 8 = 9, and 0x90 wraps round to
    // 1.
    tabs.TabLength = static_cast<std::int16_t>(1 + (t >> 4) % 9);
    unsigned c = fuzz::Choice(choices, 1);
    ConversionTableSet& set = *Settings.ConversionTableSet;
    set.KeepOriginalEoln = c & 1;
    set.DefaultLineEnd = static_cast<std::int16_t>((c >> 1) & 3);
    ConversionTable& read = set.Tables[ReadTable];
    ConversionTable& write = set.Tables[WriteTable];
    for (ConversionTable* table : {&read, &write}) {
        // The tables outlive the input, so both maps go back to identity before the one changed
        // pair is put in.
        for (int k = 0; k < 256; ++k)
            table->CharMap[static_cast<std::size_t>(k)] = static_cast<BYTE>(k);
        table->CharMapOn = (c >> 3) & 1;
    }
    // With the maps on, x and X both become X in the document and x again on saving. The first
    // save may therefore differ from the input, which is why two saves are compared rather than a
    // save and the input.
    read.CharMap['x'] = 'X';
    write.CharMap['X'] = 'x';
    // Indexed only after the last change to CharMap, so the index is made from the final maps.
    IndexConversionTable(read);
    IndexConversionTable(write);
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Prepare();
    static Documents* documents = [] {
        auto* made = new Documents;
        fuzz::OnEnd([made] {
            made->End();
            delete made;
        });
        return made;
    }();
    fuzz::Split input = fuzz::SplitAtNul(fuzz::Bytes(data, size));
    SetModes(input.Choices);
    std::string path = fuzz::WriteScratch("document.tex", input.Text);
    DocumentWindow* doc = documents->Read(path);
    // Refusing the raw input is a permitted outcome; refusing the program's own saved file further
    // down is not.
    if (!doc)
        return 0;
    bool saved = documents->Save(*doc);
    documents->Close(doc);
    if (!saved)
        fuzz::Fail("a document read is saved");
    // Taken before the second round, which saves over the same path.
    std::string first = fuzz::ReadFile(path);
    doc = documents->Read(path);
    if (!doc)
        fuzz::Fail("a saved document is read");
    saved = documents->Save(*doc);
    documents->Close(doc);
    if (!saved)
        fuzz::Fail("a document read back is saved");
    std::string second = fuzz::ReadFile(path);
    if (first != second) {
        // If one file is a prefix of the other, the offset reported is the length of the shorter
        // one.
        std::size_t at = 0;
        while (at < first.size() && at < second.size() && first[at] == second[at])
            ++at;
        fuzz::Fail("a saved document saves to the same bytes", "first difference at byte " + std::to_string(at));
    }
    return 0;
}
