#include "app/Startup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <clocale>

#include "app/QtJapaneseTexts.h"
#include "fe/AppFolders.h"
#include "fe/FileSizeSignal.h"
#include "fe/gdi/FontSubstitution.h"

namespace app {

void PrepareApplication(QApplication& application)
{
    // QApplication has called setlocale(LC_ALL, ""): the C library keeps numbers in the C form. Qt's widgets
    // speak Japanese (the calendar's months and days, the sizes of the file dialog) whatever the locale of
    // the environment; what is written into files never goes through QLocale, so it stays in the C form.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));

    // Qt keeps its own settings (the file dialog's last folders and view) in the user scope of its native
    // format, ~/.config/QtProject.conf by default: they go to the program's writable folder with its own.
    const QString writable = fe::GetWritableFolder();
    if (!writable.isEmpty())
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, writable);

    fe::gdi::InstallFontSubstitutions();
    // Every write past a file-size limit fails as a write and is reported, instead of ending the program.
    fe::IgnoreFileSizeSignal();

    // Qt's own texts (the buttons of message boxes and button boxes, the file dialog) in Japanese, from
    // Qt's translation named by language, so that neither LANG nor LC_ALL (unset, C) decides; the program's
    // own answers the texts Qt's leaves in English and is asked first.
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(translator);
    else
        delete translator;
    application.installTranslator(new QtJapaneseTexts(&application));

    // One face for every window whatever the locale: fontconfig answers the platform's "Sans Serif" by the
    // environment's language (under ja_JP the fixed-pitch IPAGothic for every letter, under C a Latin face
    // with IPAGothic's kana), so the program names its face, the proportional IPA gothic its package
    // depends on, at the platform's size.
    QFont font = QApplication::font();
    font.setFamilies({QString::fromUtf8(kWindowFace)});
    QApplication::setFont(font);
}

}  // namespace app
