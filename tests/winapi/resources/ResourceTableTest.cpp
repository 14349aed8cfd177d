/*
 * Registers resources as byte strings and reads them back by kind and name, so the lookup rules
 * show in the results. The tests share one table and nothing is removed from it here, which is why
 * each works with its own kinds and names.
 */
#include "winapi/base/ResourceId.h"
#include "winapi/resources/ResourceTable.h"

#include <gtest/gtest.h>

TEST(ResourceTable, NamesMatchWithoutCaseAndNumbersInEitherForm)
{
    RegisterResource(ResourceKind::Menu, "Test_Menu", "menu bytes");
    // This one entry has to serve the number 2001 as well as the texts "#2001" and "#02001", so
    // leading zeros do not count.
    RegisterResource(ResourceKind::Dialog, "#2001", "dialog bytes");

    struct Case { ResourceKind kind; LPCSTR name; const char* expected; };
    const Case cases[] = {
        {ResourceKind::Menu, "Test_Menu", "menu bytes"},
        {ResourceKind::Menu, "TEST_MENU", "menu bytes"},
        {ResourceKind::Dialog, MAKEINTRESOURCE(2001), "dialog bytes"},
        {ResourceKind::Dialog, "#2001", "dialog bytes"},
        {ResourceKind::Dialog, "#02001", "dialog bytes"},
        {ResourceKind::Menu, MAKEINTRESOURCE(2001), nullptr},   // another kind
        {ResourceKind::Dialog, "Test_Menu", nullptr},
        {ResourceKind::Dialog, MAKEINTRESOURCE(2999), nullptr},
        {ResourceKind::Dialog, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        auto found = FindResourceBytes(0, c.kind, c.name);
        if (c.expected == nullptr) {
            EXPECT_FALSE(found.has_value()) << ResourceNameText(c.name ? c.name : "");
        } else {
            ASSERT_TRUE(found.has_value()) << ResourceNameText(c.name);
            EXPECT_EQ(*found, c.expected);
        }
    }
}

TEST(ResourceTable, ARegisteredResourceReplacesAnEarlierOne)
{
    RegisterResource(ResourceKind::Accelerators, "KEYS", "first");
    // The name in other case must land on the same entry, or the lookup below would still read
    // "first".
    RegisterResource(ResourceKind::Accelerators, "keys", "second");
    EXPECT_EQ(*FindResourceBytes(0, ResourceKind::Accelerators, "KEYS"), "second");
}
