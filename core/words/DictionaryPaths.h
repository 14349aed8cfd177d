// Where a dictionary named in the settings is read and written. A name without a folder is
// one of the program's own word lists: it is read from the user's folder
// ($XDG_CONFIG_HOME/tarnel/) when a file of that name is there, else from the files shipped
// with the program (beside the executable, else in ../share/tarnel/), and always written to
// the user's folder, so the shipped file is never changed and a changed copy takes its place
// for this user. A name with a folder is used as it is.
#pragma once

#include <string>

// The user's folder of dictionaries: the folder of the working initialization file.
std::string UserDictionaryFolder();
std::string DictionaryReadPath(const std::string& name);
// Makes the user's folder when a name without a folder needs it.
std::string DictionaryWritePath(const std::string& name);
