#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

// How wide and how far apart readers print the characters of a workbook's face, in ems of the font size.
// A character is measured with the fonts that may print it: the IPA fonts that stand in for the face,
// of both pitches (a reader picks either when it falls back on them for Japanese text), and the broad
// face a reader gets from the system for Latin text of a face it does not have (DejaVu Sans, or DejaVu
// Serif for a Mincho face); the widest of them counts, so that the text fits whichever prints it.
// Without a QGuiApplication, or for a character none of those fonts holds, the width is reckoned
// generously instead: every full-width character one em, half-width ones by the widths of a broad
// proportional face. Measures are kept per font once taken, and each measure keeps the widths it gave,
// so that a text measured again at every size step costs a look-up a character. Any thread may measure
// with a measure of its own.
class TextMeasure
{
public:
    explicit TextMeasure(const QString& face);
    ~TextMeasure();

    double Ems(QStringView character) const;
    // The distance from one line to the next.
    double LinePitch() const;
    // True when the character prints as a full-width (Japanese) one.
    static bool IsFullWidth(QStringView character);

    struct Font;

private:
    std::vector<std::shared_ptr<Font>> m_fonts;  // shared with every measure of the same fonts
    // The widths given so far, by the character's code point and whether it is more than one unit long.
    mutable QHash<quint64, double> m_given;
};
