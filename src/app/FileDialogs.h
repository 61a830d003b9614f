#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace app {

// Every file dialog of the program is made here (the real prompts, Prompts.h, run it): Qt's own dialog on
// every desktop, so that its texts are the program's Japanese whatever the environment's language; the
// sizes and dates of its files written as a Japanese desktop writes them, in columns wide enough for them;
// opened in `folder` (or the folder of the file it names) when that is there, else in the user's home
// folder, never in the folder the program happened to start in. Made on the heap as a child of `parent`.
QFileDialog* NewFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter = QString());

}  // namespace app
