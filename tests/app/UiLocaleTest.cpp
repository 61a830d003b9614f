// The program's widgets speak Japanese whatever the environment's locale (the date field's calendar, Qt's
// own message boxes, button boxes and file dialog, one face for every window), while every file it writes
// stays byte for byte what it writes in the C locale. CTest runs these cases again with LANG and LC_ALL
// unset, C and ja_JP.UTF-8 (tests/app/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QGlyphRun>
#include <QHeaderView>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QRawFont>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <functional>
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

// For one scope, the locale, translations and face of the program's start (or Qt's C locale, as before the
// program set one); then the locale and face the test found.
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
    ~LocaleScope()
    {
        QLocale::setDefault(m_previous);
        QApplication::setFont(m_font);
    }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale m_previous;
    QFont m_font = QApplication::font();
};

// The words in Latin letters of a text a user reads: an accelerator's letter ("開く(&O)"), and the names of
// file kinds, units and programs a Japanese screen writes in Latin letters too, are not words of it.
QStringList LatinWords(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))).remove(u'&');
    // The patterns of a file filter ("(*.jpg *.JPG)").
    text.remove(QRegularExpression(QStringLiteral("\\(\\*[^)]*\\)")));
    static const QStringList kept = {
        QStringLiteral("OK"),   QStringLiteral("JPEG"),      QStringLiteral("PNG"),
        QStringLiteral("TIFF"), QStringLiteral("KB"),        QStringLiteral("MB"),
        QStringLiteral("GB"),   QStringLiteral("Microsoft"), QStringLiteral("Excel")};
    QStringList words;
    QRegularExpressionMatchIterator found =
        QRegularExpression(QStringLiteral("[A-Za-z]{2,}")).globalMatch(text);
    while (found.hasNext()) {
        const QString word = found.next().captured();
        if (!kept.contains(word))
            words << word;
    }
    return words;
}

// What a user reads of a window and its parts: labels, buttons and their tips, the entries of lists and
// combo boxes, the headings of tables, the actions of its menus; each with where it stands. Entries that
// name files and folders (a file list's names, a path) are the user's own and are left out.
QStringList WordsInLatin(QWidget& window)
{
    QStringList found;
    const auto read = [&](const QString& where, const QString& text) {
        const QStringList words = LatinWords(text);
        if (!words.isEmpty())
            found << QStringLiteral("%1 「%2」").arg(where, text);
    };
    read(QStringLiteral("caption"), window.windowTitle());
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        const QString where = widget->objectName().isEmpty()
                                  ? QString::fromUtf8(widget->metaObject()->className())
                                  : widget->objectName();
        read(where + QStringLiteral(" tip"), widget->toolTip());
        if (auto* label = qobject_cast<QLabel*>(widget))
            read(where, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            read(where, button->text());
        if (auto* view = qobject_cast<QAbstractItemView*>(widget);
            view && view->model() && !qobject_cast<QHeaderView*>(widget)) {
            const QAbstractItemModel& model = *view->model();
            for (int column = 0; column < model.columnCount(view->rootIndex()); ++column)
                read(where + QStringLiteral(" heading"), model.headerData(column, Qt::Horizontal).toString());
            // The first column of a file list names the files; a place list names the user's folders.
            for (int row = 0; row < model.rowCount(view->rootIndex()); ++row)
                for (int column = 1; column < model.columnCount(view->rootIndex()); ++column)
                    read(where, model.index(row, column, view->rootIndex()).data().toString());
        }
        if (auto* combo = qobject_cast<QComboBox*>(widget);
            combo && combo->objectName() != QStringLiteral("lookInCombo"))
            for (int k = 0; k < combo->count(); ++k)
                read(where, combo->itemText(k));
    }
    for (QAction* action : window.findChildren<QAction*>())
        read(QStringLiteral("action"), action->text());
    return found;
}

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

// A folder for the file dialogs to show: a sub-folder 写真 and three files of 100 bytes, 1.5 KB and 3 MB.
void FillFolder(const TempFolder& folder)
{
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("写真"))));
    for (const auto& [name, bytes] :
         {std::pair<const char*, int>{"memo.txt", 100}, {"plan.jpg", 1536}, {"site.png", 3 * 1024 * 1024}}) {
        QFile file(folder.file(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(bytes));
    }
}

}  // namespace

// The calendar is headed as a Japanese one is: the year before the month ("2026年12月"), the days of the
// week from Sunday, and no column of week numbers; the heading follows the arrows.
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
    // What the bar above the days shows, left to right.
    const auto heading = [calendar] {
        auto* bar = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
        std::vector<std::pair<int, QString>> shown;
        for (QWidget* part : bar ? bar->findChildren<QWidget*>() : QList<QWidget*>()) {
            if (!part->isVisibleTo(calendar))
                continue;
            if (auto* label = qobject_cast<QLabel*>(part))
                shown.emplace_back(part->x(), label->text());
            else if (auto* button = qobject_cast<QToolButton*>(part); button && !button->text().isEmpty())
                shown.emplace_back(part->x(), button->text());
        }
        std::sort(shown.begin(), shown.end());
        QStringList texts;
        for (const auto& [x, text] : shown)
            texts << text;
        return texts.join(u' ');
    };
    EXPECT_EQ(heading(), QStringLiteral("2026年12月"));
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    QStringList weekdays;
    for (int column = 0; column < days->model()->columnCount(); ++column)
        weekdays << days->model()->index(0, column).data().toString();
    // A Japanese week starts on Sunday, and no column counts the weeks.
    EXPECT_EQ(weekdays.join(u' '), QStringLiteral("日 月 火 水 木 金 土"));
    auto* next = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"));
    ASSERT_NE(next, nullptr);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(heading(), QStringLiteral("2027年1月"));
    calendar->hide();
}

// Qt's own buttons and dialogs speak Japanese whatever LANG and LC_ALL say: the buttons of the program's
// real message boxes and of a button box, and everything the real file dialogs show (labels, buttons and
// their tips, the headings, sizes, kinds and dates of the files, the menu's actions).
TEST(UiLocale, QtsOwnButtonsAndDialogsSpeakJapanese)
{
    LocaleScope locale(true);
    struct Boxed
    {
        app::PromptButtons buttons;
        QString texts;
    };
    const Boxed boxes[] = {
        {app::PromptButtons::Ok, QStringLiteral("OK")},
        {app::PromptButtons::OkCancel, QStringLiteral("OK キャンセル")},
        {app::PromptButtons::YesNo, QStringLiteral("はい いいえ")},
        {app::PromptButtons::YesNoCancel, QStringLiteral("はい いいえ キャンセル")},
    };
    for (const Boxed& boxed : boxes) {
        QStringList shown;
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton* button : box->buttons())
                shown << button->text().remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
            QTest::keyClick(box, Qt::Key_Escape);
            if (box->isVisible())
                box->done(QMessageBox::Cancel);
        });
        (void)app::ShowMessage(nullptr, QStringLiteral("確かめます。"), {}, app::PromptIcon::Question,
                               boxed.buttons);
        QStringList expected = boxed.texts.split(u' ');
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected);
    }

    QDialogButtonBox buttonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                               QDialogButtonBox::No | QDialogButtonBox::Save | QDialogButtonBox::Close |
                               QDialogButtonBox::Apply);
    for (QAbstractButton* button : buttonBox.buttons())
        EXPECT_TRUE(LatinWords(button->text()).isEmpty()) << button->text().toStdString();

    TempFolder folder;
    FillFolder(folder);
    ASSERT_FALSE(HasFatalFailure());
    // Each kind of file dialog the program runs: what it shows once the folder is read.
    const std::function<void()> asks[] = {
        [&] { (void)app::Prompts().OpenFileName(nullptr, QStringLiteral("開く"), folder.path(), QString()); },
        [&] {
            (void)app::Prompts().SaveFileName(nullptr, QStringLiteral("保存"), folder.file("写真台帳.xlsx"),
                                              QStringLiteral("Excel ブック (*.xlsx)"),
                                              QStringLiteral("xlsx"));
        },
        [&] { (void)app::Prompts().ExistingFolder(nullptr, QStringLiteral("フォルダ"), folder.path()); },
    };
    for (const auto& ask : asks) {
        QStringList latin;
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = true;
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            if (view) {
                // The dialog reads the folder on a thread of its own: its rows come when that has finished.
                QTRY_VERIFY_WITH_TIMEOUT(view->model()->rowCount(view->rootIndex()) > 0, 20000);
                QTRY_VERIFY_WITH_TIMEOUT(
                    !view->model()->index(0, 3, view->rootIndex()).data().toString().isEmpty(), 20000);
            }
            latin = WordsInLatin(*dialog);
            dialog->reject();
        });
        ask();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(latin.isEmpty()) << latin.join(u'\n').toStdString();
    }
}

// The file dialog writes a file's size, kind and date as a Japanese desktop does, each column wide enough
// for what it holds, and opens in the user's home folder when it is given no folder that is there.
TEST(UiLocale, TheFileDialogGivesSizesInJapanese)
{
    LocaleScope locale(true);
    TempFolder folder;
    FillFolder(folder);
    ASSERT_FALSE(HasFatalFailure());
    app::ScriptedPrompts prompts;
    prompts.QueueRealFileDialog();
    std::map<QString, QStringList> rows;  // by file name: size, kind, date
    QStringList cut;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (view) {
            // The dialog reads the folder on a thread of its own: its rows come when that has finished.
            QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(view->rootIndex()), 4, 20000);
            QTRY_VERIFY_WITH_TIMEOUT(
                !view->model()->index(3, 3, view->rootIndex()).data().toString().isEmpty(), 20000);
            for (int row = 0; row < 4; ++row) {
                QStringList cells;
                for (int column = 1; column <= 3; ++column) {
                    const QModelIndex cell = view->model()->index(row, column, view->rootIndex());
                    cells << cell.data().toString();
                    if (view->sizeHintForIndex(cell).width() > view->columnWidth(column))
                        cut << cells.back();
                }
                rows[view->model()->index(row, 0, view->rootIndex()).data().toString()] = cells;
            }
        }
        dialog->reject();
    });
    (void)app::Prompts().OpenFileName(nullptr, QStringLiteral("開く"), folder.path(), QString());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[QStringLiteral("memo.txt")].value(0), QStringLiteral("100 バイト"));
    EXPECT_EQ(rows[QStringLiteral("plan.jpg")].value(0), QStringLiteral("1.5 KB"));
    EXPECT_EQ(rows[QStringLiteral("site.png")].value(0), QStringLiteral("3.0 MB"));
    EXPECT_EQ(rows[QStringLiteral("写真")].value(1), QStringLiteral("フォルダー"));
    const QDateTime written = QFileInfo(folder.file(QStringLiteral("memo.txt"))).lastModified();
    EXPECT_EQ(rows[QStringLiteral("memo.txt")].value(2), written.toString(QStringLiteral("yyyy/MM/dd H:mm")));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u' ').toStdString();

    // No folder, or one that is not there: the user's home folder, never the folder the program started in.
    for (const QString& given : {QString(), folder.file(QStringLiteral("消えたフォルダ/"))}) {
        prompts.QueueRealFileDialog();
        QString opened;
        QTimer::singleShot(0, [&opened] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                opened = dialog->directory().absolutePath();
                dialog->reject();
            }
        });
        (void)app::Prompts().OpenFileName(nullptr, QStringLiteral("開く"), given, QString());
        EXPECT_EQ(opened, QDir::homePath()) << given.toStdString();
    }
}

// Every window takes one face, the same for Latin letters and Japanese, whatever the environment's locale
// (fontconfig answers the platform's face by the language: a fixed-pitch one under ja_JP).
TEST(UiLocale, EveryWindowTakesOneFaceWhateverTheLocale)
{
    LocaleScope locale(true);
    QLabel label(QStringLiteral("Version 2 撮影写真取込み"));
    QTextLayout layout(label.text(), label.font());
    layout.beginLayout();
    (void)layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        faces << run.rawFont().familyName();
    faces.removeDuplicates();
    // The face's name as fontconfig gives it under a Japanese locale, or under any other.
    ASSERT_EQ(faces.size(), 1) << faces.join(u',').toStdString();
    EXPECT_TRUE(faces[0] == QStringLiteral("IPAPGothic") || faces[0] == QStringLiteral("IPA Pゴシック"))
        << faces[0].toStdString();
    EXPECT_FALSE(QFontInfo(label.font()).fixedPitch());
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
