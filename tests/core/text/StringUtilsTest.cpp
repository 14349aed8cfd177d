/*
 * Checks number parsing, string copies and comparison, a long block copy and the copying of linked
 * WordNode lists. Null and empty input, counts out of range and a heap that runs out are covered
 * beside the ordinary cases. Strings and lists allocated here belong to the test, which releases
 * them with FreeStr or FreeWordNodes. Texts turns a list into a vector, so that order and null
 * texts compare in one step.
 */
#include "core/text/StringUtils.h"
#include "core/settings/WordNode.h"
#include "winapi/kernel/Heap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ParseCase {
    const char* Name;
    const char* Text;
    LONG Low, High;
    bool Accepted;
    LONG Value;
};

TEST(ParseLongInRange, AcceptsOnlyAWholeNumberInsideTheRange)
{
    // In the last case the first 31 characters are all zeros. Cutting the text there would give 0,
    // which lies in the range, so the refusal shows that the excess is not silently dropped.
    const ParseCase cases[] = {
        {"plain", "42", 0, 99, true, 42},
        {"leading blanks", "   7", 0, 99, true, 7},
        {"stops at the first blank", " 12 34", 0, 99, true, 12},
        {"stops at a control character", "5\t9", 0, 99, true, 5},
        {"negative", "-15", -20, 0, true, -15},
        {"explicit plus", "+3", 0, 9, true, 3},
        {"low bound", "1", 1, 99, true, 1},
        {"high bound", "99", 1, 99, true, 99},
        {"extremes", "-2147483648", INT32_MIN, INT32_MAX, true, INT32_MIN},
        {"empty", "", 0, 99, false, 0},
        {"only blanks", "    ", 0, 99, false, 0},
        {"trailing letters", "12ab", 0, 99, false, 0},
        {"sign alone", "-", -9, 9, false, 0},
        {"hexadecimal prefix", "0x10", 0, 99, false, 0},
        {"below the range", "0", 1, 99, false, 0},
        {"above the range", "100", 1, 99, false, 0},
        {"beyond 32 bits", "2147483648", INT32_MIN, INT32_MAX, false, 0},
        {"leading tab is not a blank", "\t5", 0, 9, false, 0},
        {"31 characters", "0000000000000000000000000000042", 0, 99, true, 42},
        {"longer than 31 characters", "0000000000000000000000000000000x", 0, 99, false, 0},
    };
    for (const ParseCase& c : cases) {
        // No case expects -777, so it shows whether a refused text wrote to the output.
        LONG value = -777;
        EXPECT_EQ(ParseLongInRange(c.Text, c.Low, c.High, value), c.Accepted) << c.Name;
        EXPECT_EQ(value, c.Accepted ? c.Value : -777) << c.Name << ": output changed";
    }
}

TEST(StringCopies, PrefixNullAndEmptyAreHandledAlike)
{
    char buffer[] = "abcdef";
    LPSTR prefix = NewStrPrefix(buffer, 3);
    // A length beyond the text stops at its end, and a negative one gives an empty string.
    LPSTR whole = NewStrPrefix(buffer, 100);
    LPSTR none = NewStrPrefix(buffer, -1);
    EXPECT_STREQ(prefix, "abc");
    EXPECT_STREQ(whole, "abcdef");
    EXPECT_STREQ(none, "");
    EXPECT_STREQ(buffer, "abcdef");
    EXPECT_EQ(StrNewOrNil(nullptr), nullptr);
    FreeStr(prefix);
    FreeStr(whole);
    FreeStr(none);

    EXPECT_TRUE(SameStrOrBothEmpty(nullptr, ""));
    EXPECT_TRUE(SameStrOrBothEmpty("", nullptr));
    EXPECT_TRUE(SameStrOrBothEmpty(nullptr, nullptr));
    EXPECT_TRUE(SameStrOrBothEmpty("Abc", "Abc"));
    EXPECT_FALSE(SameStrOrBothEmpty("Abc", "abc"));
    EXPECT_FALSE(SameStrOrBothEmpty(nullptr, " "));

    EXPECT_EQ(MinLong(3, -4), -4);
    EXPECT_EQ(MaxLong(3, -4), 3);
}

TEST(CopyHugeChars, CopiesPastSixtyFourKilobytesAndAlwaysTerminates)
{
    std::string source(200000, 'x');
    // The marks sit on both sides of the point where a 16-bit offset would wrap from 65535 to 0.
    source[65535] = 'a';
    source[65536] = 'b';
    // One byte more than the source leaves room for the terminator, and the ? filling shows that
    // it was really written.
    std::vector<char> target(source.size() + 1, '?');
    LPSTR end = CopyHugeChars(source.data(), target.data(), static_cast<LONG>(source.size()));
    EXPECT_EQ(end, target.data() + source.size());
    EXPECT_EQ(*end, 0);
    EXPECT_EQ(std::string(target.data()), source);

    char small[4] = "xyz";
    EXPECT_EQ(CopyHugeChars("abc", small, 0), small);
    EXPECT_EQ(small[0], 0);
    // The first call left a zero here, so it is overwritten to prove that the second call writes
    // its own.
    small[0] = 'q';
    EXPECT_EQ(CopyHugeChars("abc", small, -5), small);
    EXPECT_EQ(small[0], 0);
}

std::vector<std::string> Texts(const WordNode* list)
{
    std::vector<std::string> texts;
    for (; list; list = list->Next)
        texts.push_back(list->Text ? list->Text : "<null>");
    return texts;
}

TEST(WordNodes, DeepCopyKeepsOrderAndNullTexts)
{
    WordNode* list = NewWordNode("one", NewWordNode(nullptr, NewWordNode("three")));
    WordNode* copy = CopyWordNodes(list);
    EXPECT_EQ(Texts(copy), (std::vector<std::string>{"one", "<null>", "three"}));
    // Different addresses here, and texts still readable once the original is freed, show that the
    // copy owns its strings.
    EXPECT_NE(copy->Text, list->Text);
    FreeWordNodes(list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(Texts(copy), (std::vector<std::string>{"one", "<null>", "three"}));
    FreeWordNodes(copy);
    EXPECT_EQ(CopyWordNodes(nullptr), nullptr);
}

TEST(WordNodes, ExhaustedHeapGivesNullAndLeaksNothing)
{
    WordNode* list = NewWordNode("one", NewWordNode("two", NewWordNode("three")));
    // Armed only after the source list exists, so that the failure falls inside CopyWordNodes,
    // which then has a partial copy to give up.
    InjectHeapFailure(3);  // the first two nodes and one text
    WordNode* copy = CopyWordNodes(list);
    InjectHeapFailure(-1);
    EXPECT_EQ(copy, nullptr);
    FreeWordNodes(list);
}

}  // namespace
