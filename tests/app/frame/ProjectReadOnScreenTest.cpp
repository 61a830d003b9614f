// What the window shows while a project is read and as the read one replaces it, sampled at every turn of
// the window's thread and before every repaint of the window: the title, the photo list (its caption's count,
// its rows, their map numbers and 配置 boxes), the map list and the view's picture belong all to the project
// open before while the read lasts, and all to the opened one from the moment it replaces it; never some to
// one and some to the other. The read's progress window is on screen only whole (its caption, its line and
// its bar laid out, and painted) and never once the read has ended.
#include <gtest/gtest.h>

#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../progress/ProgressWindowWatch.h"
#include "GridInput.h"
#include "OpeningFrame.h"
#include "app/controls/Spread7U.h"
#include "app/controls/SpreadCells.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/panes/PhotoRows.h"
#include "app/progress/SubProgressDlg.h"

namespace {

using progress_watch::VisibleProgress;

constexpr int kHangMs = 120000;  // only a hang waits this long

// Which project a part of the window shows: none (empty), the one open before, the one opened; both when
// it shows something of each.
enum Of
{
    kNone = 0,
    kOld = 1,
    kNew = 2,
};

// What a project shows in the photo list and the map list, to tell the two projects' rows apart.
struct ProjectFace
{
    int photos = 0;
    int maps = 0;
    std::vector<QString> positions;  // the 位置 text of each row
};

ProjectFace FaceOf(const Project& project)
{
    ProjectFace face;
    face.photos = int(project.photos.photos.size());
    face.maps = project.maps.Count();
    for (const PhotoRecord& photo : project.photos.photos)
        face.positions.push_back(app::PhotoPositionText(photo));
    return face;
}

// Samples what the window shows and tells which project each part belongs to.
class ScreenSampler final : public QObject
{
public:
    ScreenSampler(OpeningFrame& f, const ProjectFace& before, const ProjectFace& opened)
        : m_f(f), m_before(before), m_opened(opened)
    {
        m_oldMapId = f.view->Display().mapId;
        m_oldPictures.push_back(ViewPicture());
        qApp->installEventFilter(this);
        // As the whole project's notice has run through every follower (this one is connected last), each
        // turn of the window's thread, and each repaint of the window just before it draws.
        QObject::connect(&f.document, &CTavrelDoc::ProjectChanged, this, [this](const ProjectNotice& notice) {
            if (notice.kinds == kWholeProject)
                Sample("notice");
        });
        QObject::connect(&m_turns, &QTimer::timeout, this, [this] { Sample("turn"); });
        m_turns.start(0);
    }
    ~ScreenSampler() override { qApp->removeEventFilter(this); }
    ScreenSampler(const ScreenSampler&) = delete;
    ScreenSampler& operator=(const ScreenSampler&) = delete;

    // Takes one sample: each part must show the project the document holds, or nothing yet once the
    // opened one replaced the one before.
    void Sample(const char* when)
    {
        if (m_sampling)
            return;
        m_sampling = true;
        const bool replaced = m_f.document.ProjectFilePath() == m_f.large;
        const std::map<std::string, int> parts = {{"title", Title()},
                                                  {"photo caption", Caption()},
                                                  {"photo rows", Rows()},
                                                  {"map list", Maps()},
                                                  {"view", View()}};
        ++m_samples;
        (replaced ? m_samplesAfter : m_samplesBefore)++;
        std::string shown;
        bool wrong = false;
        for (const auto& [part, of] : parts) {
            shown += " " + part + "=" + Name(of);
            if (replaced ? (of & kOld) != 0 : of != kOld)
                wrong = true;
        }
        if (wrong && m_faults.size() < 8)
            m_faults.push_back(std::string(when) + (replaced ? " after the read:" : " during the read:") +
                               shown);
        m_sampling = false;
    }

    // Each part shows the opened project, whole.
    void ExpectAllOpened()
    {
        EXPECT_EQ(Title(), kNew);
        EXPECT_EQ(Caption(), kNew);
        EXPECT_EQ(Rows(), kNew);
        EXPECT_EQ(Maps(), kNew);
        EXPECT_EQ(View(), kNew);
    }

    const std::vector<std::string>& Faults() const { return m_faults; }
    int SamplesBefore() const { return m_samplesBefore; }
    int SamplesAfter() const { return m_samplesAfter; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched == m_f.frame.get())
            Sample("repaint");
        return false;
    }

private:
    // The pane's grid as it shows now: its Grid() would fill first what waits for the next turn.
    static app::CSpread7U& Shown(QWidget& pane, const char* name)
    {
        return *pane.findChild<app::CSpread7U*>(QString::fromLatin1(name));
    }

    static std::string Name(int of)
    {
        static const char* names[] = {"none", "before", "opened", "both"};
        return names[of & 3];
    }

    int Title() const
    {
        const QString title = m_f.frame->windowTitle();
        return (title.contains(QStringLiteral("before")) ? kOld : 0) |
               (title.contains(QStringLiteral("large")) ? kNew : 0);
    }

    int Caption() const
    {
        const QString caption = m_f.frame->PhotoPane()->windowTitle();
        const auto count = [&caption](int n) { return caption.contains(QStringLiteral("全て(%1)").arg(n)); };
        return (count(m_before.photos) ? kOld : 0) | (count(m_opened.photos) ? kNew : 0);
    }

    // The rows' count, the 位置 of each row written (the rows at the top, where the list starts), and the
    // map numbers and 配置 boxes, which only the project before shows (the opened one starts on the
    // overview, where the list has neither).
    int Rows() const
    {
        app::CSpread7U& grid = Shown(m_f.frame->PhotoListPane(), "PhotoGrid");
        const int rows = grid.Rows();
        if (rows == 0)
            return kNone;
        int of = (rows == m_before.photos ? kOld : 0) | (rows == m_opened.photos ? kNew : 0);
        if (of == 0)
            of = kOld | kNew;
        for (int row = 1; row <= std::min(rows, 24); ++row) {
            const QString position = GetSpreadCellText(grid, app::kColPosition, row);
            if (position.isEmpty())
                continue;
            const auto is = [&](const ProjectFace& face) {
                return row <= face.photos && face.positions[size_t(row - 1)] == position;
            };
            const bool before = is(m_before), opened = is(m_opened);
            if (before && !opened)
                of |= kOld;
            else if (opened && !before)
                of |= kNew;
            else if (!before && !opened)
                of |= kOld | kNew;
            if (!grid.isColumnHidden(app::kColMapNumber - 1) &&
                !GetSpreadCellText(grid, app::kColMapNumber, row).isEmpty())
                of |= kOld;
        }
        if (!grid.isColumnHidden(app::kColPlaced - 1))
            of |= kOld;
        return of;
    }

    int Maps() const
    {
        const int rows = Shown(m_f.frame->MapListPane(), "MapGrid").Rows();
        if (rows == 0)
            return kNone;
        const int of = (rows == m_before.maps ? kOld : 0) | (rows == m_opened.maps ? kNew : 0);
        return of == 0 ? kOld | kNew : of;
    }

    // What the view draws now. While the project before is open: its map, the one it showed, in whatever
    // picture its tiles give. Once the opened one replaced it: nothing (one colour), or a picture never
    // drawn for the project before; the opened one starts on the overview, with no map shown.
    int View()
    {
        const QImage shown = ViewPicture();
        const bool replaced = m_f.document.ProjectFilePath() == m_f.large;
        const bool oldMap = m_f.view->Display().mapId == m_oldMapId;
        if (!replaced) {
            if (std::find(m_oldPictures.begin(), m_oldPictures.end(), shown) == m_oldPictures.end())
                m_oldPictures.push_back(shown);
            return oldMap ? kOld : kOld | kNew;
        }
        if (oldMap || std::find(m_oldPictures.begin(), m_oldPictures.end(), shown) != m_oldPictures.end())
            return kOld;
        const QRgb first = shown.pixel(0, 0);
        for (int y = 0; y < shown.height(); y += 3)
            for (int x = 0; x < shown.width(); x += 3)
                if (shown.pixel(x, y) != first)
                    return kNew;
        return kNone;
    }

    QImage ViewPicture() const { return m_f.view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    OpeningFrame& m_f;
    const ProjectFace m_before;
    const ProjectFace m_opened;
    int m_oldMapId = -1;                // the map the view shows of the project before
    std::vector<QImage> m_oldPictures;  // the pictures it drew of it
    QTimer m_turns;
    bool m_sampling = false;
    int m_samples = 0;
    int m_samplesBefore = 0;
    int m_samplesAfter = 0;
    std::vector<std::string> m_faults;
};

// Lets the window's events through until the opened project fills the window: every row of the photo list
// written, the map list's rows, the view's picture drawn. Only a hang takes the bound.
bool UntilTheOpenedProjectFillsTheWindow(OpeningFrame& f, int photos)
{
    QElapsedTimer waited;
    waited.start();
    app::CSpread7U& grid = *f.frame->PhotoListPane().Grid();
    for (;;) {
        if (grid.Rows() == photos && !GetSpreadCellText(grid, app::kColPosition, photos).isEmpty() &&
            f.frame->MapListPane().Grid()->Rows() == f.document.GetProject().maps.Count() &&
            !f.view->RenderPending())
            return true;
        if (waited.elapsed() > kHangMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

TEST(ProjectReadOnScreen, TheWindowShowsOneProjectWholeDuringTheReadAndAfterIt)
{
    OpeningFrame f(true);
    // The project before shows its first map: its marks in the view, its map numbers and 配置 boxes in the
    // photo list.
    gridinput::ClickCell(*f.frame->MapListPane().Grid(), 2, 1);
    SettleEvents();
    ASSERT_EQ(f.document.GetProject().maps.CurrentIndex(), 0);
    app::CSpread7U& grid = *f.frame->PhotoListPane().Grid();
    ASSERT_FALSE(grid.isColumnHidden(app::kColPlaced - 1));
    const ProjectRead opened = ReadProjectHere(f.large);
    ASSERT_EQ(opened.code, kProjectOk);
    const ProjectFace before = FaceOf(f.document.GetProject());
    const ProjectFace after = FaceOf(opened.project);
    ASSERT_NE(before.maps, after.maps);
    ASSERT_GE(f.view->Display().mapId, 0);

    ScreenSampler sampler(f, before, after);
    int heldTurns = 0;
    f.OpenHeld(f.large, [&] {
        sampler.Sample("held");
        // Held until the progress window showed and a few more turns went by.
        return VisibleProgress() && ++heldTurns > 5;
    });
    ASSERT_EQ(f.document.ProjectFilePath(), f.large);
    ASSERT_TRUE(UntilTheOpenedProjectFillsTheWindow(f, after.photos));
    sampler.Sample("filled");
    EXPECT_GT(sampler.SamplesBefore(), 5);
    EXPECT_GT(sampler.SamplesAfter(), 1);
    for (const std::string& fault : sampler.Faults())
        ADD_FAILURE() << fault;
    sampler.ExpectAllOpened();
}

// What a progress window is when it shows, is painted and hides.
class ProgressWindowLife final : public QObject
{
public:
    struct Showing
    {
        QString title;         // its caption as it showed
        QString doing;         // its line as it showed
        bool laidOut = false;  // the line, the bar and the キャンセル laid out in the window as it showed
        bool painted = false;   // painted with that line and its bar while it showed
        bool afterEnd = false;  // shown once the run had ended
    };

    ProgressWindowLife() { qApp->installEventFilter(this); }
    ~ProgressWindowLife() override { qApp->removeEventFilter(this); }
    ProgressWindowLife(const ProgressWindowLife&) = delete;
    ProgressWindowLife& operator=(const ProgressWindowLife&) = delete;

    // From now on a window that shows shows after its run.
    void RunEnded() { m_ended = true; }
    const std::vector<Showing>& Showings() const { return m_showings; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<CSubProgressDlg*>(watched);
        if (!window)
            return false;
        if (event->type() == QEvent::Show) {
            Showing showing;
            showing.title = window->windowTitle();
            showing.doing = window->doingLine()->text();
            const QRect inside = window->rect();
            showing.laidOut = window->layout() && !window->layout()->geometry().isEmpty() &&
                              inside.contains(window->doingLine()->geometry()) &&
                              inside.contains(window->progressBar()->geometry()) &&
                              inside.contains(window->cancelButton()->geometry()) &&
                              !window->progressBar()->geometry().isEmpty();
            showing.afterEnd = m_ended;
            m_showings.push_back(showing);
            m_shown = window;
        } else if (event->type() == QEvent::Paint && window == m_shown && !m_showings.empty()) {
            m_showings.back().painted = !window->doingLine()->text().isEmpty() &&
                                        window->progressBar()->isVisible() &&
                                        window->testAttribute(Qt::WA_Mapped);
        }
        return false;
    }

private:
    bool m_ended = false;
    const QObject* m_shown = nullptr;
    std::vector<Showing> m_showings;
};

TEST(ProjectReadOnScreen, TheReadsProgressWindowShowsOnlyWholeAndPaintedAndNeverAfterTheRead)
{
    struct Case
    {
        const char* what;
        int cancelledAt;  // キャンセル at that asking; 0: the read goes through
    };
    const Case cases[] = {{"the read done", 0}, {"the read cancelled", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpeningFrame f;
        ProgressWindowLife life;
        QImage picture;  // the window as it showed, for a look
        f.OpenHeld(
            f.large,
            [&] {
                CSubProgressDlg* progress = VisibleProgress();
                if (!progress || life.Showings().empty() || !life.Showings().back().painted)
                    return false;
                picture = progress->grab().toImage();
                if (c.cancelledAt > 0)
                    QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
                return true;
            },
            c.cancelledAt);
        life.RunEnded();
        EXPECT_FALSE(picture.isNull());
        // The window's turns after the read: no progress window comes back, not even for a moment.
        for (int turn = 0; turn < 50; ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(VisibleProgress(), nullptr);
        ASSERT_FALSE(life.Showings().empty());
        for (const ProgressWindowLife::Showing& shown : life.Showings()) {
            EXPECT_EQ(shown.title.toStdString(), "プロジェクト読込み中");
            EXPECT_EQ(shown.doing.toStdString(), "プロジェクト読込み中");
            EXPECT_TRUE(shown.laidOut);
            EXPECT_TRUE(shown.painted);
            EXPECT_FALSE(shown.afterEnd);
        }
        if (c.cancelledAt == 0) {
            picture.save(QDir::current().absoluteFilePath(QStringLiteral("project-read-progress.png")));
        }
    }
}

}  // namespace
