// Every message box shows its whole text inside itself on the screen: a long file or folder name that no
// line may break is broken onto further lines, never cut at the box's edge with the lines after it, and
// a text the box wraps on its own is shown as it stands.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "TempFolder.h"
#include "WritableFolderScope.h"
#include "app/AppTitle.h"
#include "app/Prompts.h"
#include "app/defs/CommandIds.h"
#include "app/frame/MapCommands.h"
#include "app/frame/SingleInstance.h"
#include "app/maps/MapTexts.h"
#include "app/report/UnnumberedOutput.h"
#include "frame/PhotoFrameFixture.h"
#include "model/Project.h"

namespace {

// How a box showed its text: what its label holds, and what of it lies outside the label or the screen.
struct Seen
{
    QString text;
    QStringList outside;
    QImage picture;  // the box as drawn, kept beside the test to be looked at
};

// Looks at each message box that opens while it lives, then answers it with its escape button (No, Cancel
// or OK).
class BoxLook
{
public:
    BoxLook()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            Seen seen;
            seen.picture = box->grab().toImage();
            if (label) {
                seen.text = label->text();
                const QRect room = label->contentsRect();
                const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000),
                                                                       Qt::TextWordWrap, label->text());
                if (needed.width() > room.width())
                    seen.outside << QStringLiteral("a line %1 px wide in a label %2 px wide")
                                        .arg(needed.width())
                                        .arg(room.width());
                if (needed.height() > room.height())
                    seen.outside << QStringLiteral("lines %1 px high in a label %2 px high")
                                        .arg(needed.height())
                                        .arg(room.height());
            } else {
                seen.outside << QStringLiteral("no label");
            }
            if (!box->screen()->availableGeometry().contains(box->frameGeometry()))
                seen.outside << QStringLiteral("the box past the screen");
            m_seen.push_back(seen);
            if (QAbstractButton* answer = box->escapeButton())
                answer->click();
            if (box->isVisible())
                box->done(QMessageBox::Cancel);
        });
        m_poll.start(5);
    }
    const std::vector<Seen>& Boxes() const { return m_seen; }

private:
    QTimer m_poll;
    std::vector<Seen> m_seen;
};

// Seven maps named after the site, each with more photos without a number than the one before.
Project ManyUnnumberedMaps(const QString& site)
{
    Project project;
    for (int k = 0; k < 7; ++k) {
        LocationMap map = project.maps.MakeNewMap();
        map.name = site.left(20) + QString::number(k + 1);
        for (int e = 0; e <= k; ++e) {
            PlacedPhoto entry;
            entry.photoId = e + 1;
            map.photos.entries.push_back(entry);
        }
        project.maps.Append(map);
    }
    return project;
}

}  // namespace

TEST(MessageBoxWidths, EveryBoxShowsItsWholeTextOnTheScreen)
{
    TempFolder temp;
    // A project whose name no line may break, as a site's name is often written.
    const QString site =
        QStringLiteral("R8_KendouNo123_DouroKairyouKouji_Daini_Kouku_ShashinKanri_") + QString(40, u'x');
    PhotoFrame f(1, site);
    // A lock file far down a path without blanks.
    const QString deep = temp.file(
        QStringLiteral("settings_of_the_site_office_computer_shared_by_the_staff_") + QString(60, u'y'));
    ASSERT_TRUE(QDir().mkpath(deep));

    struct Case
    {
        const char* what;
        std::function<void()> show;  // as the box comes up
        QString named;               // a name the box shows whole, its lines joined
        QString text;                // a text the box wraps on its own, shown as it stands; empty: none
    };
    const Case cases[] = {
        {"the Exif write's question, through the menu command",
         [&] { f.frame->Action(app::kCmdWriteExif)->trigger(); },
         QStringLiteral("/") + site + QStringLiteral("/photo/"), QString()},
        {"a refused second start, naming the lock file",
         [&] {
             WritableFolderScope scope(deep);
             app::ShowMessage(nullptr, app::SingleInstance::RunningText());
         },
         deep + QStringLiteral("/kelvor.lock"), QString()},
        {"a Japanese sentence", [] { app::ShowMessage(nullptr, app::kMapNameRefusedText); }, QString(),
         app::kMapNameRefusedText},
        // The two questions asked before work that changes what is printed or stored, with their longest
        // texts: many maps of unnumbered photos, and photos without a position to place.
        {"the question before an output of unnumbered photos",
         [&] {
             app::ShowMessage(nullptr,
                              app::UnnumberedOutputQuestion(ManyUnnumberedMaps(site), {0, 1, 2, 3, 4, 5, 6}),
                              app::kProductName, app::PromptIcon::Question, app::PromptButtons::YesNo);
         },
         QString(), QString()},
        {"the question before placing photos without a position",
         [] {
             app::ShowMessage(nullptr, app::PositionlessPlacingQuestion(1234), app::kProductName,
                              app::PromptIcon::Question, app::PromptButtons::YesNo);
         },
         QString(), app::PositionlessPlacingQuestion(1234)},
    };
    // The real boxes, not the fixture's scripted answers.
    app::SetPrompts(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxLook look;
        c.show();
        ASSERT_FALSE(look.Boxes().empty());
        const Seen& seen = look.Boxes().front();
        seen.picture.save(QStringLiteral("message-box-%1.png").arg(&c - cases));
        EXPECT_TRUE(seen.outside.isEmpty()) << seen.outside.join(u',').toStdString() << "\n"
                                            << seen.text.toStdString();
        if (!c.named.isEmpty()) {
            EXPECT_TRUE(QString(seen.text).remove(u'\n').contains(c.named)) << seen.text.toStdString();
        }
        if (!c.text.isEmpty()) {
            EXPECT_EQ(seen.text, c.text);
        }
    }
    app::SetPrompts(&f.prompts);
}
