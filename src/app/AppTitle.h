#pragma once

#include <QString>

namespace app {

// The product name: the caption of every message box, and the start of the main window's title
// ("ケルヴォル Version 2", MainWindowTitle).
inline const QString kProductName = QStringLiteral("ケルヴォル");

}  // namespace app
