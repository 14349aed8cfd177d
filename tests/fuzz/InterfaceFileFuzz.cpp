// Interface files: any definition is read into a dialog definition or reported at its line,
// the editor then showing the file; nothing opens a dialog here (the definition goes to a
// sink) and macro files are left out, since their lines would run as macros.
#include "tests/fuzz/FuzzSupport.h"

#include "core/services/CommandIds.h"
#include "shell/interface/DialogDefinition.h"
#include "shell/interface/InterfaceFile.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/MessageLoop.h"

#include <cctype>
#include <cstdio>

namespace {
// The shell tests' frame, started once for the whole run.
class Shell : public ShellFixture {
public:
    Shell()
    {
        SetUp();
        StartFrame();
        closeAll = MenuIdOfCommand(CM_CLOSE_ALL);
        SetDefinitionSink([this](std::unique_ptr<DialogDefinition> d) { definitions += d ? 1 : 0; });
    }
    void TestBody() override {}
    void End()
    {
        SetDefinitionSink({});
        CloseFrame();
        TearDown();
    }
    void CloseDocuments()
    {
        RunUntilIdle();
        if (closeAll)
            Choose(closeAll);
        RunUntilIdle();
    }
    std::string Folder() const { return folder.Path(); }
    WORD closeAll = 0;
    int definitions = 0;
};

bool StartsAsInterfaceFile(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && static_cast<unsigned char>(text[at]) <= ' ')
        ++at;
    static constexpr std::string_view keyword = "interface";
    if (text.size() - at < keyword.size())
        return false;
    for (std::size_t k = 0; k < keyword.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(text[at + k])) != keyword[k])
            return false;
    return true;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Prepare();
    static Shell* shell = [] {
        auto* made = new Shell;
        fuzz::OnEnd([made] {
            made->End();
            delete made;
        });
        return made;
    }();
    // The file's text, then after a NUL the bytes of its bitmap, so that icon dialogs meet
    // damaged bitmaps too.
    std::string_view bytes = fuzz::Bytes(data, size);
    std::size_t nul = bytes.find('\0');
    std::string_view text = bytes.substr(0, nul);
    std::string_view image = nul == std::string_view::npos ? std::string_view() : bytes.substr(nul + 1);
    if (!StartsAsInterfaceFile(text))
        return 0;
    std::string path = shell->Folder() + "/dialog.ifc";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            fuzz::Fail("the Interface file is written");
        if (!text.empty())
            std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    std::string bitmap = InterfaceBitmapPath(path);
    if (std::FILE* f = std::fopen(bitmap.c_str(), "wb")) {
        if (!image.empty())
            std::fwrite(image.data(), 1, image.size(), f);
        std::fclose(f);
    }
    int boxes = fuzz::BoxesShown(), definitions = shell->definitions;
    bool ran = RunInterfaceFile(path);
    (void)definitions;
    if (!ran && fuzz::BoxesShown() == boxes)
        fuzz::Fail("a damaged Interface file is reported");
    shell->CloseDocuments();
    return 0;
}
