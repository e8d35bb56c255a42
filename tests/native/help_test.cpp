// The manual's address for a help context.
#include <gtest/gtest.h>

#include "shell/help.h"

TEST(Help, ManualAddressPointsAtTheSectionOfTheContext) {
    struct Case {
        const char* path;
        int context;
        const char* address;
    };
    const Case cases[] = {
        {"C:\\vs\\manual.html", vs::kHelpContents, "file:///C:/vs/manual.html"},
        {"C:\\vs\\manual.html", vs::kHelpIndex, "file:///C:/vs/manual.html#commands"},
        {"C:\\vs\\manual.html", vs::kHelpToolsBox, "file:///C:/vs/manual.html#tool-settings"},
        {"C:\\Program Files\\Vorn #1\\manual.html", 7,
         "file:///C:/Program%20Files/Vorn%20%231/manual.html"},
        {"Z:\\t\\caf\xe9\\manual.html", 0, "file:///Z:/t/caf%E9/manual.html"},
    };
    for (const auto& c : cases) EXPECT_EQ(vs::ManualAddress(c.path, c.context), c.address);
}
