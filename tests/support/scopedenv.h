/*
 * The constructor copies the old value, or notes its absence, before changing the variable; the
 * destructor puts that back through the same set(), where nullopt means unset.
 */
#pragma once
// An environment variable set (or removed) for one test, then restored.
#include <cstdlib>
#include <optional>
#include <string>

namespace vantle::test {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) previous_ = old;
        set(value);
    }
    ~ScopedEnv() { set(previous_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const std::optional<std::string>& value)
    {
        if (value) ::setenv(name_, value->c_str(), 1);
        else ::unsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive this object.
    const char* name_;
    std::optional<std::string> previous_;
};

} // namespace vantle::test
