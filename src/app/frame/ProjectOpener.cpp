#include "app/frame/ProjectOpener.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdint>
#include <utility>

#include "app/AppTitle.h"
#include "app/PickedFiles.h"
#include "app/Prompts.h"
#include "app/progress/SubProgressDlg.h"
#include "fe/File.h"
#include "fe/ListedItems.h"
#include "fe/PathUtil.h"
#include "model/AppSettings.h"
#include "model/ProjectFile.h"
#include "model/ProjectFileFormat.h"
#include "model/ProjectTexts.h"

namespace app {

namespace {

const QString kNotProjectFile = QStringLiteral("ケルヴォルのファイルではありません。");

// Why a current project whose extension is not exactly .kvr2 is not opened, the name shown between
// brackets so that a space or a line break at its end can be seen.
QString OtherSaveFileText(const QString& path)
{
    return QStringLiteral(
               "ファイル名が .kvr2 で終わっていないため、このプロジェクトファイルは開けません。\n"
               "（保存すると別のファイルに書き込まれてしまいます）\n\n「%1」\n\n"
               "名前の終わりを小文字の .kvr2 に直してから（空白や改行は取り除いて）開いてください。")
        .arg(QDir::toNativeSeparators(path));
}

const QString kConvertQuestion = QStringLiteral(
    "指定のファイルはケルヴォル Ver1のファイルです。\nケルヴォルVer2のファイルへ変換します。\n\n"
    "ケルヴォルVer1のファイルを残したい場合は、保存フォルダごと別のフォルダーへコピーしておいてください。\n\n"
    "Ver2のファイルへ変換しますか？");

// Asked when the converted project would take the name of a current project file that already exists.
QString ReplaceQuestion(const QString& existingFile)
{
    return QStringLiteral(
               "変換したファイルの保存先に、ケルヴォル Ver2 のファイルがすでにあります。\n%1\n\n"
               "置き換えると、このファイルの内容は失われます。\n置き換えてよろしいですか？")
        .arg(QDir::toNativeSeparators(existingFile));
}

// Tells which survey tables held more photo rows than a table holds and kept only their first rows.
QString CutTablesMessage(const QStringList& tables)
{
    QStringList lines;
    for (const QString& name : tables)
        lines.append(QStringLiteral("・") + name);
    return QStringLiteral(
               "次の調査表は写真の行が%1行を超えていたため、先頭の%1行だけを読み込みました。"
               "プロジェクトを保存すると、それより後の行はなくなります。\n")
               .arg(ReservoirItem::kMaxPhotoRows) +
           QStringLiteral("\n") + fe::NameFirstItems(lines, u"\n");
}

// The wait cursor for the life of the object, restored on every way out.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Reads the magic text and the version at the start of a project file. False for a file that cannot be
// opened, is shorter than its header or starts with another text.
bool ReadProjectHeader(const QString& path, std::int32_t& version)
{
    fe::FileRB file;
    if (!file.open(path))
        return false;
    try {
        QString magic;
        file >> magic;
        if (magic != ProjectFileFormat::MagicText())
            return false;
        file.readBinInt32(version);
    } catch (const fe::Failure&) {
        return false;
    }
    return true;
}

QString WithoutTrailingSeparator(QString folder)
{
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

}  // namespace

ProjectOpener::ProjectOpener(CTavrelDoc& document, QWidget* parent, ProjectReader read)
    : m_document(document), m_parent(parent), m_read(std::move(read))
{
}

QString ProjectOpener::DialogFolder() const
{
    // The folder that holds the last project's folder, so that the user sees the project folders.
    QString folder;
    const QString& last = m_document.appSettings.lastProjectPath;
    if (!last.isEmpty()) {
        const QString projectFolder = WithoutTrailingSeparator(fe::GetPathFolder(last));
        if (projectFolder.contains(u'/') || projectFolder.contains(u'\\'))
            folder = fe::GetPathFolder(projectFolder);
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = m_document.ProjectFileName().isEmpty() ? m_document.startFolder
                                                        : fe::GetPathFolder(m_document.ProjectFilePath());
    if (folder.isEmpty())
        folder = m_document.startFolder;
    return folder;
}

ProjectOpenResult ProjectOpener::PromptAndOpen()
{
    const QString filter = QtFileFilter(QStringLiteral(
        "ケルヴォル Ver2 ファイル(*.kvr2)|*.kvr2|ケルヴォル Ver1 ファイル(*.kvr)|*.kvr|All Files (*.*)|*||"));
    const QString chosen = PickFileToRead(m_parent, QString(), DialogFolder(), filter);
    if (chosen.isEmpty())
        return kOpenDeclined;
    if (!QFileInfo(chosen).isFile())
        return kOpenFileMissing;
    return Open(chosen);
}

ProjectOpenResult ProjectOpener::Open(const QString& path)
{
    const WaitCursor wait;
    // Exactly the file named: a name ending in a space or a line break is another file than the one
    // without it.

    // A file too short to hold the header is a foreign file like any other, never a crash. Only a regular
    // file is a project: a FIFO, a device or a folder is refused before anything opens it (opening a FIFO
    // would wait for a writer and freeze the window).
    std::int32_t version = 0;
    if (!QFileInfo(path).isFile() || !ReadProjectHeader(path, version) || version < 0) {
        Warn(kNotProjectFile);
        return kOpenFailed;
    }
    // Older versions are first-version projects, converted after the user agrees.
    const bool firstVersion = version < ProjectFileFormat::kCurrentFormatSince;
    // Every save writes <folder><name>.kvr2: a current project in a file of another name ("SITE.KVR2",
    // "site.kvr2 ") would have each change land in another file, replacing any project there.
    if (!firstVersion && SavedProjectFilePath(path) != QFileInfo(path).absoluteFilePath()) {
        Warn(OtherSaveFileText(path));
        return kOpenFailed;
    }
    if (firstVersion && !AskYesNo(m_parent, kConvertQuestion, kProductName))
        return kOpenDeclined;
    // The conversion saves under <name>.kvr2: a current project already there is replaced only when the
    // user agrees, asked before anything on disk or in the open project changes.
    if (firstVersion) {
        const QString target = SavedProjectFilePath(path);
        if (!target.isEmpty() && QFileInfo(target).isFile() &&
            !AskYesNo(m_parent, ReplaceQuestion(target), kProductName, PromptIcon::Warning))
            return kOpenDeclined;
    }
    std::unique_ptr<CSubProgressDlg> progress;
    if (firstVersion) {
        // The conversion lets no events through, so its progress window is brought on screen now, before
        // the file is read; otherwise it would never show.
        progress = std::make_unique<CSubProgressDlg>(m_parent, QStringLiteral("サムネイル作成中"));
        progress->EnableCancel(false);
        progress->WaitUntilShown();
    }
    // A first-version file is read here, under the conversion's progress window already shown.
    ProjectRead opened =
        m_document.ReadProjectFile(path, firstVersion ? ProjectReader(ReadProjectHere) : m_read);
    if (opened.cancelled)
        return kOpenDeclined;
    // A read that failed is told while the open project is still whole and the one every follower was told
    // of; the caller then empties it with its notice.
    if (opened.code != kProjectOk) {
        progress.reset();
        Warn(ProjectErrorText(opened.code));
        return kOpenFailed;
    }
    // The conversion works on the project read, not the document's: a conversion that cannot be saved is
    // told while the open project is still whole.
    if (firstVersion && !Convert(opened.project, path, std::move(progress)))
        return kOpenFailed;
    m_document.OpenProject(std::move(opened.project));
    // Told once the project is on screen, so that the tables named can be looked at.
    if (!opened.cutTables.isEmpty())
        Warn(CutTablesMessage(opened.cutTables));
    return kOpened;
}

bool ProjectOpener::Convert(Project& project, const QString& openedPath,
                            std::unique_ptr<CSubProgressDlg> progress) const
{
    const ProjectFolders folders = project.Folders();
    QDir().mkpath(folders.thumbM);
    QDir().mkpath(folders.thumbL);
    // The conversion cannot be interrupted: Cancel is disabled, and the bar is repainted at each step
    // without letting other events through.
    progress->SetSteps(static_cast<int>(project.photos.photos.size()));
    for (size_t i = 0; i < project.photos.photos.size(); ++i) {
        // A thumbnail that cannot be made does not stop the conversion.
        (void)project.RemakeThumbnails(static_cast<int>(i));
        progress->Advance();
    }
    progress.reset();
    // The first-version file is deleted only once the new file is safely in place.
    QString reason;
    const ProjectResult code = project.Save(&reason);
    if (code != kProjectOk) {
        Warn(SaveFailureText(code, reason, project.ProjectFilePath()));
        return false;
    }
    // Exactly the file converted goes, whatever its name: file names are case-sensitive here, so a
    // "SITE.kvr" beside the "SITE.KVR" opened is another project's file and stays.
    RemoveConvertedFile(project, openedPath);
    return true;
}

void ProjectOpener::Warn(const QString& text) const
{
    ShowMessage(m_parent, text, kProductName, PromptIcon::Warning);
}

}  // namespace app
