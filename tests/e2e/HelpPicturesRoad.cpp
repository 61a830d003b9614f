// The pictures of the help windows, taken from the program's own windows over a project as a user has
// it: each window is shown on the display, photographed, and laid out with numbered markers on the parts
// the notes below it explain, at the size its help window is laid out for. They are written to
// <shots>/help-pictures/bmp<id>.png, which tools/refresh-guide.sh copies into src/res/pictures/.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "ExcelReportFixture.h"
#include "RoadDriver.h"
#include "app/controls/BitmapResources.h"
#include "app/controls/ExpButton.h"
#include "app/controls/Spread7U.h"
#include "app/defs/FrameMessages.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/MainFrame.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/maps/ReportLocInfoDlg.h"
#include "app/maps/SetCoordSystemNoDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/report/OutputDlg.h"
#include "app/settings/SetTileDlg.h"
#include "app/view/TavrelView.h"
#include "app/view/ViewOperationHelp.h"
#include "model/AppSettings.h"
#include "model/FixedItemNames.h"

namespace {

// A note of a help picture: what it says, and the part of the window its marker stands on. A note made
// without a part speaks of what the window does not show; one made with a part the window lacks (a null
// part) fails the road rather than losing its marker.
struct Note
{
    Note(QString about) : text(std::move(about)) {}
    Note(QString about, QWidget* on, std::optional<QPoint> where = std::nullopt)
        : text(std::move(about)), part(on), at(where), marked(true)
    {
    }

    QString text;
    QWidget* part = nullptr;
    // Where in the part the marker stands (its right edge just left of this point); none: the part's
    // left edge, level with its first line.
    std::optional<QPoint> at = std::nullopt;
    bool marked = false;  // the note has a marker on the window's photograph
};

// The first button of the window (shown or not yet) whose text, read as the user reads it, begins with
// `text`.
QWidget* ButtonOf(QWidget* window, const QString& text)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(window) && road::PlainText(button->text()).startsWith(text))
            return button;
    return nullptr;
}

// The first label of the window (shown or not yet) that reads `text`.
QWidget* LabelOf(QWidget* window, const QString& text)
{
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisibleTo(window) && label->text() == text)
            return label;
    return nullptr;
}

// What a marker must leave in view, in the window's coordinates: the texts the window shows (labels,
// buttons, fields, the titles of group boxes, the headings and cells of tables and lists), each with the
// widget that shows it and the text, to name it. Pictures and the blank parts of a table are not texts.
struct Shown
{
    QWidget* widget;
    QRect area;
    QString text;
};
std::vector<Shown> ShownTexts(QWidget* window)
{
    std::vector<Shown> texts;
    const auto add = [&](QWidget* widget, const QRect& local, const QString& text) {
        if (!text.trimmed().isEmpty() && !local.isEmpty())
            texts.push_back(
                {widget, local.translated(widget->mapTo(window, QPoint(0, 0))), road::PlainText(text)});
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window))
            continue;
        if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.subControls = QStyle::SC_GroupBoxLabel;
            add(box,
                box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box),
                box->title());
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            // Where the text stands in the label, which a layout may have made wider.
            if (label->pixmap().isNull())
                add(label,
                    label->fontMetrics().boundingRect(
                        label->contentsRect(),
                        int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0),
                        label->text()),
                    label->text());
        } else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
            // The box and its text, at the left of the space the layout gave.
            auto* button = static_cast<QAbstractButton*>(widget);
            const QSize used = button->sizeHint().boundedTo(button->size());
            add(button, QRect(QPoint(0, (button->height() - used.height()) / 2), used), button->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            add(button, button->rect(), button->text().isEmpty() ? button->accessibleName() : button->text());
        } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            add(line, line->rect(), line->text().isEmpty() ? line->placeholderText() : line->text());
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            add(combo, combo->rect(), combo->currentText());
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int k = 0; k < tabs->count(); ++k)
                add(tabs, tabs->tabRect(k), tabs->tabText(k));
        } else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
            for (int k = 0; k < header->count(); ++k) {
                const int at = header->sectionViewportPosition(k);
                const QRect section = header->orientation() == Qt::Horizontal
                                          ? QRect(at, 0, header->sectionSize(k), header->height())
                                          : QRect(0, at, header->width(), header->sectionSize(k));
                add(header->viewport(), section.intersected(header->viewport()->rect()),
                    header->model()->headerData(k, header->orientation()).toString());
            }
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
            const QAbstractItemModel& model = *view->model();
            for (int row = 0; row < model.rowCount(view->rootIndex()); ++row)
                for (int column = 0; column < model.columnCount(view->rootIndex()); ++column) {
                    const QModelIndex cell = model.index(row, column, view->rootIndex());
                    add(view->viewport(), view->visualRect(cell).intersected(view->viewport()->rect()),
                        cell.data().toString());
                }
        }
    }
    return texts;
}

// Lays the photograph of `window` out at `size`: a heading with the title, the photograph fitted below
// it with a numbered marker beside each noted part, and the notes at the foot, each numbered as the marker
// of its part; a note without a part (about something the window does not show) has a plain bullet, so
// that no number at the foot refers to a marker the photograph lacks. A marker hides nothing the window
// shows: no label, button, field, cell, heading or group title, and no noted part; one whose part lies at
// the window's left or right edge stands in the margin beside the photograph. `covered` receives what a
// marker would still cover.
QImage Compose(const QString& title, QSize size, QWidget* window, const std::vector<Note>& notes,
               QStringList& covered)
{
    const QImage shot = window->grab().toImage();
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(252, 252, 248));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(QRect(0, 0, size.width(), 40), QColor(40, 90, 160));
    QFont heading(QStringLiteral("IPAPGothic"));
    heading.setPixelSize(20);
    painter.setFont(heading);
    painter.setPen(Qt::white);
    painter.drawText(QRect(14, 0, size.width() - 28, 40), Qt::AlignVCenter | Qt::AlignLeft, title);

    QFont body(QStringLiteral("IPAPGothic"));
    body.setPixelSize(15);
    const QFontMetrics metrics(body);
    // A note longer than a line wraps onto the next ones; each note takes the lines it needs.
    const int noteWidth = size.width() - 58;
    std::vector<int> noteHeights;
    int notesHeight = 0;
    for (const Note& note : notes) {
        noteHeights.push_back(
            metrics.boundingRect(QRect(0, 0, noteWidth, 10000), Qt::TextWordWrap, note.text).height() + 10);
        notesHeight += noteHeights.back();
    }
    // A margin on each side holds the markers of parts at the window's left and right edges.
    constexpr int kMargin = 30;
    const QRect room(kMargin, 50, size.width() - 2 * kMargin, size.height() - 50 - 12 - notesHeight);
    const QSize fitted = shot.size().scaled(room.size(), Qt::KeepAspectRatio).boundedTo(shot.size());
    const QRect placed(QPoint(room.x() + (room.width() - fitted.width()) / 2, room.y()), fitted);
    painter.drawImage(placed, shot);
    painter.setPen(QColor(150, 150, 150));
    painter.drawRect(placed.adjusted(-1, -1, 0, 0));

    QFont number(QStringLiteral("IPAPGothic"));
    number.setPixelSize(14);
    number.setBold(true);
    const auto marker = [&](QPoint centre, int n) {
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(QColor(220, 60, 30));
        painter.drawEllipse(centre, 12, 12);
        painter.setFont(number);
        painter.drawText(QRect(centre - QPoint(12, 12), QSize(24, 24)), Qt::AlignCenter, QString::number(n));
    };
    const double scale = double(fitted.width()) / shot.width();
    // An area of the window as the photograph shows it.
    const auto shownArea = [&](const QRect& r) {
        return QRect(placed.topLeft() + QPoint(int(r.x() * scale), int(r.y() * scale)),
                     QSize(int(r.width() * scale), int(r.height() * scale)));
    };
    // The noted parts as the photograph shows them.
    const auto shown = [&](QWidget* part) {
        return shownArea(QRect(part->mapTo(window, QPoint(0, 0)), part->size()));
    };
    const std::vector<Shown> inView = ShownTexts(window);
    int n = 0;
    std::vector<QPoint> markers;  // the markers placed on the photograph so far
    int noteTop = room.bottom() + 12;
    for (const Note& note : notes) {
        ++n;
        if (note.part) {
            // Just left of the part, so that the marker hides none of it; in the margin left of the
            // photograph when the part begins at the window's edge.
            const QPoint at = note.part->mapTo(
                window, note.at.value_or(QPoint(0, std::min(note.part->height() / 2, 16))));
            const QPoint left = placed.topLeft() + QPoint(int(at.x() * scale) - 14, int(at.y() * scale));
            const QRect part = shown(note.part);
            // Beside the part on its left; where that covers a text or another marker, a disc further
            // left, above or below its start, or right of it (in the right margin for a part at the
            // window's right edge).
            const QPoint candidates[] = {
                left, left - QPoint(28, 0), QPoint(part.left() + 12, part.top() - 14),
                QPoint(part.left() + 12, part.bottom() + 14), QPoint(part.right() + 14, left.y())};
            const auto place = [&](QPoint centre) {
                return QPoint(std::clamp(centre.x(), 12, size.width() - 12),
                              std::clamp(centre.y(), placed.top() + 12, placed.bottom() - 12));
            };
            // A marker placed inside its part (`at`) may cover that part and what lies in it.
            const auto ownPart = [&](QWidget* widget) {
                return note.at.has_value() && (widget == note.part || note.part->isAncestorOf(widget));
            };
            const auto hides = [&](QPoint c) {
                QStringList parts;
                const QRect disc(c - QPoint(12, 12), QSize(25, 25));
                // Another marker's disc, with a gap of a few pixels between the two.
                for (size_t k = 0; k < markers.size(); ++k)
                    if (QPoint::dotProduct(markers[k] - c, markers[k] - c) < 28 * 28)
                        parts << QStringLiteral("%1: marker %2").arg(n).arg(k + 1);
                // A noted part that shows a text is judged by where its text stands, below; another (a
                // table, a list) by the whole of it.
                const auto showsText = [&](QWidget* part) {
                    return std::any_of(inView.begin(), inView.end(),
                                       [part](const Shown& text) { return text.widget == part; });
                };
                for (const Note& other : notes)
                    if (other.part && !ownPart(other.part) && !showsText(other.part) &&
                        shown(other.part).adjusted(1, 1, -1, -1).intersects(disc))
                        parts << QStringLiteral("%1: %2").arg(n).arg(other.text);
                for (const Shown& part : inView)
                    if (!ownPart(part.widget) && shownArea(part.area).adjusted(1, 1, -1, -1).intersects(disc))
                        parts << QStringLiteral("%1: 「%2」").arg(n).arg(part.text);
                return parts;
            };
            QPoint c = place(left);
            for (const QPoint& candidate : candidates)
                if (hides(place(candidate)).isEmpty()) {
                    c = place(candidate);
                    break;
                }
            marker(c, n);
            covered << hides(c);
            markers.push_back(c);
        }
        const int noteHeight = noteHeights[size_t(n - 1)];
        const QPoint head(26, noteTop + std::min(noteHeight, metrics.height() + 10) / 2);
        if (note.part) {
            marker(head, n);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(90, 90, 90));
            painter.drawEllipse(head, 4, 4);
        }
        painter.setFont(body);
        painter.setPen(QColor(30, 30, 30));
        painter.drawText(QRect(46, noteTop, noteWidth, noteHeight), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
                         note.text);
        noteTop += noteHeight;
    }
    painter.end();
    return picture;
}

}  // namespace

TEST(Roads, HelpPictures)
{
    road::Road road(QStringLiteral("help-pictures"));
    Project made;
    ASSERT_TRUE(excel_road::MakeProject(road.Work(), made));
    road.Start({made.ProjectFilePath()});
    ASSERT_TRUE(road.Running());
    CMainFrame& frame = road.Frame();
    CTavrelDoc& document = road.Document();
    const QString folder = road.ShotsFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    int written = 0;
    const auto save = [&](int id, const QString& title, QWidget* window, const std::vector<Note>& notes) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(window);
        window->show();
        window->raise();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        road.Settle();
        const QSize size = app::LoadBitmapResource(id).size();
        ASSERT_FALSE(size.isEmpty()) << id;
        for (const Note& note : notes)
            EXPECT_TRUE(!note.marked || note.part)
                << "the window has no part for: " << note.text.toStdString();
        QStringList covered;
        const QImage picture = Compose(title, size, window, notes, covered);
        EXPECT_TRUE(covered.isEmpty()) << covered.join(u'\n').toStdString();
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/bmp%1.png").arg(id))) << id;
        ++written;
    };

    // The location-map pane (メインビュー操作) and the photo list (並べ替え, 位置がない時), in the frame.
    app::CPaneVariousDlg& maps = frame.MapListPane();
    save(app::kBitmapRefMainView, QStringLiteral("メインビュー操作"), &maps,
         {{QStringLiteral("背景の地図（標準地図・淡色地図・写真）を選びます。"), maps.findChildren<app::CExpButton*>().value(0)},
          {QStringLiteral("写真位置図を選ぶと、その図が表示されます。"), maps.findChild<app::CSpread7U*>()},
          {QStringLiteral("選んだ写真位置図をコピー・削除します。"), maps.CopyButton()},
          {QStringLiteral("写真位置図の順番を入れ替えます。"), maps.UpButton()},
          {app::MapPanHelp()},
          {app::MapZoomHelp()}});
    app::CPanePhotoDlg& photos = frame.PhotoListPane();
    QHeaderView* header = photos.Grid()->horizontalHeader();
    // The second note stands at the start of the shot time's heading, in the blank end of the heading
    // before it.
    int shotTime = 0;
    for (int col = 0; col < header->count(); ++col)
        if (photos.Grid()->model()->headerData(col, Qt::Horizontal).toString().contains(QStringLiteral("日時")))
            shotTime = col;
    const QPoint shotTimeEnd(header->sectionViewportPosition(shotTime) + 6, header->height() - 10);
    save(app::kBitmapRefSort, QStringLiteral("並べ替え"), &photos,
         {{QStringLiteral("見出しをクリックすると、その列の順に写真を並べ替えます。"), header},
          {QStringLiteral("もう一度クリックすると、逆の順に並べ替えます。"), header, shotTimeEnd},
          {QStringLiteral("一覧選択：サムネイルで写真を選びます。"), photos.Button(app::kButtonListSelect)}});
    save(app::kBitmapRefNoPosition, QStringLiteral("位置がない時"), &photos,
         {{QStringLiteral("位置のない写真は、緯度・経度の欄が灰色になります。"), photos.Grid()->viewport()},
          {QStringLiteral("写真を選び、地図の上で右クリックして位置を設定できます。")}});

    // The ledger of the first map (写真の出力順編集, マウスでソート).
    (void)frame.SendAppMessage(app::kMsgOpenLedgerDlg, 0, 0);
    (void)road.WaitUntil([&] { return frame.Ledger().Dialog() != nullptr; }, 5000);
    if (QDialog* ledger = frame.Ledger().Dialog()) {
        save(app::kBitmapRefLedgerOrder, QStringLiteral("写真の出力順編集(ソート)"), ledger,
             {{QStringLiteral("行を選び、↑↓で写真台帳に出力する順番を入れ替えます。"), ButtonOf(ledger, QStringLiteral("↑"))},
              {QStringLiteral("付番：出力順に番号を付け直します。"), ButtonOf(ledger, QStringLiteral("付番"))},
              {QStringLiteral("方向を選んで「実行」を押すと、位置の順に並べ替えます。"), ButtonOf(ledger, QStringLiteral("実行"))}});
        save(app::kBitmapRefMouseSort, QStringLiteral("マウスでソート"), ledger,
             {{QStringLiteral("「マウスでソート」に印を付けます。"),
               ButtonOf(ledger, QStringLiteral("マウスでソート"))},
              {QStringLiteral("地図の上をクリックして線を引き、右クリックで「ソート実行」を選びます。")},
              {QStringLiteral(
                  "線の近く（接触幅の内）の写真だけが線をなぞる順に並び、そのうち線の引き始めに最も近い"
                  "写真があった位置へまとまります。ほかの写真の順番は変わりません。")}});
        (void)frame.Ledger().Close(false);
    }

    // The output settings (写真を配置する, 項目切替).
    FixedItemNames presets;
    auto output = std::make_unique<app::COutputDlg>(document, &presets, &frame);
    output->setAttribute(Qt::WA_DeleteOnClose, false);
    save(app::kBitmapRefPlacePhotos, QStringLiteral("写真を配置する"), output.get(),
         {{QStringLiteral("写真位置図の周りに写真を並べます。"), output->PlacePhotosCheck()},
          {QStringLiteral("写真のコメントも並べます。"), output->PlaceCommentsCheck()},
          {QStringLiteral("横(A3)では写真の並べ方を選べます。"), output->ArrangementCombo()}});
    save(app::kBitmapRefItemSwitch, QStringLiteral("項目切替"), output.get(),
         {{QStringLiteral("表紙の項目の名前と内容を入力します。"), output->HeaderGrid()},
          {QStringLiteral("出力する写真位置図に印を付けます。"), output->MapGrid()}});
    output->hide();

    // 名称・属性 of the first map (背景地図切替), the zone dialog and the tile settings.
    LocationMap map = document.GetProject().maps.maps.front();
    auto info = std::make_unique<app::CReportLocInfoDlg>(map, presets, &frame);
    save(app::kBitmapRefBaseMap, QStringLiteral("背景地図切替"), info.get(),
         {{QStringLiteral("地理院地図の位置図は、背景の地図の種類を切り替えられます。"),
           ButtonOf(info.get(), QStringLiteral("緯度経度(国土地理院地図 標準地図)"))}});
    info->hide();
    AppSettings settings = AppSettings::Defaults();
    auto zone = std::make_unique<app::CSetCoordSystemNoDlg>(settings, &frame);
    save(
        app::kBitmapRefCoordSystem, QStringLiteral("平面直角座標系について"), zone.get(),
        {{QStringLiteral("日本は19の座標系（I～XIX）に分かれています。"), zone->findChild<app::CSpread7U*>()},
         // In the sea at the map's top left, clear of every zone.
         {QStringLiteral("地図の上で現場をクリックすると、その系が選ばれます。"), zone->MapLabel(),
          QPoint(28, 28)}});
    zone->hide();
    auto tiles = std::make_unique<app::CSetTileDlg>(AppSettings::BuiltInBaseMaps(), road.TileCache(),
                                                    road.Writable() + QStringLiteral("/TileSiteList.txt"), &frame);
    save(app::kBitmapRefTileSettings, QStringLiteral("地図タイル設定"), tiles.get(),
         {{QStringLiteral("地図の名前、配信元のサーバー、その下の URL、タイルの拡張子です。"),
           tiles->findChild<app::CSpread7U*>()},
          {QStringLiteral("ズームレベルの範囲です。"), LabelOf(tiles.get(), QStringLiteral("ズームレベル"))},
          {QStringLiteral("透過色があるタイルのときに印を付けます。"), tiles->findChild<QCheckBox*>()},
          {QStringLiteral("初期設定に戻す：地理院地図の設定に戻します。"), tiles->ResetButton()}});
    // The windows are the frame's children: they go before it does.
    tiles.reset();
    zone.reset();
    info.reset();
    output.reset();
    EXPECT_EQ(written, 10);
    road.CheckPrompts();
    road.Close();
}
