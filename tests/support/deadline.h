#pragma once
// Ends the test's process when the code under test has not come back in
// time, so that a regression that waits for ever (a FIFO nobody serves)
// fails instead of hanging the suite.
#include <unistd.h>

namespace vantle::test {

class Deadline {
public:
    explicit Deadline(unsigned seconds = 20) { ::alarm(seconds); }
    ~Deadline() { ::alarm(0); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
};

} // namespace vantle::test
