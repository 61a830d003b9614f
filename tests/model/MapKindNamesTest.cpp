// The kinds the program numbers (map kinds, base maps, mark shapes, drag handles, column kinds...) are
// compared by their names: a bare number beside a kind says nothing of which numbering it belongs to, and
// the two numberings of the web base maps (map kinds 2 to 4, tile sites 0 to 2) once drifted apart.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <array>

#include "model/AppSettings.h"
#include "model/LocationMap.h"

namespace {

// A kind compared with a number written as digits.
const QRegularExpression kBareKindComparison(QStringLiteral(R"([kK]ind\s*(==|!=|<=|>=|<|>)\s*[0-9])"));

// Places in src/ allowed a bare comparison, as "path:text of the line", each with the reason. None now:
// every kind the program compares has a name.
struct Allowed
{
    const char* place;
    const char* reason;
};
constexpr std::array<Allowed, 0> kAllowed{};

bool IsAllowed(const QString& place)
{
    for (const Allowed& allowed : kAllowed)
        if (place == QString::fromUtf8(allowed.place))
            return true;
    return false;
}

// Every line of the source files under src/ (C++ and the Python that draws the pictures) that compares a
// kind with digits, as "path:line: text"; `files` counts the files read.
QStringList BareKindComparisons(int& files)
{
    const QString root = QStringLiteral(KELVOR_SOURCE_DIR "/src");
    QStringList found;
    files = 0;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.py")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        ++files;
        const QString relative = path.mid(root.size() + 1);
        QTextStream in(&file);
        for (int line = 1; !in.atEnd(); ++line) {
            const QString text = in.readLine().trimmed();
            if (kBareKindComparison.match(text).hasMatch() && !IsAllowed(relative + QLatin1Char(':') + text))
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(line).arg(text);
        }
    }
    return found;
}

}  // namespace

TEST(MapKindNames, TheCheckFindsABareKindComparisonAndPassesANamedOne)
{
    for (const char* bare : {"if (map.kind == 2)", "kind>=3", "s.currentMapKind != 0 &&",
                             "if kind == 0:", "return numberKind < 1;"})
        EXPECT_TRUE(kBareKindComparison.match(QString::fromUtf8(bare)).hasMatch()) << bare;
    for (const char* named : {"if (map.kind == LocationMap::kWebStandard)", "kind = 2;", "kinds & 1",
                              "IsWebKind(kind)", "m_kind(kind), value(0)"})
        EXPECT_FALSE(kBareKindComparison.match(QString::fromUtf8(named)).hasMatch()) << named;
}

TEST(MapKindNames, NoSourceComparesAKindWithABareNumber)
{
    int files = 0;
    const QStringList found = BareKindComparisons(files);
    // The walk read the tree: a wrong root would find nothing and pass.
    EXPECT_GT(files, 500);
    EXPECT_TRUE(found.isEmpty()) << "compare with the kind's name (LocationMap::kPicture ... kWebPhoto, "
                                    "LocationMap::kBaseStandard ... kBasePhoto, or the kind's own):\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
}

TEST(MapKindNames, WebMapKindsAndBaseMapsAreOneMappingToTheTileSites)
{
    AppSettings settings;  // the three built-in base maps
    ASSERT_EQ(settings.tileSites.size(), size_t(LocationMap::kBaseMapCount));
    const struct
    {
        int kind;
        int base;  // -1: no base map
    } cases[] = {{LocationMap::kPicture, -1},
                 {LocationMap::kRegisteredPicture, -1},
                 {LocationMap::kWebStandard, 0},
                 {LocationMap::kWebPale, 1},
                 {LocationMap::kWebPhoto, 2},
                 {LocationMap::kNoPicture, -1},
                 {-1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(LocationMap::BaseMapOfKind(c.kind), c.base) << c.kind;
        const fe::geo::TileSite* site = settings.TileSiteOfKind(c.kind);
        if (c.base < 0) {
            EXPECT_EQ(site, nullptr) << c.kind;
            continue;
        }
        EXPECT_EQ(LocationMap::KindOfBaseMap(c.base), c.kind);
        ASSERT_NE(site, nullptr) << c.kind;
        EXPECT_EQ(site, &settings.tileSites[size_t(c.base)]) << c.kind;
    }
    EXPECT_EQ(LocationMap::KindOfBaseMap(LocationMap::kBaseMapCount), -1);
    EXPECT_EQ(LocationMap::KindOfBaseMap(-1), -1);
    // A list shorter than the base maps has no site for the missing ones.
    settings.tileSites.resize(1);
    EXPECT_NE(settings.TileSiteOfKind(LocationMap::kWebStandard), nullptr);
    EXPECT_EQ(settings.TileSiteOfKind(LocationMap::kWebPale), nullptr);
}
