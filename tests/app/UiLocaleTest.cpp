// The program's widgets speak Japanese whatever the environment's locale (the date field's calendar, the
// file dialog's sizes), while every file it writes stays byte for byte what it writes in the C locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLocale>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <map>

#include "CadMapFixture.h"
#include "RsBookProject.h"
#include "TempFolder.h"
#include "WorkbookCheck.h"
#include "app/ScriptedPrompts.h"
#include "app/Startup.h"
#include "app/photos/DateField.h"
#include "cad/CadOutputRun.h"
#include "cad/PhotoPositionShapefiles.h"
#include "model/AppSettings.h"
#include "model/MarkSettingSet.h"
#include "report/LedgerListReport.h"
#include "report/LocationMapReport.h"
#include "report/PhotoListReport.h"
#include "report/PhotoSetReport.h"
#include "report/ProjectPhotoSource.h"
#include "reservoir/RsBookReport.h"

namespace {

// For one scope, the locale of the program's start (or Qt's C locale, as before the program set one);
// then the locale the test found.
class LocaleScope
{
public:
    explicit LocaleScope(bool program)
    {
        if (program)
            app::PrepareApplication(*qApp);
        else
            QLocale::setDefault(QLocale::c());
    }
    ~LocaleScope() { QLocale::setDefault(m_previous); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale m_previous;
};

// Every output the program writes from a project, into `root`: the project file, the settings files, the
// location-map workbooks, the three list workbooks, the survey workbook, the shapefiles and a DXF
// drawing.
void WriteEveryOutput(const QString& root)
{
    Project project;
    ASSERT_TRUE(rsbook_project::MakeProject(root, project));
    ASSERT_EQ(project.Save(), kProjectOk);
    AppSettings settings;
    ASSERT_TRUE(settings.Save(root + QStringLiteral("/KelvorSettings.bin")));
    MarkSettingSet marks;
    ASSERT_TRUE(marks.Save(root + QStringLiteral("/MarkSetting.bin")));

    const QString out = root + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(out));
    // The location maps of pictures, each with its picture; the web maps, which would wait for tiles, not
    // ticked.
    for (LocationMap& map : project.maps.maps) {
        map.outputFlag = map.IsPictureMap() ? 1 : 0;
        if (!map.IsPictureMap())
            continue;
        QImage plan(map.pictureWidth > 0 ? map.pictureWidth : 400, map.pictureHeight > 0 ? map.pictureHeight : 300,
                    QImage::Format_RGB32);
        plan.fill(Qt::white);
        ASSERT_TRUE(plan.save(project.MapFolder() + map.ImageFileName(), "PNG"));
    }
    ReportOutputOptions& o = project.outputOptions;
    o.outputKind = 1;
    o.outputCover = o.outputMapSheets = o.outputLedger = o.outputPhotoList = 1;
    o.placePhotos = 1;
    o.mapQuality = 0;
    o.photoQuality = 0;
    LocationMapReport report(project, LocationMapReport::DefaultTemplatePath());
    ASSERT_EQ(report.Run(out), LocationMapReport::kDone) << report.errorText.toStdString();

    ProjectPhotoSource source{project};
    PhotoListReport photoList(&project, &source);
    PhotoSetReport photoSet(&project, &source, project.photos.photos);
    LedgerListReport ledgerList(&project, &source, 0);
    photoList.fileName = QStringLiteral("photolist");
    photoSet.fileName = QStringLiteral("photoset");
    ledgerList.fileName = QStringLiteral("ledgerlist");
    for (ListReportWriter* writer : std::initializer_list<ListReportWriter*>{&photoList, &photoSet, &ledgerList}) {
        writer->folder = out;
        ASSERT_EQ(writer->WriteBook(), kListWritten) << writer->errorText.toStdString();
    }

    RsBookReport survey(project, RsBookReport::DefaultTemplatePath());
    survey.folder = out;
    survey.SetProgressFactory([] { return std::make_unique<rsbook_project::StepProgress>(0, nullptr); });
    ASSERT_TRUE(survey.WriteRsBook()) << survey.errorText.toStdString();

    ASSERT_TRUE(WritePhotoPositionShapefiles(project.photos, project.ShapefileFolder(), project.name));

    // A drawing of a registered map, written in the CAD fixture's own project and copied beside the rest.
    CadMapFixture cad;
    LocationMap& drawn = cad.AddMap(QStringLiteral("工区"), 0.3);
    cad.Place(drawn, {300, 200}, 30.0, "P1");
    const CadOutputRunResult dxf = WriteTickedMapsDxf(cad.project, nullptr);
    ASSERT_EQ(dxf.written, 1) << dxf.FailureMessage().toStdString();
    const QString drawings = root + QStringLiteral("/cad/");
    ASSERT_TRUE(QDir().mkpath(drawings));
    for (const QString& name : QDir(cad.project.CadFolder()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(cad.project.CadFolder() + name, drawings + name));
}

// What a file holds for the comparison: its bytes; for a workbook a digest of every part but the one
// stamped with the time it was written (read in the test program's shared Python); for a shapefile table
// its bytes without the date of the day it was written.
QByteArray Contents(const QString& path)
{
    if (path.endsWith(QStringLiteral(".xlsx"))) {
        const QJsonObject parts = workbook_check::PartDigests(path);
        EXPECT_FALSE(parts.isEmpty()) << path.toStdString() << " cannot be read as a workbook";
        return QJsonDocument(parts).toJson(QJsonDocument::Compact);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (path.endsWith(QStringLiteral(".dbf")) && bytes.size() > 4)
        bytes.replace(1, 3, QByteArray(3, '\0'));
    return bytes;
}

std::map<QString, QByteArray> FilesUnder(const QString& root)
{
    std::map<QString, QByteArray> files;
    QDirIterator walk(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        files[path.mid(root.size())] = Contents(path);
    }
    return files;
}

}  // namespace

TEST(UiLocale, TheCalendarNamesMonthsAndDaysInJapanese)
{
    LocaleScope locale(true);
    app::CDateField field;
    field.Load(QStringLiteral("2026/12/13"));
    field.show();
    auto* drop = field.findChild<QToolButton*>(QStringLiteral("DateDrop"));
    ASSERT_NE(drop, nullptr);
    QTest::mouseClick(drop, Qt::LeftButton);
    auto* calendar = field.findChild<QCalendarWidget*>();
    ASSERT_TRUE(calendar && calendar->isVisible());
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QStringLiteral("12月"));
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    QStringList heading;
    // The first column holds the week numbers.
    for (int column = 1; column <= 7; ++column)
        heading << days->model()->index(0, column).data().toString();
    // A Japanese week starts on Sunday.
    EXPECT_EQ(heading.join(u' '), QStringLiteral("日 月 火 水 木 金 土"));
    calendar->hide();
}

TEST(UiLocale, TheFileDialogGivesSizesInJapanese)
{
    LocaleScope locale(true);
    TempFolder folder;
    {
        QFile file(folder.file(QStringLiteral("memo.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, 'x'));
    }
    app::ScriptedPrompts prompts;
    prompts.QueueRealFileDialog();
    QString size;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (view) {
            // The dialog reads the folder on a thread of its own: its row comes when that has finished.
            QTRY_VERIFY_WITH_TIMEOUT(view->model()->rowCount(view->rootIndex()) > 0, 20000);
            const QModelIndex row = view->model()->index(0, 1, view->rootIndex());
            QTRY_VERIFY_WITH_TIMEOUT(!row.data().toString().isEmpty(), 20000);
            size = row.data().toString();
        }
        dialog->reject();
    });
    (void)app::Prompts().OpenFileName(nullptr, QStringLiteral("開く"), folder.path(), QString());
    EXPECT_EQ(size, QStringLiteral("100 バイト"));
}

// Every output written under the program's locale is the one written under the C locale.
TEST(UiLocale, EveryFileIsWrittenAsInTheCLocale)
{
    TempFolder c;
    {
        LocaleScope locale(false);
        WriteEveryOutput(c.path());
    }
    ASSERT_FALSE(HasFatalFailure());
    const std::map<QString, QByteArray> inC = FilesUnder(c.path());

    TempFolder japanese;
    {
        LocaleScope locale(true);
        ASSERT_EQ(QLocale().language(), QLocale::Japanese);
        WriteEveryOutput(japanese.path());
    }
    ASSERT_FALSE(HasFatalFailure());
    const std::map<QString, QByteArray> inJapanese = FilesUnder(japanese.path());

    QStringList names;
    for (const auto& [name, bytes] : inC)
        names << name;
    // The project file, the settings, the workbooks, the drawings and the shapefiles are all there.
    for (const char* kind : {".kvr2", "KelvorSettings.bin", "MarkSetting.bin", "photolist.xlsx", "photoset.xlsx",
                             "ledgerlist.xlsx", ".dxf", ".shp", ".dbf"})
        EXPECT_TRUE(names.filter(QString::fromUtf8(kind)).size() > 0) << kind << " in " << names.join(u' ').toStdString();
    ASSERT_EQ(inC.size(), inJapanese.size());
    for (const auto& [name, bytes] : inC) {
        SCOPED_TRACE(name.toStdString());
        const auto other = inJapanese.find(name);
        ASSERT_NE(other, inJapanese.end());
        EXPECT_TRUE(other->second == bytes);
    }
}
