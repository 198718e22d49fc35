#pragma once
// What an action threw, so that a table of failures compares messages.
#include <exception>
#include <functional>
#include <string>

namespace vantle::test {

inline std::string messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace vantle::test
