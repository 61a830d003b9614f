#include "app/Startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <clocale>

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

    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(translator);
    else
        delete translator;
}

}  // namespace app
