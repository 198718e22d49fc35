#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv)
{
    return vantle::cli::runCli(std::vector<std::string>(argv + 1, argv + argc));
}
