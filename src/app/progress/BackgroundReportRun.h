#pragma once

#include <functional>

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

}  // namespace app
