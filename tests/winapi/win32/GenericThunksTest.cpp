/*
 * Checks the bridge by which 16-bit code reaches 32-bit libraries: load one, look up a function by
 * name, then call it with an argument array and a mask marking the pointers. The loading, lookup
 * and call steps report failure as 0, so a failed step can be detected before its result is used
 * in the next.
 */
#include "winapi/win32/GenericThunks.h"
#include "winapi/kernel/Modules.h"
#include "winapi/win32/Win32Libraries.h"
#include "winapi/win32/Win32Types.h"

#include <gtest/gtest.h>

namespace {

TEST(GenericThunks, KernelExportsTheEntryPointsUnlessTold)
{
    HINSTANCE kernel = LoadLibrary("KERNEL");
    // Win16 module handles start at 32; smaller results are error codes.
    ASSERT_GE(kernel, 32);
    EXPECT_EQ(LoadLibrary("KERNEL.EXE"), kernel);
    EXPECT_LT(LoadLibrary("USER"), 32) << "no other 16-bit module can be loaded";
    EXPECT_EQ(GetProcAddress(kernel, "CallProc32W"), reinterpret_cast<FARPROC>(&CallProc32W))
        << "16-bit export names ignore case";
    for (const char* name : {"LOADLIBRARYEX32W", "GETPROCADDRESS32W", "FREELIBRARY32W", "GETVDMPOINTER32W"})
        EXPECT_NE(GetProcAddress(kernel, name), nullptr) << name;
    SetGenericThunksPresent(false);
    EXPECT_EQ(GetProcAddress(kernel, "CALLPROC32W"), nullptr) << "as on Windows 3.1";
    // The setting is not tied to this test, so it is restored for whatever runs later.
    SetGenericThunksPresent(true);
    FreeLibrary(kernel);
}

TEST(GenericThunks, LibrariesAreCountedAndFunctionsFoundByExactName)
{
    // Other code may already hold the library, so counts are compared with this starting value.
    int before = Win32LibraryReferences("gdi32");
    DWORD a = LoadLibraryEx32W("GDI32.DLL", 0, 0);
    DWORD b = LoadLibraryEx32W("gdi32", 0, 0);
    EXPECT_NE(a, 0u);
    // Both spellings give one handle, but each load adds a reference and needs its own free.
    EXPECT_EQ(a, b);
    EXPECT_EQ(Win32LibraryReferences("gdi32"), before + 2);
    EXPECT_EQ(LoadLibraryEx32W("nosuch32", 0, 0), 0u);

    DWORD kernel32 = LoadLibraryEx32W("kernel32", 0, 0);
    EXPECT_NE(GetProcAddress32W(kernel32, "GetFileAttributesA"), 0u);
    EXPECT_EQ(GetProcAddress32W(kernel32, "GetFileAttributes"), 0u) << "only the A form is exported";
    EXPECT_EQ(GetProcAddress32W(kernel32, "getfileattributesa"), 0u) << "32-bit names are exact";
    EXPECT_EQ(GetProcAddress32W(a, "GetFileAttributesA"), 0u) << "each library has its own functions";

    SetWin32ExportHidden("gdi32", "PatBlt", true);
    EXPECT_EQ(GetProcAddress32W(a, "PatBlt"), 0u);
    SetWin32ExportHidden("gdi32", "PatBlt", false);
    EXPECT_NE(GetProcAddress32W(a, "PatBlt"), 0u);

    EXPECT_TRUE(FreeLibrary32W(a));
    EXPECT_TRUE(FreeLibrary32W(b));
    EXPECT_TRUE(FreeLibrary32W(kernel32));
    EXPECT_EQ(Win32LibraryReferences("gdi32"), before);
    EXPECT_FALSE(FreeLibrary32W(0x12345678));
}

TEST(GenericThunks, CallsPassIntegersCutAndPointersWhole)
{
    DWORD kernel32 = LoadLibraryEx32W("kernel32", 0, 0);
    DWORD getEnvironment = GetProcAddress32W(kernel32, "GetEnvironmentVariableA");
    ::setenv("TARNEL_THUNK_TEST", "value", 1);
    char buffer[16] = {};
    // The first argument belongs to the highest mask bit: 0b110 marks the name and the buffer as
    // pointers and leaves the size an integer. Cut to 32 bits, 0x700000010 becomes 0x10, or 16,
    // the real size of the buffer.
    Arg32 args[] = {reinterpret_cast<Arg32>("TARNEL_THUNK_TEST"), reinterpret_cast<Arg32>(buffer),
                    static_cast<Arg32>(0x7'0000'0010LL)};
    EXPECT_EQ(CallProc32W(getEnvironment, 0b110, 3, args), 5u) << "the size was cut to 16";
    EXPECT_STREQ(buffer, "value");
    // The mask is unchanged, so the count of 2 for a function of three arguments is what causes
    // the refusal.
    EXPECT_EQ(CallProc32W(getEnvironment, 0b110, 2, args), 0u) << "too few arguments are refused";
    EXPECT_EQ(CallProc32W(0, 0, 0, nullptr), 0u);
    EXPECT_EQ(CallProc32W(0x00FF0001, 0, 0, nullptr), 0u) << "a bad address is refused";

    int value = 0;
    EXPECT_EQ(GetVDMPointer32W(&value, 0), &value);
    FreeLibrary32W(kernel32);
}

}
