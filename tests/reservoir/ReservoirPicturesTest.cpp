/*
 * Tests the reservoir picture helpers: copying a chosen picture into the project's image folder
 * without overwriting, reading a survey picture or naming why it can't be read, loading a stored
 * picture with an 800 × 600 checkerboard placeholder when it can't be shown, and removing a
 * picture only once no map's table names it. Each test makes its files in a temporary folder, and
 * ProjectInFolder puts the project's folder inside that one, so the image folder and any links
 * stay within the test's own files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "DamagedJpeg.h"
#include "TempFolder.h"
#include "model/Project.h"
#include "reservoir/ReservoirPictures.h"

namespace {

// Succeeds only when the file opens and every byte is written; a short write counts as failure.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A plain green picture, 40 × 30 by default, the size the load tests expect back from a readable
// stored picture.
bool WritePng(const QString& path, int width = 40, int height = 30)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    return picture.save(path, "PNG");
}

// A project with a folder and a name, its folder made.
struct ProjectInFolder
{
    // The folder ends with a slash, so the image folder is that path with "image/" appended, as
    // the copy test checks.
    ProjectInFolder()
    {
        project.folder = temp.path() + QStringLiteral("/現場/");
        project.name = QStringLiteral("工事");
        QDir().mkpath(project.folder);
    }
    TempFolder temp;
    Project project;
};

// The placeholder's squares are grey, so the red channel alone tells them apart.
std::uint32_t Grey(const QImage& picture, int x, int y)
{
    return qRed(picture.pixel(x, y));
}

}  // namespace

TEST(ReservoirPictures, CopiesNeverOverwriteAndCountFromZero)
{
    ProjectInFolder site;
    const QString source = site.temp.file(QStringLiteral("a.png"));
    ASSERT_TRUE(WritePng(source));
    ReservoirPictureFile file(ReservoirImageFolder(site.project));
    EXPECT_EQ(file.folder, site.project.folder + QStringLiteral("image/"));
    QStringList names;
    // The same source is copied three times: the first copy keeps its name, and the later ones get
    // _0 and then _1 before the extension.
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(CopyPictureIntoReservoirFolder(file, source));
        names.append(file.fileName);
    }
    EXPECT_EQ(names, (QStringList{"a.png", "a_0.png", "a_1.png"}));
    EXPECT_EQ(QDir(file.folder).entryList(QDir::Files).size(), 3);

    // A failed copy leaves fileName empty, so the name of the earlier copy cannot be taken for
    // this one.
    EXPECT_FALSE(CopyPictureIntoReservoirFolder(file, site.temp.file(QStringLiteral("gone.png"))));
    EXPECT_TRUE(file.fileName.isEmpty());
}

TEST(ReservoirPictures, ProjectWithoutPathHasNoFolderAndCopiesNothing)
{
    TempFolder temp;
    const QString source = temp.file(QStringLiteral("a.png"));
    ASSERT_TRUE(WritePng(source));
    Project project;
    EXPECT_TRUE(ReservoirImageFolder(project).isEmpty());
    ReservoirPictureFile file(ReservoirImageFolder(project));
    EXPECT_FALSE(CopyPictureIntoReservoirFolder(file, source));
    QImage picture;
    EXPECT_FALSE(file.Load(picture, QStringLiteral("a.png")));
    // With an empty image folder nothing may be made relative to the working directory, such as a
    // folder named "image".
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("image")));
    // Loading still gives a picture, the 800 × 600 placeholder, rather than an empty one.
    EXPECT_EQ(LoadReservoirPicture(project, QStringLiteral("a.png")).size(), QSize(800, 600));
}

TEST(ReservoirPictures, PlaceholderIsAnEightyPixelCheckerboard)
{
    const QImage placeholder = ReservoirPlaceholder();
    ASSERT_EQ(placeholder.size(), QSize(800, 600));
    EXPECT_EQ(placeholder.depth(), 24);
    // Squares are 80 pixels: (0, 0) and (80, 80) lie in squares of 120, and their neighbours along
    // either axis in squares of 100.
    EXPECT_EQ(Grey(placeholder, 0, 0), 120u);
    EXPECT_EQ(Grey(placeholder, 79, 79), 120u);
    EXPECT_EQ(Grey(placeholder, 80, 0), 100u);
    EXPECT_EQ(Grey(placeholder, 0, 80), 100u);
    EXPECT_EQ(Grey(placeholder, 80, 80), 120u);
    // Column 9 and row 7 add up to an even 16, the shade of the first square; row 6 adds up to 15
    // and gets the other shade.
    EXPECT_EQ(Grey(placeholder, 799, 599), 120u);  // column 9, row 7
    EXPECT_EQ(Grey(placeholder, 799, 519), 100u);  // column 9, row 6
}

// A chosen picture is read whole and within bounds, or refused with the reason.
TEST(ReservoirPictures, ChosenPicturesAreReadOrRefusedWithTheReason)
{
    TempFolder temp;
    const QByteArray jpeg = damagedjpeg::Plain(320, 240);
    const struct
    {
        const char* name;
        QByteArray bytes;  // empty: the file is not made
        SurveyPictureRead expected;
    } cases[] = {
        {"gone.png", {}, SurveyPictureRead::kMissing},
        {"photo.jpg", jpeg, SurveyPictureRead::kRead},
        {"cut.jpg", jpeg.left(jpeg.size() * 6 / 10), SurveyPictureRead::kUnreadable},
        {"cut_with_end.jpg", damagedjpeg::TruncatedWithEnd(jpeg), SurveyPictureRead::kUnreadable},
        {"text.png", QByteArray("this is not a picture\n"), SurveyPictureRead::kUnreadable},
        {"huge.jpg", damagedjpeg::ClaimingSize(jpeg, 20000, 20000), SurveyPictureRead::kTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = temp.file(QString::fromUtf8(c.name));
        // Cases with no bytes are never written, which is how gone.png reaches kMissing.
        if (!c.bytes.isEmpty()) {
            ASSERT_TRUE(WriteFile(path, c.bytes));
        }
        QImage picture;
        EXPECT_EQ(ReadSurveyPicture(path, QSize(), picture), c.expected);
        // The picture is filled only when the read succeeds; every refusal leaves it null.
        EXPECT_EQ(picture.isNull(), c.expected != SurveyPictureRead::kRead);
    }
    const QString png = temp.file(QStringLiteral("good.png"));
    ASSERT_TRUE(WritePng(png, 400, 100));
    QImage picture;
    // A 400 × 100 picture bounded by 200 × 200 is scaled keeping its proportions: the width halves
    // to 200, so the height becomes 50.
    ASSERT_EQ(ReadSurveyPicture(png, QSize(200, 200), picture), SurveyPictureRead::kRead);
    EXPECT_EQ(picture.size(), QSize(200, 50));
}

// A table picture that cannot be read, or a stored name that leaves the image folder, shows the
// placeholder; a good one is read.
TEST(ReservoirPictures, StoredPicturesThatCannotBeShownGiveThePlaceholder)
{
    ProjectInFolder site;
    const QString folder = ReservoirImageFolder(site.project);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(WritePng(folder + QStringLiteral("good.png")));
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("bad.jpg"), damagedjpeg::Plain(64, 64).left(300)));
    ASSERT_TRUE(WritePng(site.project.folder + QStringLiteral("outside.png")));
    // Links: one to a picture of the project (followed), one out of the project (never followed).
    ASSERT_TRUE(WritePng(site.temp.file(QStringLiteral("elsewhere.png"))));
    // in.png leads to a picture in the project folder and loads as its 40 × 30 target.
    ASSERT_TRUE(
        QFile::link(site.project.folder + QStringLiteral("outside.png"), folder + QStringLiteral("in.png")));
    // out.png leads outside the project folder, so it is expected to show the placeholder.
    ASSERT_TRUE(
        QFile::link(site.temp.file(QStringLiteral("elsewhere.png")), folder + QStringLiteral("out.png")));
    EXPECT_EQ(LoadReservoirPicture(site.project, QStringLiteral("good.png")).size(), QSize(40, 30));
    EXPECT_EQ(LoadReservoirPicture(site.project, QStringLiteral("in.png")).size(), QSize(40, 30));
    // A damaged file, a missing one, an empty name, names climbing out of the image folder and the
    // outward link all give the placeholder size.
    for (const QString& name :
         {QStringLiteral("bad.jpg"), QStringLiteral("missing.png"), QString(),
          QStringLiteral("../outside.png"), QStringLiteral(".."), QStringLiteral("out.png")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(LoadReservoirPicture(site.project, name).size(), QSize(800, 600));
    }
}

// A picture a table of another map still names (a copied map) stays on disk.
TEST(ReservoirPictures, NamedPicturesAreKept)
{
    ProjectInFolder site;
    const QString folder = ReservoirImageFolder(site.project);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(WritePng(folder + QStringLiteral("shared.png")));
    LocationMap map;
    map.reservoir.items[4].pictureFile = QStringLiteral("shared.png");
    site.project.maps.maps.push_back(map);

    // Removal is refused while a map's table names the picture, and the file stays.
    EXPECT_FALSE(RemoveUnnamedReservoirPicture(site.project, QStringLiteral("shared.png")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("shared.png")));
    site.project.maps.maps[0].reservoir.items[4].pictureFile.clear();
    // Once the name is cleared from the table, the same call removes the file.
    EXPECT_TRUE(RemoveUnnamedReservoirPicture(site.project, QStringLiteral("shared.png")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("shared.png")));
    // Nothing outside the image folder is ever removed.
    ASSERT_TRUE(WritePng(site.project.folder + QStringLiteral("outside.png")));
    // A name reaching outside the image folder is refused even though no table names it.
    EXPECT_FALSE(RemoveUnnamedReservoirPicture(site.project, QStringLiteral("../outside.png")));
    EXPECT_TRUE(QFileInfo::exists(site.project.folder + QStringLiteral("outside.png")));
}
