/*
 * Feeds resource script text to ReadResourceLines and checks the tokens, line numbers and errors
 * that come back. The last test goes the other way round, letting QuoteResourceString write a
 * string that the reader must return unchanged.
 */
#include "winapi/resources/ResourceText.h"

#include <gtest/gtest.h>

TEST(ResourceText, StatementsWordsStringsCommentsAndContinuations)
{
    std::optional<ResourceTextError> error;
    auto lines = ReadResourceLines(
        "# a comment\n"
        "MENUITEM \"&Open...\\tCtrl+O\" 1101\r\n"
        "\n"
        "CONTROL 0x10 \"say \\\"hi\\\" \\x80\" \\\n"
        "   12 #not-a-comment\n",
        &error);
    ASSERT_FALSE(error.has_value());
    // Five text lines leave two statements: the comment and the blank line vanish, and the
    // backslash joins the last two.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].number, 2);
    ASSERT_EQ(lines[0].tokens.size(), 3u);
    EXPECT_TRUE(lines[0].tokens[0].IsWord("menuitem"));
    EXPECT_EQ(lines[0].tokens[1].kind, ResourceToken::Kind::String);
    EXPECT_EQ(lines[0].tokens[1].text, "&Open...\tCtrl+O");
    EXPECT_EQ(lines[0].tokens[2].Number(), 1101);
    // A joined statement keeps the number of the line it starts on, 4, counting the skipped lines
    // from 1.
    EXPECT_EQ(lines[1].number, 4);
    ASSERT_EQ(lines[1].tokens.size(), 5u);
    EXPECT_EQ(lines[1].tokens[1].Number(), 16);
    EXPECT_EQ(lines[1].tokens[2].text, "say \"hi\" \x80");
    EXPECT_EQ(lines[1].tokens[3].Number(), 12);
    EXPECT_EQ(lines[1].tokens[4].text, "#not-a-comment");
    EXPECT_FALSE(lines[1].tokens[4].Number().has_value());
}

TEST(ResourceText, BrokenStringsNameTheirLine)
{
    // An unclosed quote, an unknown escape and a hex escape with one digit; even the sound first
    // line "A" is not returned.
    for (const char* text : {"A\nB \"open\n", "A \"bad \\q\"", "A \"\\x4\""}) {
        std::optional<ResourceTextError> error;
        EXPECT_TRUE(ReadResourceLines(text, &error).empty()) << text;
        ASSERT_TRUE(error.has_value()) << text;
        EXPECT_GE(error->line, 1);
    }
}

TEST(ResourceText, QuotedStringsReadBackUnchanged)
{
    const std::string text = "a \"quote\" \\ tab\t bell\b \x80\xE9\x01";
    std::optional<ResourceTextError> error;
    auto lines = ReadResourceLines("S " + QuoteResourceString(text), &error);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].tokens[1].text, text);
}
