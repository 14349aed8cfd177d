// Runs a test once with the bridge up and once as with -X, and tells which path ran.
#pragma once

#include "platform/ApiWrappers.h"
#include "platform/PlatformFlags.h"

#include "winapi/kernel/FileFaults.h"
#include "winapi/win32/Win32Libraries.h"

#include <gtest/gtest.h>

enum class BridgeMode { Up, Off };

inline std::string BridgeModeName(const ::testing::TestParamInfo<BridgeMode>& info)
{
    return info.param == BridgeMode::Up ? "BridgeUp" : "SixteenBit";
}

class BothPaths : public ::testing::TestWithParam<BridgeMode> {
protected:
    void SetUp() override
    {
        ResetPlatformFlags();
        if (GetParam() == BridgeMode::Up) {
            ASSERT_EQ(Load32BitApi(), 85);
        }
        callsBefore_ = Win32CallCount();
    }
    void TearDown() override
    {
        Unload32BitApi();
        ResetPlatformFlags();
        ClearFileFaults();
    }
    // The 32-bit functions were called with the bridge up, and never without it.
    void ExpectPathTaken() const
    {
        if (GetParam() == BridgeMode::Up) {
            EXPECT_GT(Win32CallCount(), callsBefore_) << "the 32-bit path ran";
        } else {
            EXPECT_EQ(Win32CallCount(), callsBefore_) << "no 32-bit function was called";
        }
    }

private:
    unsigned long callsBefore_ = 0;
};
