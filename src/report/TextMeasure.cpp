#include "report/TextMeasure.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <algorithm>
#include <map>
#include <mutex>

#include "fe/gdi/FontSubstitution.h"

namespace {

// Fonts are measured at this many pixels to the em, where hinting no longer rounds an advance.
constexpr int kUnitsPerEm = 1000;
// Lines of the estimate stand this many ems apart: the broad faces readers put in for the Japanese ones
// reach 1.17 em from ascent to descent, and a reader may add a little leading.
constexpr double kEstimatedLinePitch = 1.25;

// The width of a character in ems, generous for every face a reader may use: full-width characters one
// em, Latin letters, digits and signs by the widths of a broad proportional face.
double EstimatedEms(QStringView character)
{
    if (TextMeasure::IsFullWidth(character))
        return 1.0;
    const char16_t c = character[0].unicode();
    if (c >= 0xFF61)  // half-width katakana
        return 0.6;
    if (c >= 0x80)
        return c < 0x250 ? 0.8 : 1.0;  // accented Latin letters, then other signs
    if (QStringView(u" !'(),-./:;I[\\]fijlrt|").contains(QChar(c)))
        return 0.42;
    if (QStringView(u"%@MWmw").contains(QChar(c)))
        return 1.0;
    if (QStringView(u"#&+<=>^~").contains(QChar(c)))
        return 0.85;
    return c >= u'A' && c <= u'Z' ? 0.8 : 0.64;
}

char32_t CodePoint(QStringView character)
{
    return character.size() > 1 && character[0].isHighSurrogate() && character[1].isLowSurrogate()
               ? QChar::surrogateToUcs4(character[0], character[1])
               : character[0].unicode();
}

bool MayMeasure()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

// One font's measures, taken the first time a character is asked for. The font is looked up without
// merging in other fonts, so that a character it lacks is known as lacking.
struct TextMeasure::Font
{
    explicit Font(const QString& family) : family(family)
    {
        QFont font = Made();
        present = QFontInfo(font).family().compare(family, Qt::CaseInsensitive) == 0;
        if (present) {
            const QFontMetricsF metrics(font);
            ascent = metrics.ascent() / kUnitsPerEm;
            descent = metrics.descent() / kUnitsPerEm;
        }
    }

    QFont Made() const
    {
        QFont font(family);
        font.setPixelSize(kUnitsPerEm);
        font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setKerning(false);
        return font;
    }

    // The character's advance in ems, or a negative number when the font lacks it.
    double Ems(QStringView character)
    {
        const char32_t code = CodePoint(character);
        const std::lock_guard lock(mutex);
        const auto found = widths.constFind(code);
        if (found != widths.cend())
            return *found;
        const QFontMetricsF metrics(Made());
        const double ems =
            metrics.inFontUcs4(code) ? metrics.horizontalAdvance(character.toString()) / kUnitsPerEm : -1.0;
        widths.insert(code, ems);
        return ems;
    }

    const QString family;
    bool present = false;
    double ascent = 0, descent = 0;
    std::mutex mutex;  // guards widths
    QHash<char32_t, double> widths;
};

namespace {

std::shared_ptr<TextMeasure::Font> SharedFont(const QString& family)
{
    static std::mutex mutex;
    static std::map<QString, std::shared_ptr<TextMeasure::Font>> fonts;
    const std::lock_guard lock(mutex);
    std::shared_ptr<TextMeasure::Font>& font = fonts[family];
    if (!font)
        font = std::make_shared<TextMeasure::Font>(family);
    return font;
}

}  // namespace

TextMeasure::TextMeasure(const QString& face)
{
    if (!MayMeasure())
        return;
    QStringList families = fe::gdi::StandInFaces(face);
    if (families.isEmpty())
        families = fe::gdi::StandInFaces(QStringLiteral("ＭＳ Ｐゴシック"));
    families << (families.front().contains(QStringLiteral("Mincho")) ? QStringLiteral("DejaVu Serif")
                                                                     : QStringLiteral("DejaVu Sans"));
    for (const QString& family : families) {
        std::shared_ptr<Font> font = SharedFont(family);
        if (font->present)
            m_fonts.push_back(std::move(font));
    }
}

TextMeasure::~TextMeasure() = default;

bool TextMeasure::IsFullWidth(QStringView character)
{
    const char16_t c = character[0].unicode();
    return character.size() != 1 || (c >= 0x2E80 && !(c >= 0xFF61 && c <= 0xFF9F));
}

double TextMeasure::Ems(QStringView character) const
{
    // The fonts measure the first code point, and the estimate looks at it and at the length alone.
    const quint64 key = quint64(CodePoint(character)) | (character.size() != 1 ? quint64(1) << 32 : 0);
    const auto given = m_given.constFind(key);
    if (given != m_given.cend())
        return *given;
    double widest = -1;
    for (const std::shared_ptr<Font>& font : m_fonts)
        widest = std::max(widest, font->Ems(character));
    const double ems = widest > 0 ? widest : EstimatedEms(character);
    m_given.insert(key, ems);
    return ems;
}

double TextMeasure::LinePitch() const
{
    double ascent = 0, descent = 0;
    for (const std::shared_ptr<Font>& font : m_fonts) {
        ascent = std::max(ascent, font->ascent);
        descent = std::max(descent, font->descent);
    }
    return m_fonts.empty() ? kEstimatedLinePitch : ascent + descent;
}
