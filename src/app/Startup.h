#pragma once

class QApplication;

namespace app {

// The face of every window's text, whatever the environment's locale.
inline constexpr char kWindowFace[] = "IPAPGothic";

// Everything the program sets up on its QApplication before the first window: the Japanese locale and
// Qt's Japanese translations for the widgets and Qt's own dialogs (with the program's own Japanese for
// the texts Qt's leaves in English), one face for every window's text, the C library's C locale for
// numbers so that nothing stored depends on the user's locale, the substitutes for the Windows font
// faces, and Qt's own settings kept in the program's writable folder.
void PrepareApplication(QApplication& application);

}  // namespace app
