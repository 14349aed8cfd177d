// Every save path with the file functions failing at every 4 KiB step, at the last byte, on
// close and on the rename over the old file: each time the old file stays byte for byte as
// it was, no temporary file is left beside it, and the user is told.
#include "core/initfile/InitFile.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/words/DictionaryFile.h"
#include "editor/DocumentWindow.h"
#include "tests/editor/DocumentTestSupport.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/ScratchFolder.h"
#include "winapi/kernel/FileFaults.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct FaultPoint {
    std::string Name;
    std::function<void(const std::string&)> Arm;
};

// The faults for a save of `size` bytes to path.
std::vector<FaultPoint> FaultPoints(long long size)
{
    std::vector<FaultPoint> points;
    points.push_back({"create", [](const std::string& p) { InjectCreateFailure(p); }});
    for (long long at = 0; at < size; at += 4096)
        points.push_back({"write at " + std::to_string(at), [at](const std::string& p) { InjectWriteFailure(at, p); }});
    points.push_back({"last byte", [size](const std::string& p) { InjectWriteFailure(size - 1, p); }});
    points.push_back({"close", [](const std::string& p) { InjectCloseFailure(p); }});
    points.push_back({"rename", [](const std::string& p) { InjectRenameFailure(p); }});
    return points;
}

std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// One save path: the bytes the old file holds, what the successful save writes, and the
// save itself (false when it reported failure); `answer` is the button the test gives.
struct SavePath {
    const char* Name;
    std::string File;
    int Answer;
    std::function<std::string()> Old;
    std::function<bool(const std::string& path)> Save;
};

class SaveFaultInjectionTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        Settings.Preferences->BackupFiles = 0;
        Settings.ConfigurationSettings->BackupSettings = 0;
        InitFileHooksInForce() = InitFileHooks{};
    }
    void TearDown() override
    {
        ClearFileFaults();
        InitFileHooksInForce() = InitFileHooks{};
        DocumentFixture::TearDown();
    }

    // Saves once without faults (for the size), then once for each fault point.
    void Check(const SavePath& save)
    {
        SCOPED_TRACE(save.Name);
        std::string path = folder / save.File;
        std::string old = save.Old();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << old;
        ASSERT_TRUE(save.Save(path)) << "the save without faults";
        long long size = static_cast<long long>(fs::file_size(path));
        ASSERT_NE(ScratchFolder::Read(path), old) << "the save must change the file";
        for (const FaultPoint& fault : FaultPoints(size)) {
            SCOPED_TRACE(fault.Name);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << old;
            fault.Arm(path);
            bool saved;
            std::size_t shown;
            {
                BoxAnswers boxes;
                boxes.Answer(save.Answer);
                saved = save.Save(path);
                shown = boxes.Boxes().size();
            }
            ClearFileFaults();
            EXPECT_FALSE(saved) << "the failure is reported to the caller";
            EXPECT_EQ(shown, 1u) << "the user is told once";
            EXPECT_EQ(ScratchFolder::Read(path), old) << "the old file stays as it was";
            EXPECT_EQ(Names(folder.Path()), std::set<std::string>{save.File}) << "no temporary file is left";
        }
    }

    ScratchFolder folder;
};

std::string ManyLines(const char* stem, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(stem) + " " + std::to_string(i) + "\n";
    return text;
}

TEST_F(SaveFaultInjectionTest, ADocumentSave)
{
    DocumentWindow* doc = nullptr;
    Check({"document", "paper.tex", IDABORT, [] { return ManyLines("old text line", 1500); },
           [&](const std::string& path) {
               if (!doc) {
                   doc = OpenDocument(path.c_str(), "", 40, 10);
                   EXPECT_EQ(SendMessage(doc->Handle, UM_READ_FILE, 0, 0), 0);
               }
               doc->Buffer.InsertChar(0, 'Z');
               doc->Buffer.PutLine(doc->Buffer.CurLine, doc->Buffer.LineBuffer);
               return SendMessage(doc->Handle, UM_SAVE_FILE, 0, 0) == 0;
           }});
}

TEST_F(SaveFaultInjectionTest, TheInitializationFile)
{
    // The records at their defaults write a file of some 20 KiB.
    Check({"initialization file", "tarnel.ini", IDOK, [] { return std::string("30\r\nTarnel 1.41-e\r\nTarnel\r\n0\r\n"); },
           [](const std::string& path) { return SaveInitFile(path, false); }});
}

TEST_F(SaveFaultInjectionTest, ADictionary)
{
    std::unique_ptr<WordList> list = WordList::Init();
    for (int i = 0; i < 3000; ++i)
        list->Append("word" + std::to_string(10000 + i));
    Check({"dictionary", "words.dic", IDABORT, [] { return std::string("old\nwords\n"); },
           [&](const std::string& path) {
               bool written = false;
               return WriteDictionary(path.c_str(), *list, &written) && written;
           }});
}

}  // namespace
