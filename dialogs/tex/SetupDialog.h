// The base of the TeX, conversion and active-string setup dialogs: modal dialogs that read
// and write their controls directly by id, show their refusals in a box they own, and open
// their help topic from the Help button (998).
#pragma once

#include "framework/Dialog.h"

#include <string>
#include <vector>

constexpr std::size_t LargestEditLimit = 65535;

class SetupDialog : public Dialog {
public:
    SetupDialog(Window* parent, int resourceId, int helpTopic) : Dialog(parent, resourceId), helpTopic_(helpTopic) {}
    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    // "Tarnel ", OK, exclamation mark; owned by the dialog, which stays open.
    void Refuse(const char* text);
    std::string ItemText(int id) const;
    void SetItemText(int id, const std::string& text);
    bool Checked(int id) const;
    void SetChecked(int id, bool on);
    void EnableItem(int id, bool on);
    void LimitEdit(int id, std::size_t characters);
    bool ItemModified(int id) const;
    void ClearModified(int id);
    // Sets the edit's limit and its text; a text longer than the limit raises the limit to
    // hold the text with room for as much again (up to what an edit takes), so nothing
    // shown is ever cut off. A text too long for any edit makes the edit read-only, with a
    // warning: false.
    bool FillEdit(int id, const std::string& text, std::size_t limit);
    void CmHelp(Message& msg);

private:
    int helpTopic_;
};

// Lines joined with CR LF; the lines of an edit's text (split at CR and LF), empty ones left
// out.
std::string JoinLines(const std::vector<std::string>& lines);
std::vector<std::string> NonEmptyLines(const std::string& text);
