// Macro files and Interface files, the files that a menu item of kind Macro names: a macro
// file's lines run one after another as macros; an Interface file describes an icon or a list
// dialog with the macros of its items and events, and opens it. An error in either file opens
// the file in the editor with the failing line selected and explains the error in a box that
// shows the line with a " ^^^" marker where reading stopped.
#pragma once

#include <functional>
#include <memory>
#include <string>

struct DialogDefinition;

// Runs the file; true when it ran without error (a macro file: when its last macro
// succeeded). A dialog without Stay runs modally inside the call.
bool RunInterfaceFile(const std::string& path);

// The bitmap that belongs to an Interface file: the same name with the extension ".bmp" (the
// extension of the file name, never a dot of a folder).
std::string InterfaceBitmapPath(const std::string& path);

// A complete definition opens its dialog (modally, or modeless with Stay) with the frame as
// parent, which takes the definition over. Test hook: while a sink is set, it receives the
// definition instead and no dialog opens; an empty function restores the dialogs.
using DefinitionSink = std::function<void(std::unique_ptr<DialogDefinition>)>;
void SetDefinitionSink(DefinitionSink sink);
