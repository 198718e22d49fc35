#pragma once
// Work of the C++ library run from Python: on a thread of its own without the
// GIL, while the calling thread looks for Ctrl+C every 20 ms; on one it asks
// the work to stop, waits for it, and raises KeyboardInterrupt.
#include <functional>
#include <stop_token>
#include <string>

namespace vantle::python {

std::string interruptible(const std::function<std::string(std::stop_token)>& work);
void interruptibleVoid(const std::function<void(std::stop_token)>& work);
// Work that cannot stop, run on this thread without the GIL.
std::string released(const std::function<std::string()>& work);

} // namespace vantle::python
