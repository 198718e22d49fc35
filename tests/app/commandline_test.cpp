// The built vantle, started from a shell with and without a display.
#include <gtest/gtest.h>

#include <string>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct Ran {
    int status = -1;
    std::string out, err;
};

Ran runVantle(const QStringList& args, bool withDisplay)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (withDisplay) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        // An inherited QT_QPA_PLATFORM=offscreen would let the window open without a display, so
        // it goes along with the two display variables.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(VANTLE_GUI, args);
    // A window that opened would not end by itself.
    if (!p.waitForFinished(10000)) {
        p.kill();
        // Waits for the killed process to be gone before its QProcess is destroyed.
        p.waitForFinished();
        ADD_FAILURE() << "vantle did not end";
    }
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "vantle crashed";
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

// Neither option may need a display, so all four spellings run both ways, and standard error must
// stay empty.
TEST(CommandLine, HelpAndVersionPrintAndEndWithOrWithoutADisplay)
{
    struct Case {
        const char* option;
        const char* starts;
    };
    const Case cases[] = {{"--version", "vantle " VANTLE_VERSION "\n"}, {"-v", "vantle " VANTLE_VERSION "\n"},
                          {"--help", "Usage: "}, {"-h", "Usage: "}};
    for (const bool withDisplay : {true, false}) {
        for (const Case& c : cases) {
            const Ran ran = runVantle({c.option}, withDisplay);
            const std::string where = std::string(c.option) + (withDisplay ? " with a display" : " without");
            EXPECT_EQ(ran.status, 0) << where;
            // rfind from position 0 can match only at the start, so this tests a prefix.
            EXPECT_EQ(ran.out.rfind(c.starts, 0), 0u) << where << ": " << ran.out;
            EXPECT_EQ(ran.err, "") << where;
        }
    }
    const std::string help = runVantle({"--help"}, false).out;
    EXPECT_NE(help.find("--version"), std::string::npos) << help;
    EXPECT_NE(help.find("--planner"), std::string::npos) << help;
    // The loop compared just the beginning; this compares the whole output, so nothing may follow
    // the version line.
    EXPECT_EQ(runVantle({"--version"}, false).out, "vantle " VANTLE_VERSION "\n");
}

TEST(CommandLine, WithoutADisplayTheWindowSaysSoInOneLine)
{
    const Ran ran = runVantle({}, false);
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err.rfind("vantle: cannot open the window: ", 0), 0u) << ran.err;
    EXPECT_NE(ran.err.find("display"), std::string::npos) << ran.err;
    // The first newline is the last character, so there is exactly one line. An empty text would
    // pass here, since npos equals 0 - 1, but the prefix check above has already failed it.
    EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << ran.err;
}

} // namespace
