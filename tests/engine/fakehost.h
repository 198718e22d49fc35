#pragma once
// A stand-in for the main window: records what the engine shows and lets a
// test act inside the message pump, as a handler run from it would.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/calcstate.h"
#include "engine/host.h"

namespace vantle::testing {

class FakeHost : public EngineHost {
public:
    FakeHost() { setEngineHost(this); }
    ~FakeHost() override { setEngineHost(nullptr); }

    void setCalcGauge(int percent) override { calcGauge.push_back(percent); }
    void setOptGauge(int percent) override { optGauge.push_back(percent); }
    void processMessages() override
    {
        ++pumps;
        if (onPump) onPump(pumps);
    }
    void repaintWindows() override { ++repaints; }
    // As the offset inputs' change handlers do.
    void setOffsetInputX(int32_t value) override
    {
        offsetInputs.emplace_back('X', value);
        CalcState.OffsetX = value;
    }
    void setOffsetInputY(int32_t value) override
    {
        offsetInputs.emplace_back('Y', value);
        CalcState.OffsetY = value;
    }
    void showProvisionalBest(const std::string& text) override { provisional.push_back(text); }

    // As a click that stops the running command, handled in pump n.
    void stopAtPump(int n)
    {
        onPump = [n](int pump) {
            if (pump == n) CalcState.RunState = Idle;
        };
    }

    std::function<void(int pump)> onPump;
    std::vector<int> calcGauge, optGauge;
    std::vector<std::pair<char, int32_t>> offsetInputs;
    std::vector<std::string> provisional;
    int pumps = 0;
    int repaints = 0;
};

} // namespace vantle::testing
