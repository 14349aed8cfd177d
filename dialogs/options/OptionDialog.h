// What the general option dialogs share: the Help button showing the dialog's topic, the
// boxes they refuse input with (owned by the dialog, "Tarnel ", OK with the exclamation
// icon), and the copying of record strings into and out of fixed exchange fields.
#pragma once

#include "framework/Dialog.h"

#include <cstddef>
#include <string>

inline constexpr char NumericRangeText[] = "Enter Numeric Values in the Specified Range or Cancel the Input!";

class OptionDialog : public Dialog {
public:
    OptionDialog(Window* parent, int resourceId, int helpTopic) : Dialog(parent, resourceId), helpTopic_(helpTopic) {}
    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void CmHelp(Message& msg);
    // The refusal box; with a field id the focus then goes to that field, its text selected.
    void Refuse(const char* text, int focusId = 0);

private:
    int helpTopic_;
};

// The text into a zero-filled field of `size` bytes, cut to size - 1 characters.
void CopyToField(char* field, std::size_t size, const std::string& text);
// The field's text up to its first NUL (or its whole size).
std::string FieldText(const char* field, std::size_t size);
// A number as its decimal text in the field.
void NumberToField(char* field, std::size_t size, long value);

template <std::size_t N> void CopyToField(char (&field)[N], const std::string& text) { CopyToField(field, N, text); }
template <std::size_t N> std::string FieldText(const char (&field)[N]) { return FieldText(field, N); }
template <std::size_t N> void NumberToField(char (&field)[N], long value) { NumberToField(field, N, value); }
