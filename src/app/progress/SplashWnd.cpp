/*
 * Draws a splash picture in code and shows it at most once at a time. The static `s_splash` points
 * at the splash on screen. Show makes and centres it, Hide closes and deletes it, and a clicking
 * user cannot remove it early.
 */
#include "app/progress/SplashWnd.h"

#include <QFont>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "app/AppTitle.h"
#include "app/defs/FrameTexts.h"

// Non-null only while a splash created by Show exists.
CSplashWnd* CSplashWnd::s_splash = nullptr;

CSplashWnd::CSplashWnd(const QPixmap& picture) : QSplashScreen(picture) {}

CSplashWnd::~CSplashWnd()
{
    // Cleared only when this object is the registered splash, so destroying any other instance
    // leaves the shown one in place.
    if (s_splash == this)
        s_splash = nullptr;
}

QPixmap CSplashWnd::MakePicture()
{
    // A fixed 420 by 240 picture: a vertical gradient with the product name, a subtitle and the
    // version drawn in fixed bands.
    QPixmap picture(420, 240);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0.0, QColor(24, 78, 140));
    sky.setColorAt(1.0, QColor(110, 170, 210));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(QColor(255, 255, 255));
    QFont title(QStringLiteral("メイリオ"));
    title.setPixelSize(40);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(0, 60, picture.width(), 60), Qt::AlignCenter, app::kProductName);
    QFont subtitle(QStringLiteral("メイリオ"));
    subtitle.setPixelSize(18);
    painter.setFont(subtitle);
    painter.drawText(QRect(0, 125, picture.width(), 30), Qt::AlignCenter,
                     QStringLiteral("写真位置図・写真台帳作成"));
    // Right-aligned with a 16-pixel margin at the lower edge.
    painter.drawText(QRect(0, 190, picture.width() - 16, 30), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Version ") + app::FormatVersionNumber(true));
    return picture;
}

void CSplashWnd::Show(QWidget* owner, bool enabled)
{
    // A second Show while one is up does nothing, so there is never more than one splash.
    if (!enabled || s_splash)
        return;
    const QPixmap picture = MakePicture();
    if (picture.isNull())
        return;
    s_splash = new CSplashWnd(picture);
    if (owner) {
        const QRect area = owner->window()->frameGeometry();
        // Centred over the owner's top-level frame; without an owner the window keeps its default
        // position.
        s_splash->move(area.center() - s_splash->rect().center());
    }
    s_splash->show();
    // Painted at once, so the picture appears even before the event loop runs.
    s_splash->repaint();
}

void CSplashWnd::Hide()
{
    if (!s_splash)
        return;
    CSplashWnd* splash = s_splash;
    // Cleared before deleting, so the destructor's check finds another value and a Show from
    // within close cannot see a dying splash.
    s_splash = nullptr;
    splash->close();
    delete splash;
}

void CSplashWnd::mousePressEvent(QMouseEvent* event)
{
    // A click must not remove the splash (the base class hides it).
    event->accept();
}
