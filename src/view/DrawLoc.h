#pragma once

#include <QBrush>
#include <QColor>
#include <QDeadlineTimer>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "fe/Point2.h"
#include "fe/Rect2.h"
#include "fe/Rect2i.h"
#include "fe/Unset.h"
#include "fe/gdi/Draw.h"
#include "fe/gdi/GlyphLines.h"
#include "fe/gdi/Resource.h"
#include "view/MarkDrawStyle.h"
#include "view/MarkLayer.h"
#include "view/MarkSprites.h"

namespace fe::img {
class Image;
}

namespace locmap {

// A filled four-point dart of length L about the centre (truncated), turned by the angle; 0 points up.
void DrawArrowDart(QPainter& painter, double angle, double cx, double cy, double length);

// The colours of a location-map drawer, 0x00BBGGRR words.
struct LocPalette
{
    std::uint32_t light = 0xFFFFFF;      // halos, the title text, map names
    std::uint32_t mark = 204;            // overview marks, outlines, the title-box fill
    std::uint32_t selectedMark = 204;    // selected overview marks, frame handles
    std::uint32_t labelFill = 0xD9FDFF;  // unselected labels, numbered discs
    std::uint32_t selectedLabelFill = 0x00F2FF;
    std::uint32_t labelFrame = 0xAAAAAA;
    std::uint32_t reserved1 = 0x777777;
    std::uint32_t reserved2 = 0xF0B000;
    std::uint32_t mapMark = 204;    // discs, arrows and leader lines of location-map marks
    std::uint32_t base = 0xFFFFFF;  // the ring under location-map marks
    std::uint32_t numberText = 204;
};

// One photo mark of a location-map layer, placed and numbered by the drawer that collects them.
struct MarkItem
{
    QPoint at;                  // screen point
    double arrowDirection;      // degrees clockwise from north; unset for none
    double labelDirection;      // the direction the label and the leader line go by
    int selected = 0;           // the pass (0 unselected, 1 selected) that draws it
    bool hasRecord = true;      // the photo exists in the project's photo list
    bool inMarks = true;        // drawn by the base, labelled and numbered layers
    bool inLeaders = false;     // gets a leader line when they are shown
    QString number;             // framed-label number ("-" without a photo)
    QString digits;             // number inside a numbered disc
    Point2 labelOffset;         // label offset in pixels before the size factor
    std::int32_t photoId = -1;  // the label box is kept under it (none when negative)
};

// How a layer pass turns its arrows and labels and which brush fills selected labelled discs.
struct MarkPass
{
    double arrowRotation = 0.0;  // radians
    double labelRotation = 0.0;
    int selectedDiscBrush = 12;
};

// The common base of the location-map drawers: display switches, palette, faces, the mark style, the mark
// and overlay pens, brushes and fonts (rebuilt by SetupResources before every pass and realised by Begin),
// the two point icons, and the drawing primitives of marks and map furniture. Drawing goes through the
// painter handed to Begin, with GDI conventions (excluded right and bottom edges, round caps on wide pens).
class DrawLoc : public fe::gdi::DrawDip
{
public:
    // Indices of the mark resource set (pens and brushes share them) and of its fonts.
    enum MarkIndex : int
    {
        kMarkLight = 0,
        kMarkMark = 1,
        kMarkSelected = 2,
        kMarkBase = 3,
        kMarkMarkWide = 4,
        kMarkSelectedWide = 5,
        kMarkLabelFill = 6,
        kMarkSelectedLabelFill = 7,
        kMarkLabelFrame = 8,
        kMarkNumberText = 11,
        kMarkMapMark = 12,
        kMarkGrey = 13,
        kMarkSelectedBase = 14,
        kMarkBaseThin = 15,
        kMarkLeader = 16,
    };
    enum MarkFont : int
    {
        kMarkFontBold = 0,
        kMarkFontNormal = 1
    };

    DrawLoc();
    ~DrawLoc() override = default;

    // Forgets the painter and the clips, fixed 96 DPI, empties both resource sets and drops the icons.
    void Reset() override;
    // Begins on the painter and realises both resource sets; false without a painter.
    bool Begin(QPainter* dc) override;
    // Rebuilds both resource sets from the palette and the style.
    virtual void SetupResources();
    void BuildMarkResources();

    void UseMapPalette();
    void UseOverviewPalette();

    // Loads Icon/photoPointBlue.png and Icon/photoPointRed.png of the folder (the executable's folder by
    // default); a missing file leaves that icon empty, so discs are drawn.
    void LoadPointIcons();
    void LoadPointIcons(const QString& folder);
    // The red icon stands for a location-map disc only in the default look: map mark 204, radius 5 and size
    // factor exactly 1.0.
    bool RedIconApplies() const;

    // Pens, brushes and fonts of the two sets, and the stock objects.
    void UseMarkPen(int index);
    void UseMarkBrush(int index);
    void UseMarkFont(int index);
    void UseOverlayPen(int index);
    void UseOverlayBrush(int index);
    void UseOverlayFont(int index);
    void SelectNullPen();
    void SelectNullBrush();
    void SelectWhiteBrush();
    void SelectBlackBrush();
    // Text colour and background of the text operations.
    void SetTextColor(std::uint32_t colorRef) { m_textColor = colorRef; }
    void SetTextColor(const QColor& color);
    void SetOpaqueBackground(std::uint32_t colorRef);
    void SetTransparentBackground() { m_opaque = false; }
    void SetTextAlign(unsigned align) { m_textAlign = align; }
    // The text extent of the current font; false when nothing can be measured (no painter, or an empty size).
    virtual bool MeasureText(const QString& text, QSize& size) const;

    // Mark primitives.
    void DrawArrowLine(const QPoint& from, const QPoint& to, double headLength);
    void DrawDisc(const QPoint& centre);
    void DrawBlueIcon(const QPoint& centre);
    void DrawRedIcon(const QPoint& centre);

    // A grey dot at each point (where a photo was taken), drawn once and copied as the mark parts are.
    void DrawShotDots(const std::vector<QPoint>& points);

    // Location-map mark layers: kind 0 bases, labelled marks; kind 1 bases, numbered marks; unselected
    // first. Nothing while marks are hidden or for another mark kind. Drawn on a picture, each part is
    // drawn once into a small picture kept while the look stays (MarkSprites) and copied to every mark that
    // has it, and parts that fall outside the picture are skipped. The label boxes of the pass replace
    // those of the last one in labelBoxes.
    void DrawMarkLayers(std::vector<MarkItem>& items, const MarkPass& pass);
    void DrawMarkBases(const std::vector<MarkItem>& items, int s, const MarkPass& pass);
    void DrawLabelledMarks(std::vector<MarkItem>& items, int s, const MarkPass& pass);
    void DrawNumberedMarks(const std::vector<MarkItem>& items, int s, const MarkPass& pass);
    void DrawLeaderLines(const std::vector<MarkItem>& items, int s);
    // The site overview's photo marks (`items` in the photo list's order, numbered by their place in it):
    // base discs and arrows of the unselected photos, then `between` (the map outlines), then their arrows,
    // icons or discs and labels, then those of the selected photos, as `arrowLevel` asks
    // (ViewGsi::ArrowLevelOfZoom). Drawn on a picture, each part is copied from its picture (MarkSprites)
    // and, for the view's drawers, the marks under and over `between` are kept as two pictures, so that a
    // selection change draws again only where the marks it changed lie.
    void DrawOverviewMarkLayers(const std::vector<MarkItem>& items, int arrowLevel,
                                const std::function<void()>& between);

    // Small operations of the furniture.
    void DrawRect(int x0, int y0, int x1, int y1);
    void TextAt(int x, int y, const QString& text, int escapement = 0);
    void DrawPolyline(const std::vector<QPoint>& points);
    // A closed outline, or a 17 × 17 square about the centre when the points span under 16 px both ways.
    void DrawOutline(const std::vector<QPoint>& points);
    // A band filled with overlay brush 1 along the edge from `start` towards `toward`, W + 10 long and H + 4
    // deep on the edge's left (outer) side, with the text in the light colour turned along it, ending k px
    // before `start`. When it would lie under one of `keepClear`, it slides along the edge (never past
    // `toward`) to the first place clear of them all. False when the text cannot be measured in overlay
    // font 1.
    bool DrawNameBand(const QPoint& start, const QPoint& toward, const QString& text, int k);
    // How deep the name band reaches out from its edge (H + 4 of overlay font 1 at the drawer's DPI), so
    // that a view can keep room for it without a painter.
    int NameBandDepth() const;

    // Map furniture.
    // The title in the light colour in a rounded box of the mark colour at the top left.
    void DrawTitleBox(const QString& text);
    // The box DrawTitleBox draws for the text (empty when the text cannot be measured).
    QRect TitleBoxRect(const QString& text);
    // The square the north symbol of radius `r` about `centre` covers, with its dart.
    static QRect NorthSymbolBox(double r, const QPoint& centre);
    // The north symbol of radius r at the centre, turned by the angle (radians): a dart in a ring, both over
    // a wider halo.
    void DrawNorthSymbol(double r, double angle, const QPoint& centre);
    void DrawNorthArrowAt(double k, double angle, const QPoint& centre);
    // A black and white bar of the table row ending at x on the baseline y, b pixels long, with labels of
    // text height d in the current font.
    void DrawScaleBarAt(int row, int x, int y, int b, int d);
    // The scale bar's font at the height.
    void UseScaleBarFont(int height);
    // The turned corners of an output frame (top-left, bottom-left, bottom-right, top-right) with the name
    // band along the top edge, the handles and the rotation handle at `rotation`, joined to `topMiddle`.
    void DrawFrameShape(const QPoint (&corners)[4], const QString& name, bool showName,
                        const QPoint& topMiddle, const QPoint& rotation);
    // The four-point dart of a track's current point (25 px) or of the sort line (the given length), pointing
    // from the tail through the tip, with the current pen and brush.
    void DrawTrackArrowHead(const QPoint& tip, const QPoint& tail);
    void DrawLineArrowHead(double length, const QPoint& tip, const QPoint& tail);
    // An ellipse through the four points of a site area (edges 0–1 and 0–3 give its axes), or a 17 px
    // circle when the points span under 16 px both ways.
    void DrawAreaEllipse(const std::vector<QPoint>& points);

    // Tracks and the sort line, from screen points. A track's polyline skips points equal to the one before;
    // its current point gets a dart whose tail lies 100 px back along the direction from `directions` (the
    // same points in a plane where the angle is measured).
    void DrawTrackPoints(const std::vector<QPoint>& screen, const std::vector<Point2>& directions,
                         int current);
    // The sort line with its band: segments of width 2 × half in RGB(0, 128, 255) blended at 20 % over the
    // picture of the given size, then the line and its arrowhead.
    void DrawSortLinePoints(int halfWidth, const std::vector<QPoint>& points, const QSize& pictureSize);

    // Off-screen drawing into a target turned by the angle (radians): points are turned about the target's
    // centre. The owner (the off-screen renderer) sets and clears it; Reset keeps it.
    void SetTurnedTarget(double angle, fe::img::Image* image);
    void ClearRotatedTarget();
    QPoint TurnedPoint(const QPoint& p) const;

    bool rotated = false;
    fe::img::Image* target = nullptr;  // not owned
    Rect2 targetRect;
    Point2 targetCentre;
    double targetAngle = 0.0;

    std::uint8_t showMarks = 1;
    std::uint8_t showTracks = 1;
    // What the screen's furniture covers (the zoom gauge, the title box, the north arrow), kept clear of
    // map names; empty off screen.
    std::vector<QRect> keepClear;
    LocPalette palette;
    QString face1 = QStringLiteral("Meiryo UI");
    std::int32_t face1Height = 20;
    QString face2 = QStringLiteral("Meiryo UI");
    std::int32_t face2Height = 20;
    std::int32_t scaleTextSize = 24;
    double siteLineWidth = 2.0;
    std::uint32_t calloutColor = 204;
    std::int32_t calloutTextHeight = 16;
    MarkDrawStyle style;
    fe::gdi::Resource markRes;
    fe::gdi::Resource overlayRes;
    QImage blueIcon;  // premultiplied alpha
    QImage redIcon;
    // Where the last mark pass drew each label, by photo id: the box (left − 1, left + W, top, top + H) for
    // the view's hit tests. Numbered marks have none.
    QHash<std::int32_t, Rect2i> labelBoxes;
    // The photo's label box of the last mark pass; an empty box when it drew none.
    Rect2i LabelBox(std::int32_t photoId) const { return labelBoxes.value(photoId); }
    // The grey dots and the mark layers of the last pass are kept as pictures of the target's size and
    // copied when a pass would draw the same ones again (the view's drawers, drawn again and again);
    // drawers of one picture leave it off and keep nothing.
    bool keepMarkPictures = false;
    // How many mark parts and dots were drawn so far (copied from their pictures or drawn in place); a
    // layer copied whole counts none.
    int PartsDrawn() const { return m_partsDrawn; }
    // The labels of the last mark passes as the other selection draws them, whose pictures are not made
    // yet: a view's drawer has them made a few at a time while the window has nothing else to do, so that
    // selecting thousands of marks copies their labels instead of measuring and drawing each text then.
    bool LabelsWaiting() const { return !m_waitingLabels.empty() || !m_missingLabels.empty(); }
    // Makes the pictures of up to `count` waiting labels, those the last pass left out first, as a pass in
    // the look they wait for would, and stops early once `until` has passed (after one label at least);
    // none when the look changed since (they are forgotten then).
    void MakeWaitingLabels(int count, const QDeadlineTimer& until = QDeadlineTimer(QDeadlineTimer::Forever));
    // A view's drawer: how long a mark pass may spend making the pictures of labels it meets for the first
    // time (none: as long as it takes; 0: it makes none). The labels it has no time for are left out of the
    // pass and wait to be made first (LabelsMissing), so that a pass over thousands of new labels (a large
    // project opened) never holds the window; once they are made, the pass is drawn again whole.
    std::optional<int> labelTimeLimitMs;
    // Whether the last mark pass left labels out that are not made yet, and makes them all.
    bool LabelsMissing() const { return !m_missingLabels.empty(); }
    void MakeMissingLabels() { MakeWaitingLabels(int(m_missingLabels.size())); }

private:
    // A label to be made later, as the pass that met it would draw it.
    struct WaitingLabel
    {
        QString number;
        QPoint anchor;
        double direction = 0.0;
        double rotation = 0.0;
        int s = 0;
        bool overview = false;
    };
    // Everything the mark parts are drawn with, to tell when the kept pictures must be drawn again.
    QByteArray MarkLook() const;
    // Parts drawn from here to EndCopiedParts are copied from pictures when the painter's target allows.
    void BeginCopiedParts();
    void EndCopiedParts();
    // What a pass leaves behind: the painter's and the text operations' state.
    struct PassEnd
    {
        QPen pen;
        QBrush brush;
        QFont font;
        QBrush background;
        Qt::BGMode backgroundMode = Qt::TransparentMode;
        std::uint32_t textColor = 0;
        bool opaque = false;
        std::uint32_t backColor = 0;
        unsigned textAlign = 0;
    };
    struct KeptLayer
    {
        MarkLayer layer;
        PassEnd end;
        QHash<std::int32_t, Rect2i> labelBoxes;  // those of the kept mark pass
    };
    PassEnd TakePassEnd() const;
    void ApplyPassEnd(const PassEnd& end);
    // Runs `draw` (a pass of parts between BeginCopiedParts and EndCopiedParts, of marks or dots at
    // `places` in `states`) through the kept layer: copies the layer when it holds the pass of `key` at the
    // same places in the same states; when only states changed, draws again only where the changed marks
    // were and are now; moves it when the marks came back moved and draws only what it does not hold; else
    // draws the whole pass into it. Then copies it. False, and nothing drawn, when no layer can be kept for
    // this target.
    template <class PassDrawing>
    bool DrawThroughLayer(KeptLayer& kept, const QByteArray& key, const std::vector<QPoint>& places,
                          const std::vector<int>& states, PassDrawing&& draw);
    // The key of a mark pass: the look, the pass, the target and every mark's drawn values but its place
    // and its selection.
    QByteArray MarkPassKey(const std::vector<MarkItem>& items, const MarkPass& pass) const;
    void DrawLayers(std::vector<MarkItem>& items, const MarkPass& pass);
    // The key of an overview pass: the look, the arrow level, the target and every mark's direction and
    // number.
    QByteArray OverviewPassKey(const std::vector<MarkItem>& items, int arrowLevel) const;
    // The overview's base discs and arrows, and its arrows, icons or discs and labels, of the marks of
    // selection s.
    void DrawOverviewBaseParts(const std::vector<MarkItem>& items, int s, int arrowLevel);
    void DrawOverviewLabelParts(const std::vector<MarkItem>& items, int s, int arrowLevel);
    // Draws a part at the anchor through `paint(anchor)`: directly, or copied from its picture.
    template <class Paint>
    void DrawPart(const MarkSprites::Key& key, const QPoint& at, const QRect& bounds, Paint&& paint);
    // Draws the part through `paint` into a picture of `bounds` about its anchor and keeps it.
    template <class Paint>
    const MarkSprites::Sprite* MakePart(const MarkSprites::Key& key, const QRect& bounds, Paint&& paint);
    // The pen, brush, background, font and text colour of the labels of selection s, on the overview or on
    // a location map.
    void UseLabelLook(int s, bool overview);
    // The framed label of a mark's number at the anchor, on the side opposite the direction turned by the
    // rotation, in the look of selection s (set by UseLabelLook); its box, or none when the text cannot be
    // measured.
    std::optional<Rect2i> DrawLabelPart(const QString& number, const QPoint& anchor, double direction,
                                        double rotation, int s, bool overview);
    // Keeps the label of a mark in selection s waiting to be made (a view's drawer, in a pass through its
    // kept pictures).
    void WaitLabel(const QString& number, const QPoint& anchor, double direction, double rotation, int s,
                   bool overview);
    // Starts a mark pass of `marks` marks of a view's drawer: no label left out yet, and the time it may
    // make labels.
    void StartLabelBudget(size_t marks);
    // Whether the pass under way leaves out the label of `key`, placed there (shown, not made yet, and no
    // time left to make it), and keeps it missing; the kept layer of such a pass is dropped afterwards.
    bool LeaveOutLabel(const MarkSprites::Key& key, const QRect& placed, const WaitingLabel& label);
    // The look the waiting and missing labels are kept for becomes the pass's own.
    void KeepLabelsForLook();
    // Whether a part placed there has pixels to draw again (always, outside a moved layer's pass).
    bool MeetsRedraw(const QRect& placed) const;
    // The extent of a label's text (font kMarkFontBold, the number between spaces) or of a disc's digits
    // (kMarkFontNormal) in the current font, measured once per look.
    bool TextSize(int font, const QString& number, QSize& size);
    static QString Spaced(const QString& number);
    // Rectangles about a mark's centre that hold every pixel of its disc and ring, or of its arrow.
    QRect DiscBounds() const;
    QRect ArrowBounds() const;
    void DrawArrowPart(const QPoint& centre, const QPoint& from, const QPoint& to, int pen);
    void DrawCentreArrowPart(const QPoint& centre, double direction, double rotation, int pen);
    void DrawDirectionArrowPart(const QPoint& centre, double direction, double rotation, int pen);
    void DrawDiscPart(const QPoint& centre, int pen, int brush);
    // A leader line of the leader pen from one point to another, kept as a picture about the mark's centre
    // when it is short.
    void DrawLeaderPart(const QPoint& centre, const QPoint& from, const QPoint& to);

protected:
    // The centre of the points' span when it is under 16 px both ways (drawn as a 17 px square or circle).
    static bool SmallSpanCentre(const std::vector<QPoint>& points, QPoint& centre);
    QColor TextColor() const;
    // Writes the text at the point with the given alignment in the text colour, over an opaque background
    // when one is set (unturned text only).
    void WriteText(int x, int y, const QString& text, unsigned align, int escapement = 0);

    std::uint32_t m_textColor = 0;
    // The lines of number texts, put together from their glyphs instead of shaped one by one.
    mutable fe::gdi::GlyphLines m_glyphLines;
    // The parts of the mark pass under way are copied from pictures (only while DrawMarkLayers runs).
    bool m_copyParts = false;
    QRect m_visible;  // the target's pixels in the painter's coordinates, or the bounds of m_redraw
    // When not empty, the parts are drawn only within these rectangles, which do not overlap (in the
    // painter's coordinates): what a moved kept layer draws again.
    std::vector<QRect> m_redraw;
    // While a pass is drawn into a kept layer, the extent of what it draws for each of its marks or dots,
    // the one of index m_owner taking the part under way.
    std::vector<QRect>* m_extents = nullptr;
    int m_owner = 0;
    // The painter's picture when copied parts go straight into its pixels, and the painter's offset.
    QImage* m_blendTarget = nullptr;
    QPoint m_blendShift;
    QByteArray m_look;            // MarkLook() of the pass under way
    MarkLayer* m_open = nullptr;  // the layer the pass under way draws into, which takes what it covers
    KeptLayer m_dotLayer;
    KeptLayer m_markLayer;
    KeptLayer m_overviewUnder;  // the overview's marks under the map outlines
    KeptLayer m_overviewOver;   // and over them
    MarkSprites m_sprites;
    // The picture parts are drawn into before they are cut out, kept from part to part so that making
    // thousands of labels does not take a fresh picture each; busy while a part is being drawn into it.
    QImage m_partCanvas;
    bool m_partCanvasBusy = false;
    // The linear-sort band's own layer, kept from paint to paint while the picture's size stays.
    QImage m_sortBand;
    int m_partsDrawn = 0;
    // The labels waiting to be made, the look they are for and the target's hints and resolution then.
    static constexpr int kMaxWaitingLabels = 20000;
    std::vector<WaitingLabel> m_waitingLabels;
    // The labels of the selection drawn that the last pass left out, made before the others.
    std::vector<WaitingLabel> m_missingLabels;
    // When the mark pass under way stops making new labels.
    QDeadlineTimer m_labelDeadline{QDeadlineTimer::Forever};
    QByteArray m_waitingLook;
    QPainter::RenderHints m_waitingHints;
    QPoint m_waitingDpm;
    bool m_makeOnly = false;  // parts are made into their pictures, not drawn
    int m_overviewLevel = 0;  // the arrow level of the overview pass under way
    bool m_opaque = false;
    std::uint32_t m_backColor = 0xFFFFFF;
    unsigned m_textAlign = 0;
};

}  // namespace locmap
