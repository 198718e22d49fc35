/*
 * Checks where a program's settings, log and data belong, and how missing folders are made. The
 * choice follows from the program's own path, whether its folder can be written, and the HOME and
 * XDG variables. The tests set those variables through scoped objects and use temporary folders,
 * so they leave the user's real files alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

#include "platform/userfiles.h"
#include "scopedenv.h"
#include "tempfolder.h"
#include "textfile.h"

using namespace vantle;
namespace fs = std::filesystem;

namespace {

TEST(UserFiles, BesideAWritableProgramElseInTheUsersXdgFolders)
{
    test::TempFolder folder;
    // A regular file, used below as if it were a folder to get a path that cannot be written.
    test::writeFile(folder.path() / "file", "");
    const std::string home = (folder.path() / "home").string();
    const test::ScopedEnv homeEnv("HOME", home);
    const std::string writable = (folder.path() / "vantle").string();
    // Under a regular file no folder can be written, by root either.
    const std::string readOnly = (folder.path() / "file" / "bin" / "vantle").string();

    // A null config or data stands for an unset variable, unlike "", which is set but empty.
    struct Case { const char* config; const char* data; std::string program, ini, log; };
    // The first row shows that a writable program folder wins over valid XDG values. The last
    // shows that a missing folder counts as not writable, so the files go to the user's folders.
    const Case cases[] = {
        {"/xdg/config", "/xdg/data", writable, folder.path() / "vantle.ini", folder.path() / "vantle.log"},
        {"/xdg/config", "/xdg/data", readOnly, "/xdg/config/vantle/vantle.ini", "/xdg/data/vantle/vantle.log"},
        {nullptr, nullptr, readOnly, home + "/.config/vantle/vantle.ini", home + "/.local/share/vantle/vantle.log"},
        // Relative values are invalid and ignored, as are empty ones.
        {"config", "", readOnly, home + "/.config/vantle/vantle.ini", home + "/.local/share/vantle/vantle.log"},
        {"/xdg/config", "/xdg/data", (folder.path() / "missing" / "vantle").string(),
         "/xdg/config/vantle/vantle.ini", "/xdg/data/vantle/vantle.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + (c.config ? c.config : "(unset)"));
        const auto value = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
        // Made anew in each pass, so that a row sees only its own values.
        const test::ScopedEnv config("XDG_CONFIG_HOME", value(c.config));
        const test::ScopedEnv data("XDG_DATA_HOME", value(c.data));
        EXPECT_EQ(programFilePath(".ini", UserFolder::Config, c.program), c.ini);
        EXPECT_EQ(programFilePath(".log", UserFolder::Data, c.program), c.log);
    }
    EXPECT_FALSE(folderWritable(""));
    // An existing path is not enough: it has to be a folder.
    EXPECT_FALSE(folderWritable((folder.path() / "file").string()));
    EXPECT_TRUE(folderWritable(folder.path().string()));
}

TEST(UserFiles, AnInstalledProgramKeepsItsFilesInTheUsersFoldersEvenWhereItMayWrite)
{
    const test::ScopedEnv config("XDG_CONFIG_HOME", std::optional<std::string>("/xdg/config"));
    const std::vector<std::string> installed = installedProgramFolders();
    EXPECT_NE(std::find(installed.begin(), installed.end(), "/usr/bin"), installed.end());  // the package's
    for (const std::string& bin : installed) {
        SCOPED_TRACE(bin);
        EXPECT_TRUE(isInstalledProgramFolder(bin));
        EXPECT_TRUE(isInstalledProgramFolder(bin + "/"));
        // Names the same folder by a detour, such as /usr/bin/../bin, so comparing the raw text
        // would not be enough.
        EXPECT_TRUE(isInstalledProgramFolder(bin + "/../" + fs::path(bin).filename().string()));
        // Root may write the installed folder; the settings still go to the user's.
        EXPECT_EQ(programFilePath(".ini", UserFolder::Config, bin + "/vantle"), "/xdg/config/vantle/vantle.ini");
    }
    test::TempFolder folder;
    EXPECT_FALSE(isInstalledProgramFolder(folder.path().string()));
}

TEST(UserFiles, MissingFoldersAreMadePrivateToTheUser)
{
    test::TempFolder folder;
    // Only the parents are made; the last part is taken as the file's name and left out.
    makeParentFolders((folder.path() / "a" / "b" / "vantle.ini").string());
    EXPECT_TRUE(fs::is_directory(folder.path() / "a" / "b"));
    EXPECT_FALSE(fs::exists(folder.path() / "a" / "b" / "vantle.ini"));
    struct stat made{};
    // Looks at the upper of the two new folders, because the private mode must hold for the
    // intermediate ones too. An ordinary mkdir with mode 0777 under a mask of 022 would give 0755.
    ASSERT_EQ(::stat((folder.path() / "a").c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u);
    makeParentFolders((folder.path() / "a" / "b" / "vantle.ini").string());  // already there
}

TEST(UserFiles, TheInstalledDataFolderIsFoundFromTheProgramsFolder)
{
    // The program's name and its folder are dropped and share/vantle is added to what remains, so
    // any install prefix works.
    EXPECT_EQ(installedDataFolder("/usr/bin/vantle"), "/usr/share/vantle");
    EXPECT_EQ(installedDataFolder("/opt/v/bin/vantle"), "/opt/v/share/vantle");
}

} // namespace
