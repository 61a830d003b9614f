// The import tool (bgx with Systems/bgxdxf.py) on drawings made by tests/bgx/data/drawings.py: the
// picture it leaves is judged by its pixels, a refusal by its exit code and message, and every run by
// the peak memory of the tool and its renderer.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <utility>
#include <vector>

#include "FileBytes.h"
#include "TempFolder.h"
#include "fe/AppFolders.h"
#include "fe/PathUtil.h"
#include "model/MapImportFiles.h"

namespace {

const QString kDrawings = QStringLiteral(KELVOR_TEST_DATA_DIR "/drawings.py");

// What a run of the tool left.
struct Outcome
{
    int exitCode = -1;
    qint64 peakKb = 0;
    double seconds = 0;
    QImage picture;
    QString message;
    // The registration's drawing point of the picture's top-left corner and pixels per drawing unit.
    double x0 = 0;
    double y1 = 0;
    double scale = 0;

    QPoint Pixel(double x, double y) const { return QPoint(int((x - x0) * scale), int((y1 - y) * scale)); }

    bool DarkNear(QPoint at) const
    {
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const QPoint p = at + QPoint(dx, dy);
                if (picture.rect().contains(p) && qGray(picture.pixel(p)) < 128)
                    return true;
            }
        }
        return false;
    }

    // How many of nine points evenly along the drawing's segment from (xa, ya) to (xb, yb) have a dark
    // pixel next to them.
    int InkAlong(double xa, double ya, double xb, double yb) const
    {
        int inked = 0;
        for (int k = 1; k <= 9; ++k)
            inked += DarkNear(Pixel(xa + (xb - xa) * k / 10, ya + (yb - ya) * k / 10)) ? 1 : 0;
        return inked;
    }

    // Dark pixels in the drawing's rectangle from (xa, ya) to (xb, yb).
    int InkIn(double xa, double ya, double xb, double yb) const
    {
        const QRect area = QRect(Pixel(xa, yb), Pixel(xb, ya)).intersected(picture.rect());
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
        }
        return dark;
    }
};

class DrawingImport : public ::testing::Test
{
protected:
    void SetUp() override { fe::DeleteFolderTree(fe::GetTempFolderPath()); }
    void TearDown() override { fe::DeleteFolderTree(fe::GetTempFolderPath()); }

    // A drawing to make: its file name in the temp folder, the drawings.py command and the arguments after
    // the path.
    struct Drawing
    {
        QString name;
        QStringList what;
    };

    // Makes the drawings with one run of drawings.py and returns their paths, in order.
    QStringList Make(const std::vector<Drawing>& drawings)
    {
        QStringList arguments{kDrawings};
        QStringList paths;
        for (const Drawing& drawing : drawings) {
            paths.append(temp.file(drawing.name));
            if (arguments.size() > 1)
                arguments.append(QStringLiteral("+"));
            arguments += QStringList{drawing.what.front(), paths.back()} + drawing.what.mid(1);
        }
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), arguments);
        EXPECT_TRUE(python.waitForFinished(300000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return paths;
    }
    QString Make(const QString& name, const QStringList& what) { return Make({{name, what}}).front(); }

    // Runs the tool on the drawing, measured; `settings` ("NAME=value") are added to its environment.
    Outcome Import(const QString& drawing, const QStringList& settings = {})
    {
        fe::DeleteFolderTree(fe::GetTempFolderPath());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KELVOR_WRITABLE_FOLDER"), fe::GetWritableFolder());
        // Its large blocks made as they are touched, not at once (tools/sanitizer): the peak is what it uses.
        environment.insert(QStringLiteral("KELVOR_PAGES_ON_TOUCH"), QStringLiteral("1"));
        for (const QString& setting : settings)
            environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        // Measured from a small process of its own: a program started by this test would count the test's
        // own memory as its peak.
        QProcess runner;
        runner.setProcessEnvironment(environment);
        runner.start(QStringLiteral("/usr/bin/python3"),
                     {kDrawings, QStringLiteral("run"), fe::GetExeFolder() + QStringLiteral("bgx"), drawing});
        EXPECT_TRUE(runner.waitForFinished(600000));
        Outcome outcome;
        const QStringList figures = QString::fromUtf8(runner.readAllStandardOutput()).split(u' ');
        if (figures.size() == 3) {
            outcome.exitCode = figures[0].toInt();
            outcome.peakKb = figures[1].toLongLong();
            outcome.seconds = figures[2].toDouble();
        }
        const fe::PathParts parts(drawing);
        const QString made = fe::GetTempFolderPath() + parts.name;
        outcome.picture = QImage(made + QStringLiteral(".png"));
        outcome.message = ReadBgxMessage();
        const QList<QByteArray> numbers = ReadAll(made + QStringLiteral(".mhc")).simplified().split(' ');
        if (numbers.size() == 9 && numbers[7].toDouble() != numbers[5].toDouble()) {
            outcome.x0 = numbers[5].toDouble();
            outcome.y1 = numbers[6].toDouble();
            outcome.scale = numbers[3].toDouble() / (numbers[7].toDouble() - numbers[5].toDouble());
        }
        std::printf("%s: exit %d, peak %lld MB, %.1f s\n", qPrintable(parts.name + u'.' + parts.extension),
                    outcome.exitCode, outcome.peakKb / 1024, outcome.seconds);
        return outcome;
    }

    // A matplotlib under `stubs` (for PYTHONPATH) that only leaves the file `stubs`/loaded when it is
    // loaded: a drawing refused before it is drawn is refused without loading what draws it.
    static bool WriteMarkingMatplotlib(const QString& stubs)
    {
        if (!QDir().mkpath(stubs + QStringLiteral("/matplotlib")))
            return false;
        WriteAll(stubs + QStringLiteral("/matplotlib/__init__.py"),
                 "import os\n"
                 "open(os.path.join(os.path.dirname(__file__), '..', 'loaded'), 'w').close()\n"
                 "raise ImportError('a stand-in')\n");
        return QFileInfo::exists(stubs + QStringLiteral("/matplotlib/__init__.py"));
    }

    TempFolder temp;
};

// Each case runs as a process of its own, and a tree without the times of earlier runs starts them in the
// order they stand here: the longest stand first, so that none of them is the run's last to start.

TEST_F(DrawingImport, ABigDrawingIsDrawnWithinItsMemoryBoundAndRefusedBeyondIt)
{
    const QString drawing =
        Make(QStringLiteral("lines.dxf"), {QStringLiteral("lines"), QStringLiteral("40000")});
    const Outcome drawn = Import(drawing);
    ASSERT_EQ(drawn.exitCode, 0) << drawn.message.toStdString();
    EXPECT_FALSE(drawn.picture.isNull());
    // The pictures of the entities are drawn one by one, not kept: the drawing's memory is its reading.
    EXPECT_LT(drawn.peakKb, 400 * 1024);

    const qint64 boundMb = drawn.peakKb / 1024 * 2 / 3;
    const Outcome refused = Import(drawing, {QStringLiteral("KELVOR_BGX_MEMORY_MB=%1").arg(boundMb)});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("メモリ"))) << refused.message.toStdString();
    EXPECT_TRUE(refused.picture.isNull());
    EXPECT_LT(refused.peakKb, (boundMb + 64) * 1024);
}

// Japanese texts are drawn with their own glyphs, read in the encoding their drawing is written in, and
// taken whole into the picture. From R2007 on a drawing is written in UTF-8 whatever code page its header
// names (ANSI_1252 as written by default): its texts are drawn as the same texts written in Shift-JIS
// into an R12 drawing, not as the Latin or Shift-JIS reading of their UTF-8 bytes, which differ in glyphs
// and in width. The texts are of full-width characters reaching past every other entity: each is measured
// as wide as it is drawn, and the picture's extent takes it whole, with the margin after its last
// character.
TEST_F(DrawingImport, JapaneseTextsAreReadInTheirDrawingsEncodingAndDrawnWholeWithTheirOwnGlyphs)
{
    // Two texts of nine full-width characters, laid out alike: characters the font lacked would be drawn
    // as the same empty boxes for both.
    const char* texts[2] = {"護岸工平面図断面図", "道路橋側面図縦断図"};
    struct Case
    {
        const char* version;
        int text;
    };
    // Written in UTF-8: R2018, and R2007, the first version written so; in Shift-JIS: R12.
    const Case cases[] = {{"R2018", 0}, {"R2007", 1}, {"R12", 0}, {"R12", 1}};
    std::vector<Drawing> drawings;
    for (const Case& c : cases) {
        drawings.push_back(
            {QStringLiteral("%1-%2.dxf").arg(QLatin1String(c.version)).arg(c.text),
             {QStringLiteral("text"), QLatin1String(c.version), QString::fromUtf8(texts[c.text])}});
    }
    const QStringList paths = Make(drawings);
    ASSERT_EQ(paths.size(), qsizetype(std::size(cases)));
    Outcome drawn[std::size(cases)];
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(qPrintable(drawings[k].name));
        drawn[k] = Import(paths[int(k)]);
        const Outcome& outcome = drawn[k];
        ASSERT_EQ(outcome.exitCode, 0) << outcome.message.toStdString();
        ASSERT_FALSE(outcome.picture.isNull());
        // The text stands 10 high at (10, 20); left of x = 38 the line from (0, 0) to (100, 50) runs below
        // it. The nine characters end near x = 136.
        EXPECT_GT(outcome.InkIn(10, 20, 38, 30), 500);
        EXPECT_EQ(outcome.InkAlong(0, 0, 100, 50), 9);
        EXPECT_GT(outcome.InkIn(105, 18, 125, 32), 300);  // the characters beyond the line's end
        // Nothing is cut by the picture's right edge: its last columns lie in the margin.
        const int width = outcome.picture.width();
        int edgeInk = 0;
        for (int x = width - width / 100; x < width; ++x) {
            for (int y = 0; y < outcome.picture.height(); ++y)
                edgeInk += qGray(outcome.picture.pixel(x, y)) < 128 ? 1 : 0;
        }
        EXPECT_EQ(edgeInk, 0);
    }
    // Each text in its own glyphs: the two texts differ in both encodings.
    EXPECT_NE(drawn[0].picture, drawn[1].picture);
    EXPECT_NE(drawn[2].picture, drawn[3].picture);
    // A text written in UTF-8 is drawn as the same text written in Shift-JIS.
    for (const auto& [utf8, shiftJis] : {std::pair{0, 2}, std::pair{1, 3}}) {
        SCOPED_TRACE(cases[utf8].version);
        EXPECT_EQ(drawn[utf8].picture, drawn[shiftJis].picture);
        EXPECT_DOUBLE_EQ(drawn[utf8].scale, drawn[shiftJis].scale);
    }
}

TEST_F(DrawingImport, DrawingsOtherProgramsOpenAreDrawnWithWhatTheyHold)
{
    // The drawing without a header in Shift-JIS reads as the same drawing written in UTF-8.
    struct Case
    {
        const char* what;
        const char* name;
    };
    const Case cases[] = {
        {"empty_handles", "handles.dxf"},  // its entities' handles are empty
        {"proxy", "proxy.dxf"},            // two proxy entities whose graphics cannot be read or walked
    };
    std::vector<Drawing> drawings = {{QStringLiteral("sjis.dxf"), {"r12_entities", "cp932"}},
                                     {QStringLiteral("utf8.dxf"), {"r12_entities", "utf-8"}}};
    for (const Case& c : cases)
        drawings.push_back({QLatin1String(c.name), {QLatin1String(c.what)}});
    const QStringList paths = Make(drawings);

    const Outcome shiftJis = Import(paths[0]);
    const Outcome utf8 = Import(paths[1]);
    for (const Outcome* entitiesOnly : {&shiftJis, &utf8}) {
        ASSERT_EQ(entitiesOnly->exitCode, 0) << entitiesOnly->message.toStdString();
        // Its lines lie on a layer the drawing does not define.
        for (double y : {0.0, 40.0, 80.0})
            EXPECT_EQ(entitiesOnly->InkAlong(0, y, 200, y), 9) << y;
        EXPECT_GT(entitiesOnly->InkIn(10, 50, 60, 70), 300);  // 護岸工
    }
    EXPECT_EQ(shiftJis.picture, utf8.picture);

    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        const Outcome outcome = Import(paths[2 + int(k)]);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.isEmpty());
        EXPECT_EQ(outcome.InkAlong(0, 0, 100, 50), 9);
    }
}

TEST_F(DrawingImport, DrawingsThatCannotMakeAMapAreRefusedWithAMessageAndNoPicture)
{
    const QString photo = temp.file("photo.dxf");
    WriteAll(photo,
             QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00", 14) + QByteArray(2000, '\x5A'));
    const QString stubs = temp.file("stubs");
    const QString loaded = stubs + QStringLiteral("/loaded");
    ASSERT_TRUE(WriteMarkingMatplotlib(stubs));
    struct Case
    {
        const char* name;
        QStringList what;  // the drawings.py command and its arguments, or none for the photo renamed .dxf
        const char* says;
        bool drawn;  // refused only once it is drawn
    };
    const Case cases[] = {
        // ten blocks each inserting the next ten times
        {"fan_out.dxf", {"fan_out"}, "図形が多すぎる", false},
        {"huge.dxf", {"huge"}, "座標が大きすぎます", false},  // a line out to 1e300
        // one line from the origin out to the point
        {"far_east.dxf", {"far", "5e7", "5e7"}, "座標が大きすぎます", false},
        {"far_west.dxf", {"far", "-5e7", "-5e7"}, "座標が大きすぎます", false},
        {"far_south.dxf", {"far", "10", "-5e7"}, "座標が大きすぎます", false},
        // all it holds is on a frozen layer
        {"frozen.dxf", {"frozen"}, "描かれる線や文字がありません", true},
        {"photo.dxf", {}, "壊れているか、DXF形式ではありません", false},
    };
    std::vector<Drawing> drawings;
    for (const Case& c : cases) {
        if (!c.what.isEmpty())
            drawings.push_back({QLatin1String(c.name), c.what});
    }
    const QStringList made = Make(drawings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(loaded);
        const QString drawing = c.what.isEmpty() ? photo : temp.file(QLatin1String(c.name));
        ASSERT_TRUE(c.what.isEmpty() || made.contains(drawing));
        const Outcome outcome =
            Import(drawing, c.drawn ? QStringList() : QStringList{QStringLiteral("PYTHONPATH=") + stubs});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_TRUE(outcome.message.contains(QString::fromUtf8(c.says))) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.picture.isNull());
        EXPECT_FALSE(QFileInfo::exists(loaded)) << "matplotlib was loaded";
        // Refused before anything is expanded: the fan-out costs no more than a small drawing.
        EXPECT_LT(outcome.peakKb, 300 * 1024);
    }
}

// What a drawing costs is counted before it is spent: a drawing of lines whose reading takes more memory
// than the tool may use (400,000 lines, for a bound of 768 MB), however its group codes are written, is
// refused before it is read, and a
// text of a million characters, drawn glyph by glyph for minutes, before anything is drawn. Neither loads
// the drawing machinery (a matplotlib that only leaves a mark stands in for it), and the tool stays far
// below its memory bound: a reading begun would be ended only past the bound, by the memory watch.
TEST_F(DrawingImport, DrawingsTooCostlyToReadOrDrawAreRefusedBeforeTheCostIsSpent)
{
    const QString stubs = temp.file("stubs");
    const QString loaded = stubs + QStringLiteral("/loaded");
    ASSERT_TRUE(WriteMarkingMatplotlib(stubs));
    struct Case
    {
        const char* name;
        QStringList what;
        QStringList settings;
        const char* says;
    };
    const Case cases[] = {
        {"many_lines.dxf",
         {"lines", "400000"},
         {"KELVOR_BGX_MEMORY_MB=768"},
         "768MBを超えるメモリが必要です"},
        // The same drawing as some writers put it: every group code right-aligned to four places.
        {"four_place_codes.dxf",
         {"lines", "400000", "%4d"},
         {"KELVOR_BGX_MEMORY_MB=768"},
         "768MBを超えるメモリが必要です"},
        {"long_text.dxf", {"long_text", "1000000"}, {}, "文字が多すぎる"},
    };
    std::vector<Drawing> drawings;
    for (const Case& c : cases)
        drawings.push_back({QLatin1String(c.name), c.what});
    const QStringList made = Make(drawings);
    ASSERT_EQ(made.size(), qsizetype(std::size(cases)));
    for (int k = 0; k < int(made.size()); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        QFile::remove(loaded);
        const Outcome outcome =
            Import(made[k], c.settings + QStringList{QStringLiteral("PYTHONPATH=") + stubs});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_TRUE(outcome.message.contains(QString::fromUtf8(c.says))) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.picture.isNull());
        EXPECT_FALSE(QFileInfo::exists(loaded)) << "matplotlib was loaded";
        // Counting the lines reads the file a piece at a time: the file whole would take more than this.
        EXPECT_LT(outcome.peakKb, 128 * 1024);
    }
}

TEST_F(DrawingImport, LinesAreDrawnInTheirColoursWithTheVeryLightOnesDark)
{
    const Outcome outcome = Import(Make(QStringLiteral("light.dxf"), {QStringLiteral("undefined_layer")}));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.message.toStdString();
    EXPECT_EQ(outcome.InkAlong(0, 0, 200, 0), 9);      // on a layer the drawing does not define
    EXPECT_EQ(outcome.InkAlong(0, 40, 200, 40), 9);    // true colour white
    EXPECT_EQ(outcome.InkAlong(0, 80, 200, 80), 9);    // colour 254, a light grey
    EXPECT_EQ(outcome.InkAlong(0, 120, 200, 120), 9);  // yellow
    EXPECT_EQ(outcome.InkIn(10, 10, 190, 30), 0);      // between the lines the picture stays white
    // Red is dark enough on white: it stays red.
    int red = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        const QRgb pixel = outcome.picture.pixel(outcome.Pixel(100, 160) + QPoint(0, dy));
        red += qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80 ? 1 : 0;
    }
    EXPECT_GE(red, 1);
}

// Every file below the folder, as paths relative to it, sorted.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// The installed tool, run on its own or as the program starts it, keeps everything it and its drawing
// script write in the program's folder: nothing lands elsewhere in the home folder (no folder named for
// the tool, no matplotlib settings or font cache in ~/.config or ~/.cache).
TEST(InstalledImportTool, WritesNothingInTheHomeOutsideTheProgramsFolder)
{
    TempFolder root;
    const QString tool = root.file("usr/lib/kelvor/bgx");
    ASSERT_TRUE(QDir().mkpath(root.file("usr/lib/kelvor")));
    ASSERT_TRUE(QDir().mkpath(root.file("usr/share/kelvor/Systems")));
    ASSERT_TRUE(QFile::copy(fe::GetExeFolder() + QStringLiteral("bgx"), tool));
    // The drawing script and the modules beside it.
    const QDir systems(fe::GetShippedFolder() + QStringLiteral("Systems"));
    for (const QString& script : systems.entryList({QStringLiteral("*.py")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(systems.filePath(script), root.file("usr/share/kelvor/Systems/" + script)));
    const QString drawing = root.file("line.dxf");
    WriteAll(drawing, "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n100.0\n21\n50.0\n"
                      "31\n0.0\n0\nENDSEC\n0\nEOF\n");
    struct Case
    {
        const char* name;
        bool byTheProgram;  // the program names its writable folder to the tool
    };
    for (const Case& c : {Case{"on its own", false}, Case{"started by the program", true}}) {
        SCOPED_TRACE(c.name);
        TempFolder home;
        TempFolder given;
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        environment.insert(QStringLiteral("HOME"), home.path());
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            environment.insert(QLatin1String(name), qEnvironmentVariable(name));
        if (c.byTheProgram)
            environment.insert(QStringLiteral("KELVOR_WRITABLE_FOLDER"), given.path());
        QProcess run;
        run.setProcessEnvironment(environment);
        run.start(tool, {drawing});
        ASSERT_TRUE(run.waitForFinished(-1));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        const QString writable = c.byTheProgram ? given.path() + u'/' : home.file(".local/share/kelvor/");
        EXPECT_FALSE(QImage(writable + QStringLiteral("temp/line.png")).isNull());
        EXPECT_FALSE(FilesBelow(writable + QStringLiteral("matplotlib")).isEmpty());
        QStringList outside;
        for (const QString& file : FilesBelow(home.path())) {
            if (!file.startsWith(QStringLiteral(".local/share/kelvor/")))
                outside.append(file);
        }
        EXPECT_EQ(outside.join(u' ').toStdString(), "") << "written in the home folder";
        if (c.byTheProgram) {
            EXPECT_EQ(FilesBelow(home.path()).join(u' ').toStdString(), "");
        }
    }
}

}  // namespace

// The reading cost is counted from the records the reader will read: on small drawings whose group codes
// 0 stand in each form the reader takes (any width, blanks before or after, leading zeros, a sign, a
// carriage return), the tool's count equals the reader's, and layers named "0" and other codes holding
// zeros are not counted.
TEST(DrawingRecordCount, EveryFormOfGroupCodeZeroTheReaderTakesIsCounted)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {kDrawings, QStringLiteral("zero_codes"),
                                                      fe::GetShippedFolder() + QStringLiteral("Systems")});
    ASSERT_TRUE(python.waitForFinished(120000));
    const QString counts = QString::fromUtf8(python.readAllStandardOutput());
    EXPECT_EQ(python.exitCode(), 0) << counts.toStdString() << python.readAllStandardError().toStdString();
    EXPECT_TRUE(counts.contains(QStringLiteral("'   0' 8 8"))) << counts.toStdString();
}
