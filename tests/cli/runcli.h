/*
 * Runs the program as a child process and hands its exit code and both output streams to a test.
 */
#pragma once
// The built vantle-cli, run as a user runs it.
#include <gtest/gtest.h>

#include <string>

#include <QProcess>
#include <QStringList>

namespace vantle::test {

struct Ran {
    int status = -1;
    std::string out, err;
};

inline Ran run(const QStringList& args)
{
    QProcess p;
    p.start(VANTLE_CLI, args);
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_TRUE(p.waitForFinished(60000)) << "vantle-cli did not end";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "vantle-cli crashed";
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

inline QStringList words(const char* line) { return QString(line).split(' ', Qt::SkipEmptyParts); }

} // namespace vantle::test
