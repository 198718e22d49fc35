#pragma once
// What the count and the search do to the windows goes through this host,
// which the main window implements. With no host they run silently.
#include <cstdint>
#include <string>

namespace vantle {

class EngineHost {
public:
    virtual ~EngineHost() = default;
    virtual void setCalcGauge(int percent) = 0;       // the Calculate gauge
    virtual void setOptGauge(int percent) = 0;        // the Optimize gauge
    virtual void processMessages() = 0;               // one pump of the event queue
    virtual void repaintWindows() = 0;                // the main window's Repaint
    // Set the offset input's value, which fires its change handler.
    virtual void setOffsetInputX(int32_t value) = 0;
    virtual void setOffsetInputY(int32_t value) = 0;
    // The provisional best of a running search: red, "Number of chips = " + text.
    virtual void showProvisionalBest(const std::string& text) = 0;
};

// nullptr runs silently; the offsets then go straight into the state.
void setEngineHost(EngineHost* host);
EngineHost* engineHost();

} // namespace vantle
