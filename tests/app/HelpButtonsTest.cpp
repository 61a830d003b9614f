// The help buttons of the location-map pane (メインビュー操作) and of 地図タイル設定: each opens its help
// window with the explanation picture the program ships for it, and 閉じる closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "TempFolder.h"
#include "app/controls/BitmapResources.h"
#include "app/controls/ExpButton.h"
#include "app/controls/RefPictureDialogs.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/MainFrame.h"
#include "app/panes/MapPane.h"
#include "app/settings/SetTileDlg.h"
#include "model/AppSettings.h"

namespace {

using namespace app;

struct Opened
{
    QString title;
    QImage picture;
};

// Clicks the button and reads the help window it opens, then closes that window with 閉じる.
Opened OpenHelp(CExpButton& button)
{
    Opened opened;
    QTimer::singleShot(0, [&opened] {
        auto* window = qobject_cast<CRefDialogBase*>(QApplication::activeModalWidget());
        if (!window)
            return;
        opened.title = window->windowTitle();
        for (QLabel* label : window->findChildren<QLabel*>())
            if (!label->pixmap().isNull())
                opened.picture = label->pixmap().toImage();
        for (QPushButton* close : window->findChildren<QPushButton*>())
            if (close->isVisible() && close->text() == QStringLiteral("閉じる"))
                close->click();
    });
    button.click();
    return opened;
}

TEST(HelpButtons, TheMapPaneAndTheTileDialogOpenTheirPictures)
{
    TempFolder temp;
    CTavrelDoc document;
    CMainFrame frame(document);
    frame.show();
    CExpButton* mapHelp = frame.MapListPane().HelpButton();
    ASSERT_NE(mapHelp, nullptr);
    EXPECT_TRUE(mapHelp->isVisible());
    const Opened mainView = OpenHelp(*mapHelp);
    EXPECT_EQ(mainView.title, QStringLiteral("メインビュー操作"));
    EXPECT_EQ(mainView.picture, LoadBitmapResource(kBitmapRefMainView).toImage().convertToFormat(mainView.picture.format()));

    CSetTileDlg dialog(AppSettings::BuiltInBaseMaps(), temp.file("cache"), temp.file("TileSiteList.txt"));
    dialog.show();
    ASSERT_NE(dialog.HelpButton(), nullptr);
    EXPECT_TRUE(dialog.HelpButton()->isVisible());
    const Opened tiles = OpenHelp(*dialog.HelpButton());
    EXPECT_EQ(tiles.title, QStringLiteral("地図タイル設定"));
    EXPECT_EQ(tiles.picture,
              LoadBitmapResource(kBitmapRefTileSettings).toImage().convertToFormat(tiles.picture.format()));
}

}  // namespace
