/*
 * Checks where the help document is looked for and what happens when the desktop is asked to open
 * it. The fixture builds an installed tree and a working directory in a temporary folder. Tests
 * then replace the document opener, the error display or PATH, call openHelpDocument and compare
 * the outcome with the page or message shown. The opener, the display, the signals and the
 * directory belong to the whole process, so they are put back after use.
 */
#include <gtest/gtest.h>

#include <csignal>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QDir>
#include <QTest>

#include "app/documentopener.h"
#include "app/helpopener.h"
#include "platform/application.h"
#include "platform/apppath.h"
#include "platform/errors.h"
#include "scopedenv.h"
#include "tempfolder.h"
#include "textfile.h"

using namespace vantle;
namespace fs = std::filesystem;

namespace {

// An installed program (prefix/bin/vantle with prefix/share/vantle) and a
// working directory of the user's elsewhere.
class HelpDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(bin());
        fs::create_directories(data());
        fs::create_directories(work());
        // The search starts from this path; the file itself is never created, just its directory.
        setExecutablePathForTesting((bin() / "vantle").string());
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(work().string()));
    }
    // Leaves the temporary folder before the member that owns it is destroyed, so the process does
    // not stand in a removed directory.
    void TearDown() override
    {
        QDir::setCurrent(previousDir_);
        setExecutablePathForTesting("");
    }

    fs::path bin() const { return folder.path() / "prefix" / "bin"; }
    fs::path data() const { return folder.path() / "prefix" / "share" / "vantle"; }
    fs::path work() const { return folder.path() / "work"; }
    static void place(const fs::path& dir) { test::writeFile(dir / "vantle.rtf", "{\\rtf1 help}"); }
    static QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

    test::TempFolder folder;

private:
    QString previousDir_;
};

TEST_F(HelpDocument, TheWorkingDirectoryComesFirstThenTheInstalledOneThenTheOneBesideTheProgram)
{
    // Documents are then added from the lowest rank to the highest, so each new one must win over
    // those already there.
    EXPECT_EQ(locateHelpDocument(), QString()) << "nowhere";
    place(bin());
    EXPECT_EQ(locateHelpDocument(), q(bin() / "vantle.rtf"));
    place(data());
    EXPECT_EQ(locateHelpDocument(), q(data() / "vantle.rtf"));
    place(work());
    EXPECT_EQ(locateHelpDocument(), q(work() / "vantle.rtf"));
    fs::create_directory(folder.path() / "other");
    QDir::setCurrent(q(folder.path() / "other"));
    // A working directory without the document falls back to the installed one, although a copy
    // still lies beside the program.
    EXPECT_EQ(locateHelpDocument(), q(data() / "vantle.rtf"));
}

TEST_F(HelpDocument, AMissingDocumentIsReportedAtOnce)
{
    try {
        openHelpDocument([](const QString&) { ADD_FAILURE() << "no page either"; });
        // Reached just when no exception was thrown, which is a failure here.
        ADD_FAILURE() << "no document";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Cannot find the help document vantle.rtf");
    }
}

// The desktop's own opener, replaced by a stand-in xdg-open first on PATH
// that notes its arguments and its ignored signals: xdg-open ends with 3 when
// it finds no program.
TEST_F(HelpDocument, TheDesktopsOpenerSaysWhetherAProgramTookTheDocument)
{
    // Spaces, both kinds of quotes and a command substitution: a shell that parsed this name would
    // create gotcha in the working directory, which is this folder.
    const fs::path awkward = folder.path() / "help $(touch gotcha) 'n' \"more\"";
    fs::create_directory(awkward);
    place(awkward);
    QDir::setCurrent(q(awkward));
    const std::string document = (awkward / "vantle.rtf").string();
    const fs::path opener = folder.path() / "opener";
    fs::create_directory(opener);

    struct Case { const char* name; int exitCode; bool opened; };
    // An exit code of -1 stands for no opener at all: no script is written for it.
    const Case cases[] = {{"a program took it", 0, true}, {"no program for it", 3, false},
                          {"the action failed", 4, false}, {"no xdg-open at all", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the case before left would otherwise be found by the one without an opener.
        fs::remove(opener / "xdg-open");
        fs::remove(opener / "arguments");
        if (c.exitCode >= 0) {
            const std::string noteArguments = "printf '%s\\n' \"$#\" \"$@\" >\"$(dirname \"$0\")/arguments\"\n"
                                              "sed -n 's/^SigIgn:\\s*//p' /proc/$$/status >\"$(dirname \"$0\")/ignored\"\n";
            test::writeFile(opener / "xdg-open",
                            "#!/bin/sh\n" + noteArguments + "exit " + std::to_string(c.exitCode) + "\n");
            fs::permissions(opener / "xdg-open", fs::perms::owner_all);
        }
        // Only the stand-in's folder: without it, nothing on PATH is xdg-open.
        test::ScopedEnv path("PATH",
                             opener.string() + (c.exitCode >= 0 ? ":" + std::string(std::getenv("PATH")) : ""));
        std::vector<std::string> shown;
        const auto previous = Application::instance().setErrorDisplay(
            [&](const std::string&, const std::string& message) { shown.push_back(message); });
        std::optional<bool> outcome;
        // Wraps the real opener to note its answer and then passes it on, so the usual error
        // report still happens.
        const DocumentOpener watched = [&](const QString& doc, OpenOutcome told) {
            // told is copied because the answer arrives after the enclosing lambda has returned.
            openWithDesktop(doc, [&, told](bool opened) {
                outcome = opened;
                told(opened);
            });
        };
        const DocumentOpener before = setDocumentOpener(watched);
        // As the program runs: these two ignored.
        const auto pipeBefore = std::signal(SIGPIPE, SIG_IGN);
        const auto sizeBefore = std::signal(SIGXFSZ, SIG_IGN);
        openHelpDocument([](const QString&) { ADD_FAILURE() << "no page beside the document"; });
        std::signal(SIGPIPE, pipeBefore);
        std::signal(SIGXFSZ, sizeBefore);
        EXPECT_FALSE(outcome) << "the click does not wait";
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
        // Put back after the answer has come, since a failure is reported through the display set
        // above.
        setDocumentOpener(before);
        Application::instance().setErrorDisplay(previous);

        EXPECT_EQ(outcome, c.opened);
        const std::vector<std::string> message{"No program can open the help document " + document};
        EXPECT_EQ(shown, c.opened ? std::vector<std::string>{} : message);
        // The count of 1 shows that the name arrived whole, as a single argument.
        EXPECT_EQ(test::readFile(opener / "arguments"), c.exitCode >= 0 ? "1\n" + document + "\n" : "");
        EXPECT_FALSE(fs::exists(awkward / "gotcha")) << "no shell read the name";
        if (c.exitCode >= 0) {
            // The mask is hexadecimal with bit n - 1 for signal n, so SIGPIPE, 13 on Linux, is bit
            // 12. Ignored signals stay ignored across exec, so the opener has them back just if
            // they were reset for it.
            const auto ignored = std::stoull(test::readFile(opener / "ignored"), nullptr, 16);
            EXPECT_EQ(ignored & ((1ull << (SIGPIPE - 1)) | (1ull << (SIGXFSZ - 1))), 0u)
                << "the opener gets the usual signals back";
        }
    }
}

// Where the desktop has no program for it, the program shows the web page
// beside the document itself; only without that page is it an error.
TEST_F(HelpDocument, WhenNoProgramTakesTheDocumentThePageBesideItIsShown)
{
    place(data());
    struct Case { const char* name; bool opened; bool page; const char* shown; const char* message; };
    const Case cases[] = {
        {"a program took it", true, true, "", ""},
        {"no program, a page beside it", false, true, "vantle.html", ""},
        {"no program and no page", false, false, "", "No program can open the help document "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the page of the case before, so that c.page alone decides whether there is one.
        fs::remove(data() / "vantle.html");
        if (c.page) test::writeFile(data() / "vantle.html", "<p>help</p>");
        std::string message;
        const auto previous = Application::instance().setErrorDisplay(
            [&](const std::string&, const std::string& text) { message = text; });
        const DocumentOpener before = setDocumentOpener([&](const QString&, OpenOutcome told) {
            guarded([&] { told(c.opened); });
        });
        QString shown;
        openHelpDocument([&](const QString& page) { shown = page; });
        setDocumentOpener(before);
        Application::instance().setErrorDisplay(previous);

        EXPECT_EQ(shown, *c.shown ? q(data() / c.shown) : QString());
        // The expected message ends in the document's full path; an empty one in the table means
        // that no error may be shown.
        EXPECT_EQ(message, *c.message ? c.message + (data() / "vantle.rtf").string() : std::string());
    }
}

} // namespace
