#pragma once

#include <functional>

#include "report/ReportProgress.h"

class CExcelReportWriter;
class QWidget;

namespace app {

class ReportRunGate;

// Runs a report engine's work on a worker thread while the window's thread goes on answering: the
// engine's progress calls reach the program's progress window over `parent` (made when the engine opens
// its progress, gone when it closes it), and that window's キャンセル reaches the engine's Cancelled().
// Returns the work's result once the work has ended (an exception it threw is thrown here). Each time the
// engine asks whether it was cancelled it passes `gate` first.
//
// The work must touch no widget and no document: it reads the engine's own copy of the project, made
// before the call. The caller keeps the frame busy meanwhile, so that no command starts.
int RunReportInBackground(CExcelReportWriter& writer, QWidget* parent, ReportRunGate& gate,
                          const std::function<int()>& work);

// The same for any work that reports its progress through ReportProgress: `work` runs on a worker and makes
// its progress windows from the factory it is given, relayed as above. Without a thread to be had it runs
// on the window's thread with the program's progress windows, which let events through at each step.
int RunInBackground(QWidget* parent, ReportRunGate& gate,
                    const std::function<int(const ReportProgressFactory&)>& work);

}  // namespace app
