/*
 * Checks the shapefile writer byte by byte. Each test fills a source ShapeData and copies it into
 * a second set with PrepareFrom; only the prepared set is built or written. The small helpers read
 * header integers and doubles at fixed offsets, in the byte order each field uses, so the layout
 * is checked without any shapefile reader. The cases cover the .shp/.shx headers and index, the
 * .dbf header and padded cells, field descriptor limits, how preparation drops and renumbers
 * records, numbers that do not depend on the locale, and failed writes that must leave earlier
 * files untouched.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <clocale>

#include "ShapeSample.h"
#include "TempFolder.h"
#include "cad/DbfCells.h"
#include "fe/Cp932.h"

using namespace fe;

namespace {

// A file that cannot be opened yields an empty array, and the tests' size assertions then fail
// before any offset is read from it.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads four bytes at the offset as a big-endian signed integer. The file code, the file length
// and every index entry use this order. The caller keeps offset + 4 within the array.
qint32 Big(const QByteArray& bytes, int offset)
{
    return qFromBigEndian<qint32>(bytes.constData() + offset);
}

qint32 Little(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

double LittleDouble(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<double>(bytes.constData() + offset);
}

// Index entries follow the 100-byte header, 8 bytes each: the record offset and the content
// length, both counted in 16-bit words. The loop bound ignores a trailing fragment shorter than 8
// bytes.
std::vector<std::pair<int, int>> IndexEntries(const QByteArray& shx)
{
    std::vector<std::pair<int, int>> entries;
    for (int offset = 100; offset + 8 <= shx.size(); offset += 8)
        entries.emplace_back(Big(shx, offset), Big(shx, offset + 4));
    return entries;
}

// Returns the header's bounding box as xmin, ymin, xmax, ymax: four little-endian doubles from
// byte 36. The .shp and .shx files carry the same header.
std::array<double, 4> HeaderBox(const QByteArray& file)
{
    return {LittleDouble(file, 36), LittleDouble(file, 44), LittleDouble(file, 52), LittleDouble(file, 60)};
}

}  // namespace

TEST(Shapefile, ThreePhotoSetsHaveTheExactLayout)
{
    TempFolder folder;
    struct Case
    {
        bool directions;
        int shpBytes;
        int type;
        std::vector<std::pair<int, int>> index;
    };
    // For the point set, point content is 20 bytes (10 words) and null content is 4 bytes (2
    // words), each after a 4-word record header. Offsets therefore run 50, 50+4+10 = 64 and 64+4+2
    // = 70, and the .shp is 100+28+12+28 = 168 bytes. The line set follows the same rule: 526 =
    // 50+4+472 and 532 = 526+4+2.
    const Case cases[] = {
        {false, 168, kShapePoint, {{50, 10}, {64, 2}, {70, 10}}},
        {true, 100 + 8 + 944 + 8 + 4 + 8 + 864, kShapePolyLine, {{50, 472}, {526, 2}, {532, 432}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directions);
        ShapeData source, prepared;
        MakePhotoSet(source, c.directions);
        prepared.PrepareFrom(source);
        const QString path = folder.file(c.directions ? "site_dir" : "site_point");
        ASSERT_TRUE(prepared.WriteSet(path));
        ASSERT_TRUE(prepared.WritePrj(path));

        const QByteArray shp = Read(path + ".shp");
        const QByteArray shx = Read(path + ".shx");
        ASSERT_EQ(shp.size(), c.shpBytes);
        // The .shx holds three 8-byte index entries after the 100-byte header.
        ASSERT_EQ(shx.size(), 124);
        for (const QByteArray& file : {shp, shx}) {
            EXPECT_EQ(Big(file, 0), 9994);
            // The header stores the file length in 16-bit words, so doubling it must give the size
            // in bytes.
            EXPECT_EQ(Big(file, 24) * 2, file.size());
            EXPECT_EQ(Little(file, 28), 1000);
            EXPECT_EQ(Little(file, 32), c.type);
            // Bytes 68 to 99 hold the Z and M ranges, which stay zero for these two-dimensional
            // types.
            EXPECT_EQ(file.mid(68, 32), QByteArray(32, '\0'));
        }
        EXPECT_EQ(IndexEntries(shx), c.index);

        const QByteArray dbf = Read(path + ".dbf");
        // The header is 225 bytes: 32, six 32-byte descriptors and the 0x0D terminator. Adding 3
        // records of 54 bytes gives 387, and one end-of-file byte makes 388.
        ASSERT_EQ(dbf.size(), 388);
        EXPECT_EQ(qFromLittleEndian<quint32>(dbf.constData() + 4), 3u);
        EXPECT_EQ(qFromLittleEndian<quint16>(dbf.constData() + 8), 225);
        EXPECT_EQ(qFromLittleEndian<quint16>(dbf.constData() + 10), 54);
        EXPECT_EQ(dbf.at(224), '\x0D');
        // Each record opens with a one-byte deletion flag, followed by cells of width 5, 12, 12,
        // 6, 8 and 10, which is 54 bytes in all. Numbers are padded on the left and text on the
        // right.
        EXPECT_EQ(dbf.mid(225, 54), QByteArray("     1 139.7000000  35.6000000  45.020240501"
                                               "10:21:00  "));
        // In the index the second record is the null shape, and its three numeric cells are left
        // blank.
        EXPECT_EQ(dbf.mid(279, 54), QByteArray("     2                              20240502"
                                               "10:22:00  "));
        EXPECT_EQ(dbf.back(), '\x1A');
        EXPECT_EQ(Read(path + ".prj").size(), 147);
    }
}

TEST(Shapefile, FileBox)
{
    struct Case
    {
        const char* name;
        std::vector<std::unique_ptr<ShapeBase>> (*shapes)();
        int type;
        std::array<double, 4> box;
    };
    // A single point's box is widened by one in x and y (139.7 becomes 140.7). Null records add
    // nothing to the box, and a file of nulls alone gets the null type and the box 0,0 to 1,1.
    const Case cases[] = {
        {"single point grows by one",
         [] {
             std::vector<std::unique_ptr<ShapeBase>> s;
             s.push_back(std::make_unique<ShapePoint>(139.7, 35.6));
             return s;
         },
         kShapePoint,
         {139.7, 35.6, 140.7, 36.6}},
        {"two points and a trailing null",
         [] {
             std::vector<std::unique_ptr<ShapeBase>> s;
             s.push_back(std::make_unique<ShapePoint>(139.8, 35.7));
             s.push_back(std::make_unique<ShapePoint>(139.7, 35.6));
             s.push_back(std::make_unique<ShapeBase>());
             return s;
         },
         kShapePoint,
         {139.7, 35.6, 139.8, 35.7}},
        {"only nulls",
         [] {
             std::vector<std::unique_ptr<ShapeBase>> s;
             s.push_back(std::make_unique<ShapeBase>());
             s.push_back(std::make_unique<ShapeBase>());
             return s;
         },
         kShapeNull,
         {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeData source, prepared;
        source.AddField({"ID", 3, 5, 0});
        for (auto& shape : c.shapes())
            source.AddRecord(std::move(shape));
        prepared.PrepareFrom(source);
        const auto files = prepared.BuildShpShx();
        ASSERT_TRUE(files.has_value());
        EXPECT_EQ(Little(files->shp, 32), c.type);
        EXPECT_EQ(HeaderBox(files->shp), c.box);
        EXPECT_EQ(HeaderBox(files->shx), c.box);
    }
}

TEST(Shapefile, DbfCells)
{
    // The column as its name, kind, width and decimals.
    struct Case
    {
        const char* name;
        int kind;
        int width;
        int decimals;
        std::string value;
        std::string cell;  // empty: the value is refused
    };
    // 写真ab encodes to four kanji bytes followed by two ASCII bytes, so width 5 ends after 'a' and
    // width 3 falls inside 真.
    const std::string photo = ToCp932(QString::fromUtf8("写真ab")).toStdString();
    // Lead bytes from 0xE0: a kanji of the second level, an extension kanji, a small roman numeral.
    const std::string rare = ToCp932(QString::fromUtf8("騾髙ab")).toStdString();
    const std::string numeral = ToCp932(QString::fromUtf8("aⅰ騾")).toStdString();
    // These sizes prove that each non-ASCII character became two bytes, which the cut positions in
    // the cases rely on.
    ASSERT_EQ(rare.size(), 6u);
    ASSERT_EQ(numeral.size(), 5u);
    // Integers and decimals are right-aligned to the width. At one decimal, -3.25 comes out as
    // -3.2. An empty number becomes all spaces, and one too wide becomes asterisks. abc, 1,5 and
    // nan are refused. Date cells take the year, month and day digits, with 00 for a missing part.
    // Logical cells give t for true, keep N, and write ? for anything else.
    const Case cases[] = {
        {"ID", 3, 5, 0, "12", "   12"},
        {"LON", 2, 12, 7, "139.1234567", " 139.1234567"},
        {"ANGLE", 2, 6, 1, "45", "  45.0"},
        {"ANGLE", 2, 6, 1, "-3.25", "  -3.2"},
        {"ANGLE", 2, 6, 1, "", "      "},
        {"N", 3, 3, 0, "12345", "***"},
        {"N", 3, 5, 0, "abc", ""},
        {"N", 3, 5, 0, "1,5", ""},
        {"N", 3, 5, 0, "nan", ""},
        {"DATE", 1, 0, 0, "2024/05/09", "20240509"},
        {"DATE", 1, 0, 0, "2024-05", "20240500"},
        {"DATE", 1, 0, 0, "", "00000000"},
        {"TIME", 0, 10, 0, "10:21:00", "10:21:00  "},
        {"NAME", 0, 5, 0, photo, photo.substr(0, 5)},
        // A two-byte character that does not fit is left out whole.
        {"NAME", 0, 3, 0, photo, photo.substr(0, 2) + " "},
        {"NAME", 0, 3, 0, rare, rare.substr(0, 2) + " "},
        {"NAME", 0, 4, 0, numeral, numeral.substr(0, 3) + " "},
        {"OK", 4, 0, 0, "true", "t"},
        {"OK", 4, 0, 0, "N", "N"},
        {"OK", 4, 0, 0, "x", "?"},
        {"OK", 4, 0, 0, "", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        std::string cell;
        const DbfFieldDescriptor field = DbfFieldDescriptor::From(
            ShapeFieldDef{c.name, c.kind, std::uint8_t(c.width), std::uint8_t(c.decimals)});
        const bool ok = FormatDbfCell(field, c.value, cell);
        // An empty expected cell marks a refusal, and a refused cell is not compared.
        EXPECT_EQ(ok, !c.cell.empty());
        if (ok) {
            EXPECT_EQ(cell, c.cell);
            // Every accepted cell fills the descriptor's width exactly. That width can differ from
            // the one asked for: a date asked at 0 gets 8.
            EXPECT_EQ(cell.size(), field.width);
        }
    }
}

TEST(Shapefile, FieldDescriptors)
{
    ShapeData set;
    set.AddField({"LONGFIELDNAME", 0, 0, 0});
    set.AddField({"RATIO", 3, 30, 25});
    set.AddField({"W", 2, 0, 0});
    // A 32-byte descriptor: the name cut to 10 bytes and NUL-ended, type C, four zero bytes, width
    // 0xFE where 0 was asked, no decimals, then 14 zero bytes.
    EXPECT_EQ(set.fields[0].Bytes(), QByteArray("LONGFIELDN\0C\0\0\0\0\xFE\0", 18) + QByteArray(14, '\0'));
    // A name cut at 10 bytes keeps whole characters: half of one makes the table unreadable.
    ShapeData japanese;
    // A plus four kanji is 9 bytes. The character の would take bytes 10 and 11, so the name stops
    // at 9 and the rest of the 11-byte name area is NUL.
    japanese.AddField({ToCp932(QString::fromUtf8("A撮影日時の")).toStdString(), 0, 4, 0});
    EXPECT_EQ(QByteArray(japanese.fields[0].name.data(), 11),
              ToCp932(QString::fromUtf8("A撮影日時")) + QByteArray(2, '\0'));
    // A width of 30 with 25 decimals is clamped to 20 and 19.
    EXPECT_EQ(set.fields[1].width, 20);
    EXPECT_EQ(set.fields[1].decimals, 19);
    // A zero width for this kind becomes 1.
    EXPECT_EQ(set.fields[2].width, 1);
    // Adding fields up to 300 in total leaves only 255 kept.
    for (int i = 3; i < 300; ++i)
        set.AddField({std::string("F").append(std::to_string(i)), 0, 16, 0});
    EXPECT_EQ(set.fields.size(), 255u);
    // A record length above 4000 bytes cannot be written.
    set.AddRecord(std::make_unique<ShapePoint>(1, 2));
    // The record length is 1 + 254 + 20 + 1 + 252 × 16 = 4308 bytes, so BuildDbf gives nothing.
    EXPECT_FALSE(set.BuildDbf(QDate(2024, 5, 9)).has_value());
}

TEST(Shapefile, PreparationDropsLinesThatDrawNothing)
{
    struct Case
    {
        const char* name;
        std::vector<Point2> points;
        std::vector<std::int32_t> parts;
        bool kept;
        std::vector<std::int32_t> partsAfter;
    };
    // Each part holds a start index into points. Empty and one-point parts are removed. A record
    // is dropped when no part with two distinct points is left or when its starts are out of
    // order.
    const Case cases[] = {
        {"one-point part", {{1, 1}}, {0}, false, {}},
        {"identical points", {{1, 1}, {1, 1}, {1, 1}}, {0}, false, {}},
        {"vertical line", {{1, 1}, {1, 2}}, {0}, true, {0}},
        {"empty part between", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {0, 2, 2}, true, {0, 2}},
        {"one-point part first", {{5, 5}, {0, 0}, {1, 1}}, {0, 1}, true, {0}},
        {"starts out of order", {{0, 0}, {1, 1}}, {1, 0}, false, {}},
    };
    ShapeData source;
    for (const Case& c : cases) {
        auto line = std::make_unique<ShapePolyLine>();
        line->points = c.points;
        line->parts = c.parts;
        source.AddRecord(std::move(line));
    }
    // The trailing null record survives preparation and is numbered after the kept lines.
    source.AddRecord(std::make_unique<ShapeBase>());
    ShapeData prepared;
    prepared.PrepareFrom(source);
    std::size_t next = 0;
    for (const Case& c : cases) {
        if (!c.kept)
            continue;
        SCOPED_TRACE(c.name);
        ASSERT_LT(next, prepared.records.size());
        // Kept records keep their input order and are numbered from 1, with no gaps where records
        // were dropped.
        const auto& line = static_cast<const ShapePolyLine&>(*prepared.records[next].shape);
        EXPECT_EQ(line.parts, c.partsAfter);
        EXPECT_EQ(line.partCount, int(c.partsAfter.size()));
        EXPECT_EQ(line.recordNumber, int(next + 1));
        ++next;
    }
    ASSERT_EQ(prepared.records.size(), next + 1);
    EXPECT_EQ(prepared.records.back().shape->GetType(), kShapeNull);
    EXPECT_EQ(prepared.records.back().shape->recordNumber, int(next + 1));
    // This record lost its leading one-point part together with that point. The remaining part now
    // starts at 0, and the box is recomputed, so xmax is 1 rather than the dropped point's 5.
    const auto& oneFirst = static_cast<const ShapePolyLine&>(*prepared.records[2].shape);
    EXPECT_EQ(oneFirst.points, (std::vector<Point2>{{0, 0}, {1, 1}}));
    EXPECT_EQ(oneFirst.xmax, 1);
}

TEST(Shapefile, RecordsAreNumberedInOrder)
{
    ShapeData source;
    // Each point's x equals the number it was given, so the output order can be read from the x
    // values.
    for (int number : {3, 0, 1, 9, 2}) {
        auto point = std::make_unique<ShapePoint>(number, 0);
        point->recordNumber = number;
        source.AddRecord(std::move(point));
    }
    ShapeData prepared;
    prepared.PrepareFrom(source);
    std::vector<double> order;
    for (const ShapeRecord& record : prepared.records)
        order.push_back(static_cast<const ShapePoint&>(*record.shape).x);
    // Numbers 1, 2 and 3 come first in order, then the record numbered 0, then 9. After that every
    // record is renumbered 1 to 5.
    EXPECT_EQ(order, (std::vector<double>{1, 2, 3, 0, 9}));
    for (std::size_t i = 0; i < prepared.records.size(); ++i)
        EXPECT_EQ(prepared.records[i].shape->recordNumber, int(i + 1));
}

TEST(Shapefile, NumbersIgnoreTheLocale)
{
    ShapeData source, prepared;
    MakePhotoSet(source, false);
    prepared.PrepareFrom(source);
    const QDate date(2024, 5, 9);
    const QByteArray plain = *prepared.BuildDbf(date);

    // setlocale returns storage that its next call may overwrite, so the name is copied first.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // This locale writes a comma as the decimal separator. The test fails wherever the locale is
    // not installed.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    const std::optional<QByteArray> underComma = prepared.BuildDbf(date);
    // The locale is restored before the next assertion, so a failure cannot leave it set for later
    // tests.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_TRUE(underComma.has_value());
    EXPECT_EQ(*underComma, plain);
}

TEST(Shapefile, FailedWritesLeaveNoSet)
{
    TempFolder folder;
    ShapeData empty;
    empty.AddField({"ID", 3, 5, 0});
    // A set with a column but no records writes nothing.
    EXPECT_FALSE(empty.WriteShpShx(folder.file("none")));
    EXPECT_FALSE(empty.WriteSet(folder.file("none")));

    ShapeData source, prepared;
    MakePhotoSet(source, false);
    prepared.PrepareFrom(source);
    // A path inside a folder that does not exist fails both for the set and for the .prj.
    EXPECT_FALSE(prepared.WriteSet(folder.file("missing/site_point")));
    EXPECT_FALSE(prepared.WritePrj(folder.file("missing/site_point")));

    // A bad number refuses the whole table before any file of the set is touched.
    ASSERT_TRUE(prepared.WriteSet(folder.file("site_point")));
    const QByteArray oldDbf = Read(folder.file("site_point.dbf"));
    const QByteArray oldShp = Read(folder.file("site_point.shp"));
    // The bad number makes the table fail. The new point at 1,1 differs from the written one, so
    // an unchanged .shp proves that WriteSet wrote nothing.
    prepared.records[0].row[0] = "x1";
    prepared.records[0].shape = std::make_unique<ShapePoint>(1, 1);
    prepared.records[0].shape->recordNumber = 1;
    EXPECT_FALSE(prepared.WriteDbf(folder.file("site_point")));
    EXPECT_FALSE(prepared.WriteSet(folder.file("site_point")));
    EXPECT_EQ(Read(folder.file("site_point.dbf")), oldDbf);
    EXPECT_EQ(Read(folder.file("site_point.shp")), oldShp);

    // Readers refuse a file that mixes shape types: such a set is not written.
    ShapeData mixed;
    mixed.AddRecord(std::make_unique<ShapePoint>(1, 1));
    mixed.AddRecord(Ring(2, 2, 5));
    mixed.records[0].shape->recordNumber = 1;
    mixed.records[1].shape->recordNumber = 2;
    EXPECT_FALSE(mixed.BuildShpShx().has_value());
    EXPECT_FALSE(mixed.WriteShpShx(folder.file("mixed")));

    // The main file's name is taken by a folder: nothing of the set is written.
    ASSERT_TRUE(QDir(folder.path()).mkdir("taken.shp"));
    // The row is made valid again, so the only obstacle left is the folder named taken.shp.
    prepared.records[0].row[0] = "1";
    EXPECT_FALSE(prepared.WriteSet(folder.file("taken")));
    EXPECT_FALSE(prepared.WriteShpShx(folder.file("taken")));

    // Only the three files from the one successful write exist: no .prj, no files for none, mixed
    // or taken, and no hidden leftovers.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"site_point.dbf", "site_point.shp", "site_point.shx"}));
}
