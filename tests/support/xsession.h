#pragma once
// A private X server (Xvfb on a display number it picks itself) and, when
// asked for, a window manager on it: started by the test, ended with it.
#include <csignal>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vantle::test {

// A child process, ended (and waited for) when this goes away.
class ChildProcess {
public:
    // extraEnv: "NAME=value" entries put before the inherited environment.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
                 std::optional<int> stdoutFd = std::nullopt)
    {
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::vector<std::string> envStrings = extraEnv;
        for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
        std::vector<char*> env;
        for (auto& e : envStrings) env.push_back(e.data());
        env.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const int devNull = ::open("/dev/null", O_RDWR);
        posix_spawn_file_actions_adddup2(&actions, devNull, 0);
        posix_spawn_file_actions_adddup2(&actions, stdoutFd.value_or(devNull), 1);
        posix_spawn_file_actions_adddup2(&actions, devNull, 2);
        const int rc = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(devNull);
        if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + " (is it installed?)");
    }
    ~ChildProcess()
    {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }

    bool running() const
    {
        int status = 0;
        return ::waitpid(pid_, &status, WNOHANG) == 0;
    }

private:
    pid_t pid_ = -1;
};

// Xvfb writes the display number it chose to the descriptor it is given.
class XServer {
public:
    XServer()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for Xvfb");
        process_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24",
                                                  "-nolisten", "tcp", "-noreset"},
                         std::vector<std::string>{}, fds[1]);
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) throw std::runtime_error("Xvfb chose no display");
        display_ = ":" + number;
    }
    const std::string& display() const { return display_; }

private:
    std::optional<ChildProcess> process_;
    std::string display_;
};

} // namespace vantle::test
