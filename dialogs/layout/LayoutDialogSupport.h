// What the three layout dialogs share: the Help button, reading a field and checking a
// whole number in a range. Internal to dialogs/layout.
#pragma once

#include "framework/Dialog.h"

#include <string>

constexpr int LayoutHelpId = 998;

class LayoutDialog : public Dialog {
public:
    LayoutDialog(Window* parent, int resourceId, int helpTopic) : Dialog(parent, resourceId), helpTopic_(helpTopic) {}
    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void CmHelp(Message& msg);
    std::string FieldText(int id) const;
    void SetField(int id, const std::string& text);
    void SetField(int id, long value) { SetField(id, std::to_string(value)); }
    bool Checked(int id) const;
    void Check(int id, bool on);
    // The field's text as a whole number in low..high (blanks before it allowed, the number
    // ending at the first blank or control character).
    bool FieldNumber(int id, long low, long high, long& value) const;
    // The exclamation box of these dialogs ("Tarnel "), owned by the dialog.
    void Refuse(const char* text);
    // The box, then the focus on the field with its text selected.
    void RefuseField(const char* text, int id);

private:
    int helpTopic_;
};
