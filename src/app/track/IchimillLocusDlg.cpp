/*
 * Lists the document's tracks on the left and the points of the selected one on the right, and
 * keeps the selection in both grids in step with each track's current point in the document. The
 * selected track is never stored on its own: FillPoints derives it from the track grid's active
 * row, and every path that moves the selection ends in FillPoints or SetCurrentPoint. The hour and
 * minute fields share m_lastHour, m_lastMinute and m_guard, so writing the fields from code is not
 * taken as the user's edit. The host supplies the map zone, the view mode and the closing.
 */
#include "app/track/IchimillLocusDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "app/AppTitle.h"
#include "app/PickedFiles.h"
#include "app/Prompts.h"
#include "app/controls/ExpEdit.h"
#include "app/controls/GridPalette.h"
#include "app/controls/Spread7U.h"
#include "app/doc/TavrelDoc.h"
#include "app/track/TrackActions.h"
#include "fe/geo/PhotoFit.h"
#include "model/AppSettings.h"
#include "model/TrackTable.h"

namespace app {
namespace {

// One colour for the locked cells and the empty area of both grids.
const QColor& kGridColour = GridPalette::kPaleCyan;

// Fixed-point text with the given number of decimals, for example Fixed(35.12345678, 7) gives
// "35.1234568".
QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Only zones 1 to 19 have plane coordinates, so 0 (another map) and -1 (no map) from
// CurrentMapZone fail here.
bool IsPlaneZone(int zone)
{
    return zone >= 1 && zone <= 19;
}

CExpEdit* TimeField(QWidget* parent)
{
    // The field is owned by `parent`, and its width is capped at 40 px so the time row stays
    // compact.
    auto* field = new CExpEdit(parent);
    field->SetIntegerMode(2, INT_MIN, INT_MAX, INT_MAX);
    field->setMaximumWidth(40);
    return field;
}

// An up-down arrow of a time field: it repeats while it is held, by 1 and, once it has been held for 2 s,
// by 10.
class TimeStepButton final : public QToolButton
{
public:
    explicit TimeStepButton(QWidget* parent) : QToolButton(parent) {}

    // The timer is valid only between a left press and its release. For example, a button held for
    // 2.5 s steps by 10, and one held for 1.2 s steps by 1.
    int Step() const { return m_held.isValid() && m_held.elapsed() >= kFastAfterMs ? 10 : 1; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Only the left button starts the timer, so another button's press keeps the previous
        // state.
        if (event->button() == Qt::LeftButton)
            m_held.start();
        QToolButton::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // QAbstractButton emits clicked from the release handler. The base call therefore comes
        // first, so the click that ends a long hold still reads Step() at the held rate. The timer
        // is invalidated only after that.
        QToolButton::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton)
            m_held.invalidate();
    }

private:
    static constexpr qint64 kFastAfterMs = 2000;
    QElapsedTimer m_held;
};

QToolButton* StepButton(Qt::ArrowType arrow, const QString& accessibleName, QWidget* parent)
{
    auto* button = new TimeStepButton(parent);
    button->setArrowType(arrow);
    button->setAccessibleName(accessibleName);
    // Auto-repeat emits clicked again and again while the button is held, and each click reads
    // Step() afresh.
    button->setAutoRepeat(true);
    // Without focus, pressing an arrow does not pull the focus out of the time field, so that
    // field does not finish its edit before the step.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The cast holds only for buttons made by StepButton, which covers all four arrows of this dialog.
int StepOf(const QToolButton* button)
{
    return static_cast<const TimeStepButton*>(button)->Step();
}

}  // namespace

CIchimillLocusDlg::CIchimillLocusDlg(CTavrelDoc& doc, AppSettings& settings, QString settingsPath,
                                     TrackDialogHost& host, QWidget* parent)
    : CKeyPolicyDialog(parent),
      m_doc(doc),
      m_settings(settings),
      m_settingsPath(std::move(settingsPath)),
      m_host(host)
{
    setWindowTitle(QStringLiteral("軌跡(ichimill)"));
    setModal(false);

    m_tracks = new CSpread7U(this);
    m_tracks->SetCols(2);
    // Zero rows until FillTracks sets one row per track.
    m_tracks->SetRows(0);
    m_points = new CSpread7U(this);
    m_points->SetCols(5);
    m_points->SetBlockSelection(1);
    m_points->SetSetupFlag(10, true);  // Ctrl+C copies the selected rows
    for (CSpread7U* grid : {m_tracks, m_points}) {
        grid->SetLockedBackColor(kGridColour);
        grid->SetEmptyAreaColor(kGridColour);
    }
    // Writes the column titles into the header row.
    m_tracks->SetRow(kSpreadHeader);
    m_tracks->SetCol(1);
    m_tracks->SetText(QStringLiteral("端末番号"));
    m_tracks->SetCol(2);
    m_tracks->SetText(QStringLiteral("点数"));

    m_read = new QPushButton(QStringLiteral("読込"), this);
    m_delete = new QPushButton(QStringLiteral("削除"), this);
    m_settingsButton = new QPushButton(QStringLiteral("読込設定"), this);
    m_hour = TimeField(this);
    m_minute = TimeField(this);
    m_hour->setAccessibleName(QStringLiteral("時刻（時）"));
    m_minute->setAccessibleName(QStringLiteral("時刻（分）"));
    m_hour->SetInt(0);
    m_minute->SetInt(0);
    m_hourUp = StepButton(Qt::UpArrow, QStringLiteral("時を増やす"), this);
    m_hourDown = StepButton(Qt::DownArrow, QStringLiteral("時を減らす"), this);
    m_minuteUp = StepButton(Qt::UpArrow, QStringLiteral("分を増やす"), this);
    m_minuteDown = StepButton(Qt::DownArrow, QStringLiteral("分を減らす"), this);
    m_search = new QPushButton(QStringLiteral("検索"), this);
    m_latLon = new QRadioButton(QStringLiteral("緯度経度"), this);
    m_plane = new QRadioButton(QStringLiteral("平面直角座標"), this);
    m_copy = new QPushButton(QStringLiteral("コピー"), this);
    m_copy->setToolTip(QStringLiteral("表の全コピー"));
    m_place = new QPushButton(QStringLiteral("選択写真を軌跡上に配置"), this);
    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    SetOkButton(m_close);
    // Latitude and longitude are the default, so the closing SetHeaders call writes those titles
    // and a table in degrees.
    m_latLon->setChecked(true);

    auto* trackButtons = new QHBoxLayout;
    trackButtons->addWidget(m_read);
    trackButtons->addWidget(m_delete);
    trackButtons->addWidget(m_settingsButton);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(new QLabel(QStringLiteral("時刻"), this));
    timeRow->addWidget(m_hour);
    auto* hourSteps = new QVBoxLayout;
    hourSteps->addWidget(m_hourUp);
    hourSteps->addWidget(m_hourDown);
    timeRow->addLayout(hourSteps);
    timeRow->addWidget(new QLabel(QStringLiteral(":"), this));
    timeRow->addWidget(m_minute);
    auto* minuteSteps = new QVBoxLayout;
    minuteSteps->addWidget(m_minuteUp);
    minuteSteps->addWidget(m_minuteDown);
    timeRow->addLayout(minuteSteps);
    timeRow->addWidget(m_search);
    timeRow->addStretch();
    timeRow->addWidget(m_latLon);
    timeRow->addWidget(m_plane);
    timeRow->addWidget(m_copy);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_place);
    bottom->addStretch();
    bottom->addWidget(m_close);
    auto* left = new QVBoxLayout;
    left->addWidget(m_tracks);
    left->addLayout(trackButtons);
    auto* right = new QVBoxLayout;
    right->addLayout(timeRow);
    right->addWidget(m_points);
    auto* columns = new QHBoxLayout;
    // The track list takes a quarter of the width and the point table three quarters.
    columns->addLayout(left, 1);
    columns->addLayout(right, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(bottom);
    resize(900, 480);

    connect(m_read, &QPushButton::clicked, this, &CIchimillLocusDlg::ReadFile);
    connect(m_delete, &QPushButton::clicked, this, &CIchimillLocusDlg::DeleteTrack);
    connect(m_settingsButton, &QPushButton::clicked, this, &CIchimillLocusDlg::EditSettings);
    connect(m_copy, &QPushButton::clicked, this, &CIchimillLocusDlg::CopyTable);
    connect(m_close, &QPushButton::clicked, this, &CIchimillLocusDlg::accept);
    // Placing photos is the host's work; the dialog only starts it.
    connect(m_place, &QPushButton::clicked, this, [this] {
        m_host.PlacePhotos();
    });
    // "検索" only takes the focus from a time field, whose rule then searches.
    m_search->setFocusPolicy(Qt::StrongFocus);
    connect(m_latLon, &QRadioButton::clicked, this, &CIchimillLocusDlg::SetHeaders);
    connect(m_plane, &QRadioButton::clicked, this, &CIchimillLocusDlg::SetHeaders);
    connect(m_hour, &QLineEdit::editingFinished, this, &CIchimillLocusDlg::HourLeft);
    connect(m_minute, &QLineEdit::editingFinished, this, &CIchimillLocusDlg::MinuteLeft);
    // A down arrow passes the negated step, for example -10 after a 2 s hold.
    connect(m_hourUp, &QToolButton::clicked, this, [this] { StepHour(StepOf(m_hourUp)); });
    connect(m_hourDown, &QToolButton::clicked, this, [this] { StepHour(-StepOf(m_hourDown)); });
    connect(m_minuteUp, &QToolButton::clicked, this, [this] { StepMinute(StepOf(m_minuteUp)); });
    connect(m_minuteDown, &QToolButton::clicked, this, [this] { StepMinute(-StepOf(m_minuteDown)); });
    // Only the old and new rows are used; the third argument is ignored.
    connect(m_tracks, &CSpread7U::LeaveRow, this,
            [this](int row, int newRow, bool*) { OnTrackRowLeaving(row, newRow); });
    connect(m_points, &CSpread7U::LeaveRow, this,
            [this](int row, int newRow, bool*) { OnPointRowLeaving(row, newRow); });

    // FillTracks must run first: it makes a track row active, and SetHeaders then ends in
    // FillPoints, which reads that row to pick the track.
    FillTracks();
    SetHeaders();
}

int CIchimillLocusDlg::Zone() const
{
    return m_host.CurrentMapZone();
}

bool CIchimillLocusDlg::PlaneMode() const
{
    // All four conditions must hold. For example, with "平面直角座標" checked on a zone-0 map, the table
    // stays in latitude and longitude.
    return m_plane->isChecked() && IsPlaneZone(Zone()) && m_selectedTrack >= 0 &&
           !m_doc.GetProject().tracks[static_cast<size_t>(m_selectedTrack)].points.empty();
}

void CIchimillLocusDlg::FillTracks()
{
    const std::vector<LocusTrack>& tracks = m_doc.GetProject().tracks;
    m_tracks->SetRows(static_cast<int>(tracks.size()));
    for (size_t k = 0; k < tracks.size(); ++k) {
        // Grid rows are 1-based, so track k sits in row k + 1.
        m_tracks->SetRow(static_cast<int>(k) + 1);
        m_tracks->SetCol(1);
        m_tracks->SetText(tracks[k].terminalId);
        m_tracks->SetLock(true);
        m_tracks->SetCol(2);
        m_tracks->SetText(QString::number(tracks[k].points.size()));
        m_tracks->SetLock(true);
    }
    // As in the spreadsheet grid the dialog was made for, a grid with rows always has an active cell.
    const int rows = m_tracks->Rows();
    // Clamps the active row into the data rows. With 3 rows, active row 0 becomes row 1 and active
    // row 5 becomes row 3.
    if (rows > 0 && (m_tracks->ActiveRow() < 1 || m_tracks->ActiveRow() > rows))
        m_tracks->SetActiveCell(1, std::min(std::max(m_tracks->ActiveRow(), 1), rows));
    UpdateButtons();
}

void CIchimillLocusDlg::SetHeaders()
{
    const bool plane = m_plane->isChecked();
    const QString titles[5] = {QStringLiteral("日付"), QStringLiteral("時刻"),
                               plane ? QStringLiteral("X (m)") : QStringLiteral("緯度 (°)"),
                               plane ? QStringLiteral("Y (m)") : QStringLiteral("経度 (°)"),
                               QStringLiteral("標高 (m)")};
    m_points->SetRow(kSpreadHeader);
    for (int c = 0; c < 5; ++c) {
        m_points->SetCol(c + 1);
        m_points->SetText(titles[c]);
    }
    FillPoints();
}

void CIchimillLocusDlg::FillPoints()
{
    const std::vector<LocusTrack>& tracks = m_doc.GetProject().tracks;
    // Row 1 maps to track 0. A row outside the tracks, including the header, leaves no selection
    // and an empty table.
    m_selectedTrack = m_tracks->ActiveRow() - 1;
    if (m_selectedTrack < 0 || m_selectedTrack >= static_cast<int>(tracks.size())) {
        m_selectedTrack = -1;
        m_points->SetRows(0);
        UpdateButtons();
        return;
    }
    const LocusTrack& track = tracks[static_cast<size_t>(m_selectedTrack)];
    const int zone = Zone();
    const bool plane = PlaneMode();
    // Remembers the zone the table was built in, so OnLocationMapChanged can tell when a new plane
    // zone needs a rebuild.
    m_tableZone = plane ? zone : 0;
    LocusTrack planar;  // the plane coordinates of the zone, built for the table only
    if (plane) {
        // The copy lets BuildZoneXY add zone coordinates without touching the document's track.
        planar.points = track.points;
        planar.BuildZoneXY(zone);
    }
    // Painting is held off while the rows are written one cell at a time, then turned on again at
    // the end.
    m_points->SetPainting(false);
    m_points->SetRows(static_cast<int>(track.points.size()));
    for (size_t k = 0; k < track.points.size(); ++k) {
        const LocusPoint& point = track.points[k];
        // Degrees get 7 decimals, plane X and Y get 2, and elevation gets 4.
        QString third = Fixed(point.position.latitude, 7);
        QString fourth = Fixed(point.position.longitude, 7);
        if (plane) {
            const Point2 xy = planar.GetZoneXY(static_cast<int>(k), zone);
            third = Fixed(xy.x, 2);
            fourth = Fixed(xy.y, 2);
        }
        const QString cells[5] = {TrackPointDateText(point), TrackPointTimeText(point), third, fourth,
                                  Fixed(point.elevation, 4)};
        m_points->SetRow(static_cast<int>(k) + 1);
        for (int c = 0; c < 5; ++c) {
            m_points->SetCol(c + 1);
            m_points->SetText(cells[c]);
            m_points->SetLock(true);
        }
    }
    m_points->SetPainting(true);
    const int rows = m_points->Rows();
    // Unlike the track grid, an out-of-range active row here always restarts at the first cell.
    if (rows > 0 && (m_points->ActiveRow() < 1 || m_points->ActiveRow() > rows))
        m_points->SetActiveCell(1, 1);
    const int active = m_points->ActiveRow() - 1;
    if (active >= 0 && active < static_cast<int>(track.points.size())) {
        // Filling the table also makes the active row the track's current point in the document,
        // and shows its time in the fields.
        SetCurrentPoint(m_selectedTrack, active);
        ShowTimeOf(active);
    }
    UpdateButtons();
}

void CIchimillLocusDlg::UpdateButtons()
{
    const bool trackSelected = m_selectedTrack >= 0;
    // Delete depends only on there being tracks, since DeleteTrack reads the active row itself.
    m_delete->setEnabled(m_tracks->Rows() > 0);
    m_search->setEnabled(trackSelected);
    m_plane->setEnabled(IsPlaneZone(Zone()));
    m_copy->setEnabled(m_tracks->ActiveRow() > 0 && m_points->Rows() > 0);
    // Placing photos needs a selected track and the overview mode of the view.
    m_place->setEnabled(trackSelected && m_host.ViewMode() == DisplayMode::Overview);
}

void CIchimillLocusDlg::OnLocationMapChanged()
{
    UpdateButtons();
    // When the new map has no plane zone, the plane radio was just disabled, so the table falls
    // back to degrees. Otherwise the table is rebuilt only when the zone differs from the one it
    // shows.
    if (m_plane->isChecked() && !m_plane->isEnabled()) {
        m_latLon->setChecked(true);
        SetHeaders();
    } else if (PlaneMode() && Zone() != m_tableZone) {
        // A map of another plane zone: the table shows the track in that zone's coordinates.
        FillPoints();
    }
}

void CIchimillLocusDlg::SetCurrentPoint(int track, int point)
{
    const std::vector<LocusTrack>& tracks = m_doc.GetProject().tracks;
    if (track < 0 || track >= static_cast<int>(tracks.size()))
        return;
    (void)m_doc.Change(ProjectChange::Display, [&](Project& project) {
        project.tracks[static_cast<size_t>(track)].currentPoint = point;
        return true;
    });
}

void CIchimillLocusDlg::ShowTimeOf(int point)
{
    if (m_selectedTrack < 0)
        return;
    const LocusTrack& track = m_doc.GetProject().tracks[static_cast<size_t>(m_selectedTrack)];
    if (point < 0 || point >= static_cast<int>(track.points.size()))
        return;
    // The guard stops LeaveTimeField and the step handlers from treating this write as the user's
    // entry.
    m_guard = true;
    // The last hour and minute shown are the base for the arrow steps and the fallback of the
    // time-field rule.
    m_lastHour = track.points[static_cast<size_t>(point)].time.hour;
    m_lastMinute = track.points[static_cast<size_t>(point)].time.minute;
    m_hour->SetInt(m_lastHour);
    m_minute->SetInt(m_lastMinute);
    m_guard = false;
}

void CIchimillLocusDlg::SelectTrackPoint(int pointIndex)
{
    if (pointIndex < 0 || m_selectedTrack < 0)
        return;
    const LocusTrack& track = m_doc.GetProject().tracks[static_cast<size_t>(m_selectedTrack)];
    if (pointIndex >= static_cast<int>(track.points.size()))
        return;
    SetCurrentPoint(m_selectedTrack, pointIndex);
    // The point's row is its index + 1.
    m_points->SetActiveCell(1, pointIndex + 1);
    ShowTimeOf(pointIndex);
}

void CIchimillLocusDlg::OnTrackRowLeaving(int row, int newRow)
{
    // A move to the header or nowhere (row 0 or less), or to the same row, changes nothing.
    if (newRow <= 0 || newRow == row)
        return;
    // The track being left loses its current point, so the map stops marking a point on it.
    SetCurrentPoint(row - 1, -1);
    m_tracks->SetActiveCell(m_tracks->ActiveCol() > 0 ? m_tracks->ActiveCol() : 1, newRow);
    // Moves the point grid's active cell to the header, out of the data rows, before the table is
    // refilled for the new track.
    m_points->SetActiveCell(kSpreadHeader, kSpreadHeader);
    FillPoints();
}

void CIchimillLocusDlg::OnPointRowLeaving(int row, int newRow)
{
    if (newRow <= 0 || newRow == row || m_selectedTrack < 0)
        return;
    SetCurrentPoint(m_selectedTrack, newRow - 1);
    ShowTimeOf(newRow - 1);
}

void CIchimillLocusDlg::ReadFile()
{
    // With no project path the button does nothing and gives no message.
    if (!m_doc.GetProject().HasPath())
        return;
    const QString path =
        PickFileToRead(this, QStringLiteral("ichimill軌跡データ読込"), m_settings.lastTrackFolder,
                       QStringLiteral("ichimillデータファイル (*.csv *.CSV);;すべて (*)"));
    if (path.isEmpty())
        return;
    // The current point is cleared first, because the track list is about to change.
    if (m_selectedTrack >= 0)
        SetCurrentPoint(m_selectedTrack, -1);
    // The wait cursor is always restored, since the read returns in every case.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const TrackReadOutcome outcome = ReadTrackFileIntoProject(m_doc, m_settings, path, this);
    QGuiApplication::restoreOverrideCursor();
    // The folder is remembered even when the file could not be used.
    (void)m_settings.Save(m_settingsPath);
    if (!outcome.added)
        return;
    FillTracks();
    // Selects the first new track (index + 1 gives its row) and shows its points from the header
    // down.
    m_tracks->SetActiveCell(1, outcome.firstNewTrack + 1);
    m_points->SetActiveCell(kSpreadHeader, kSpreadHeader);
    FillPoints();
    CentreOnSelectedTrack();
}

void CIchimillLocusDlg::CentreOnSelectedTrack()
{
    if (m_selectedTrack < 0 || m_host.ViewMode() != DisplayMode::Overview)
        return;
    const QSize size = m_host.ViewSize();
    fe::geo::GeoPoint centre;
    int zoom = 0;
    // When no zoom fits the box, the view is left as it was.
    if (fe::geo::FitZoomToBox(m_doc.GetProject().tracks[static_cast<size_t>(m_selectedTrack)].box, centre,
                              zoom, size.width(), size.height()))
        m_host.ShowOverview(centre, zoom);
}

void CIchimillLocusDlg::DeleteTrack()
{
    const int index = m_tracks->ActiveRow() - 1;
    if (index < 0 || index >= static_cast<int>(m_doc.GetProject().tracks.size()))
        return;
    if (!AskYesNo(this, QStringLiteral("軌跡を削除します。\nよろしいですか?"), kProductName))
        return;
    (void)m_doc.Change(ProjectChange::Tracks, [&](Project& project) {
        // After the erase, FillTracks clamps the active row into the shorter list and FillPoints
        // derives the selection again.
        project.tracks.erase(project.tracks.begin() + index);
        return true;
    });
    FillTracks();
    FillPoints();
}

// The reader settings apply only to later reads, so the tables are not refilled.
void CIchimillLocusDlg::EditSettings()
{
    (void)EditTrackReaderSettings(m_settings, m_settingsPath, this);
}

// Copies every point of the selected track, whatever rows are selected. Ctrl+C in the grid copies
// only the selected rows.
void CIchimillLocusDlg::CopyTable()
{
    if (m_selectedTrack < 0)
        return;
    const LocusTrack& track = m_doc.GetProject().tracks[static_cast<size_t>(m_selectedTrack)];
    const bool plane = PlaneMode();
    // The copy is always made, and its zone coordinates are built only in plane mode.
    LocusTrack planar;
    planar.points = track.points;
    if (plane)
        planar.BuildZoneXY(Zone());
    QGuiApplication::clipboard()->setText(TrackTableCopyText(planar, plane, Zone()));
    ShowMessage(
        this,
        QStringLiteral("クリップボードに表のテキストをコピーしました。\nCtrl+Cで選択行のみコピーできます。"),
        kProductName, PromptIcon::Information);
}

void CIchimillLocusDlg::HourLeft()
{
    // The hour is capped at 23, the minute at 59.
    LeaveTimeField(m_hour, m_lastHour, 23);
}

void CIchimillLocusDlg::MinuteLeft()
{
    LeaveTimeField(m_minute, m_lastMinute, 59);
}

void CIchimillLocusDlg::LeaveTimeField(CExpEdit* field, int& lastValid, int maximum)
{
    // Blocks re-entry: SetInt below writes the field again, and a search must not start while the
    // field is half applied.
    if (m_guard)
        return;
    m_guard = true;
    const TimeFieldOutcome outcome = ApplyTimeField(field->text(), lastValid, maximum);
    field->SetInt(outcome.shown);
    lastValid = outcome.lastValid;
    m_guard = false;
    // The search runs after the guard is released, so its own moves of the selection work
    // normally.
    if (outcome.search)
        Search();
}

void CIchimillLocusDlg::StepHour(int step)
{
    if (m_guard)
        return;
    // The sum is written even when out of range, for example 22 + 10 = 32. HourLeft's rule, with a
    // maximum of 23, decides what stays.
    m_hour->SetInt(m_lastHour + step);
    HourLeft();
}

void CIchimillLocusDlg::StepMinute(int step)
{
    if (m_guard)
        return;
    // The minute step can carry into the hour, so the hour field is updated before the minute rule
    // runs.
    const HourMinute next = ::StepMinute(m_lastHour, m_lastMinute, step);
    if (next.hour != m_lastHour) {
        m_hour->SetInt(next.hour);
        m_lastHour = next.hour;
    }
    m_minute->SetInt(next.minute);
    MinuteLeft();
}

void CIchimillLocusDlg::Search()
{
    // An empty field is marked with INT_MAX and gives the "not entered" warning.
    const int hour = m_hour->text().isEmpty() ? INT_MAX : m_hour->GetInt();
    const int minute = m_minute->text().isEmpty() ? INT_MAX : m_minute->GetInt();
    if (hour >= INT_MAX || minute >= INT_MAX) {
        Warn(this, QStringLiteral("時刻が未入力です。"), kProductName);
        return;
    }
    if (m_selectedTrack < 0)
        return;
    const int nearest = NearestPointAtTimeOfDay(
        m_doc.GetProject().tracks[static_cast<size_t>(m_selectedTrack)], hour, minute);
    // -1 means no point was found, and the selection stays as it is.
    if (nearest < 0)
        return;
    m_points->SetActiveCell(1, nearest + 1);
    SetCurrentPoint(m_selectedTrack, nearest);
}

void CIchimillLocusDlg::accept()
{
    // The dialog only hides; the host deletes it and clears the current points.
    hide();
    m_host.Closed();
}

void CIchimillLocusDlg::reject()
{
    // Esc never gets here (the key policy swallows it); the close box does.
    accept();
}

void ClearTrackCurrentPoints(CTavrelDoc& doc)
{
    (void)doc.Change(ProjectChange::Display, [](Project& project) {
        for (LocusTrack& track : project.tracks)
            track.currentPoint = -1;
        return true;
    });
}

}  // namespace app
