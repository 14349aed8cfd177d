// Test support for the spelling code: the shipped settings with the shipped English
// dictionary found beside the program (as installed), the user's folder in a scratch folder,
// small dictionaries of a test's own, and reading a dialog's combo box and texts.
#pragma once

#include "core/initfile/InitFile.h"
#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "core/words/SpellingConfig.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/EnvironmentVariable.h"
#include "tests/support/ScratchFolder.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/host/EventLoop.h"
#include "winapi/kernel/FileFaults.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// The shipped settings and dictionaries for one test. Fresh: every record read from the
// shipped file and freed at the end. Into the records in force (a fixture's own, which it
// frees): only the spelling and LaTeX-mode sections are read.
class ShippedSpelling {
public:
    enum class Records { Fresh, InForce };
    explicit ShippedSpelling(Records records = Records::Fresh)
        : configHome_("XDG_CONFIG_HOME", user_.Path()), fresh_(records == Records::Fresh)
    {
        const std::string shipped = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
        if (fresh_) {
            FreeSettingsRecords();
            AllocateFirstSettingsRecords();
            AllocateRemainingSettingsRecords();
            EXPECT_TRUE(CheckInitFileHeader(shipped, {}));
            EXPECT_TRUE(LoadInitFile(shipped));
        } else {
            EXPECT_TRUE(CheckInitFileHeader(shipped, {}));
            EXPECT_TRUE(ReadInitFileSection(shipped, 14));
            EXPECT_TRUE(ReadInitFileSection(shipped, 39));
        }
        // The shipped word lists sit beside the program.
        Settings.ProgramFiles->ProgramPath = std::string(TARNEL_DICTIONARY_DIR) + "/tarnel";
    }
    ~ShippedSpelling()
    {
        ClearFileFaults();
        if (fresh_)
            FreeSettingsRecords();
    }
    ShippedSpelling(const ShippedSpelling&) = delete;
    ShippedSpelling& operator=(const ShippedSpelling&) = delete;

    SpellingConfig& Config() { return *Settings.SpellingConfig; }
    // The user's folder of dictionaries ($XDG_CONFIG_HOME/tarnel).
    std::string UserFile(const std::string& name) const { return user_.Path() + "/tarnel/" + name; }
    static std::string ShippedDictionary() { return std::string(TARNEL_DICTIONARY_DIR) + "/american.dic"; }
    const ScratchFolder& Scratch() const { return user_; }

    // Replaces the dictionary list by files of the given words (one per entry, written in
    // dictionary order), each applying to every file and taking new words, loaded on first need.
    void UseDictionaries(std::initializer_list<std::vector<std::string>> lists)
    {
        Config().Dictionaries.clear();
        int n = 0;
        for (std::vector<std::string> words : lists) {
            std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
                return a.size() != b.size() ? a.size() < b.size() : a < b;
            });
            std::string text;
            for (const std::string& w : words)
                text += w + "\n";
            auto entry = std::make_unique<DictionaryEntry>();
            entry->FilePath = user_.Write("list" + std::to_string(n++) + ".dic", text);
            entry->AddNewWords = 1;
            Config().Dictionaries.push_back(std::move(entry));
        }
    }

private:
    ScratchFolder user_;
    EnvironmentVariable configHome_;
    bool fresh_;
};

// The texts of a combo box's list, and its edit text.
inline std::vector<std::string> ComboList(HWND dlg, int id)
{
    std::vector<std::string> rows;
    HWND combo = GetDlgItem(dlg, id);
    int n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[300] = {};
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        rows.emplace_back(text);
    }
    return rows;
}
// Paints the window and all its children now, so that a picture of it is complete.
inline void PaintWithChildren(HWND hwnd)
{
    UpdateWindow(hwnd);
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        PaintWithChildren(c);
}
inline std::string WindowText(HWND hwnd)
{
    char text[300] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}
