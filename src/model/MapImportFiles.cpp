/*
 * Holds the files exchanged with the import tool: a binary startup setting, a picture's
 * registration file and its CAD partner, and a UTF-8 message file. The setting and the message are
 * written into the temp folder, which is made first when missing; the registration lookup and the
 * message read only use the folder's path.
 */
#include "model/MapImportFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "fe/AtomicSave.h"
#include "fe/Failure.h"
#include "fe/File.h"
#include "fe/FileOpen.h"
#include "fe/PathUtil.h"

bool WriteBgxStartupSetting(const QString& tileCacheFolder)
{
    const QString tempFolder = fe::MakeTempFolder();
    if (tempFolder.isEmpty()) {
        return false;
    }
    fe::FileWB file;
    if (!file.open(tempFolder + QLatin1String(kBgxStartupSettingName), 0)) {
        return false;
    }
    try {
        // Three fixed int32 values (1, 0, 0), then the folder's length in UTF-16 code units, not
        // in characters or bytes: "C:\a" gives 4, followed by 8 bytes.
        file.writeBinInt32(1).writeBinInt32(0).writeBinInt32(0);
        file.writeBinInt32(static_cast<std::int32_t>(tileCacheFolder.size()));
        for (const QChar unit : tileCacheFolder) {
            // Low byte first, then high: the unit 0x00E9 is written as E9 00 (UTF-16LE).
            file.writeBinByte(static_cast<std::uint8_t>(unit.unicode() & 0xFF));
            file.writeBinByte(static_cast<std::uint8_t>(unit.unicode() >> 8));
        }
    } catch (const fe::Failure&) {
        return false;
    }
    // The result of close decides the outcome, so a file that could not be finished gives false
    // even after every write succeeded.
    return file.close();
}

bool FindRegistrationFile(const QString& picturePath, QString& registrationPath, bool createTempFolder)
{
    registrationPath.clear();
    const fe::PathParts parts(picturePath);
    if (parts.name.isEmpty()) {
        return false;
    }
    QString tempFolder = fe::GetTempFolderPath();
    // The folder is made only when its path is known, the caller asks for it and no folder is
    // there yet; if making it fails, the empty path sends the lookup beside the picture.
    if (!tempFolder.isEmpty() && createTempFolder && !QFileInfo(tempFolder).isDir()) {
        tempFolder = fe::MakeTempFolder();
    }
    registrationPath = (tempFolder.isEmpty() ? parts.drive + parts.folder : tempFolder) + parts.name +
                       QStringLiteral(".mhc");
    return QFileInfo(registrationPath).isFile();
}

QString CadRegistrationOf(const QString& registrationPath)
{
    // The search starts after the first character: "C:/t/a.mhc" finds ".mhc" at 6 and gives
    // "C:/t/aCAD.mhc".
    const qsizetype at = registrationPath.indexOf(QStringLiteral(".mhc"), 1);
    if (at < 1) {
        return {};
    }
    return registrationPath.left(at) + QStringLiteral("CAD.mhc");
}

QString ReadBgxMessage()
{
    QFile file;
    if (!fe::OpenForReading(file, fe::GetTempFolderPath() + QLatin1String(kBgxMessageName))) {
        return {};
    }
    // At most kMaxBgxMessageBytes are read.
    return QString::fromUtf8(file.read(kMaxBgxMessageBytes)).trimmed();
}

bool WriteBgxMessage(const QString& text)
{
    const QString tempFolder = fe::MakeTempFolder();
    return !tempFolder.isEmpty() &&
           fe::SaveBytesAtomically(tempFolder + QLatin1String(kBgxMessageName), text.toUtf8());
}
