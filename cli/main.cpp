#include <csignal>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv)
{
    // Past a file-size limit a write then fails with EFBIG and is reported and
    // cleaned up as any failed write, instead of the signal ending the run
    // with a half-written record or a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    return vantle::cli::runCli(std::vector<std::string>(argv + 1, argv + argc));
}
