/*
 * Runs the modeless dialog that sets up the project's site location map and which location maps it
 * shows. Every edit goes through Change, which sets m_changing around CTavrelDoc::Change.
 * OnProjectChanged therefore ignores the notices the dialog causes itself, and each command
 * refills the controls with RefreshControls afterwards. RefreshControls raises m_busy while it
 * rewrites grid and radios, so the signals it sets off do not run commands. Commands call
 * StoreControls first, so the grid's check marks reach the project before a refill overwrites
 * them. The host is told after each change so the main view follows.
 */
#include "app/sitemap/CmdSiteMapDlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <climits>

#include "app/AppTitle.h"
#include "app/Prompts.h"
#include "app/WindowEnd.h"
#include "app/controls/GridPalette.h"
#include "app/controls/Spread7U.h"
#include "app/controls/SpreadCells.h"
#include "app/doc/TavrelDoc.h"
#include "app/maps/SetCoordSystemNoDlg.h"
#include "app/sitemap/SiteMapDialogHost.h"
#include "fe/StaticTables.h"
#include "fe/Unset.h"
#include "model/AppSettings.h"
#include "model/Project.h"
#include "report/SiteMapZoom.h"

namespace app {
namespace {

// Text colour of the explanatory notes made by NoteLabel.
const QColor kNoteText(128, 0, 0);
const QColor& kEmptyArea = GridPalette::kPaleCyan;
const QColor& kLockedBack = GridPalette::kGrey;
const QColor& kOpenBack = GridPalette::kWhite;
const QColor& kNumberBack = GridPalette::kCream;
const QColor& kCurrentNumberBack = GridPalette::kYellow;

QLabel* NoteLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kNoteText);
    label->setPalette(palette);
    return label;
}

}  // namespace

CCmdSiteMapDlg::CCmdSiteMapDlg(CTavrelDoc& document, SiteMapDialogHost& host, QWidget* parent)
    : CKeyPolicyDialog(parent), m_document(document), m_host(host)
{
    setWindowTitle(QStringLiteral("現場位置図"));
    setModal(false);
    // Controls must exist before GetSiteMap-driven state and RefreshControls touch them.
    BuildControls();
    // The photo positions are shown while a site map is first set up.
    m_photos->setChecked(GetSiteMap() == nullptr);
    RefreshControls();
    // Connected after the first refill, so that refill takes no notice.
    connect(&m_document, &CTavrelDoc::ProjectChanged, this, &CCmdSiteMapDlg::OnProjectChanged);
}

void CCmdSiteMapDlg::BuildControls()
{
    m_setFromView = new QPushButton(QStringLiteral("現表示範囲で設定"), this);
    m_clear = new QPushButton(QStringLiteral("クリア"), this);
    m_photos = new QCheckBox(QStringLiteral("写真位置確認"), this);
    const QString radioTexts[3] = {QStringLiteral("地理院地図(標準地図)"),
                                   QStringLiteral("地理院地図(淡色地図)"),
                                   QStringLiteral("地理院地図(写真)")};
    auto* background = new QGroupBox(QStringLiteral("背景"), this);
    auto* radios = new QVBoxLayout(background);
    for (int k = 0; k < LocationMap::kBaseMapCount; ++k) {
        m_radios[k] = new QRadioButton(radioTexts[k], background);
        radios->addWidget(m_radios[k]);
        connect(m_radios[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                OnBaseMap(LocationMap::KindOfBaseMap(k));
        });
    }
    m_zoom = new QLabel(this);
    m_zoom->setObjectName(QStringLiteral("ZoomLevel"));
    m_zoom->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_zoom->setMinimumWidth(40);
    m_zone = new QLabel(this);
    m_zone->setObjectName(QStringLiteral("Zone"));
    m_zone->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_zone->setMinimumWidth(40);
    m_setZone = new QPushButton(QStringLiteral("設定"), this);
    m_hint = NoteLabel(QStringLiteral("メインビュークリックで位置変更できます。"), this);
    m_close = new QPushButton(QStringLiteral("閉じる"), this);

    m_grid = new CSpread7U(this);
    m_grid->SetCols(3);
    m_grid->SetCol(3);
    // Column 3 holds a check box per map: the show flag that StoreControls reads.
    m_grid->SetColKind(SpreadCellKind::Check);
    SetSpreadCellText(*m_grid, 1, kSpreadHeader, QStringLiteral("No"));
    SetSpreadCellText(*m_grid, 2, kSpreadHeader, QStringLiteral("写真位置図名称"));
    SetSpreadCellText(*m_grid, 3, kSpreadHeader, QStringLiteral("表示"));
    m_grid->SetColWidth(1, 4);
    m_grid->SetColWidth(2, 26);
    m_grid->SetColWidth(3, 5);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->SetLockedBackColor(kLockedBack);
    m_grid->SetEmptyAreaColor(kEmptyArea);
    // The width is the sum of the columns plus 24 pixels and both frame edges; the row header is
    // hidden, so it adds nothing.
    m_grid->setMinimumWidth(m_grid->horizontalHeader()->length() + 24 + m_grid->frameWidth() * 2);
    m_grid->setMinimumHeight(200);

    connect(m_setFromView, &QPushButton::clicked, this, &CCmdSiteMapDlg::OnSetFromView);
    connect(m_clear, &QPushButton::clicked, this, &CCmdSiteMapDlg::OnClear);
    connect(m_setZone, &QPushButton::clicked, this, &CCmdSiteMapDlg::OnSetZone);
    connect(m_photos, &QCheckBox::clicked, this, &CCmdSiteMapDlg::OnPhotoCheck);
    connect(m_close, &QPushButton::clicked, this, &CCmdSiteMapDlg::OnClose);
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int oldRow, int oldCol) {
                // Qt counts from 0 and the spread from 1, so each index is raised by one: leaving
                // the grid reports a row of -1, which becomes 0.
                OnGridLeaveCell(oldCol + 1, oldRow + 1, col + 1, row + 1);
            });
    connect(m_grid, &CSpread7U::ButtonClicked, this,
            [this](int col, int row, int) { OnGridCheck(col, row); });
    // The close button is the one Enter clicks; Esc never closes the dialog.
    SetOkButton(m_close);

    auto* top = new QHBoxLayout;
    top->addWidget(m_setFromView);
    top->addWidget(m_clear);
    top->addStretch();
    top->addWidget(m_photos);
    auto* settings = new QGridLayout;
    settings->addWidget(background, 0, 0, 3, 1);
    settings->addWidget(new QLabel(QStringLiteral("ズームレベル"), this), 0, 1);
    settings->addWidget(m_zoom, 0, 2);
    settings->addWidget(
        NoteLabel(QStringLiteral("\"現表示範囲で設定\" 時の\nズームレベルを反映します。"), this), 0, 3, 1, 2);
    settings->addWidget(new QLabel(QStringLiteral("平面直角座標系番号"), this), 1, 1);
    settings->addWidget(m_zone, 1, 2);
    settings->addWidget(m_setZone, 1, 3);
    settings->addWidget(NoteLabel(QStringLiteral("設定時、スケールを表示します。"), this), 2, 1, 1, 4);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_hint);
    bottom->addStretch();
    bottom->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(settings);
    layout->addWidget(new QLabel(QStringLiteral("図示する写真位置図"), this));
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
}

const LocationMap* CCmdSiteMapDlg::GetSiteMap(const CTavrelDoc& document)
{
    const LocationMapList& siteMaps = document.GetProject().siteMaps;
    // Only the first site map is ever used; an empty list gives null, which disables clear and
    // unchecks the radios.
    return siteMaps.Count() > 0 ? &siteMaps.maps.front() : nullptr;
}

QString CCmdSiteMapDlg::ZoneLabelText(int zone)
{
    // Zones 1 to 19 get their numeral; 0, the value stored for "no zone", and anything else show
    // "－".
    return zone >= 1 && zone <= 19 ? fe::tables::ZoneNumeral(zone) : QStringLiteral("－");
}

bool CCmdSiteMapDlg::ShowsPhotos() const
{
    return m_photos->isChecked();
}

int CCmdSiteMapDlg::ActiveRow() const
{
    const int row = m_grid->ActiveRow();
    // A row outside 1..Rows, including any row of an empty grid, is reported as kNoSiteMapRow.
    return row >= 1 && row <= m_grid->Rows() ? row : kNoSiteMapRow;
}

QRadioButton* CCmdSiteMapDlg::BaseMapRadio(int kind) const
{
    const int base = LocationMap::BaseMapOfKind(kind);
    // A kind with no base-map index gives null.
    return base >= 0 ? m_radios[base] : nullptr;
}

void CCmdSiteMapDlg::ShowSiteMapsInView()
{
    m_host.SiteMapsChanged();
}

void CCmdSiteMapDlg::RefreshControls()
{
    // Set first so the radio toggles and cell changes set off while refilling do not run OnBaseMap
    // or UpdateControlStates.
    m_busy = true;
    // Remembered before SetRows, so the same row can be made current again if it still exists.
    const int activeRow = m_grid->ActiveRow();
    m_grid->SetPainting(false);
    const Project& project = m_document.GetProject();
    m_zone->setText(ZoneLabelText(project.siteMapZone));

    const int rows = project.maps.Count();
    m_grid->SetRows(rows);
    for (int row = 1; row <= rows; ++row) {
        const LocationMap& map = project.maps.maps[size_t(row - 1)];
        // Picture maps have no coordinates; their show check is written as 0 whatever showCallout
        // holds.
        const bool located = map.kind != LocationMap::kPicture;
        SetSpreadCellText(*m_grid, 1, row, QString::number(row));
        SetSpreadCellText(*m_grid, 2, row, map.name);
        SetSpreadCellCheck(*m_grid, 3, row, located && map.showCallout ? 1 : 0);
        // The number and the name are shown only; the check of a map without coordinates stays off.
        m_grid->SetBlockMode(true);
        m_grid->SetCol(1);
        m_grid->SetRow(row);
        m_grid->SetCol2(2);
        m_grid->SetRow2(row);
        m_grid->SetLock(true);
        m_grid->SetBlockMode(false);
        m_grid->SetCol(3);
        m_grid->SetRow(row);
        m_grid->SetLock(!located);
        // A map without coordinates cannot be drawn on the site map: its row is grey; the others white.
        SetSpreadBlockBackColor(*m_grid, 2, row, 3, row, located ? kOpenBack : kLockedBack);
    }
    // With 5 rows and a remembered row 3, row 3 is current again; if the grid shrank to 2 rows, no
    // cell is set.
    if (activeRow >= 1 && activeRow <= rows)
        m_grid->SetActiveCell(std::max(1, m_grid->ActiveCol()), activeRow);

    if (const LocationMap* siteMap = GetSiteMap()) {
        // Any kind other than pale or photo shows the standard radio.
        const int kind = siteMap->kind == LocationMap::kWebPale || siteMap->kind == LocationMap::kWebPhoto
                             ? siteMap->kind
                             : LocationMap::kWebStandard;
        BaseMapRadio(kind)->setChecked(true);
        // INT_MIN stands for "no zoom stored" and shows an empty label.
        m_zoom->setText(siteMap->tileZoom == INT_MIN ? QString() : QString::number(siteMap->tileZoom));
    } else {
        // No radio is checked without a site map.
        for (QRadioButton* radio : m_radios)
            radio->setAutoExclusive(false);
        for (QRadioButton* radio : m_radios)
            radio->setChecked(false);
        for (QRadioButton* radio : m_radios)
            radio->setAutoExclusive(true);
        m_zoom->setText(QStringLiteral("-"));
    }
    m_grid->SetPainting(true);
    UpdateControlStates();
    m_busy = false;
}

void CCmdSiteMapDlg::ColourGrid()
{
    // Only the number column is coloured, so the current map stands out without touching the white
    // or grey of columns 2 and 3.
    const int rows = m_grid->Rows();
    const int current = m_grid->ActiveRow();
    for (int row = 1; row <= rows; ++row) {
        m_grid->SetCol(1);
        m_grid->SetRow(row);
        m_grid->SetBackColor(row == current ? kCurrentNumberBack : kNumberBack);
    }
}

void CCmdSiteMapDlg::UpdateControlStates()
{
    m_clear->setEnabled(GetSiteMap() != nullptr);
    const int row = ActiveRow();
    // The hint about clicking the view is live only when the current row's map is shown.
    m_hint->setEnabled(row >= 1 && GetSpreadCellCheck(*m_grid, 3, row) == 1);
    ColourGrid();
    // The view highlights the map of the active row.
    m_host.SwitchesChanged();
}

bool CCmdSiteMapDlg::Change(ProjectChanges kinds, const std::function<bool(Project&)>& edit)
{
    m_changing = true;
    // Any ProjectChanged sent during this call sees m_changing and returns early.
    const ProjectChangeOutcome outcome = m_document.Change(kinds, edit);
    m_changing = false;
    return outcome.changed;
}

void CCmdSiteMapDlg::OnProjectChanged(const ProjectNotice& notice)
{
    const ProjectChanges kinds = notice.kinds;
    // The dialog's own changes refill it themselves; a callout stored by the view changes no control.
    if (m_changing || m_calloutHeld || m_busy)
        return;
    // Other kinds of change leave the grid and radios as they are.
    if (kinds & (ProjectChange::Maps | ProjectChange::SiteMaps))
        RefreshControls();
}

void CCmdSiteMapDlg::StoreControls()
{
    const int rows = m_grid->Rows();
    std::vector<std::uint8_t> shown;
    for (int row = 1; row <= rows; ++row)
        shown.push_back(GetSpreadCellCheck(*m_grid, 3, row) != 0 ? 1 : 0);
    (void)Change(ProjectChange::Maps, [&shown](Project& project) {
        bool changed = false;
        // Only as many maps as both the grid and the project have are compared: with 3 rows and 2
        // maps, only the first two are compared.
        for (size_t k = 0; k < shown.size() && k < project.maps.maps.size(); ++k) {
            LocationMap& map = project.maps.maps[k];
            // Picture maps keep their flag, and an unchanged flag is not counted, so an edit that
            // alters nothing returns false.
            if (map.kind == LocationMap::kPicture || map.showCallout == shown[k])
                continue;
            map.showCallout = shown[k];
            changed = true;
        }
        return changed;
    });
}

void CCmdSiteMapDlg::OnSetFromView()
{
    // The checks are stored before the refill that follows would overwrite them.
    StoreControls();
    Rect2 box;
    int kind = 0;
    int zoom = 0;
    // The view's box is taken at aspect 0.7; without a view nothing happens.
    if (!m_host.VisibleLatLongBox(box, kind, zoom, 0.7))
        return;
    if (!LocationMap::IsWebKind(kind))
        kind = LocationMap::kWebStandard;
    // The id limit matters only when a new site map has to be made; an existing one is updated in
    // place.
    if (m_document.GetProject().siteMaps.Count() == 0 && !m_document.GetProject().siteMaps.HasFreeId()) {
        ShowMessage(this, QStringLiteral("現場位置図の番号が上限に達したため、現場位置図を作成できません。"),
                    kProductName, PromptIcon::Warning);
        return;
    }
    (void)Change(ProjectChange::SiteMaps, [&](Project& project) {
        if (project.siteMaps.Count() == 0)
            return project.AddSiteMap(kind, box, zoom);
        LocationMap& siteMap = project.siteMaps.maps.front();
        siteMap.box = box;
        siteMap.kind = kind;
        // The site map keeps its zoom when the view's zoom would make its picture too large to print.
        if (SiteMapZoomFits(box, zoom))
            siteMap.tileZoom = zoom;
        // The outline is rebuilt from the new box.
        siteMap.UpdateOutline();
        return true;
    });
    // The controls are refilled once the project has changed and again after the view is fitted,
    // so they match the project after each step.
    RefreshControls();
    ShowSiteMapsInView();
    m_host.FitView();
    RefreshControls();
}

void CCmdSiteMapDlg::OnBaseMap(int kind)
{
    // A toggle caused by RefreshControls, or one made with no site map, changes nothing.
    if (m_busy || !GetSiteMap())
        return;
    (void)Change(ProjectChange::SiteMaps, [kind](Project& project) {
        LocationMap& siteMap = project.siteMaps.maps.front();
        // An unchanged kind saves nothing, yet the view is still redrawn and fitted.
        if (siteMap.kind == kind)
            return false;
        siteMap.kind = kind;
        return true;
    });
    ShowSiteMapsInView();
    m_host.FitView();
    RefreshControls();
}

void CCmdSiteMapDlg::OnClear()
{
    if (!GetSiteMap())
        return;
    // The dialog may have ended while the question was open; then nothing is changed.
    if (ShowMessage(this, QStringLiteral("現場位置図をクリアします。\nよろしいですか?"), kProductName,
                    PromptIcon::Question, PromptButtons::YesNo) == PromptAnswer::No ||
        WindowEnded(this))
        return;
    (void)Change(ProjectChange::SiteMaps | ProjectChange::Maps, [](Project& project) {
        // The files of site map 0 under the map folder are deleted before the list is emptied.
        project.siteMaps.DeleteMap(0, project.MapFolder());
        project.siteMaps.Clear();
        for (LocationMap& map : project.maps.maps) {
            // Every callout loses its anchor, and each map with coordinates is shown again.
            map.calloutAnchor = fe::geo::GeoPoint(kUnset, kUnset);
            if (map.HasCoordinates())
                map.showCallout = 1;
        }
        return true;
    });
    RefreshControls();
    ShowSiteMapsInView();
    UpdateControlStates();
}

void CCmdSiteMapDlg::OnSetZone()
{
    StoreControls();
    // The picker starts on the site maps' zone and leaves the program's settings as they are.
    AppSettings settings = m_document.appSettings;
    settings.planeZone = m_document.GetProject().siteMapZone;
    CSetCoordSystemNoDlg picker(settings, this);
    // Closed, or its project replaced, while the picker was up: the zone is for no project now.
    if (picker.exec() != QDialog::Accepted || WindowEnded(this))
        return;
    // A picker answer other than 1 stores zone 0, shown as "－".
    const int zone = picker.ZoneChosen() == 1 ? picker.SelectedZone() : 0;
    (void)Change(ProjectChange::SiteMaps, [zone](Project& project) {
        if (project.siteMapZone == zone)
            return false;
        project.SetSiteMapZone(zone);
        return true;
    });
    RefreshControls();
}

void CCmdSiteMapDlg::OnPhotoCheck()
{
    // The photo check lives only in the dialog; the view reads it through ShowsPhotos.
    m_host.SwitchesChanged();
}

void CCmdSiteMapDlg::OnGridLeaveCell(int /*col*/, int /*row*/, int /*newCol*/, int newRow)
{
    // A newRow below 1, as when focus leaves the grid, changes nothing.
    if (m_busy || newRow < 1)
        return;
    UpdateControlStates();
}

void CCmdSiteMapDlg::OnGridCheck(int col, int /*row*/)
{
    // Only clicks on the show column (3) store anything.
    if (m_busy || col != 3)
        return;
    StoreControls();
    UpdateControlStates();
    ShowSiteMapsInView();
}

void CCmdSiteMapDlg::OnClose()
{
    // The checks are stored before the host ends the dialog.
    StoreControls();
    m_host.CloseRequested();
}

bool CCmdSiteMapDlg::KeepsEnter(QWidget* focus) const
{
    // Only the grid keeps Enter; everywhere else Enter clicks the close button.
    return focus == m_grid || m_grid->isAncestorOf(focus);
}

void CCmdSiteMapDlg::closeEvent(QCloseEvent* event)
{
    // The title bar's close does what "閉じる" does; the frame destroys the dialog.
    event->ignore();
    OnClose();
}

}  // namespace app
