/*
 * Runs a command by name while a Run on the stack holds its output and stop token; a thread-local
 * pointer to it serves capturedOutput and commandStop. Another thread started by the command finds
 * no run there, and the output's address is valid only until the call ends.
 */
#include "cli/inprocess.h"

#include <utility>

#include "cli/commands.h"
#include "cli/echo.h"
#include "cli/usageerror.h"

namespace vantle::cli {

namespace {

struct Run {
    std::string output;
    std::stop_token stop;
};

thread_local Run* t_run = nullptr;

using Command = void (*)(const std::vector<std::string>&);

Command commandCalled(const std::string& name)
{
    if (name == "count") return runCount;
    if (name == "optimize") return runOptimize;
    if (name == "sweep") return runSweep;
    if (name == "map") return runMap;
    if (name == "dies") return runDies;
    throw EUsage("no command " + inQuotes(name));
}

} // namespace

std::string runInProcess(const std::string& command, const std::vector<std::string>& args, std::stop_token stop)
{
    const Command run = commandCalled(command);
    Run current{{}, std::move(stop)};
    // Both exits below put the outer run back, so runs can nest and t_run never outlives the Run
    // it points to.
    Run* const outer = std::exchange(t_run, &current);
    try {
        run(args);
    } catch (...) {
        t_run = outer;
        throw;
    }
    t_run = outer;
    return std::move(current.output);
}

std::string* capturedOutput() { return t_run ? &t_run->output : nullptr; }

std::stop_token commandStop() { return t_run ? t_run->stop : std::stop_token{}; }

} // namespace vantle::cli
