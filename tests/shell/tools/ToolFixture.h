// The frame with tools to run: prompts that answer as the test plans and record what they
// were asked, a program that records its arguments and folder, and waits that keep the
// message loop running.
#pragma once

#include "shell/tools/ToolServices.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/MessageLoop.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

class PlannedPrompts : public ToolPrompts {
public:
    bool AskParameter(const std::string& prompt, std::string& text, std::size_t limit) override
    {
        Asked.push_back(prompt + " [" + text + "]");
        Limits.push_back(limit);
        if (Answers.empty())
            return false;
        std::string answer = Answers.front();
        Answers.erase(Answers.begin());
        if (answer == "<cancel>")
            return false;
        text = answer;
        return true;
    }
    bool ConfirmCommandLine(std::string& line, std::size_t limit) override
    {
        Confirmed.push_back(line);
        Limits.push_back(limit);
        if (OnConfirm)
            OnConfirm();
        if (!ConfirmAnswer)
            return false;
        line += ConfirmAppend;
        return true;
    }
    std::vector<std::string> Answers;  // "<cancel>" cancels
    std::vector<std::string> Asked;
    std::vector<std::string> Confirmed;
    std::vector<std::size_t> Limits;
    bool ConfirmAnswer = true;
    std::string ConfirmAppend;
    std::function<void()> OnConfirm;
};

class ToolFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        SetToolPrompts(&prompts);
    }
    void TearDown() override
    {
        SetToolPrompts(nullptr);
        ShellFixture::TearDown();
    }

    // A program that writes its folder and then each argument, each ended by a NUL, to
    // <its path>.args.
    std::string WriteRecorder(const std::string& name = "recorder")
    {
        std::string path = folder / name;
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\0' \"$(pwd -P)\" \"$@\" > \"$0.args.part\"\n"
                               "mv \"$0.args.part\" \"$0.args\"\n";
        ::chmod(path.c_str(), 0755);
        return path;
    }
    // The recorder's folder and arguments once it has run; empty when it did not within the time.
    std::vector<std::string> RecordedRun(const std::string& recorder, int timeoutMs = 20000)
    {
        std::string args = recorder + ".args";
        if (!WaitFor([&] { return std::filesystem::exists(args); }, timeoutMs))
            return {};
        std::string bytes = ScratchFolder::Read(args);
        std::vector<std::string> words;
        std::size_t at = 0;
        while (at < bytes.size()) {
            std::size_t end = bytes.find('\0', at);
            if (end == std::string::npos)
                end = bytes.size();
            words.push_back(bytes.substr(at, end - at));
            at = end + 1;
        }
        return words;
    }
    // Runs the loop until the condition holds or the time is up.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    PlannedPrompts prompts;
};
