/*
 * Runs one command named by the first argument and turns the outcome into an exit status. Requests
 * for the version or help are answered before the command sees its options, so they work with
 * incomplete ones. Commands report trouble by throwing; runCli catches it, prints one line and
 * picks the status by the kind of exception.
 */
#include "cli/cli.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

#include "cli/commands.h"
#include "cli/echo.h"
#include "cli/helptext.h"
#include "cli/usageerror.h"
#include "planning/layoutinputs.h"

namespace vantle::cli {

namespace {

using Command = void (*)(const std::vector<std::string>&);

// A null result means an unknown name, which runCli uses both to test a name and to refuse it. A
// new command has to be added here to be reachable.
Command commandNamed(const std::string& name)
{
    if (name == "count") return runCount;
    if (name == "optimize") return runOptimize;
    if (name == "sweep") return runSweep;
    if (name == "map") return runMap;
    if (name == "dies") return runDies;
    return nullptr;
}

// Anywhere among the options, not after "--".
bool asksFor(const std::vector<std::string>& args, std::initializer_list<const char*> names)
{
    // Looks at the raw arguments, before any of them is matched to an option.
    for (const std::string& a : args) {
        if (a == "--") return false;
        for (const char* n : names)
            if (a == n) return true;
    }
    return false;
}

// Returns the status it is given, so a caller can print and leave in one statement.
int failure(const std::string& message, int status)
{
    std::fprintf(stderr, "vantle-cli: %s\n", message.c_str());
    return status;
}

// Help and version go to standard output too, and a full disk is a failure there as well.
int printed(const std::string& text)
{
    // The text may still sit in the buffer after fputs; the flush brings a write error out while
    // it can still change the exit status.
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
        return failure(std::string("cannot write standard output: ") + std::strerror(errno), kExitFailure);
    return 0;
}

} // namespace

int runCli(const std::vector<std::string>& args)
{
    try {
        if (args.empty()) {
            // Nobody asked for help here, so it goes to standard error and the status is that of a
            // usage mistake.
            std::fputs(generalHelp().c_str(), stderr);
            return kExitUsage;
        }
        const std::string& name = args.front();
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        // After an unknown command "--version" is not honoured, and the call ends in the "no
        // command" message below.
        if (name == "--version" || (commandNamed(name) && asksFor(rest, {"--version"})))
            return printed("vantle-cli " VANTLE_VERSION "\n");
        if (name == "--help" || name == "-h" || name == "help") {
            const std::string text = args.size() > 1 ? commandHelp(args[1]) : generalHelp();
            // An empty text stands for an unknown command. This is tested before surplus
            // arguments, so the wrong name is reported first.
            if (text.empty()) throw EUsage("no command " + inQuotes(args[1]) + " (see vantle-cli --help)");
            if (args.size() > 2) throw EUsage("unexpected argument " + inQuotes(args[2]) + " (see vantle-cli --help)");
            return printed(text);
        }
        const Command command = commandNamed(name);
        if (!command) throw EUsage("no command " + inQuotes(name) + " (see vantle-cli --help)");
        if (asksFor(rest, {"--help", "-h"})) {
            return printed(commandHelp(name));
        }
        command(rest);
        return 0;
    } catch (const EUsage& e) {
        return failure(e.message(), kExitUsage);
    } catch (const planning::EInvalidInput& e) {
        // Input refused by the planning code counts as a usage mistake, like a wrong option.
        return failure(e.message(), kExitUsage);
    } catch (const std::bad_alloc&) {
        // bad_alloc is a std::exception as well, so it has to be caught before the general handler
        // to get its own message.
        return failure("out of memory", kExitFailure);
    } catch (const std::exception& e) {
        return failure(e.what(), kExitFailure);
    }
}

} // namespace vantle::cli
