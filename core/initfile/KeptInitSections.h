// The sections of the initialization file that this build has no reader for, kept as their
// lines were read, so that saving writes them back in their place instead of dropping the
// user's settings. One record for the whole program, replaced by every read of the file.
#pragma once

#include <map>
#include <string>
#include <vector>

struct KeptInitSections {
    // The body of each kept section by its number: every line after the number line up to
    // the next section head, without line ends and without the empty line that belongs to
    // that head (the writer puts it back with the head).
    std::map<int, std::vector<std::string>> Bodies;
};
