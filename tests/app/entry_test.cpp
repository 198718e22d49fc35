// The program as started from its entry: past a file-size limit, or into a
// pipe whose reader left, a write must fail as any write does (reported,
// undone) instead of the signal ending the program with a half-written log
// record, a temporary file and lost settings.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "tempfolder.h"
#include "xsession.h"

namespace {

// Whether the process has the signal ignored, from its status in /proc.
bool ignores(pid_t pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigIgn:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

TEST(Entry, TheProgramIgnoresTheFileSizeAndBrokenPipeSignals)
{
    const vantle::test::TempFolder home;
    const vantle::test::ChildProcess program({VANTLE_APP}, {"QT_QPA_PLATFORM=offscreen", "HOME=" + home.path().string()});
    bool ignored = false;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         !ignored && program.running() && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(20)))
        ignored = ignores(program.pid(), SIGXFSZ) && ignores(program.pid(), SIGPIPE);
    EXPECT_TRUE(ignored);
}

} // namespace
