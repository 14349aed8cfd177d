/*
 * Exercises the bridge that declares 32-bit functions by name, library and signature and calls
 * them by the index it returns. Declare32 adds an entry to a growing table, or returns a negative
 * number; DispatchCall32 converts the arguments as the signature says and makes the call. A small
 * library registered here records what arrives in lastProbe, so the tests can compare it with what
 * they sent. The table, the library references and the failure state are shared by the whole
 * process, so the fixtures call FreeDeclared32 before and after each test.
 */
#include "platform/Bridge32.h"
#include "platform/PlatformFlags.h"
#include "platform/Win32Functions.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/WindowsTest.h"

#include "winapi/user/Focus.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/MessageBox.h"
#include "winapi/kernel/Modules.h"
#include "winapi/win32/Win32Libraries.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

// A 32-bit library of the test's own: one function exported only with the "A" suffix,
// one only under its decorated name.
struct ProbeCall {
    DWORD number = 0;
    int* pointer = nullptr;
    DWORD window = 0;
};
// Holds the arguments of the latest Probe call as they look after conversion. Nothing resets it
// between tests, so it means something only right after a dispatch that returned 42.
ProbeCall lastProbe;

// Reads its arguments in the order of the signature "ipw": integer, pointer, window. Writing 7
// through the pointer proves that the address arrived usable; a null pointer is allowed and
// skipped.
DWORD Probe(const Arg32* a)
{
    lastProbe = {static_cast<DWORD>(a[0]), reinterpret_cast<int*>(a[1]), static_cast<DWORD>(a[2])};
    if (lastProbe.pointer)
        *lastProbe.pointer = 7;
    // Differs from the 0 that a refused call returns, so a test can tell that the function really
    // ran.
    return 42;
}

DWORD Sum(const Arg32* a) { return static_cast<DWORD>(a[0] + a[1]); }

class Bridge : public ::testing::Test {
protected:
    // The number after each function matches the arguments it reads. In _Sum@8 the 8 is their size
    // in bytes, two of 4 each.
    static void SetUpTestSuite() { RegisterWin32Library("probe32", {{"ProbeA", Probe, 3}, {"_Sum@8", Sum, 2}}); }
    void SetUp() override
    {
        ResetPlatformFlags();
        // Empties the table, so that indexes and reference counts in a test start from zero.
        FreeDeclared32();
    }
    void TearDown() override
    {
        FreeDeclared32();
        SetGenericThunksPresent(true);
    }
};

// The result tells the length of the signature: minus the length, minus one. "ipx" has 3
// characters and gives -4. The extra one keeps the result negative for an empty signature, where
// the length alone would give 0, a valid index. An unknown letter, a capital, a space and a 33rd
// character are all refused.
TEST_F(Bridge, BadSignaturesFailWithMinusLengthPlusOne)
{
    struct Case {
        std::string signature;
        int result;
    } cases[] = {
        {std::string(33, 'i'), -34},
        {"ipx", -4},
        {"P", -2},
        {"i i", -4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Declare32("GetLastError", "kernel32", c.signature.c_str()), c.result) << c.signature;
        EXPECT_TRUE(DeclarationFailed()) << "a failure sticks";
    }
    EXPECT_GE(Declare32("GetLastError", "kernel32", std::string(32, 'i').c_str()), 0) << "32 characters are allowed";
    // The same rule holds when the signature is good but the function or the library is not found.
    EXPECT_EQ(Declare32("NoSuchFunction", "kernel32", "pi"), -3);
    EXPECT_EQ(Declare32("GetLastError", "nosuchlib", ""), -1);
    EXPECT_TRUE(DeclarationFailed());
}

TEST_F(Bridge, NamesAreFoundPlainDecoratedOrWithTheASuffix)
{
    EXPECT_GE(Declare32("GetFileAttributes", "kernel32", "p"), 0) << "exported only as GetFileAttributesA";
    EXPECT_GE(Declare32("GetShortPathName", "Kernel32", "ppi"), 0) << "library names ignore case";
    int probe = Declare32("Probe", "probe32", "ipw");
    int sum = Declare32("Sum", "probe32", "ii");
    EXPECT_GE(probe, 0);
    EXPECT_GE(sum, 0) << "found as _Sum@8";
    // The decorated name is built from the signature at 4 bytes an argument, so three integers
    // look for @12 and miss the @8 export.
    EXPECT_EQ(Declare32("Sum", "probe32", "iii"), -4) << "_Sum@12 does not exist";
    EXPECT_EQ(DispatchCall32({40, 2}, sum), 42u);

    // Each successful declaration holds one reference to its library; the failed one for Sum left
    // none behind.
    EXPECT_EQ(Win32LibraryReferences("probe32"), 2);
    FreeDeclared32();
    EXPECT_EQ(Win32LibraryReferences("probe32"), 0) << "every declared library is freed";
    EXPECT_EQ(Win32LibraryReferences("kernel32"), 0);
}

// Each row sends a number and a window and names what Probe must see. The number 0x100000005
// arrives as 5, and -1 as 0xFFFFFFFF. A pointer must not be cut that way, or it would no longer
// reach target.
TEST_F(Bridge, ArgumentsPassAsTheSignatureSays)
{
    int probe = Declare32("Probe", "probe32", "ipw");
    ASSERT_GE(probe, 0);
    int target = 0;
    struct Case {
        Arg32 number;
        Arg32 window;
        DWORD numberSeen;
        DWORD windowSeen;
        const char* what;
    } cases[] = {
        {static_cast<Arg32>(0x1'0000'0005LL), 0, 5, 0, "an integer is cut to 32 bits; window 0 stays 0"},
        {-1, 0x1234, 0xFFFFFFFF, 0x1234, "a handle that names no window passes unchanged"},
        {3, 0x00010002, 3, 0x00010002, "a value with a high word is already a 32-bit handle"},
    };
    for (const Case& c : cases) {
        // Reset for each row, so that a 7 can only come from this call.
        target = 0;
        EXPECT_EQ(DispatchCall32({c.number, reinterpret_cast<Arg32>(&target), c.window}, probe), 42u);
        EXPECT_EQ(lastProbe.number, c.numberSeen) << c.what;
        EXPECT_EQ(lastProbe.pointer, &target) << "a pointer passes whole on a 64-bit host";
        EXPECT_EQ(target, 7);
        EXPECT_EQ(lastProbe.window, c.windowSeen) << c.what;
    }
}

TEST_F(Bridge, The129thDeclarationGrowsTheTable)
{
    // This entry and the 127 of the loop take the indexes 0 to 127 and fill the table exactly.
    int first = Declare32("GetLastError", "kernel32", "");
    for (int i = 1; i < 128; ++i)
        ASSERT_GE(Declare32("GetLastError", "kernel32", ""), 0);
    EXPECT_EQ(DeclaredCount(), 128);
    EXPECT_EQ(DeclarationCapacity(), 128);
    // Index 128 no longer fits, so the capacity doubles to 256 and the entries move to a larger
    // block.
    EXPECT_EQ(Declare32("GetCurrentProcessId", "kernel32", "i"), 128);
    EXPECT_EQ(DeclarationCapacity(), 256);
    EXPECT_GE(GlobalSize(DeclarationTable()), 256u * sizeof(Win32ProcEntry));
    EXPECT_EQ(DispatchCall32({0}, 128), static_cast<DWORD>(::getpid()));
    // GetLastError takes no arguments and returns whatever was set, so reading 77 through the
    // oldest index shows that its entry was carried over.
    SetWin32LastError(77);
    EXPECT_EQ(DispatchCall32({}, first), 77u) << "the first entry survived the move";
    // One reference for each declaration, 128 plus the one that grew the table, although all of
    // them name the same library.
    EXPECT_EQ(Win32LibraryReferences("kernel32"), 129);
    FreeDeclared32();
    EXPECT_EQ(Win32LibraryReferences("kernel32"), 0);
    EXPECT_EQ(DeclarationTable(), 0);
    EXPECT_EQ(DeclarationCapacity(), 0);
}

TEST_F(Bridge, ACallWhoseDeclarationFailedReturnsZeroAndTheProgramGoesOn)
{
    BoxAnswers boxes;
    // The answers are used in order: No for the failed declaration, Yes for the stale index.
    // Either way the call returns 0.
    boxes.Answer(IDNO).Answer(IDYES);
    // The counter runs on across tests, so the checks compare it with this starting value.
    int asked = Call32QuestionsAsked();
    int failed = Declare32("NoSuchFunction", "kernel32", "ii");
    EXPECT_EQ(DispatchCall32({1, 2}, failed), 0u) << "No returns 0 and does not end the program";
    EXPECT_EQ(Call32QuestionsAsked(), asked + 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Call32");
    EXPECT_EQ(boxes.Boxes()[0].Text, "Error calling 32 bit function, continue?");
    EXPECT_EQ(boxes.Boxes()[0].Style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    int index = Declare32("GetLastError", "kernel32", "");
    FreeDeclared32();
    EXPECT_EQ(DispatchCall32({}, index), 0u) << "a stale index after the shut-down is refused too";
    EXPECT_EQ(Call32QuestionsAsked(), asked + 2);

    // These two have no declaration at this point, but they answer by themselves and do not go
    // through the question: the count stays at two. The path is 8 characters long, which is the
    // length returned.
    EXPECT_EQ(Win32GetFileAttributes("/"), INVALID_FILE_ATTRIBUTES) << "without asking";
    char shortPath[16];
    EXPECT_EQ(Win32GetShortPathName("/tmp/a b", shortPath, sizeof shortPath), 8u);
    EXPECT_STREQ(shortPath, "/tmp/a b") << "copied unchanged";
    EXPECT_EQ(Call32QuestionsAsked(), asked + 2);
    EXPECT_TRUE(boxes.AllUsed());
}

// The thunks can go and come back while the program runs: a failure without them is not
// remembered, and the next declaration succeeds once they are present.
TEST_F(Bridge, WithoutGenericThunksEveryDeclarationFails)
{
    SetGenericThunksPresent(false);
    EXPECT_EQ(Declare32("GetLastError", "kernel32", ""), -1);
    EXPECT_EQ(Declare32("GetFileAttributes", "kernel32", "p"), -2);
    EXPECT_FALSE(ThunksReady());
    int value = 0;
    EXPECT_EQ(GetVdmPointer(&value, sizeof value), nullptr);

    SetGenericThunksPresent(true);
    EXPECT_GE(Declare32("GetLastError", "kernel32", ""), 0) << "the thunks are looked for again";
    EXPECT_TRUE(ThunksReady());
    EXPECT_EQ(GetVdmPointer(&value, sizeof value), &value) << "memory is flat";
}

TEST_F(Bridge, AllDeclarationsSucceed)
{
    DeclareWin32Functions();
    EXPECT_EQ(DeclaredCount(), kWin32DeclarationCount);
    EXPECT_FALSE(DeclarationFailed());
    EXPECT_TRUE(Platform().Win32FileFunctions);
    ForgetWin32Functions();
}

// Adds real windows to the bridge tests. It does not derive from Bridge, so it registers the probe
// library itself and also works when its tests are run alone.
class BridgeWindows : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        RegisterWin32Library("probe32", {{"ProbeA", Probe, 3}});
        FreeDeclared32();
    }
    void TearDown() override
    {
        FreeDeclared32();
        WindowsTest::TearDown();
    }
};

// A live 16-bit window gets its 32-bit handle in a roundabout way: the bridge gives it the
// capture, asks the 32-bit GetCapture for the handle, and restores the capture. That costs one
// extra 32-bit call, so the count rises by 2 for a live window and by 1 for a destroyed one.
TEST_F(BridgeWindows, ALiveWindowIsTranslatedThroughTheCaptureAndTheCaptureGivenBack)
{
    RecordingWindows windows;
    HWND window = windows.Create("argument");
    HWND holder = windows.Create("holder");
    int probe = Declare32("Probe", "probe32", "ipw");
    ASSERT_GE(probe, 0);
    struct Case {
        HWND capture;
        const char* what;
    } cases[] = {
        {holder, "the window that had the capture gets it back"},
        {0, "no window had the capture: it is released again"},
    };
    for (const Case& c : cases) {
        SetCapture(c.capture);
        unsigned long before = Win32CallCount();
        EXPECT_EQ(DispatchCall32({1, 0, window}, probe), 42u);
        EXPECT_EQ(Win32CallCount(), before + 2) << "the 32-bit GetCapture read the handle: " << c.what;
        EXPECT_EQ(lastProbe.window, static_cast<DWORD>(window)) << c.what;
        EXPECT_EQ(GetCapture(), c.capture) << c.what;
    }
    DestroyWindow(window);
    // The holder has the capture again, so a dead handle that disturbed it would show in the last
    // check.
    SetCapture(holder);
    unsigned long before = Win32CallCount();
    EXPECT_EQ(DispatchCall32({1, 0, window}, probe), 42u);
    EXPECT_EQ(Win32CallCount(), before + 1) << "a dead handle is not translated";
    EXPECT_EQ(lastProbe.window, static_cast<DWORD>(window)) << "and passes unchanged";
    EXPECT_EQ(GetCapture(), holder);
}

}
