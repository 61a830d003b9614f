#include "app/doc/TavrelDoc.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <unordered_set>

#include "app/AppTitle.h"
#include "app/PickedFiles.h"
#include "app/Prompts.h"
#include "app/progress/SubProgressDlg.h"
#include "fe/AppFolders.h"
#include "fe/File.h"
#include "fe/ListedItems.h"
#include "fe/PathUtil.h"
#include "model/AppSettings.h"
#include "model/ProjectFile.h"
#include "model/ProjectFileFormat.h"
#include "model/ProjectResult.h"
#include "model/ProjectTexts.h"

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

// The names as a list of bullet lines: the first few of them and a count of the rest.
QString NamedLines(const QStringList& names)
{
    QStringList lines;
    for (const QString& name : names)
        lines.append(QStringLiteral("・") + name);
    return QStringLiteral("\n") + fe::NameFirstItems(lines, u"\n");
}

// Tells which fields were cut to what a record of the project file holds.
QString CutTextsMessage(const QStringList& fields)
{
    return QStringLiteral(
               "次の項目はプロジェクトファイルに保存できる%1文字を超えていたため、"
               "%1文字までに切り詰めました。\n")
               .arg(kMaxStoredTextUnits) +
           NamedLines(fields);
}

// Tells which survey tables held more photo rows than a table holds and kept only their first rows.
QString CutTablesMessage(const QStringList& tables)
{
    return QStringLiteral(
               "次の調査表は写真の行が%1行を超えていたため、先頭の%1行だけを読み込みました。"
               "プロジェクトを保存すると、それより後の行はなくなります。\n")
               .arg(ReservoirItem::kMaxPhotoRows) +
           NamedLines(tables);
}

// Adds to `named` the photos whose selection changed from `before` to `after`; when the same photos stay
// selected in another order, every one of them.
void NameSelectionChange(std::vector<int>& named, const std::vector<std::int32_t>& before,
                         const std::vector<std::int32_t>& after)
{
    const std::set<std::int32_t> was(before.begin(), before.end());
    const std::set<std::int32_t> is(after.begin(), after.end());
    std::vector<std::int32_t> changed;
    std::set_symmetric_difference(was.begin(), was.end(), is.begin(), is.end(), std::back_inserter(changed));
    if (changed.empty())
        changed = after;
    // Selecting all of a large job names thousands: each is looked up in a set, not searched for.
    std::unordered_set<int> present(named.begin(), named.end());
    for (const std::int32_t id : changed)
        if (present.insert(id).second)
            named.push_back(id);
}

// Sets the flag for the life of the object and clears it on every way out, exceptions included.
class FlagScope
{
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

}  // namespace

CTavrelDoc::CTavrelDoc(AppSettings& settings)
    : startFolder(WithoutTrailingSeparator(fe::GetProjectStartFolder())), appSettings(settings)
{
    m_project.Reset();
}

ProjectChangeOutcome CTavrelDoc::Change(const ProjectNotice& what, const std::function<bool(Project&)>& edit)
{
    ProjectNotice notice = what;
    ProjectChanges& kinds = notice.kinds;
    ProjectChangeOutcome outcome;
    // While a project file is read to replace this one, the project stays as it was.
    if (m_changeRunning || m_reading) {
        outcome.refused = true;
        return outcome;
    }
    bool saving = false;
    QStringList cut;
    {
        const FlagScope running(m_changeRunning);
        const bool selection = kinds.testFlag(ProjectChange::Selection);
        const std::vector<std::int32_t> selectedBefore =
            selection ? m_project.photos.SelectedIds() : std::vector<std::int32_t>();
        outcome.changed = edit(m_project);
        if (!outcome.changed)
            return outcome;
        if (selection) {
            const std::vector<std::int32_t> selectedAfter = m_project.photos.SelectedIds();
            const bool selectionOnly = kinds == ProjectChanges(ProjectChange::Selection);
            if (selectionOnly && selectedAfter == selectedBefore) {
                outcome.changed = false;
                return outcome;
            }
            if (selectionOnly || !notice.photoIds.empty())
                NameSelectionChange(notice.photoIds, selectedBefore, selectedAfter);
        }
        if (kinds.testFlag(ProjectChange::Photos)) {
            // Entries of removed photos go, entries of moved photos follow them.
            m_project.SyncPlacedPhotos();
            kinds |= ProjectChange::PlacedPhotos;
        }
        // A text the file cannot store would make this and every later save fail: whatever way it came
        // in, it is cut to what a record holds, and the user is told which field.
        cut = CutOverlongTexts(m_project);
        // A text cut may be one a map draws (a map's name, a number text).
        if (!cut.isEmpty())
            notice.fields = kEveryPhotoField;
        saving = (kinds & ~kRunTimeChanges) != 0 || !cut.isEmpty();
        if (saving)
            outcome.saved = Save();
    }
    emit ProjectChanged(notice);
    // Told after the announcement, so that the screen already shows what the message is about.
    if (!cut.isEmpty())
        app::ShowMessage(MessageParent(), CutTextsMessage(cut), app::kProductName, app::PromptIcon::Warning);
    if (saving)
        TellSaveOutcome(outcome.saved);
    return outcome;
}

ProjectChangeOutcome CTavrelDoc::SelectPhotos(const std::vector<int>& photoIds)
{
    const std::vector<std::int32_t> ids(photoIds.begin(), photoIds.end());
    return Change(ProjectChange::Selection, [&ids](Project& project) {
        project.photos.SelectIds(ids);
        return true;
    });
}

ProjectChangeOutcome CTavrelDoc::MakeMapCurrent(int index, bool letGoSelection)
{
    ProjectChanges kinds(ProjectChange::CurrentMap);
    if (letGoSelection)
        kinds |= ProjectChange::Selection;
    return Change(kinds, [index, letGoSelection](Project& project) {
        const int target = project.maps.IsValidIndex(index) ? index : -1;
        const bool moved = project.maps.CurrentIndex() != target;
        (void)project.maps.MakeCurrent(target);
        const bool letGo = letGoSelection && !project.photos.SelectedIds().empty();
        if (letGo)
            project.photos.ClearSelection();
        return moved || letGo;
    });
}

ProjectChangeOutcome CTavrelDoc::ShowBaseMap(int kind)
{
    return Change(ProjectChange::CurrentMap, [this, kind](Project& project) {
        (void)project.maps.MakeCurrent(-1);
        if (LocationMap::IsBaseMap(kind))
            m_baseMapKind = kind;
        return true;
    });
}

ProjectResult CTavrelDoc::SaveProject()
{
    const ProjectResult saved = Save();
    TellSaveOutcome(saved);
    return saved;
}

ProjectResult CTavrelDoc::Save()
{
    m_saveFailure.clear();
    const ProjectResult saved = m_project.Save(&m_saveFailure);
    m_unsaved = saved != kProjectOk;
    if (!m_unsaved)
        m_failureTold.clear();
    return saved;
}

QWidget* CTavrelDoc::MessageParent() const
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : dialogParent;
}

QString CTavrelDoc::SaveFailureText(ProjectResult saved) const
{
    // The project is open: a file that cannot be opened for writing is one that cannot be saved.
    QString text = saved == kProjectFileCannotOpen ? QStringLiteral("プロジェクトファイルに保存できません")
                                                   : ProjectErrorText(saved);
    if (!m_saveFailure.isEmpty())
        text += u'\n' + m_saveFailure;
    const QString file = m_project.ProjectFilePath();
    if (!file.isEmpty())
        text += QStringLiteral("\n\n") + QDir::toNativeSeparators(file);
    return text;
}

void CTavrelDoc::TellSaveOutcome(ProjectResult saved)
{
    if (saved == kProjectOk)
        return;
    // A failure is told once: a change that is not in the file never passes without a word. The same
    // failure at every later change (a folder the user may not write) is not told again; the title keeps
    // saying that the project is unsaved.
    const QString failure = SaveFailureText(saved);
    if (failure == m_failureTold)
        return;
    m_failureTold = failure;
    app::ShowMessage(
        MessageParent(),
        failure + QStringLiteral("\n\nこの変更はプロジェクトファイルに保存されていません。\n"
                                 "保存できるようになるまで、これからの変更も保存されず、"
                                 "タイトルに「（未保存）」と表示されます。"
                                 "同じ理由で保存できない間、このメッセージは繰り返し表示しません。"),
        app::kProductName, app::PromptIcon::Warning);
}

bool CTavrelDoc::MayLeaveProject(const QString& question)
{
    if (!m_unsaved)
        return true;
    // The cause may have passed (space freed, the folder back): one more save, and nothing is lost.
    const ProjectResult saved = Save();
    if (saved == kProjectOk)
        return true;
    return app::AskYesNo(MessageParent(),
                         SaveFailureText(saved) +
                             QStringLiteral("\n\nプロジェクトファイルに保存できていない変更があります。"
                                            "\n続けると、その変更は失われます。\n\n") +
                             question,
                         app::kProductName, app::PromptIcon::Warning);
}

bool CTavrelDoc::RunCommand(const std::function<void()>& command)
{
    if (IsBusy())
        return false;
    const FlagScope running(m_commandRunning);
    command();
    return true;
}

void CTavrelDoc::ClearProject()
{
    m_project.Reset();
    m_unsaved = false;
    m_saveFailure.clear();
    m_failureTold.clear();
    m_projectFilePath.clear();
    m_projectFileName.clear();
}

void CTavrelDoc::StartOnOverview()
{
    (void)m_project.maps.MakeCurrent(-1);
    m_project.photos.ClearSelection();
    m_baseMapKind = 0;
}

void CTavrelDoc::ResetProject()
{
    ClearProject();
    StartOnOverview();
    emit ProjectChanged(kWholeProject);
}

void CTavrelDoc::Warn(const QString& text) const
{
    app::ShowMessage(dialogParent, text, app::kProductName, app::PromptIcon::Warning);
}

QString CTavrelDoc::OpenDialogFolder() const
{
    // The folder that holds the last project's folder, so that the user sees the project folders.
    QString folder;
    if (!appSettings.lastProjectPath.isEmpty()) {
        const QString projectFolder =
            WithoutTrailingSeparator(fe::GetPathFolder(appSettings.lastProjectPath));
        if (projectFolder.contains(u'/') || projectFolder.contains(u'\\'))
            folder = fe::GetPathFolder(projectFolder);
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = m_projectFileName.isEmpty() ? startFolder : fe::GetPathFolder(m_projectFilePath);
    if (folder.isEmpty())
        folder = startFolder;
    return folder;
}

ProjectRead ReadProjectHere(const QString& path)
{
    ProjectRead read;
    read.code = LoadProject(read.project, path, &read.cutTables);
    return read;
}

DocOpenResult CTavrelDoc::PromptOpenProject(const ProjectReader& read)
{
    const QString filter = app::QtFileFilter(QStringLiteral(
        "ケルヴォル Ver2 ファイル(*.kvr2)|*.kvr2|ケルヴォル Ver1 ファイル(*.kvr)|*.kvr|All Files (*.*)|*||"));
    const QString chosen = app::PickFileToRead(dialogParent, QString(), OpenDialogFolder(), filter);
    if (chosen.isEmpty())
        return kDocOpenDeclined;
    if (!QFileInfo(chosen).isFile())
        return kDocFileMissing;
    return OpenProjectFile(chosen, read);
}

DocOpenResult CTavrelDoc::OpenProjectFile(const QString& path, const ProjectReader& read)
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
        return kDocOpenFailed;
    }
    // Older versions are first-version projects, converted after the user agrees.
    const bool firstVersion = version < ProjectFileFormat::kCurrentFormatSince;
    // Every save writes <folder><name>.kvr2: a current project in a file of another name ("SITE.KVR2",
    // "site.kvr2 ") would have each change land in another file, replacing any project there.
    if (!firstVersion && SavedProjectFilePath(path) != QFileInfo(path).absoluteFilePath()) {
        Warn(OtherSaveFileText(path));
        return kDocOpenFailed;
    }
    if (firstVersion && !app::AskYesNo(dialogParent, kConvertQuestion, app::kProductName))
        return kDocOpenDeclined;
    // The conversion saves under <name>.kvr2: a current project already there is replaced only when the
    // user agrees, asked before anything on disk or in the open project changes.
    if (firstVersion) {
        const QString target = SavedProjectFilePath(path);
        if (!target.isEmpty() && QFileInfo(target).isFile() &&
            !app::AskYesNo(dialogParent, ReplaceQuestion(target), app::kProductName,
                           app::PromptIcon::Warning))
            return kDocOpenDeclined;
    }
    std::unique_ptr<CSubProgressDlg> progress;
    if (firstVersion) {
        // The conversion lets no events through, so its progress window is brought on screen now,
        // while the open project is still whole; otherwise it would never show.
        progress = std::make_unique<CSubProgressDlg>(dialogParent, QStringLiteral("サムネイル作成中"));
        progress->EnableCancel(false);
        progress->WaitUntilShown();
    }
    ProjectRead opened;
    {
        const FlagScope reading(m_reading);
        // A first-version file is read here, under the conversion's progress window already shown.
        opened = firstVersion ? ReadProjectHere(path) : read(path);
    }
    if (opened.cancelled)
        return kDocOpenDeclined;
    // A read that failed is told while the open project is still whole and the one every follower was told
    // of; the caller then empties it with its notice.
    if (opened.code != kProjectOk) {
        progress.reset();
        Warn(ProjectErrorText(opened.code));
        return kDocOpenFailed;
    }
    ClearProject();
    m_project = std::move(opened.project);
    const QStringList cutTables = opened.cutTables;
    if (firstVersion && !ConvertFirstVersion(path, std::move(progress)))
        return kDocOpenFailed;
    // The file every save writes, which the recent files and the last project then name.
    m_projectFilePath = m_project.ProjectFilePath();
    m_projectFileName = fe::GetPathFileName(m_projectFilePath);
    appSettings.lastProjectPath = m_projectFilePath;
    StartOnOverview();
    emit ProjectChanged(kWholeProject);
    // Told once the project is on screen, so that the tables named can be looked at.
    if (!cutTables.isEmpty())
        app::ShowMessage(MessageParent(), CutTablesMessage(cutTables), app::kProductName,
                         app::PromptIcon::Warning);
    return kDocOpened;
}

bool CTavrelDoc::ConvertFirstVersion(const QString& openedPath, std::unique_ptr<CSubProgressDlg> progress)
{
    const ProjectFolders folders = m_project.Folders();
    QDir().mkpath(folders.thumbM);
    QDir().mkpath(folders.thumbL);
    // The conversion cannot be interrupted: Cancel is disabled, and the bar is repainted at each step
    // without letting other events through.
    progress->SetSteps(static_cast<int>(m_project.photos.photos.size()));
    for (size_t i = 0; i < m_project.photos.photos.size(); ++i) {
        // A thumbnail that cannot be made does not stop the conversion.
        (void)m_project.RemakeThumbnails(static_cast<int>(i));
        progress->Advance();
    }
    progress.reset();
    // The first-version file is deleted only once the new file is safely in place.
    const ProjectResult code = Save();
    if (code != kProjectOk) {
        // The converted project is not the one the followers were told of: it goes, with its notice,
        // before the failure is told.
        const QString failure = SaveFailureText(code);
        ResetProject();
        Warn(failure);
        return false;
    }
    // Exactly the file converted goes, whatever its name: file names are case-sensitive here, so a
    // "SITE.kvr" beside the "SITE.KVR" opened is another project's file and stays.
    RemoveConvertedFile(m_project, openedPath);
    return true;
}
