// Texts fitted into the workbook's small text boxes: kept whole at the largest size that holds them, made
// smaller, and cut with "…" at the end or in the middle when even the smallest size cannot hold them.
// Where a reader actually puts the fitted text is checked on printed pages (PrintedLayoutTest).
#include <gtest/gtest.h>

#include <QStringList>

#include "report/TextBoxFit.h"
#include "report/TextMeasure.h"

namespace {

// Characters are as wide as the widest of the fonts that may print them: the IPA fonts of both pitches
// for the face and the broad face readers take for Latin text (figures from the font files' advances).
TEST(TextMeasure, TakesTheWidestOfTheFontsThatMayPrintACharacter)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xB7");
    const struct
    {
        const char* what;
        const char16_t* face;
        QString character;
        double ems;
    } cases[] = {
        {"kana: the fixed-pitch IPA font", u"ＭＳ Ｐゴシック", QStringLiteral("あ"), 1.0},
        {"a full-width bracket: the fixed-pitch IPA font", u"ＭＳ Ｐゴシック", QStringLiteral("（"), 1.0},
        {"a broad Latin letter: DejaVu Sans", u"ＭＳ Ｐゴシック", QStringLiteral("W"), 0.989},
        {"a narrow Latin letter: the half-width IPA one", u"ＭＳ Ｐゴシック", QStringLiteral("i"), 0.5},
        {"a Latin letter of a Mincho face: DejaVu Serif", u"ＭＳ 明朝", QStringLiteral("W"), 1.028},
        {"a face the program does not know measures as the gothic one", u"Calibri", QStringLiteral("W"),
         0.989},
        {"a character no font holds is reckoned as full width", u"ＭＳ Ｐゴシック", emoji, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(TextMeasure(QString::fromUtf16(c.face)).Ems(c.character), c.ems, 0.002) << c.what;
    // From DejaVu's ascent to its descent, the deepest of the fonts.
    EXPECT_NEAR(TextMeasure(QStringLiteral("ＭＳ Ｐゴシック")).LinePitch(), 1.164, 0.002);
}

// The comment box beside a V or H map (29.9 × 7.41 mm) and the photo list's name box (24.5 × 4.5 mm).
const QSizeF kCommentBox(29.9, 7.41);
const QSizeF kNameBox(24.5, 4.5);

TEST(TextBoxFit, KeepsShrinksOrCutsTheText)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xB7");
    const struct
    {
        const char* what;
        QString text;
        QSizeF box;
        TextCut cut;
        QString fitted;
        double points;
    } cases[] = {
        {"two lines at the largest size", QStringLiteral("護岸の状況 1\r\n上流側から撮影"), kCommentBox,
         TextCut::End, QStringLiteral("護岸の状況 1\n上流側から撮影"), 7.0},
        {"empty lines dropped", QStringLiteral("\r\n護岸\r\r\n\n"), kCommentBox, TextCut::End,
         QStringLiteral("護岸"), 7.0},
        {"three lines made smaller", QStringLiteral("一\n二\n三"), kCommentBox, TextCut::End,
         QStringLiteral("一\n二\n三"), 5.5},
        {"a long line broken where the box ends", QString(14, QChar(u'あ')), kCommentBox, TextCut::End,
         QString(11, QChar(u'あ')) + QStringLiteral("\nあああ"), 7.0},
        {"a closing bracket takes the character before it to the next line",
         QString(11, QChar(u'あ')) + QStringLiteral("）いい"), kCommentBox, TextCut::End,
         QString(10, QChar(u'あ')) + QStringLiteral("\nあ）いい"), 7.0},
        {"cut at the end", QStringLiteral("一\n二\n三\n四\n五"), kCommentBox, TextCut::End,
         QStringLiteral("一\n二\n三…"), 5.0},
        {"a camera name that fits", QStringLiteral("DSC_0001.JPG"), kNameBox, TextCut::Middle,
         QStringLiteral("DSC_0001.JPG"), 8.0},
        {"cut in the middle", QStringLiteral("IMG_20200401_090501_HDR.jpg"), kNameBox, TextCut::Middle,
         QStringLiteral("IMG_202…0501_HDR.jpg"), 5.0},
        {"a surrogate pair kept whole", QString(11, QChar(u'あ')) + emoji + QString(30, QChar(u'い')),
         kNameBox, TextCut::End, QString(11, QChar(u'あ')) + emoji + QStringLiteral("…"), 5.0},
    };
    for (const auto& c : cases) {
        const FittedText fitted = FitTextInBox(c.text, QStringLiteral("ＭＳ Ｐゴシック"), c.box, 0.3,
                                               c.box == kNameBox ? 8.0 : 7.0, 5.0, c.cut);
        EXPECT_EQ(fitted.text.toStdString(), c.fitted.toStdString()) << c.what;
        EXPECT_EQ(fitted.points, c.points) << c.what;
    }
}

// Texts in cells and merged ranges: whatever the rule chose, the text prints whole (line breaks it added
// aside) or shows its cut with "…", never neither.
TEST(TextBoxFit, CellTextsShrinkThenBreakThenCut)
{
    const QString title = QStringLiteral("国道12号改良工事（第2工区） 写真位置図");
    const QString comment = QStringLiteral("護岸の状況を上流側から撮影した。延長20m、高さ3mの崩落を確認し、"
                                           "応急対策として大型土のうを設置した。");
    const struct
    {
        const char* what;
        QString text;
        QSizeF box;
        double largest;
        bool shrunk;  // printed smaller than the cell's font
        int lines;
        bool cut;
    } cases[] = {
        {"a short name keeps the cell's size", QStringLiteral("河川"), QSizeF(40, 6), 11, false, 1, false},
        // The portrait cover's title range: six 22.5-mm columns of three 5.5-mm rows, 26 points.
        {"the cover title shrinks onto one line", title, QSizeF(135, 16.5), 26, true, 1, false},
        {"a pond name shrinks onto its line", QStringLiteral("T-001 上の池（うえのいけ）"), QSizeF(40, 5), 11, true,
         1, false},
        {"a comment too long for one line at the floor breaks into lines", comment, QSizeF(90, 14), 9, false, 2,
         false},
        {"lines of the text kept as lines", QStringLiteral("一行目\n二行目\n三行目"), QSizeF(60, 14), 9, false, 3,
         false},
        {"a text no size can hold is cut visibly", comment + comment + comment, QSizeF(30, 4.5), 11, true, 1,
         true},
    };
    for (const auto& c : cases) {
        const FittedText fitted = FitTextInCell(c.text, QStringLiteral("ＭＳ Ｐゴシック"), c.box, 0.4,
                                                c.largest, std::max(6.0, c.largest / 2));
        EXPECT_EQ(fitted.points < c.largest, c.shrunk) << c.what << " at " << fitted.points;
        EXPECT_GE(fitted.points, std::max(6.0, c.largest / 2)) << c.what;
        EXPECT_EQ(fitted.text.count(u'\n') + 1, c.lines) << c.what << ": " << fitted.text.toStdString();
        EXPECT_EQ(fitted.text.endsWith(QStringLiteral("…")), c.cut) << c.what;
        if (!c.cut) {
            EXPECT_EQ(QString(fitted.text).remove(u'\n'), QString(c.text).remove(u'\n')) << c.what;
        }
    }
}

}  // namespace

namespace {

// The characters' widths along a line, in ems of the font size, as the fonts that may print them give them.
double LineEms(const TextMeasure& measure, const QString& line)
{
    double ems = 0;
    for (qsizetype i = 0; i < line.size(); ++i)
        ems += measure.Ems(QStringView(line).mid(i, 1));
    return ems;
}

}  // namespace

// A line may not begin with a closing bracket or punctuation: the character before it goes along to the
// next line, and there its width counts, so that every line of the fitted text stays within the box, in
// cells and text boxes of many widths, for Japanese, Latin and mixed text.
TEST(TextBoxFit, ACharacterCarriedAlongWithAClosingMarkStillFitsItsLine)
{
    const QString face = QStringLiteral("ＭＳ Ｐゴシック");
    const TextMeasure measure(face);
    const QStringList texts = {
        QStringLiteral("護岸（右岸）、堤体（上流側）。法面（下流側）、基礎（洗掘部）。天端（舗装）、小段（排水）。"
                       "護岸（左岸）、堤体（下流側）。"),
        QStringLiteral("Pier (P1), abutment (A2), slope (S3); pile (K4). Wall (W5), drain (D6), crest (C7)."),
        QStringLiteral("No.12（右岸）、DSC_0012.JPG（上流）。IMG_3(a), 延長20m（概算）、高さ3m。"),
    };
    constexpr double kPoints = 10, kMargin = 0.4;
    constexpr double kMmPerEm = kPoints * 25.4 / 72;
    int carried = 0;
    for (const QString& text : texts) {
        for (double ems = 6; ems <= 20; ems += 0.5) {
            const QSizeF box(ems * kMmPerEm + 2 * kMargin + 1e-6, 300);
            for (const bool cell : {true, false}) {
                SCOPED_TRACE(testing::Message() << text.toStdString() << " in " << ems << " ems, "
                                                << (cell ? "a cell" : "a text box"));
                const FittedText fitted =
                    cell ? FitTextInCell(text, face, box, kMargin, kPoints, kPoints)
                         : FitTextInBox(text, face, box, kMargin, kPoints, kPoints);
                ASSERT_EQ(fitted.points, kPoints);
                EXPECT_EQ(QString(fitted.text).remove(u'\n'), text);
                const QStringList lines = fitted.text.split(u'\n');
                for (const QString& line : lines)
                    EXPECT_LE(LineEms(measure, line), ems + 1e-9) << line.toStdString();
                for (qsizetype k = 1; k < lines.size(); ++k)
                    carried += lines[k].size() > 1 && QStringLiteral("）、。),;.").contains(lines[k][1]) ? 1 : 0;
            }
        }
    }
    // The widths gave lines that took a character along with the mark after it.
    EXPECT_GT(carried, 20);
}
