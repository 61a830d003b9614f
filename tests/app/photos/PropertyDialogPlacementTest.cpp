// Where 写真プロパティ opens the first time, in the frame with its real view: never over the photo list's
// buttons, and never over the mark of the photo it shows, wherever that mark lies in the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QPainter>
#include <QTest>

#include "../frame/OfflineView.h"
#include "app/controls/ExpButton.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/PhotoPropertyCommands.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/photos/PropertyPhotoDlg.h"

namespace {

using namespace app;

CPropertyPhotoDlg* ShownPropertyDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<CPropertyPhotoDlg*>(window); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

TEST(PropertyDialogPlacement, OpensClearOfThePaneButtonsAndTheMark)
{
    const struct
    {
        const char* where;
        QSize window;
        QPointF mark;  // in fractions of the view's width and height
    } cases[] = {
        {"top right", {1024, 720}, {0.85, 0.1}},   {"bottom right", {1024, 720}, {0.85, 0.9}},
        {"top left", {1024, 720}, {0.1, 0.1}},     {"bottom left", {1024, 720}, {0.1, 0.9}},
        {"middle right", {1024, 720}, {0.9, 0.5}}, {"centre", {1600, 1000}, {0.5, 0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        PhotoFrame f(2);
        f.SetPositions({35.5, 35.6});
        CTavrelView* view = InstallOfflineView(f);
        f.frame->resize(c.window);
        f.frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
        QTest::qWait(50);
        // Photo 1 moved to where its mark shows at the case's place in the overview.
        const QPoint markClient(int(view->width() * c.mark.x()), int(view->height() * c.mark.y()));
        const fe::geo::GeoPoint position = view->PixelToLatLong(view->Zoom(), markClient.x(), markClient.y());
        (void)f.document.Change(ProjectChange::Photos, [&](Project& project) {
            project.photos.photos[0].position = position;
            return true;
        });
        QTest::qWait(50);
        const std::optional<QPoint> mark = view->MarkClientPoint(f.Photos()[0].id);
        ASSERT_TRUE(mark.has_value());
        EXPECT_LE(((*mark) - markClient).manhattanLength(), 2);

        f.rows = std::vector<int>{1};
        (void)f.frame->SendAppMessage(kMsgOpenPhotoPropertyDlg, 0, 0);
        CPropertyPhotoDlg* dialog = ShownPropertyDialog();
        ASSERT_NE(dialog, nullptr);
        QTest::qWait(50);
        const QRect shown = dialog->frameGeometry();
        auto* pane = qobject_cast<CPanePhotoDlg*>(f.frame->PhotoPane()->widget());
        for (CExpButton* button : pane->findChildren<CExpButton*>()) {
            const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
            EXPECT_FALSE(shown.intersects(global)) << "covers a button of the photo list";
        }
        EXPECT_FALSE(shown.contains(view->mapToGlobal(*mark))) << "covers the photo's mark";
        // The frame with the dialog where it opened over it, for the eye.
        QImage look = f.frame->grab().toImage();
        QPainter painter(&look);
        painter.drawPixmap(dialog->pos() - f.frame->mapToGlobal(QPoint(0, 0)), dialog->grab());
        painter.end();
        look.save(QDir::current().filePath(QStringLiteral("property-dialog-%1.png").arg(c.where)));
        f.frame->PhotoProperties().Close();
    }
}

}  // namespace
