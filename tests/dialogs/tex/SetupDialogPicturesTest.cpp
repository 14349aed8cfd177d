// Pictures of the TeX setup, conversion and active-string dialogs over the shipped settings,
// for review.
#include "core/initfile/InitFile.h"
#include "core/settings/SettingsRecords.h"
#include "dialogs/activestrings/ActiveStringsDialog.h"
#include "dialogs/conversion/ConversionTablesDialog.h"
#include "dialogs/tex/TexSetupDialogs.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/DialogInput.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using namespace dialog_input;

class SetupDialogPicturesTest : public DialogsTest {};

TEST_F(SetupDialogPicturesTest, TheFiveDialogsOverTheShippedSettings)
{
    // The header is checked before the load, and both must succeed, since the dialogs below take
    // their contents from these records.
    const std::string shipped = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
    ASSERT_TRUE(CheckInitFileHeader(shipped, {}));
    ASSERT_TRUE(LoadInitFile(shipped));
    // The custom table is given two pairs of its own, turning "a into \"a and "o into \"o, so its
    // picture has known rows.
    Settings.ConversionTableSet->Tables[CustomTable].Pairs = {{"\"a", "\\\"a"}, {"\"o", "\\\"o"}};
    Settings.ConversionTableSet->Tables[CustomTable].CharMapOn = 1;
    Settings.ConversionTableSet->DocumentOpen = 1;
    struct Shot {
        const char* Name;
        std::function<void()> Prepare;  // what a user would have chosen before looking
        std::function<void()> Run;
    };
    // Prepare runs inside the open dialog, while Run is the call that opens it. The first shot,
    // for example, selects the third row (index 2) of list 138.
    const Shot shots[] = {
        {"dialog-2016-delimiters-setup", [] { ChooseRow(138, 2); },
         [] { RunDelimitersSetupDialog(0, *Settings.DelimiterTable); }},
        {"dialog-2017-latex-error-messages", [] {}, [] { RunLaTeXErrorsDialog(0, *Settings.LaTeXErrorSettings); }},
        {"dialog-2018-latex-mode", [] {}, [] { RunLaTeXModeDialog(0, *Settings.LaTeXModeSettings); }},
        {"dialog-2019-character-conversion-tables",
         [] {
             SetFocus(Control(123));
             InjectText("\"");
         },
         [] { RunConversionTablesDialog(0, Settings.ConversionTableSet); }},
        {"dialog-2045-active-strings", [] {}, [] { RunActiveStringsDialog(0, *Settings.ActiveStringTable); }},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.Name);
        // A new string for each shot, so one that fails cannot pass on the name left by the shot
        // before.
        std::string saved;
        // The steps are queued before Run because Run blocks until its dialog closes. The two
        // empty steps give the loop further turns to handle what Prepare set off before the
        // picture is taken. Escape must come last: it closes the dialog, and without it Run would
        // not return.
        RunStepsInModalLoop({[&] { shot.Prepare(); }, [] {}, [] {}, [&] {
                                 saved = SaveScreenshot(InnermostDialog(), shot.Name, true);
                                 InjectKey(VK_ESCAPE);
                             }});
        shot.Run();
        EXPECT_FALSE(saved.empty());
    }
}
}  // namespace
