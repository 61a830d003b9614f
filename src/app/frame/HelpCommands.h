#pragma once

#include "app/frame/CommandContext.h"
#include <QString>

class QWidget;

namespace app {

// The manual shipped with the program, made from its user guide by the build:
// <shipped folder>/Manual/ケルヴォルVer2取扱い説明書.pdf.
QString ManualPath(const QString& shippedFolder);

// Opens the manual with the desktop's program for PDF files, handed over as its file:// address and only
// when the file begins as a PDF does; a missing manual, a file that is no PDF, or one the desktop could not
// open, is told with its path.
void OpenManual(QWidget* parent, const QString& shippedFolder);

// Sets the ヘルプ menu's handlers on the frame: the manual, and the support and information items, which
// open the manual as well.
void InstallHelpCommands(CommandContext& context);

}  // namespace app
