/*
 * Checks the global and local atom tables, which give strings a 16-bit value to be found, named
 * and deleted by. A global atom lives as long as it has references, counted across spellings that
 * differ only in case. The tests delete the atoms they add, because the tables outlive a single
 * test.
 */
#include "winapi/kernel/Atoms.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Atoms, CaseInsensitiveAndReferenceCounted)
{
    ATOM a = GlobalAddAtom("Tarnel \xC4rger");  // A umlaut
    ASSERT_GE(a, 0xC000);
    EXPECT_EQ(GlobalAddAtom("TARNEL \xE4RGER"), a) << "cp1252 case folding, a second reference";
    EXPECT_EQ(GlobalFindAtom("tarnel \xE4rger"), a);
    EXPECT_EQ(GlobalAtomName(a), "Tarnel \xC4rger") << "the first spelling is kept";

    // Two adds gave two references, so the first two deletes return 0 for success; the third
    // returns the atom itself, which means failure.
    EXPECT_EQ(GlobalDeleteAtom(a), 0);
    EXPECT_EQ(GlobalFindAtom("Tarnel \xC4rger"), a) << "one reference is left";
    EXPECT_EQ(GlobalDeleteAtom(a), 0);
    EXPECT_EQ(GlobalFindAtom("Tarnel \xC4rger"), 0);
    EXPECT_EQ(GlobalDeleteAtom(a), a) << "a dead atom is refused";
    EXPECT_EQ(GlobalAtomName(a), "");

    ATOM local = AddAtom("System");
    EXPECT_NE(local, 0);
    EXPECT_EQ(GlobalFindAtom("System"), 0) << "local and global atoms are separate tables";
    EXPECT_EQ(DeleteAtom(local), 0);
}

TEST(Atoms, LimitsAndNames)
{
    std::string longest(255, 'x');
    ATOM a = GlobalAddAtom(longest.c_str());
    EXPECT_NE(a, 0) << "255 characters fit";
    EXPECT_EQ(GlobalAddAtom((longest + "x").c_str()), 0) << "256 do not: long command lines go in pieces";
    EXPECT_EQ(GlobalFindAtom((longest + "x").c_str()), 0);
    EXPECT_EQ(GlobalAddAtom(""), 0);
    EXPECT_EQ(GlobalAddAtom(nullptr), 0);

    char buffer[300];
    EXPECT_EQ(GlobalGetAtomName(a, buffer, sizeof buffer), 255u);
    EXPECT_EQ(std::string(buffer), longest);
    // The buffer size includes the terminator: 4 bytes hold "xxx" and a zero, and 3 is returned.
    EXPECT_EQ(GlobalGetAtomName(a, buffer, 4), 3u) << "the name is cut to the buffer";
    EXPECT_EQ(std::string(buffer), "xxx");
    EXPECT_EQ(GlobalGetAtomName(0, buffer, sizeof buffer), 0u) << "0 is none";
    EXPECT_EQ(GlobalGetAtomName(0x1234, buffer, sizeof buffer), 0u);
    GlobalDeleteAtom(a);

    ATOM b = GlobalAddAtom("b");
    GlobalDeleteAtom(b);
    ATOM c = GlobalAddAtom("c");
    EXPECT_NE(c, b) << "a freed value is not handed out again at once";
    GlobalDeleteAtom(c);
}

}
