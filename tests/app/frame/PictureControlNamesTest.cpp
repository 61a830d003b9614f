// Every control that shows only a picture tells a screen reader its Japanese name: the frame with its
// panes and the photo properties dialog opened from the list, and the dialogs with picture buttons. And no
// two fields of a window go by one name (a field without a label of its own is named by its group alone).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextEdit>
#include <map>

#include "../track/RecordingTrackHost.h"
#include "GridInput.h"
#include "PhotoFrameFixture.h"
#include "app/cad/OutputCadDlg.h"
#include "app/controls/Spread7U.h"
#include "app/maps/ReportLocInfoDlg.h"
#include "app/maps/SetCoordSystemNoDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/photos/PropertyPhotoDlg.h"
#include "app/photos/SetConfigPhotoImportDlg.h"
#include "app/photos/SetNumberingIdDlg.h"
#include "app/report/OutputDlg.h"
#include "app/settings/CommentTemplateDlg.h"
#include "app/settings/SetMarkDlg.h"
#include "app/settings/SetTileDlg.h"
#include "app/track/IchimillLoaderSettingDlg.h"
#include "app/track/IchimillLocusDlg.h"
#include "model/AppSettings.h"
#include "model/FixedItemNames.h"
#include "model/IchimillLoaderParams.h"
#include "model/LocationMap.h"
#include "model/MarkSetting.h"

using namespace app;

namespace {

// The buttons under `window` whose accessible name is empty, by object name and class.
QStringList UnnamedButtons(const QWidget& window)
{
    QStringList unnamed;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 (%2 in %3)")
                           .arg(button->objectName(), button->metaObject()->className(),
                                button->parentWidget()->metaObject()->className());
    }
    return unnamed;
}

// The fields under `window` a user types into or chooses in whose accessible name another field of the
// window has too, or that have none.
QStringList FieldsNamedAlike(const QWidget& window)
{
    std::map<QString, QStringList> byName;
    for (QWidget* field : window.findChildren<QWidget*>()) {
        const bool input =
            (qobject_cast<QLineEdit*>(field) && !qobject_cast<QAbstractSpinBox*>(field->parent()) &&
             !qobject_cast<QComboBox*>(field->parent())) ||
            qobject_cast<QAbstractSpinBox*>(field) || qobject_cast<QComboBox*>(field) ||
            qobject_cast<QAbstractSlider*>(field) || qobject_cast<QTextEdit*>(field) ||
            qobject_cast<QPlainTextEdit*>(field);
        if (!input || qobject_cast<QScrollBar*>(field) || !field->isVisibleTo(&window))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
        const QString name = accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
        byName[name] << QStringLiteral("%1 %2").arg(field->metaObject()->className(), field->objectName());
    }
    QStringList alike;
    for (const auto& [name, fields] : byName)
        if (name.isEmpty() || fields.size() > 1)
            alike << QStringLiteral("「%1」: %2").arg(name, fields.join(u','));
    return alike;
}

// Shows the frame and opens 写真プロパティ as a user does, by double-clicking a photo's file name; the
// photo pane.
CPanePhotoDlg* OpenPhotoProperties(PhotoFrame& f)
{
    f.frame->show();
    auto* pane = qobject_cast<CPanePhotoDlg*>(f.frame->PhotoPane()->widget());
    if (pane)
        gridinput::DoubleClickCell(*pane->Grid(), app::kColFileName, 1);
    return pane;
}

}  // namespace

TEST(PictureControlNames, EveryPictureButtonHasItsJapaneseName)
{
    PhotoFrame f(2);
    CPanePhotoDlg* pane = OpenPhotoProperties(f);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(f.frame->findChild<app::CPropertyPhotoDlg*>(), nullptr);
    EXPECT_EQ(UnnamedButtons(*f.frame).join(u',').toStdString(), "");
    // The photo pane's five buttons are named as their tooltips.
    for (int id = 0; id < 5; ++id) {
        QAbstractButton* button = pane->findChildren<QAbstractButton*>(QRegularExpression("^PhotoPaneButton"))
                                      .value(id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), button->toolTip());
    }

    MarkStyle style;
    struct : app::LiveSettingView
    {
        void ShowLiveSetting() override {}
    } markView;
    app::CSetMarkDlg marks(style, markView);
    EXPECT_EQ(UnnamedButtons(marks).join(u',').toStdString(), "");
    app::CSetCoordSystemNoDlg zones(f.settings);
    EXPECT_EQ(UnnamedButtons(zones).join(u',').toStdString(), "");
    LocationMap map(1, 1);
    app::CReportLocInfoDlg info(map, FixedItemNames());
    EXPECT_EQ(UnnamedButtons(info).join(u',').toStdString(), "");
    RecordingTrackHost host;
    app::CIchimillLocusDlg track(f.document, f.settings, f.temp.file("setting.bin"), host);
    EXPECT_EQ(UnnamedButtons(track).join(u',').toStdString(), "");
}

TEST(PictureControlNames, NoTwoFieldsOfAWindowGoByOneName)
{
    PhotoFrame f(2);
    CPanePhotoDlg* pane = OpenPhotoProperties(f);
    ASSERT_NE(pane, nullptr);
    auto* property = f.frame->findChild<app::CPropertyPhotoDlg*>();
    ASSERT_NE(property, nullptr);

    FixedItemNames presets;
    app::COutputDlg output(f.document, &presets, f.frame.get());
    LocationMap map(1, 1);
    app::CReportLocInfoDlg info(map, presets);
    MarkStyle style;
    struct : app::LiveSettingView
    {
        void ShowLiveSetting() override {}
    } markView;
    app::CSetMarkDlg marks(style, markView);
    app::CSetTileDlg tiles(AppSettings::BuiltInBaseMaps(), f.temp.file("cache"),
                           f.temp.file("TileSiteList.txt"));
    app::CSetConfigPhotoImportDlg import(PhotoImportSettings{});
    IchimillLoaderParams params;
    app::CIchimillLoaderSettingDlg loader(params);
    RecordingTrackHost host;
    app::CIchimillLocusDlg track(f.document, f.settings, f.temp.file("setting.bin"), host);
    struct : app::NumberingLedger
    {
        void NumberSerially() override {}
        void ApplyNewNumbers() override {}
        bool HasNewNumbers() const override { return false; }
        void ClearNewNumbers() override {}
        void CloseNumberingDialog() override {}
    } ledger;
    app::CSetNumberingIdDlg numbering(f.document, ledger, -1);
    Project project;
    app::COutputCadDlg cad(project, nullptr);
    app::CCommentTemplateDlg comments(f.temp.file("CommentTemplate.txt"), 0);
    const std::pair<const char*, QWidget*> windows[] = {
        {"写真プロパティ", property},  {"出力設定", &output},
        {"位置図名称・属性", &info},   {"写真位置マーク", &marks},
        {"地図タイル設定", &tiles},    {"写真取込設定", &import},
        {"軌跡読込設定", &loader},     {"軌跡", &track},
        {"番号付番", &numbering},      {"CAD出力", &cad},
        {"コメント定型文", &comments},
    };
    for (const auto& [what, window] : windows) {
        SCOPED_TRACE(what);
        window->show();
        EXPECT_EQ(FieldsNamedAlike(*window).join(u'\n').toStdString(), "");
    }
    // The tile settings' two zoom fields of a map say which end of its range each holds.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tiles.ZoomLow(0))->text(QAccessible::Name),
              QStringLiteral("地図1（標準） ズームレベル（最小）"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tiles.ZoomHigh(2))->text(QAccessible::Name),
              QStringLiteral("地図3（写真） ズームレベル（最大）"));
}
