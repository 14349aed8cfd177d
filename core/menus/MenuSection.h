// Section 20 of the initialization file: the user's menu definition, read into and written
// from Settings.MenuModel. Popups are written first, then the menu-bar entries, then "-1".
#pragma once

#include <cstddef>
#include <string>

class InitFileReader;
class InitFileWriter;

constexpr int MenuSectionNumber = 20;
constexpr const char* UnknownMenuItemText = "Unknown Menu Item";
// The longest definition (command line, document name or macro text) kept of an item.
constexpr std::size_t MenuDefinitionLength = 2555;

// Replaces the model's entries and popups with those of the section. Once 112 popups or 112
// menu-bar entries are held, further entries of that kind are read and dropped; reading goes
// on. An item of unknown kind keeps only its flags ("Unknown Menu Item", once per read).
void ReadMenuSection(InitFileReader& reader);
void WriteMenuSection(InitFileWriter& writer);

// After a read of a file without section 20: the definition of the shipped initialization
// file at shippedPath takes its place, and the run log says so. True when it was read.
bool TakeShippedMenuDefinition(const std::string& shippedPath);
