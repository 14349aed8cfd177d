// The fixture of tests that use windows, the queue and boxes: each test starts with no
// window, an empty queue, no timer, no focus or capture and the keyboard released, and a
// test that leaves a box open fails.
#pragma once

#include <gtest/gtest.h>

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
