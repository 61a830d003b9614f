#pragma once

#include <functional>

namespace app {

// Where an output's run stands when it asks whether its キャンセル was pressed.
struct ReportRunPoint
{
    int asked = 0;      // the times the run has asked so far, this one included
    int stepsDone = 0;  // the steps its progress windows have finished so far
};

// A gate every output's run passes on its worker thread each time it asks whether its キャンセル was pressed,
// the only moments at which a cancel takes effect. The program's gate (OpenReportRunGate) lets the run
// through at once. A test's gate may hold the run at one of those moments until the キャンセル the test
// presses has reached the run, so that what the test sees never depends on how fast the run is.
class ReportRunGate
{
public:
    virtual ~ReportRunGate() = default;
    // Returns when the run may go on; `cancelled` tells whether the run's キャンセル has reached it.
    virtual void Pass(const ReportRunPoint& point, const std::function<bool()>& cancelled) = 0;
};

// The gate of the program's runs: it holds nothing.
ReportRunGate& OpenReportRunGate();

}  // namespace app
