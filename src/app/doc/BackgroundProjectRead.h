#pragma once

#include <QString>

#include "app/doc/TavrelDoc.h"

class QWidget;

namespace app {

class ReportRunGate;

// Reads a project file on a worker while the window's thread goes on answering (RunInBackground): the
// progress window 「プロジェクト読込み中」 shows over `parent` while the read lasts, and its キャンセル ends
// the open with the read project dropped (ProjectRead::cancelled); a long read stops between its records. The
// run passes `gate` each time it asks whether it was cancelled: before the file is read, between its
// records (LoadProject) and once it has been read.
ProjectRead ReadProjectInBackground(const QString& path, QWidget* parent, ReportRunGate& gate);

}  // namespace app
