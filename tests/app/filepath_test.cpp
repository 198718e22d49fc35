/*
 * Runs extractFilePath over a table of names and compares each result with the folder part
 * expected; the last rows depend on the platform, as a drive colon and a backslash separate only
 * on Windows.
 */
#include <gtest/gtest.h>

#include "app/filepath.h"

using vantle::extractFilePath;

TEST(ExtractFilePath, KeepsEverythingUpToTheLastSeparator)
{
    struct Case { const char* name; const char* path; };
    const Case cases[] = {
        {"/home/user/maps/plot.gif", "/home/user/maps/"},
        {"/plot.gif", "/"},
        {"maps/plot", "maps/"},
        {"plot.gif", ""},
        {"/home/user/maps/", "/home/user/maps/"},
        {"", ""},
#ifdef _WIN32
        {"C:\\maps\\plot.gif", "C:\\maps\\"},
        {"C:plot.gif", "C:"},
#else
        {"/tmp/a:b\\c.gif", "/tmp/"},  // colon and backslash are plain characters here
#endif
    };
    for (const Case& c : cases) EXPECT_EQ(extractFilePath(c.name), c.path) << c.name;
}
