// The menu section and its keys: any section 20 is read or refused, the menu bar is built from
// what was read, and keys pressed into a document run items or arm popups without crashing,
// with every command sent to the frame one of the model's.
#include "tests/fuzz/FuzzSupport.h"

#include "core/initfile/InitFile.h"
#include "core/menus/MenuKeyDispatch.h"
#include "core/settings/SettingsRecords.h"
#include "tests/core/FrameFixture.h"
#include "tests/core/menus/MenuTestSupport.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Messages.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

namespace {
// The menu key tests' frame and document, made once for the whole run.
class Keys : public FrameFixture {
public:
    Keys()
    {
        SetUp();
        document = windows.Create("document", frame, 10);
        for (UINT down : {WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP, WM_SYSKEYUP})
            windows.On(document, down, [down](HWND h, WPARAM w, LPARAM l) -> LRESULT {
                Message m{h, down, w, l};
                bool keyDown = down == WM_KEYDOWN || down == WM_SYSKEYDOWN;
                return DispatchMenuKey(m, true, keyDown) ? 0 : DefWindowProc(h, down, w, l);
            });
        for (UINT character : {WM_CHAR, WM_SYSCHAR})
            windows.On(document, character, [character](HWND h, WPARAM w, LPARAM l) -> LRESULT {
                Message m{h, character, w, l};
                MatchesPendingKey(m);
                return 0;
            });
    }
    void TestBody() override {}
    void End()
    {
        ResetInjectedKeys();
        ResetMenuKeyState();
        TearDown();
    }
    HWND Frame() const { return frame; }
    HWND document = 0;
};

WORD KeyOf(unsigned b)
{
    static const WORD others[] = {VK_F1, VK_F2, VK_F10, VK_F12, VK_RETURN, VK_ESCAPE, VK_TAB, VK_SPACE,
                                  VK_LEFT, VK_HOME, VK_DELETE, VK_BACK, '1', '9', VK_INSERT, VK_NEXT};
    return b < 26 * 6 ? static_cast<WORD>('A' + b % 26) : others[b % 16];
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Prepare();
    static Keys* keys = [] {
        auto* made = new Keys;
        fuzz::OnEnd([made] {
            made->End();
            delete made;
        });
        return made;
    }();
    fuzz::Split input = fuzz::SplitAtNul(fuzz::Bytes(data, size));
    std::string file = "30\r\nTarnel 1.41-e\r\nTarnel\r\n0\r\n\r\n*\r\n20\r\n" + std::string(input.Text) +
                       "\r\n\r\n*\r\n99\r\n\r\n\r\n>\r\n";
    std::string path = fuzz::WriteScratch("menus.ini", file);
    ResetMenuKeyState();
    if (!ReadInitFileSection(path, 20))
        return 0;
    MenuModel& model = *Settings.MenuModel;
    for (PopupMenuDef& popup : model.Popups)
        popup.Flags &= static_cast<WORD>(~PopupVisible);  // a shown popup would wait for a user
    RebuildFromResource(keys->Frame(), model);
    SetFocus(keys->document);
    for (std::size_t i = 0; i + 1 < input.Choices.size() && i < 64; i += 2) {
        unsigned modifiers = fuzz::Choice(input.Choices, i) & (kShift | kCtrl | kAlt);
        InjectKey(KeyOf(fuzz::Choice(input.Choices, i + 1)), modifiers, keys->document);
        RunUntilIdle();
    }
    ResetInjectedKeys();
    ResetMenuKeyState();
    return 0;
}
