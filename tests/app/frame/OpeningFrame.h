#pragma once

// A frame whose project reads pass the test's gate, over a small project already open, and a large one to
// open: the read can be held at the gate while the test looks at the window and works it as a user does.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

#include "../progress/WindowAnswersGate.h"
#include "LargeProject.h"
#include "SettleEvents.h"
#include "TempFolder.h"
#include "app/ScriptedPrompts.h"
#include "app/defs/CommandIds.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MainFrameViewHost.h"
#include "app/frame/Profile.h"
#include "app/view/TavrelView.h"
#include "model/AppSettings.h"

struct OpeningFrame
{
    TempFolder temp;
    app::ScriptedPrompts prompts;
    AppSettings settings;
    CTavrelDoc document{settings};
    WindowAnswersGate gate;
    std::unique_ptr<CMainFrame> frame;
    CTavrelView* view = nullptr;  // the frame's, when it has one
    QString before;               // the project open before, and the large one to open
    QString large;

    // With `withView`, the frame's real main view in its centre, on a tile site where nothing answers.
    explicit OpeningFrame(bool withView = false)
    {
        QFile::remove(app::ProfilePath());
        large_project::Shape shape;
        shape.photoFiles = false;
        shape.thumbnails[0] = shape.thumbnails[1] = shape.thumbnails[2] = false;
        shape.photos = 12;
        shape.maps = 2;
        before = large_project::Write(temp.path(), QStringLiteral("before"), shape);
        shape.photos = 600;
        shape.maps = 4;
        large = large_project::Write(temp.path(), QStringLiteral("large"), shape);
        EXPECT_FALSE(before.isEmpty() || large.isEmpty());
        frame = std::make_unique<CMainFrame>(document, nullptr, gate);
        if (withView) {
            fe::geo::TileSite site;
            site.SetBuiltIn(QStringLiteral("/t"), QStringLiteral(".png"), 2, 18, false,
                            QStringLiteral("標準地図"));
            site.baseUrl = QStringLiteral("http://127.0.0.1:9");
            settings.tileSites = {site, site, site};
            settings.tileCacheFolder = temp.file(QStringLiteral("cache"));
            view = new CTavrelView(document, frame->MainViewHost());
            app::InstallMainView(*frame, view);
        }
        frame->resize(1200, 800);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        frame->OpenProjectPath(before);
        SettleEvents();
        EXPECT_EQ(document.ProjectFilePath(), before);
        prompts.clear();
    }

    // Opens `path` through the open command (ファイルを開く and the file dialog), or as `open` does, while
    // `whileHeld` runs on the window's thread, at each turn of a timer, once the read waits at the gate
    // before it reads the file, until it returns true. The read then goes on; or, with `cancelledAt`, it is
    // held at that asking (1: before the file is read, more: between its records) until its キャンセル
    // reached it.
    void OpenHeld(const QString& path, const std::function<bool()>& whileHeld, int cancelledAt = 0,
                  const std::function<void()>& open = {})
    {
        std::atomic<bool> done{false};
        gate.Recount();
        if (cancelledAt > 0)
            gate.HoldAt(
                [cancelledAt](const app::ReportRunPoint& point) { return point.asked == cancelledAt; });
        else
            gate.HoldUntil([](const app::ReportRunPoint&) { return true; }, [&done] { return done.load(); });
        QTimer looks;
        QObject::connect(&looks, &QTimer::timeout, [&] {
            if (!done && gate.Holding())
                done = whileHeld();
        });
        looks.start(5);
        if (open) {
            open();
        } else {
            prompts.QueueFiles({path});
            frame->Action(app::kCmdFileOpen)->trigger();
        }
        looks.stop();
        EXPECT_TRUE(done.load()) << "the window's thread did not run while the read was held";
    }
};
