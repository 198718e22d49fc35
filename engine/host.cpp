/*
 * Keeps one host pointer for the engine, borrowed and never deleted.
 */
#include "engine/host.h"

namespace vantle {

static EngineHost* currentHost = nullptr;

void setEngineHost(EngineHost* host) { currentHost = host; }
EngineHost* engineHost() { return currentHost; }

} // namespace vantle
