#pragma once
// Whole files as bytes, for tests that check what the program wrote.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vantle::test {

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace vantle::test
