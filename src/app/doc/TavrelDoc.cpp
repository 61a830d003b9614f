#include "app/doc/TavrelDoc.h"

#include <QApplication>
#include <QDir>
#include <algorithm>
#include <iterator>
#include <set>
#include <unordered_set>

#include "app/AppTitle.h"
#include "app/Prompts.h"
#include "fe/AppFolders.h"
#include "fe/ListedItems.h"
#include "fe/PathUtil.h"
#include "model/AppSettings.h"
#include "model/ProjectFile.h"
#include "model/ProjectResult.h"
#include "model/ProjectTexts.h"

namespace {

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
        Warn(CutTextsMessage(cut));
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

QString SaveFailureText(ProjectResult saved, const QString& reason, const QString& file)
{
    // The project is open: a file that cannot be opened for writing is one that cannot be saved.
    QString text = saved == kProjectFileCannotOpen ? QStringLiteral("プロジェクトファイルに保存できません")
                                                   : ProjectErrorText(saved);
    if (!reason.isEmpty())
        text += u'\n' + reason;
    if (!file.isEmpty())
        text += QStringLiteral("\n\n") + QDir::toNativeSeparators(file);
    return text;
}

QString CTavrelDoc::LastSaveFailure(ProjectResult saved) const
{
    return SaveFailureText(saved, m_saveFailure, m_project.ProjectFilePath());
}

void CTavrelDoc::TellSaveOutcome(ProjectResult saved)
{
    if (saved == kProjectOk)
        return;
    // A failure is told once: a change that is not in the file never passes without a word. The same
    // failure at every later change (a folder the user may not write) is not told again; the title keeps
    // saying that the project is unsaved.
    const QString failure = LastSaveFailure(saved);
    if (failure == m_failureTold)
        return;
    m_failureTold = failure;
    Warn(failure + QStringLiteral("\n\nこの変更はプロジェクトファイルに保存されていません。\n"
                                  "保存できるようになるまで、これからの変更も保存されず、"
                                  "タイトルに「（未保存）」と表示されます。"
                                  "同じ理由で保存できない間、このメッセージは繰り返し表示しません。"));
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
                         LastSaveFailure(saved) +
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

void CTavrelDoc::Replace(Project&& project)
{
    m_project = std::move(project);
    m_unsaved = false;
    m_saveFailure.clear();
    m_failureTold.clear();
    // The file every save writes, which the recent files and the last project then name.
    m_projectFilePath = m_project.ProjectFilePath();
    m_projectFileName = m_projectFilePath.isEmpty() ? QString() : fe::GetPathFileName(m_projectFilePath);
    if (!m_projectFilePath.isEmpty())
        appSettings.lastProjectPath = m_projectFilePath;
    // Another project starts on the site overview on the standard base map, with no photo selected.
    (void)m_project.maps.MakeCurrent(-1);
    m_project.photos.ClearSelection();
    m_baseMapKind = 0;
    emit ProjectChanged(kWholeProject);
}

void CTavrelDoc::ResetProject()
{
    Project empty;
    empty.Reset();
    Replace(std::move(empty));
}

void CTavrelDoc::OpenProject(Project&& opened)
{
    Replace(std::move(opened));
}

void CTavrelDoc::Warn(const QString& text) const
{
    app::ShowMessage(MessageParent(), text, app::kProductName, app::PromptIcon::Warning);
}

ProjectRead ReadProjectHere(const QString& path)
{
    ProjectRead read;
    read.code = LoadProject(read.project, path, &read.cutTables);
    return read;
}

ProjectRead CTavrelDoc::ReadProjectFile(const QString& path, const ProjectReader& read)
{
    const FlagScope reading(m_reading);
    return read(path);
}
