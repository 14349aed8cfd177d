/*
 * Tests the two small input prompts, one for numbers and one for a line of text, together with the
 * helpers that parse a number and build its prompt text. The helpers are called directly, while
 * the prompts run as real modal dialogs. Steps are queued with RunStepsInModalLoop before the call
 * that opens the dialog, because that call returns only once the dialog is closed. The steps type
 * keys and copy what they see into locals, which the test compares after the call.
 */
#include "tests/dialogs/DialogsTestSupport.h"

#include "dialogs/prompts/InputDialogs.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/Input.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {
using ::testing::ElementsAre;

class PromptDialogsTest : public DialogsTest {};

TEST_F(PromptDialogsTest, NumbersAreReadAsThePromptReadsThem)
{
    struct Row {
        const char* Text;
        bool Number;
        LONG Value;
    };
    // A leading blank is accepted but a trailing one is not, and $ starts a hexadecimal number
    // after an optional sign, so $1F is 1 * 16 + 15 = 31. The lower limit is refused too, although
    // -2147483648 would fit a LONG.
    const Row rows[] = {
        {"12", true, 12},          {" 12", true, 12},    {"+7", true, 7},           {"-40", true, -40},
        {"$1F", true, 31},         {"-$10", true, -16},  {"2147483647", true, 2147483647},
        {"2147483648", false, 0},  {"-2147483648", false, 0}, {"12 ", false, 0},   {"", false, 0},
        {"-", false, 0},           {"$", false, 0},      {"1a", false, 0},          {"abc", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Text);
        // No row yields -99, so finding it afterwards proves that a refused text leaves the output
        // parameter alone.
        LONG value = -99;
        EXPECT_EQ(ParsePromptNumber(row.Text, value), row.Number);
        EXPECT_EQ(value, row.Number ? row.Value : -99);
    }
}

TEST_F(PromptDialogsTest, ARangeSuffixAlwaysFitsThePrompt)
{
    // Flags 7 and 4 give the range and 3 does not, so the bit of value 4 decides it.
    EXPECT_EQ(NumberPromptText("New Line ", 1, 250, 7), "New Line [1...250]: ");
    EXPECT_EQ(NumberPromptText("Scope ", 0, 9, 3), "Scope ");
    // The suffix takes 28 characters, which leaves 227 of the 300 for the caller's prompt within
    // the 255.
    std::string text = NumberPromptText(std::string(300, 'p'), -2147483647, 2147483647, 4);
    EXPECT_EQ(text.size(), 255u);
    EXPECT_THAT(text, ::testing::EndsWith("[-2147483647...2147483647]: ")) << "the caller's prompt is cut, not the range";
}

// The go-to-line prompt: refused texts leave the dialog open with the focus back in the
// field and the result untouched; the Part's messages with and without the range.
TEST_F(PromptDialogsTest, TheNumberPromptRefusesWhatIsNoNumberInItsRange)
{
    // One answer for each of the four refused texts; the fifth text is accepted and raises no box.
    BoxAnswers boxes;
    for (int i = 0; i < 4; ++i)
        boxes.Answer(IDOK);
    LONG result = -5;
    std::string prompt, shown;
    std::vector<bool> focusBack;
    std::vector<LONG> resultWhileOpen;
    auto afterRefusal = [&] {
        focusBack.push_back(FocusedControlId() == 101);
        resultWhileOpen.push_back(result);
    };
    // Each refusal is examined at the start of the following step, when its box has been answered.
    // The last text can only give 12 if it replaces the refused "12 ", so a refusal has to leave
    // the field's text selected.
    RunStepsInModalLoop({
        [&] {
            prompt = ControlText(100);
            shown = ControlText(101);
            InjectText("0");
        },
        [] { InjectKey(VK_RETURN); },
        [&] {
            afterRefusal();
            InjectText("abc");
        },
        [] { InjectKey(VK_RETURN); },
        [&] {
            afterRefusal();
            InjectKey(VK_DELETE);
        },
        [] { InjectKey(VK_RETURN); },
        [&] {
            afterRefusal();
            InjectText("12 ");
        },
        [] { InjectKey(VK_RETURN); },
        [&] {
            afterRefusal();
            InjectText(" 12");
        },
        [] { InjectKey(VK_RETURN); },
    });
    EXPECT_TRUE(RunNumberInputDialog(0, 1, 250, 17, 7, "Tarnel - GOTO LINE", "New Line ", result));
    EXPECT_EQ(result, 12);
    EXPECT_EQ(prompt, "New Line [1...250]: ");
    EXPECT_EQ(shown, "17");
    EXPECT_THAT(focusBack, ElementsAre(true, true, true, true));
    EXPECT_THAT(resultWhileOpen, ElementsAre(-5, -5, -5, -5));
    ASSERT_EQ(boxes.Boxes().size(), 4u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Enter a Number in the Specified Range [1...250] or Cancel the Input!");
    // Only "0" is a number outside the range. "abc", the emptied field and "12 " are no numbers at
    // all and get the message without the range.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(boxes.Boxes()[static_cast<std::size_t>(i)].Text, "Enter a Number or Cancel the Input!");
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Tarnel ");
    EXPECT_EQ(boxes.Boxes()[0].Style, UINT(MB_OK | MB_ICONEXCLAMATION));
}

TEST_F(PromptDialogsTest, WithoutTheRangeCheckAnyNumberIsTakenAndCancelKeepsTheResult)
{
    LONG result = 3;
    std::string shown;
    RunStepsInModalLoop({[&] {
                             shown = ControlText(101);
                             InjectText("-40");
                         },
                         [] { InjectKey(VK_RETURN); }});
    // With flags 0 the limits 0 and 9 are passed but not applied, so -40 is taken.
    EXPECT_TRUE(RunNumberInputDialog(0, 0, 9, 4, 0, "Tarnel - BOOKMARK SCOPE", "Scope ", result));
    EXPECT_EQ(result, -40);
    EXPECT_EQ(shown, "") << "no default shown without its flag";
    RunStepsInModalLoop({[] { InjectText("7"); }, [] { InjectKey(VK_ESCAPE); }});
    EXPECT_FALSE(RunNumberInputDialog(0, 0, 9, 4, 7, "Tarnel - BOOKMARK SCOPE", "Scope ", result));
    EXPECT_EQ(result, -40);
}

TEST_F(PromptDialogsTest, TheTextPromptReturnsTheLineUpToItsBufferAndCancelLeavesIt)
{
    char buffer[8];
    std::strcpy(buffer, "old");
    std::string caption, prompt;
    RunStepsInModalLoop({[&] {
                             // GetWindowText needs room to write into, and the second resize cuts
                             // the string to the returned length; otherwise the padding zeros
                             // would make the comparison fail.
                             caption.resize(64);
                             caption.resize(static_cast<std::size_t>(GetWindowText(InnermostDialog(), caption.data(), 64)));
                             prompt = ControlText(100);
                             InjectText("abcdefghij");
                         },
                         [] { InjectKey(VK_RETURN); }});
    EXPECT_TRUE(RunInputDialog(0, sizeof buffer, "Application Parameters", "Enter %I:", buffer, 2002));
    EXPECT_STREQ(buffer, "abcdefg") << "seven characters and the zero";
    EXPECT_EQ(caption, "Application Parameters");
    EXPECT_EQ(prompt, "Enter %I:");

    // A single Delete empties the field, which works only because the prompt opens with the old
    // line selected.
    RunStepsInModalLoop({[] { InjectKey(VK_DELETE); }, [] { InjectKey(VK_RETURN); }});
    EXPECT_TRUE(RunInputDialog(0, sizeof buffer, "Tarnel ", "Input:", buffer, 2001));
    EXPECT_STREQ(buffer, "") << "an empty line is an answer";

    std::strcpy(buffer, "kept");
    RunStepsInModalLoop({[] { InjectText("zz"); }, [] { InjectKey(VK_ESCAPE); }});
    EXPECT_FALSE(RunInputDialog(0, sizeof buffer, "Tarnel ", "Input:", buffer, 2001));
    EXPECT_STREQ(buffer, "kept");
}
}  // namespace
