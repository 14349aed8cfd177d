/*
 * Sends Qt key and input-method events to a window's client widget and checks the Windows key
 * messages that come out. The events only queue messages, so the fixture's tests send their input,
 * call RunUntilIdle to have it dispatched and then read the window log. Scan codes are derived
 * from the virtual key unless a table row supplies a native key code, which keeps the results
 * independent of the desktop. The final test needs no window and checks key names directly from
 * scan codes.
 */
#include "tests/winapi/ScreenTestSupport.h"

#include "tests/support/MessageLoop.h"
#include "winapi/user/Focus.h"
#include "winapi/host/HostInput.h"
#include "winapi/host/KeyInput.h"
#include "winapi/user/KeyNames.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/Messages.h"
#include "winapi/user/VirtualKeys.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {
// A key as the desktop delivers it: Qt's key, modifiers, text and native key code.
struct QtKey {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Text;
    // The X11 key code, which is the Linux evdev code plus 8; the table writes it that way, as in
    // 16 + 8 for Q. With 0 the scan code is worked out from the virtual key.
    quint32 Native = 0;
};

struct KeyCase {
    // Also the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* Name;
    QtKey Press;
    unsigned Held;       // Shift 1, Ctrl 2, Alt 4: pressed before the key and released after
    UINT Message;        // of the key-down
    WORD VirtualKey;
    BYTE Scan;
    // Separates keys that share a scan code: 0x47 is Home on the grey block with this bit and 7 or
    // Home on the keypad without it.
    bool Extended;
    UINT CharMessage;    // 0: no character
    int Character;
    const char* KeyName;
};

class KeyInputTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Fixed here so that the desktop the tests run on has no influence on the scan codes.
        SetHostScanCodes(HostScanCodes::FromVirtualKey);
        window = windows.Create("keys");
        // Creating the window causes messages of its own. They are dispatched and dropped, so that
        // the log begins with the keys of the test.
        RunUntilIdle();
        windows.ClearLog();
    }
    void TearDown() override
    {
        // The setting does not belong to the fixture and would otherwise carry over into later
        // tests.
        SetHostScanCodes(HostScanCodes::Automatic);
        ScreenTest::TearDown();
    }

    // sendEvent calls the widget's handler at once, without Qt's event queue, but the window
    // messages made from it wait for RunUntilIdle. The text is read as UTF-8, so the two bytes
    // \xc3\xa9 arrive as one character. Of the native values only the scan code is filled in.
    void Send(QEvent::Type type, const QtKey& k, bool autoRepeat = false)
    {
        QKeyEvent e(type, k.Key, k.Modifiers, k.Native, 0, 0, QString::fromUtf8(k.Text), autoRepeat);
        QCoreApplication::sendEvent(ClientOf(window), &e);
    }
    void Stroke(const QtKey& k)
    {
        Send(QEvent::KeyPress, k);
        Send(QEvent::KeyRelease, k);
    }
    // Presses Ctrl, Alt and Shift in that order and releases them in reverse. For held = 3 this
    // presses Ctrl, then Shift, and later releases Shift, then Ctrl; for 0 it sends nothing. The
    // bits array runs parallel to keys, so the two must be changed together.
    void Modifiers(unsigned held, bool press)
    {
        const QtKey keys[] = {{Qt::Key_Control, {}, ""}, {Qt::Key_Alt, {}, ""}, {Qt::Key_Shift, {}, ""}};
        const unsigned bits[] = {2, 4, 1};
        for (int i = 0; i < 3; ++i) {
            int k = press ? i : 2 - i;
            if (held & bits[k])
                Send(press ? QEvent::KeyPress : QEvent::KeyRelease, keys[k]);
        }
    }
    // Returns copies in the order of arrival, so results can be compared as a sequence.
    std::vector<ReceivedMessage> Messages(std::initializer_list<UINT> only)
    {
        std::vector<ReceivedMessage> found;
        for (const ReceivedMessage& m : windows.Log())
            if (std::find(only.begin(), only.end(), m.Msg) != only.end())
                found.push_back(m);
        return found;
    }

    HWND window = 0;
};

class KeyTableTest : public KeyInputTest, public ::testing::WithParamInterface<KeyCase> {};

// Real Qt key events give the virtual key, the set-1 scan code with its extended bit, the
// character and the key name of the key.
TEST_P(KeyTableTest, QtKeyEventsBecomeWin16KeyMessages)
{
    const KeyCase& c = GetParam();
    // Only rows with a native code use it; TearDown sets the mode back.
    if (c.Press.Native)
        SetHostScanCodes(HostScanCodes::Evdev);
    Modifiers(c.Held, true);
    Stroke(c.Press);
    Modifiers(c.Held, false);
    RunUntilIdle();

    const ReceivedMessage* down = nullptr;
    // Takes the first key-down with the row's virtual key. The modifiers pressed before it are
    // logged too, but under virtual keys of their own.
    for (const ReceivedMessage& m : windows.Log())
        if ((m.Msg == WM_KEYDOWN || m.Msg == WM_SYSKEYDOWN) && m.WParam == c.VirtualKey && !down)
            down = &m;
    ASSERT_NE(down, nullptr) << "no key-down of the key";
    EXPECT_EQ(down->Msg, c.Message);
    // LParam holds the repeat count in bits 0 to 15, the scan code in 16 to 23, the extended bit
    // in 24, the context bit in 29, the previous state in 30 and the transition in 31. For a first
    // press of A these fields make 0x001E0001.
    EXPECT_EQ(LOWORD(down->LParam), 1) << "repeat count";
    EXPECT_EQ((down->LParam >> 16) & 0xFF, c.Scan);
    EXPECT_EQ(((down->LParam >> 24) & 1) != 0, c.Extended);
    // The context bit follows Alt and not the kind of message: F10 alone is a system key, yet its
    // bit is clear.
    EXPECT_EQ(((down->LParam >> 29) & 1) != 0, (c.Held & 4) != 0) << "context: Alt held";
    EXPECT_EQ((down->LParam >> 30) & 3, 0) << "a first press";

    std::vector<ReceivedMessage> chars = Messages({WM_CHAR, WM_SYSCHAR});
    if (c.CharMessage) {
        // Exactly one in the whole log, so the modifiers must not produce characters either.
        ASSERT_EQ(chars.size(), 1u);
        EXPECT_EQ(chars[0].Msg, c.CharMessage);
        EXPECT_EQ(chars[0].WParam, c.Character);
    } else {
        EXPECT_TRUE(chars.empty());
    }
    char name[32];
    // LParam can be passed on unchanged, because GetKeyNameText reads the scan code and the
    // extended bit from the same positions.
    GetKeyNameText(static_cast<LONG>(down->LParam), name, sizeof name);
    EXPECT_STREQ(name, c.KeyName);

    std::vector<ReceivedMessage> ups = Messages({WM_KEYUP, WM_SYSKEYUP});
    ASSERT_FALSE(ups.empty());
    // The last release belongs to a modifier when some were held, as they go up after the key.
    // Bits 30 and 31 are both set on it, which gives 3.
    EXPECT_EQ((ups.back().LParam >> 30) & 3, 3) << "a release has the previous-state and transition bits";
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
// Tells the keypad's keys from their namesakes: Qt reports Home on the pad and on the grey block
// with the same key value.
constexpr Qt::KeyboardModifiers kPad = Qt::KeypadModifier;
constexpr UINT kDown = WM_KEYDOWN, kSysDown = WM_SYSKEYDOWN, kChar = WM_CHAR, kSysChar = WM_SYSCHAR;

// Ctrl with a letter gives its code & 0x1F, so Q (0x51) becomes 17. The event's text does not
// always decide the character: Shift+Tab has none but yields 9, while Delete carries \x7f and
// yields nothing. On the keypad Num Lock changes Qt's key and so the virtual key, but the scan
// code and the name "Num 7" stay. In the last row the layout's letter sits on the US semicolon
// key, so the message has that key's virtual key and scan code with the letter's cp1252 code.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTableTest,
    ::testing::Values(
        KeyCase{"Letter", {Qt::Key_A, kNone, "a"}, 0, kDown, 'A', 0x1E, false, kChar, 'a', "A"},
        KeyCase{"ShiftLetter", {Qt::Key_A, Qt::ShiftModifier, "A"}, 1, kDown, 'A', 0x1E, false, kChar, 'A', "A"},
        KeyCase{"CtrlLetter", {Qt::Key_Q, Qt::ControlModifier, "\x11"}, 2, kDown, 'Q', 0x10, false, kChar, 17, "Q"},
        KeyCase{"AltLetter", {Qt::Key_F, Qt::AltModifier, "f"}, 4, kSysDown, 'F', 0x21, false, kSysChar, 'f', "F"},
        KeyCase{"CtrlBracket", {Qt::Key_BracketLeft, Qt::ControlModifier, "\x1b"}, 2, kDown, VK_OEM_4, 0x1A, false, kChar, 27, "["},
        KeyCase{"CtrlBackslash", {Qt::Key_Backslash, Qt::ControlModifier, "\x1c"}, 2, kDown, VK_OEM_5, 0x2B, false, kChar, 28, "\\"},
        KeyCase{"CtrlCircumflex", {Qt::Key_AsciiCircum, Qt::ControlModifier | Qt::ShiftModifier, "\x1e"}, 3, kDown, '6', 0x07, false, kChar, 30, "6"},
        KeyCase{"CtrlUnderscore", {Qt::Key_Underscore, Qt::ControlModifier | Qt::ShiftModifier, "\x1f"}, 3, kDown, VK_OEM_MINUS, 0x0C, false, kChar, 31, "-"},
        KeyCase{"ShiftDigit", {Qt::Key_Exclam, Qt::ShiftModifier, "!"}, 1, kDown, '1', 0x02, false, kChar, '!', "1"},
        KeyCase{"Space", {Qt::Key_Space, kNone, " "}, 0, kDown, VK_SPACE, 0x39, false, kChar, ' ', "Space"},
        KeyCase{"Escape", {Qt::Key_Escape, kNone, "\x1b"}, 0, kDown, VK_ESCAPE, 0x01, false, kChar, 27, "Esc"},
        KeyCase{"Enter", {Qt::Key_Return, kNone, "\r"}, 0, kDown, VK_RETURN, 0x1C, false, kChar, 13, "Enter"},
        KeyCase{"Backspace", {Qt::Key_Backspace, kNone, "\b"}, 0, kDown, VK_BACK, 0x0E, false, kChar, 8, "Backspace"},
        KeyCase{"ShiftTab", {Qt::Key_Backtab, Qt::ShiftModifier, ""}, 1, kDown, VK_TAB, 0x0F, false, kChar, 9, "Tab"},
        KeyCase{"Delete", {Qt::Key_Delete, kNone, "\x7f"}, 0, kDown, VK_DELETE, 0x53, true, 0, 0, "Del"},
        KeyCase{"Insert", {Qt::Key_Insert, kNone, ""}, 0, kDown, VK_INSERT, 0x52, true, 0, 0, "Ins"},
        KeyCase{"Home", {Qt::Key_Home, kNone, ""}, 0, kDown, VK_HOME, 0x47, true, 0, 0, "Home"},
        KeyCase{"PageDown", {Qt::Key_PageDown, kNone, ""}, 0, kDown, VK_NEXT, 0x51, true, 0, 0, "Page Down"},
        KeyCase{"Right", {Qt::Key_Right, kNone, ""}, 0, kDown, VK_RIGHT, 0x4D, true, 0, 0, "Right"},
        KeyCase{"F1", {Qt::Key_F1, kNone, ""}, 0, kDown, VK_F1, 0x3B, false, 0, 0, "F1"},
        KeyCase{"F10IsASystemKey", {Qt::Key_F10, kNone, ""}, 0, kSysDown, VK_F10, 0x44, false, 0, 0, "F10"},
        KeyCase{"CtrlF12", {Qt::Key_F12, Qt::ControlModifier, ""}, 2, kDown, VK_F12, 0x58, false, 0, 0, "F12"},
        KeyCase{"KeypadDigitNumLockOn", {Qt::Key_7, kPad, "7"}, 0, kDown, VK_NUMPAD7, 0x47, false, kChar, '7', "Num 7"},
        KeyCase{"KeypadHomeNumLockOff", {Qt::Key_Home, kPad, ""}, 0, kDown, VK_HOME, 0x47, false, 0, 0, "Num 7"},
        KeyCase{"KeypadDeleteNumLockOff", {Qt::Key_Delete, kPad, "\x7f"}, 0, kDown, VK_DELETE, 0x53, false, 0, 0, "Num Del"},
        KeyCase{"KeypadDecimalNumLockOn", {Qt::Key_Period, kPad, "."}, 0, kDown, VK_DECIMAL, 0x53, false, kChar, '.', "Num Del"},
        KeyCase{"KeypadEnter", {Qt::Key_Enter, kPad, "\r"}, 0, kDown, VK_RETURN, 0x1C, true, kChar, 13, "Num Enter"},
        KeyCase{"KeypadSlash", {Qt::Key_Slash, kPad, "/"}, 0, kDown, VK_DIVIDE, 0x35, true, kChar, '/', "Num /"},
        KeyCase{"KeypadPlus", {Qt::Key_Plus, kPad, "+"}, 0, kDown, VK_ADD, 0x4E, false, kChar, '+', "Num +"},
        // With the X11 key code the physical key decides the scan code.
        KeyCase{"EvdevLetter", {Qt::Key_Q, kNone, "q", 16 + 8}, 0, kDown, 'Q', 0x10, false, kChar, 'q', "Q"},
        KeyCase{"EvdevRightCtrl", {Qt::Key_Control, Qt::ControlModifier, "", 97 + 8}, 0, kDown, VK_CONTROL, 0x1D, true, 0, 0, "Right Ctrl"},
        KeyCase{"EvdevKeypadEnter", {Qt::Key_Enter, kPad, "\r", 96 + 8}, 0, kDown, VK_RETURN, 0x1C, true, kChar, 13, "Num Enter"},
        KeyCase{"EvdevGreyHome", {Qt::Key_Home, kNone, "", 102 + 8}, 0, kDown, VK_HOME, 0x47, true, 0, 0, "Home"},
        KeyCase{"EvdevNumLock", {Qt::Key_NumLock, kNone, "", 69 + 8}, 0, kDown, VK_NUMLOCK, 0x45, true, 0, 0, "Num Lock"},
        KeyCase{"EvdevPause", {Qt::Key_Pause, kNone, "", 119 + 8}, 0, kDown, VK_PAUSE, 0x45, false, 0, 0, "Pause"},
        KeyCase{"EvdevLayoutLetterOnTheUsSemicolonKey", {Qt::Key_Odiaeresis, kNone, "\xc3\xb6", 39 + 8}, 0, kDown, VK_OEM_1, 0x27,
                false, kChar, 0xF6, ";"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(KeyInputTest, RepeatsSetThePreviousStateAndTheKeyStateFollowsTheMessage)
{
    const QtKey shift{Qt::Key_Shift, Qt::ShiftModifier, ""}, a{Qt::Key_A, Qt::ShiftModifier, "A"};
    std::vector<short> shiftStateAtA;
    // Records the Shift state at the moment each key-down of A is handled, which is what the
    // program itself would see.
    windows.On(window, WM_KEYDOWN, [&](HWND, WPARAM vk, LPARAM) {
        if (vk == 'A')
            shiftStateAtA.push_back(GetKeyState(VK_SHIFT));
        return 0;
    });
    Send(QEvent::KeyPress, shift);
    // A negative value means the key is down, as the top bit of the short is set. The asynchronous
    // state changes with the event, the other one only when the message is taken from the queue.
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0) << "the desktop holds Shift now";
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "but no message has said so yet";
    Send(QEvent::KeyPress, a);
    Send(QEvent::KeyPress, a, true);
    Send(QEvent::KeyRelease, a, true);  // the desktop's repeat release, which Windows does not have
    Send(QEvent::KeyPress, a, true);
    Send(QEvent::KeyRelease, a);
    Send(QEvent::KeyRelease, shift);
    RunUntilIdle();
    std::vector<LPARAM> downs, ups;
    for (const ReceivedMessage& m : windows.Log()) {
        if (m.WParam != 'A')
            continue;
        if (m.Msg == WM_KEYDOWN)
            downs.push_back(m.LParam);
        if (m.Msg == WM_KEYUP)
            ups.push_back(m.LParam);
    }
    // One press and two repeats. The release marked as a repeat is dropped, so a single key-up
    // remains, from the real release.
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ((downs[0] >> 30) & 1, 0);
    EXPECT_EQ((downs[1] >> 30) & 1, 1) << "an auto-repeat was down before";
    EXPECT_EQ((downs[2] >> 30) & 1, 1);
    ASSERT_EQ(ups.size(), 1u);
    // Shift was already up again on the desktop before any message was handled, yet all three
    // key-downs see it held, because the state moves along with the messages.
    EXPECT_THAT(shiftStateAtA, ElementsAre(::testing::Lt(0), ::testing::Lt(0), ::testing::Lt(0)));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(Messages({WM_CHAR}).size(), 3u);
}

TEST_F(KeyInputTest, DeadKeysComposeAndLayoutCharactersArriveInCp1252)
{
    // The dead key alone makes no character, so the five inputs give only four.
    Stroke({Qt::Key_Dead_Acute, kNone, ""});
    Stroke({Qt::Key_E, kNone, "\xc3\xa9"});                 // the desktop composed it
    Stroke({Qt::Key_Adiaeresis, kNone, "\xc3\xa4"});        // no Windows key of its own
    Stroke({Qt::Key_E, Qt::ShiftModifier, "\xe2\x82\xac"}); // the euro sign, cp1252 0x80
    // Text committed by an input method arrives without any key event and still has to become a
    // WM_CHAR. The sharp s is 0xDF in cp1252.
    QInputMethodEvent committed;
    committed.setCommitString(QString::fromUtf8("\xc3\x9f"));
    QCoreApplication::sendEvent(ClientOf(window), &committed);
    RunUntilIdle();
    std::vector<WPARAM> chars;
    for (const ReceivedMessage& m : Messages({WM_CHAR}))
        chars.push_back(m.WParam);
    EXPECT_THAT(chars, ElementsAre(0xE9, 0xE4, 0x80, 0xDF));
}

TEST_F(KeyInputTest, AltGrIsCtrlAltAndMakesTheLayoutsCharacter)
{
    const QtKey altGr{Qt::Key_AltGr, kNone, ""};
    Send(QEvent::KeyPress, altGr);
    Stroke({Qt::Key_Q, kNone, "@"});
    Send(QEvent::KeyRelease, altGr);
    RunUntilIdle();
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (const ReceivedMessage& m : Messages({WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR, WM_SYSCHAR}))
        keys.emplace_back(m.Msg, m.WParam);
    // One Qt key becomes two key-downs, Ctrl and then Alt. With Ctrl held as well, Q is an
    // ordinary key and not a system key, and its character is the layout's @ rather than a control
    // code.
    EXPECT_THAT(keys, ElementsAre(std::pair{WM_KEYDOWN, WPARAM{VK_CONTROL}}, std::pair{WM_KEYDOWN, WPARAM{VK_MENU}},
                                  std::pair{WM_KEYDOWN, WPARAM{'Q'}}, std::pair{WM_CHAR, WPARAM{'@'}}));
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "released with AltGr";
}

TEST_F(KeyInputTest, KeysGoToTheFocusOrAsSystemKeysToTheActiveWindow)
{
    HWND child = windows.Create("edit", window, 1);
    SetFocus(child);
    // Drops the messages caused by creating the child and moving the focus.
    windows.ClearLog();
    Stroke({Qt::Key_B, kNone, "b"});  // sent to the top-level window's widget
    // With no focus window the key goes to the active window as a system key, even though Alt is
    // not held.
    SetFocus(0);
    Stroke({Qt::Key_C, kNone, "c"});
    RunUntilIdle();
    std::vector<std::pair<HWND, UINT>> got;
    for (const ReceivedMessage& m : Messages({WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR, WM_SYSCHAR}))
        got.emplace_back(m.Window, m.Msg);
    EXPECT_THAT(got, ElementsAre(std::pair{child, WM_KEYDOWN}, std::pair{child, WM_CHAR},
                                 std::pair{window, WM_SYSKEYDOWN}, std::pair{window, WM_SYSCHAR}));
}

// The helper other layers' tests type with: real key events for US-layout text and keys.
TEST_F(KeyInputTest, HostKeyStrokesTypeText)
{
    ASSERT_TRUE(SendHostText("Hi, \\tex{x_1}!"));
    ASSERT_TRUE(SendHostKeyStroke(VK_HOME, kHostShift));
    ASSERT_TRUE(SendHostKeyStroke('S', kHostCtrl));
    RunUntilIdle();
    std::string typed;
    for (const ReceivedMessage& m : Messages({WM_CHAR}))
        typed += static_cast<char>(m.WParam);
    // Shift+Home adds no character. Ctrl+S adds 'S' & 0x1F = 0x13, the last one in the string.
    EXPECT_EQ(typed, "Hi, \\tex{x_1}!\x13");
    std::vector<WPARAM> home;
    for (const ReceivedMessage& m : Messages({WM_KEYDOWN}))
        if (m.WParam == VK_HOME)
            home.push_back((m.LParam >> 24) & 1);
    EXPECT_THAT(home, ElementsAre(1)) << "the grey Home key";
}

TEST(KeyNames, NamesFollowTheScanCodeAndTheExtendedBit)
{
    // Codes are laid out like a key message's LParam: scan code from bit 16, extended bit 24. Bit
    // 25 asks not to distinguish left from right keys.
    struct Case {
        LONG Code;
        const char* Name;
    } cases[] = {
        {0x1E << 16, "A"},
        {(0x1E << 16) | (1 << 25), "A"},         // "don't care" is ignored
        {0x1C << 16, "Enter"},
        {(0x1C << 16) | (1 << 24), "Num Enter"},
        {(0x1D << 16) | (1 << 24), "Right Ctrl"},
        {(0x1E << 16) | (1 << 24), "A"},         // no extended name: the plain one
        {0x53 << 16, "Num Del"},
        {(0x53 << 16) | (1 << 24), "Del"},
        {0x3B << 16, "F1"},
        {0x45 << 16, "Pause"},
        {0x7F << 16, ""},
    };
    for (const Case& c : cases) {
        // Starts with text in it, so the unknown code 0x7F has to write an empty string and not
        // just return 0.
        char name[32] = "x";
        int n = GetKeyNameText(c.Code, name, sizeof name);
        EXPECT_STREQ(name, c.Name) << std::hex << c.Code;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.Name)));
    }
    // Three bytes hold two letters and the terminator, so "Backspace" is cut to "Ba". The result
    // counts the letters copied, without the terminator.
    char small[3];
    EXPECT_EQ(GetKeyNameText(0x0E << 16, small, sizeof small), 2);
    EXPECT_STREQ(small, "Ba");
}
}  // namespace
