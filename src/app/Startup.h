#pragma once

class QApplication;

namespace app {

// Everything the program sets up on its QApplication before the first window: the Japanese Qt
// translations, the substitutes for the Windows font faces, the C locale for numbers so that nothing
// stored or shown as a number depends on the user's locale, and Qt's own settings kept in the program's
// writable folder.
void PrepareApplication(QApplication& application);

}  // namespace app
