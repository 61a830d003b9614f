#pragma once

class QApplication;

namespace app {

// Everything the program sets up on its QApplication before the first window: the Japanese locale and
// Qt's Japanese translations for the widgets and Qt's own dialogs, the C library's C locale for numbers
// so that nothing stored depends on the user's locale, the substitutes for the Windows font faces, and
// Qt's own settings kept in the program's writable folder.
void PrepareApplication(QApplication& application);

}  // namespace app
