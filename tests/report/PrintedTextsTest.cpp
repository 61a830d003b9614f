// Every workbook of one project as a client prints it: a project with long, realistic texts written as the
// location-map workbooks (the cover, the map sheets V, H and A3, the ledger in each of its layouts, the photo
// list sheet), the photo list workbook, the site location map and the survey, all printed in one LibreOffice
// run. Every text put into a cell or text box is found whole in the printed text, as often as it was put,
// and no two printed lines share area.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ReportProject.h"
#include "WorkbookCheck.h"
#include "report/PhotoListReport.h"
#include "report/ProjectPhotoSource.h"
#include "report/ReportTexts.h"
#include "report/SiteMapReport.h"
#include "reservoir/RsBookReport.h"

namespace {

using report_test::ReportProject;

const QString kSiteName =
    QStringLiteral("国道12号改良工事（第2工区）北側護岸災害復旧工事その2");  // 30 characters
const QString kPondName = QStringLiteral("上の池（うえのいけ）北側堤体下流法面調査区");  // 20 characters
// The name of the web map, which the site location map shows in its callout: 40 characters.
const QString kCalloutName =
    QStringLiteral("国道12号改良工事（第2工区）北側護岸災害復旧工事その2 起点側取付道路部");
// Three lines of about 60 characters in all.
const QString kComment = QStringLiteral(
    "右岸護岸の崩落箇所を上流側から撮影した。\r\n"
    "延長20m、高さ3mにわたり護岸ブロックが流失している。\r\n"
    "応急対策として大型土のうを設置済み。");
const QString kRsBookTemplate = QStringLiteral(KELVOR_SOURCE_DIR "/data/Systems/RsBook.xlsx");
constexpr int kMapPhotos =
    7;  // the map of the V and H sheets and the ledgers: a second column beside the map
constexpr int kA3Photos = 40;  // the A3 map: 36 photos around it, four beyond the print area

struct MapRun
{
    const char* name;
    int mapLayout;  // 0 V, 1 H, 2 A3
    int ledgerLayout;
};

const MapRun kRuns[] = {
    {"V map, ledger V", 0, 0},     {"V map, ledger V6", 0, 1}, {"H map, ledger H", 1, 2},
    {"H map, ledger H6", 1, 3},    {"H map, ledger H1", 1, 4}, {"V map, ledger V3x4", 0, 5},
    {"A3 map, photo list", 2, -1},
};

// The project: map 0 (the site's name) beside the V and H sheets and in the ledgers, map 1 around the A3
// sheet, map 2 a web map named for the callout, the site location map over it, and map 0 in the survey.
void FillProject(ReportProject& f)
{
    f.AddPhotos(kA3Photos);
    for (int k = 0; k < kA3Photos; ++k) {
        // Camera names and names given on the site, long enough to take two lines of the photo list's box
        // (a name no box can hold at a readable size is cut in its middle, see PrintedLayout).
        f.project.photos.photos[size_t(k)].sourceName =
            k % 3 == 0   ? QStringLiteral("DSC_%1.JPG").arg(k, 4, 10, QChar(u'0'))
            : k % 3 == 1 ? QStringLiteral("IMG_20240817_1030%1_HDR.jpg").arg(k % 60, 2, 10, QChar(u'0'))
                         : QStringLiteral("護岸_右岸上流側から撮影_その%1.jpg").arg(k);
    }
    f.AddPictureMap(QStringLiteral("配置"), kMapPhotos);
    f.AddPictureMap(QStringLiteral("全体"), kA3Photos);
    f.AddWebMap(kCalloutName, 3);
    Project& project = f.project;
    project.headerValues.texts[0] = kSiteName + QStringLiteral(" 写真位置図");
    project.headerValues.texts[1] = QStringLiteral("北海道開発局 札幌開発建設部 岩見沢道路事務所");
    project.headerValues.texts[2] = QStringLiteral("株式会社 北央建設 現場代理人 佐々木 健太郎");
    project.headerValues.texts[3] = QStringLiteral("令和6年8月17日 午前10時30分頃");
    project.headerValues.texts[4] = QStringLiteral("令和6年8月19日");
    for (LocationMap& map : project.maps.maps) {
        map.itemValues.texts = {
            QStringLiteral("河川災害 護岸工 ブロック積"), QStringLiteral("一級河川 石狩川水系 幾春別川 右岸"),
            QStringLiteral("岩見沢市栄町3丁目 右岸 12k+300 付近"),
            QStringLiteral("護岸ブロック流失 延長20m\r\n基礎部洗掘 深さ1.5m\r\n背面土砂の吸出し")};
        for (PlacedPhoto& entry : map.photos.entries)
            entry.comment = kComment;
        map.reservoir.includeInBook = 0;
    }
    project.maps.maps[0].name = kSiteName;
    project.maps.maps[1].name = kSiteName;
    ReservoirSheet& survey = project.maps.maps[0].reservoir;
    survey.includeInBook = 1;
    survey.reservoirId = QStringLiteral("T-001");
    survey.reservoirName = kPondName;
    survey.surveyDate = QStringLiteral("2024/08/17");
    const double w = 0.002, h = 0.0015;
    ASSERT_TRUE(project.AddSiteMap(LocationMap::kWebStandard,
                                   Rect2(report_test::kSite.longitude - w, report_test::kSite.latitude - h,
                                         report_test::kSite.longitude + w, report_test::kSite.latitude + h),
                                   report_test::kTileZoom));
}

QStringList SourceNames(const Project& project, int count)
{
    QStringList names;
    for (int k = 0; k < count; ++k)
        names << project.photos.photos[size_t(k)].sourceName;
    return names;
}

// The texts a location-map workbook received, as they must print. A text listed n times prints n times:
// the comment beside a V or H map and again in the ledger.
QStringList ExpectedTexts(const Project& project, const MapRun& run)
{
    const LocationMap& map = project.maps.maps[run.mapLayout == 2 ? 1 : 0];
    const QStringList items(map.itemValues.texts.begin(), map.itemValues.texts.begin() + 3);
    QStringList texts(project.headerValues.texts.begin(), project.headerValues.texts.end());
    texts << map.name;
    if (run.mapLayout != 2) {
        texts << items << DamageSummaryLines(map.itemValues.texts[3]);
        // The comment as a text box prints it: its lines in order, carriage returns aside.
        for (int k = 0; k < kMapPhotos; ++k)
            texts << QString(kComment).remove(u'\r');
    }
    if (run.ledgerLayout >= 0) {
        texts << items;
        for (int k = 0; k < kMapPhotos; ++k)
            texts << QString(kComment).remove(u'\r');
    } else {
        texts << SourceNames(project, kA3Photos);
    }
    texts.removeAll(QString());
    return texts;
}

QString Described(const QJsonArray& list)
{
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

struct Book
{
    QString name;
    QString path;
    QStringList texts;
    int pages;  // at least
};

TEST(PrintedTexts, EveryTextOfEveryWorkbookOfAProjectPrintsWholeAndApart)
{
    TempFolder printed;
    ReportProject f;
    FillProject(f);
    if (HasFatalFailure())
        return;
    ReportOutputOptions& o = f.project.outputOptions;
    o.mapQuality = 0;  // the map pictures at their boxes' sizes: the texts do not depend on their pixels
    o.photoQuality = 0;  // the photos at most 640 × 480, for the same reason
    o.outputCover = 1;
    o.outputMapSheets = 1;
    o.placePhotos = 1;
    o.placePhotoComments = 1;
    o.listOriginalFileName = 1;
    std::vector<Book> books;
    QString outsideNote;
    for (int i = 0; i < int(std::size(kRuns)); ++i) {
        const MapRun& run = kRuns[i];
        SCOPED_TRACE(run.name);
        const int mapIndex = run.mapLayout == 2 ? 1 : 0;
        f.Tick({mapIndex});
        o.mapLayout = run.mapLayout;
        o.outputLedger = run.ledgerLayout >= 0 ? 1 : 0;
        o.ledgerLayout = std::max(run.ledgerLayout, 0);
        o.outputPhotoList = run.ledgerLayout < 0 ? 1 : 0;
        LocationMapReport report(f.project, report_test::kTemplate);
        ASSERT_EQ(report.Run(f.Out()), LocationMapReport::kDone);
        if (run.mapLayout == 2)
            outsideNote = report.OutsidePrintNote();
        const QString book = printed.file(QStringLiteral("texts%1.xlsx").arg(i));
        ASSERT_TRUE(QFile::copy(f.Book(report.MakeReportFileName(mapIndex)), book));
        ASSERT_TRUE(QFile::remove(f.Book(report.MakeReportFileName(mapIndex))));
        books.push_back({QString::fromUtf8(run.name), book, ExpectedTexts(f.project, run), 2});
    }
    // The A3 sheet holds 36 photos around its map; the other four lie right of its print area, and the
    // run says which.
    EXPECT_EQ(outsideNote.toStdString(),
              QStringLiteral(
                  "写真位置図「%1」の写真4枚（No.37、No.38、No.39、No.40）は印刷範囲の外に配置されています。")
                  .arg(kSiteName)
                  .toStdString());

    ProjectPhotoSource source{f.project};
    PhotoListReport photoList(&f.project, &source);
    photoList.folder = printed.path();
    photoList.fileName = QStringLiteral("photolist");
    ASSERT_EQ(photoList.WritePhotoList(), kListWritten) << photoList.errorText.toStdString();
    books.push_back({QStringLiteral("photo list workbook"), printed.file(QStringLiteral("photolist.xlsx")),
                     SourceNames(f.project, kA3Photos), 2});

    SiteMapReport siteMap(nullptr, &f.project);
    siteMap.folder = printed.path();
    siteMap.fileName = QStringLiteral("sitemap");
    ASSERT_TRUE(siteMap.WriteSiteMapBook()) << siteMap.errorText.toStdString();
    books.push_back({QStringLiteral("site location map"),
                     printed.file(QStringLiteral("sitemap.xlsx")),
                     {QStringLiteral("現場位置図"), QStringLiteral("出典：地理院タイル「%1」から引用")
                                                        .arg(AppSettings::Defaults().tileSites.at(0).title)},
                     1});

    RsBookReport survey(f.project, kRsBookTemplate);
    survey.folder = printed.path();
    ASSERT_TRUE(survey.WriteRsBook()) << survey.errorText.toStdString();
    const QStringList surveys = QDir(printed.path()).entryList({QStringLiteral("*_劣化状況評価調査表.xlsx")});
    ASSERT_EQ(surveys.size(), 1);
    ASSERT_TRUE(QFile::rename(printed.file(surveys[0]), printed.file(QStringLiteral("survey.xlsx"))));
    // The eight header sheets and the summary name the pond; the first header sheet gives its ID with it.
    QStringList surveyTexts{QStringLiteral("T-001 ") + kPondName, QStringLiteral("2024/08/17")};
    for (int k = 0; k < 9; ++k)
        surveyTexts << kPondName;
    books.push_back({QStringLiteral("survey"), printed.file(QStringLiteral("survey.xlsx")), surveyTexts, 9});

    QStringList paths;
    for (const Book& book : books)
        paths << book.path;
    workbook_check::ConvertAllToPdf(paths, printed.path());
    for (const Book& book : books) {
        SCOPED_TRACE(book.name.toStdString());
        const QString pdf = QDir(printed.path()).filePath(QFileInfo(book.path).completeBaseName() + ".pdf");
        workbook_check::Keep(book.path);
        workbook_check::Keep(pdf);
        QFile texts(QDir(printed.path()).filePath(QFileInfo(book.path).completeBaseName() + ".json"));
        ASSERT_TRUE(texts.open(QIODevice::WriteOnly));
        texts.write(QJsonDocument(QJsonArray::fromStringList(book.texts)).toJson());
        texts.close();
        int code = -1;
        const QString out = workbook_check::Run(
            "/usr/bin/python3",
            {QStringLiteral(KELVOR_TEST_DATA_DIR "/printed_texts_check.py"), pdf, texts.fileName()}, &code);
        ASSERT_EQ(code, 0) << out.toStdString();
        const QJsonObject result = QJsonDocument::fromJson(out.toUtf8()).object();
        EXPECT_GE(result["pages"].toInt(), book.pages);
        EXPECT_TRUE(result["missing"].toArray().isEmpty())
            << Described(result["missing"].toArray()).toStdString();
        EXPECT_TRUE(result["overlaps"].toArray().isEmpty())
            << Described(result["overlaps"].toArray()).toStdString();
    }
}

}  // namespace
