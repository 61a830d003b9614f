// The windows the user guide's later pages show, opened as a user opens them over the Excel road's project
// with a track added: the photo ledger (写真台帳) from the work-flow pane, the CAD / shapefile chooser and
// the DXF output, the track dialog and its reading settings from the track menu, and the settings menu's
// dialogs. Each window is photographed alone into <shots>/guide-pages/, which tools/refresh-guide.sh
// copies into docs/guide/images/. The outputs the pages describe are checked where they land: the DXF
// drawing in the project's cad folder, the two shapefile sets in its shapefile folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>

#include "ExcelReportFixture.h"
#include "GridInput.h"
#include "RoadDriver.h"
#include "app/controls/ExpButton.h"
#include "app/controls/Spread7U.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/TrackCommands.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/panes/PaneFlowDlg.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/track/IchimillLocusDlg.h"
#include "model/LocusTrack.h"

namespace {

// The button of the window whose text, read as the user reads it, begins with `text`.
QAbstractButton* ButtonOf(QWidget* window, const QString& text)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && road::PlainText(button->text()).trimmed().startsWith(text))
            return button;
    return nullptr;
}

// The window as it shows, without the desktop around it, as <shots>/<name>.png.
void Picture(road::Road& road, QWidget* window, const QString& name)
{
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000)) << name.toStdString();
    road.Settle();
    const QString file = road.ShotsFolder() + u'/' + name + QStringLiteral(".png");
    EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
}

// A walk along the bank, one point every ten seconds, as the track service records a terminal's day.
LocusTrack BankWalk(const Project& project)
{
    LocusTrack track;
    track.terminalId = QStringLiteral("RTK-01");
    const PhotoRecord& first = project.photos.photos.front();
    for (int k = 0; k < 60; ++k) {
        LocusPoint point;
        point.position = fe::geo::GeoPoint(first.position.longitude + 0.00002 * k,
                                           first.position.latitude + 0.000008 * k);
        point.elevation = 12.5 + 0.01 * k;
        point.date = {2024, 6, 12};
        point.time = {9, k / 6, (k % 6) * 10};
        track.points.push_back(point);
    }
    track.UpdateBounds();
    return track;
}

// The plan of 堤A as a picture made from a CAD drawing in plane coordinates: its "<picture>CAD.mhc" pairs
// the picture's corners, as points of the drawing, with the same points east and north, so that the map
// can go out as a DXF drawing.
bool WriteCadRegistration(const Project& project, const LocationMap& map)
{
    const MapReference& r = map.reference;
    const double metresPerPixel = (r.plane2.x - r.plane1.x) / (r.picture2.x - r.picture1.x);
    QString drawing, plane;
    for (const Point2& corner : {Point2(0, 0), Point2(excel_road::kPlanWidth, excel_road::kPlanHeight),
                                 Point2(excel_road::kPlanWidth, 0), Point2(0, excel_road::kPlanHeight)}) {
        const Point2 eastNorth(r.plane1.x + corner.x * metresPerPixel, r.plane1.y - corner.y * metresPerPixel);
        for (QString* list : {&drawing, &plane})
            *list += QString::number(eastNorth.x, 'g', 17) + u'\n' + QString::number(eastNorth.y, 'g', 17) + u'\n';
    }
    QFile file(project.MapFolder() + QFileInfo(map.ImageFileName()).completeBaseName() + QStringLiteral("CAD.mhc"));
    return file.open(QIODevice::WriteOnly) &&
           file.write((QStringLiteral("1\n4\n") + drawing + QStringLiteral("4\n") + plane + QStringLiteral("1\n0\n")).toUtf8()) > 0;
}

QStringList FilesIn(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files);
}

}  // namespace

TEST(Roads, GuidePages)
{
    road::Road road(QStringLiteral("guide-pages"));
    Project made;
    ASSERT_TRUE(excel_road::MakeProject(road.Work(), made));
    made.tracks.push_back(BankWalk(made));
    ASSERT_TRUE(WriteCadRegistration(made, made.maps.maps.front()));
    ASSERT_EQ(made.Save(), kProjectOk);
    road.Start({made.ProjectFilePath()});
    ASSERT_TRUE(road.Running());
    CMainFrame& frame = road.Frame();
    ASSERT_TRUE(QDir().mkpath(road.ShotsFolder()));

    // 写真台帳: the plan 堤A chosen in the map list, then the work-flow pane's step.
    gridinput::ClickCell(*frame.MapListPane().Grid(), 2, 1);
    auto* flow = frame.findChild<app::CPaneFlowDlg*>();
    ASSERT_TRUE(flow);
    QTest::mouseClick(flow->Header(1), Qt::LeftButton);
    ASSERT_TRUE(road.WaitUntil([&] { return flow->CurrentStage() == 1; }, 3000));
    app::CExpButton* ledgerStep = flow->Step(QStringLiteral("写真台帳"));
    ASSERT_TRUE(ledgerStep);
    ASSERT_TRUE(road.WaitUntil([&] { return ledgerStep->isVisible() && ledgerStep->isEnabled(); }, 3000));
    QTest::mouseClick(ledgerStep, Qt::LeftButton);
    ASSERT_TRUE(road.WaitUntil([&] { return frame.Ledger().DialogVisible(); }, 5000));
    Picture(road, frame.Ledger().Dialog(), QStringLiteral("ledger"));
    QTest::mouseClick(ButtonOf(frame.Ledger().Dialog(), QStringLiteral("閉じる")), Qt::LeftButton);
    // The work-flow pane waits while the ledger shows and comes back once the ledger has closed.
    ASSERT_TRUE(road.WaitUntil([&] { return !frame.Ledger().DialogVisible() && flow->isEnabled(); }, 5000));

    // 写真位置 CAD / シェープ 出力: the chooser, its DXF output with the plan ticked and written, then
    // the shapefiles.
    QTest::mouseClick(flow->Header(2), Qt::LeftButton);
    ASSERT_TRUE(road.WaitUntil([&] { return flow->CurrentStage() == 2; }, 3000));
    app::CExpButton* cadStep = flow->Step(QStringLiteral("写真位置 CAD / シェープ 出力"));
    ASSERT_TRUE(cadStep);
    ASSERT_TRUE(road.WaitUntil([&] { return cadStep->isVisible() && cadStep->isEnabled(); }, 3000));
    bool chooser = false, cad = false;
    road.WhenDialog(QStringLiteral("写真位置 CAD / シェープ 出力"), [&](QDialog* dialog) {
        chooser = true;
        Picture(road, dialog, QStringLiteral("cad-shape-chooser"));
        QTest::mouseClick(ButtonOf(dialog, QStringLiteral("CAD出力")), Qt::LeftButton);
    });
    road.WhenDialog(QStringLiteral("写真位置CAD出力"), [&](QDialog* dialog) {
        cad = true;
        QTest::mouseClick(ButtonOf(dialog, QStringLiteral("全ON")), Qt::LeftButton);
        Picture(road, dialog, QStringLiteral("cad-output"));
        QTest::mouseClick(ButtonOf(dialog, QStringLiteral("DXF出力")), Qt::LeftButton);
        QTest::mouseClick(ButtonOf(dialog, QStringLiteral("閉じる")), Qt::LeftButton);
    });
    QTest::mouseClick(cadStep, Qt::LeftButton);
    ASSERT_TRUE(road.WaitUntil([&] { return chooser && cad && !QApplication::activeModalWidget(); }, 20000));
    bool shapefiles = false;
    road.WhenDialog(QStringLiteral("写真位置 CAD / シェープ 出力"), [&](QDialog* dialog) {
        shapefiles = true;
        QTest::mouseClick(ButtonOf(dialog, QStringLiteral("シェープ出力")), Qt::LeftButton);
    });
    QTest::mouseClick(cadStep, Qt::LeftButton);
    ASSERT_TRUE(road.WaitUntil([&] { return shapefiles && !QApplication::activeModalWidget(); }, 20000));
    const Project& project = road.Document().GetProject();
    EXPECT_EQ(FilesIn(project.CadFolder(), QStringLiteral("*.dxf")).size(), 1u)
        << FilesIn(project.CadFolder(), QStringLiteral("*")).join(u' ').toStdString();
    for (const QString& set : {QStringLiteral("_point"), QStringLiteral("_dir")})
        for (const QString& part : {QStringLiteral(".shp"), QStringLiteral(".shx"), QStringLiteral(".dbf")})
            EXPECT_TRUE(QFileInfo::exists(project.ShapefileFolder() + project.name + set + part))
                << (project.name + set + part).toStdString();
    // Each output's folder was opened for the user.
    for (const QString& folder : {QStringLiteral("/cad"), QStringLiteral("/shapefile")})
        EXPECT_TRUE(std::any_of(road.OpenedFolders().begin(), road.OpenedFolders().end(),
                                [&](const QString& opened) { return QDir::cleanPath(opened).endsWith(folder); }))
            << road.OpenedFolders().join(u' ').toStdString();

    // 軌跡(ichimill): the track chosen in its list shows its points; 読込設定 from its button.
    road.ChooseMenu({QStringLiteral("軌跡"), QStringLiteral("軌跡(ichimill)")});
    ASSERT_TRUE(road.WaitUntil([&] { return frame.Tracks().DialogVisible(); }, 5000));
    app::CIchimillLocusDlg* tracks = frame.Tracks().Dialog();
    gridinput::ClickCell(*tracks->TrackGrid(), 1, 1);
    ASSERT_TRUE(road.WaitUntil([&] { return tracks->PointGrid()->Rows() == 60; }, 3000));
    Picture(road, tracks, QStringLiteral("track-dialog"));
    bool loaderSettings = false;
    road.WhenDialog(QStringLiteral("読込設定"), [&](QDialog* dialog) {
        loaderSettings = true;
        Picture(road, dialog, QStringLiteral("track-reading-settings"));
        QTest::mouseClick(ButtonOf(dialog, QStringLiteral("キャンセル")), Qt::LeftButton);
    });
    QTest::mouseClick(ButtonOf(tracks, QStringLiteral("読込設定")), Qt::LeftButton);
    ASSERT_TRUE(road.WaitUntil([&] { return loaderSettings && !QApplication::activeModalWidget(); }, 20000));
    QTest::mouseClick(ButtonOf(tracks, QStringLiteral("閉じる")), Qt::LeftButton);
    ASSERT_TRUE(road.WaitUntil([&] { return !frame.Tracks().DialogVisible(); }, 5000));

    // The settings menu: each dialog photographed and cancelled.
    const struct
    {
        QString item;
        QString title;
        QString picture;
    } settings[] = {
        {QStringLiteral("コメント定型文編集"), QStringLiteral("コメント定型文編集"), QStringLiteral("comment-templates")},
        {QStringLiteral("写真位置マークの設定"), QStringLiteral("写真位置マークの設定"), QStringLiteral("mark-settings")},
        {QStringLiteral("定型項目名編集"), QStringLiteral("定型項目名編集"), QStringLiteral("fixed-item-names")},
        {QStringLiteral("地図タイル設定"), QStringLiteral("地図タイル設定"), QStringLiteral("tile-settings")},
    };
    for (const auto& s : settings) {
        SCOPED_TRACE(s.item.toStdString());
        bool seen = false;
        road.WhenDialog(s.title, [&](QDialog* dialog) {
            seen = true;
            // The templates' editor with a category of the user's typed in, as a page of the guide shows it.
            if (auto* editor = dialog->findChild<QPlainTextEdit*>()) {
                editor->setFocus(Qt::MouseFocusReason);
                for (const QString& line : {QStringLiteral("@護岸"), QStringLiteral("護岸 施工前"),
                                            QStringLiteral("護岸 基礎工 完了"), QStringLiteral("@法面"),
                                            QStringLiteral("法面 崩落状況"), QStringLiteral("法面 復旧後")}) {
                    QInputMethodEvent commit;
                    commit.setCommitString(line);
                    QApplication::sendEvent(editor, &commit);
                    QTest::keyClick(editor, Qt::Key_Return);
                }
            }
            Picture(road, dialog, s.picture);
            dialog->reject();
        });
        road.ChooseMenu({QStringLiteral("設定"), s.item});
        ASSERT_TRUE(road.WaitUntil([&] { return seen && !QApplication::activeModalWidget(); }, 20000));
    }
    road.CheckPrompts();
    road.Close();
}
