/*
 * Builds the help button from its pages and face and opens the pictures on a click. The
 * constructor wires clicked to Open. sizeHint and paintEvent hand the picture face to CExpButton
 * and draw the question mark as a styled push button. Open picks a single-picture window or a
 * tabbed one by the page count.
 */
#include "app/controls/HelpButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "app/controls/BitmapResources.h"
#include "app/controls/RefPictureDialogs.h"

namespace app {

CHelpButton::CHelpButton(std::vector<HelpPage> pages, const QString& name, QWidget* parent, Face face)
    : CExpButton(parent), m_pages(std::move(pages)), m_face(face)
{
    setAccessibleName(name);
    if (m_face == Face::Picture) {
        // sizeHint reads normalBitmap for this face and falls back to 22 by 22 while it is null.
        SetBitmaps(kBitmapHelp, kBitmapHelpPressed, true);
        // A layout gives it the size of its picture; an owner that places it by hand may give it more.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        setText(QStringLiteral("?"));
        // The question mark takes keyboard focus like the push buttons beside it.
        setFocusPolicy(Qt::StrongFocus);
    }
    connect(this, &QAbstractButton::clicked, this, &CHelpButton::Open);
}

QSize CHelpButton::sizeHint() const
{
    if (m_face == Face::Picture)
        return normalBitmap.isNull() ? QSize(22, 22) : normalBitmap.size();
    // The size of a push button with the same text.
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
    // sizeFromContents adds the style's margins and frame to the measured "?".
    return QWidget::style()->sizeFromContents(QStyle::CT_PushButton, &option, textSize, this);
}

void CHelpButton::paintEvent(QPaintEvent* event)
{
    if (m_face == Face::Picture) {
        CExpButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    if (isDown())
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    painter.drawControl(QStyle::CE_PushButton, option);
}

void CHelpButton::Open()
{
    // Exactly one page shows a resource picture or a file, chosen by whether file is empty. Zero
    // or several pages go to the tab dialog, which takes only each page's bitmapId.
    if (m_pages.size() == 1) {
        const HelpPage& page = m_pages.front();
        if (page.file.isEmpty())
            ShowRefPicture(this, page.bitmapId, page.title);
        else
            ShowRefPictureFile(this, page.file, page.title);
        return;
    }
    CRefCommonTabDlg help(this);
    help.SetTitle(QStringLiteral("ヘルプ"));
    for (const HelpPage& page : m_pages)
        help.AddPage(page.bitmapId, page.title);
    (void)help.exec();
}

}  // namespace app
