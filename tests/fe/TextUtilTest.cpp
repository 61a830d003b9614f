#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "fe/TextFormat.h"
#include "fe/TextUtil.h"
#include "fe/Textcsr.h"
#include "fe/gdi/Resource.h"

TEST(TextUtil, SplitTextKeepsInnerEmptyFieldsAndDropsTheLast)
{
    struct Case
    {
        QString text;
        QStringList fields;
    };
    const Case cases[] = {
        {"a,b,", {"a", "b"}}, {",a", {"", "a"}}, {"a,,b", {"a", "", "b"}}, {"", {}},
        {",", {""}},          {"a", {"a"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fe::SplitText(c.text, u','), c.fields) << c.text.toStdString();
}

TEST(TextUtil, PadAndTrim)
{
    EXPECT_EQ(fe::PadLeft("12", 5), "   12");
    EXPECT_EQ(fe::PadLeft("123456", 5), "123456");
    EXPECT_EQ(fe::TrimChar("   ", u' '), "");
    EXPECT_EQ(fe::TrimChar("", u' '), "");
    EXPECT_EQ(fe::TrimChar("\"\"a\"b\"", u'"'), "a\"b");
    EXPECT_EQ(fe::TrimChar(" \ta\t ", u' '), "\ta\t");  // one character only
    EXPECT_EQ(fe::TrimChar(QStringView(u"\"\"a\"b\""), u'"'), u"a\"b");  // a view of the text, uncopied
    EXPECT_EQ(fe::TrimChar(QStringView(u"\"\""), u'"'), u"");
    EXPECT_EQ(fe::TrimLeftChar("}}a}", u'}'), "a}");
    EXPECT_EQ(fe::ReplaceChar("a/b/c", u'/', u'\\'), "a\\b\\c");
}

TEST(TextUtil, DisplayWidthCountsHalfWidthOneAndOthersTwo)
{
    QList<int> widths;
    EXPECT_EQ(fe::GetDisplayWidth(QStringLiteral("Aｱあ"), &widths), 4);
    EXPECT_EQ(widths, (QList<int>{1, 1, 2}));

    widths.clear();
    // Full-width A, half-width won sign U+FFE6 is outside the half-width ranges, U+FFE8 inside,
    // and a character outside the BMP counts 2 over its two units.
    const QString text = QStringLiteral("Ａ\uFFE6\uFFE8") + QString::fromUcs4(U"\U00020B9F");
    EXPECT_EQ(fe::GetDisplayWidth(text, &widths), 2 + 2 + 1 + 2);
    EXPECT_EQ(widths, (QList<int>{2, 2, 1, 1, 1}));
    EXPECT_EQ(fe::GetDisplayWidth(QString()), 0);
}

TEST(Textcsr, ReadUIntReadsTheDigitRunAtTheCursor)
{
    const QString text = QStringLiteral("2020年4月x99999999999");
    fe::Textcsr csr(text);
    int value = -5;
    EXPECT_EQ(csr.ReadUInt(value), 4);
    EXPECT_EQ(value, 2020);
    EXPECT_EQ(*csr, QChar(u'年'));
    EXPECT_EQ(csr.ReadUInt(value), 0);  // not on a digit: 0, nothing read
    EXPECT_EQ(value, 0);
    ++csr;
    EXPECT_EQ(csr.ReadUInt(value), 1);
    EXPECT_EQ(value, 4);
    ++csr;
    ++csr;
    // A run too long for an int is passed over whole and stops growing at INT_MAX.
    EXPECT_EQ(csr.ReadUInt(value), 11);
    EXPECT_EQ(value, INT_MAX);
    EXPECT_TRUE(csr.AtEnd());
    ++csr;
    EXPECT_TRUE(csr.AtEnd());
}

// Every cut of a text to a count of UTF-16 units keeps a surrogate pair whole: the cut itself, a format's
// precision and a font's face name; a pair that does not fit goes whole, one that fits stays.
TEST(TextUtil, EveryCutToAUnitCountKeepsPairsWhole)
{
    const QString face = QStringLiteral("😀");  // two units
    const struct
    {
        const char* what;
        std::function<QString(const QString& text, int units)> cut;
    } cuts[] = {
        {"the cut", [](const QString& text, int units) { return fe::LeftWholeCharacters(text, units); }},
        {"a format's precision",
         [](const QString& text, int units) {
             return fe::FormatText(text, QStringLiteral("%.%1s").arg(units));
         }},
        {"a font's face name",
         [](const QString& text, int units) {
             EXPECT_EQ(units, fe::gdi::kMaxFaceName);
             fe::gdi::LogFontAry fonts;
             return fonts.Add(text, -16, 0).faceName;
         }},
    };
    const int bound = fe::gdi::kMaxFaceName;
    const QString x(bound - 1, u'x');
    const struct
    {
        const char* what;
        QString text;
        QString cut;
    } cases[] = {
        {"short enough", QStringLiteral("ab"), QStringLiteral("ab")},
        {"a pair across the bound", x + face, x},
        {"a pair just inside", x.left(bound - 2) + face + QStringLiteral("y"), x.left(bound - 2) + face},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.what);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(cut.cut(c.text, bound), c.cut);
        }
    }
}

// Halves of pairs without their other half go; whole pairs and every other unit stay.
TEST(TextUtil, LoneSurrogatesAreDropped)
{
    const QString face = QStringLiteral("😀");
    const QChar high = face.at(0);
    const QChar low = face.at(1);
    const struct
    {
        QString text;
        QString whole;
    } cases[] = {
        {QStringLiteral("a") + face + QStringLiteral("b"), QStringLiteral("a") + face + QStringLiteral("b")},
        {QStringLiteral("ab") + high, QStringLiteral("ab")},
        {low + QStringLiteral("ab"), QStringLiteral("ab")},
        {QStringLiteral("a") + low + high + QStringLiteral("b"), QStringLiteral("ab")},
        {QString(high) + high + low, face},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fe::WithoutLoneSurrogates(c.text), c.whole);
}
