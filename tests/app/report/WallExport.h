#pragma once

// The photo wall's Excel output as a user reaches it: 一覧選択 on the photo list pane opens the wall, Ctrl+A
// ticks every photo and Excel出力 writes them; the wall is then closed.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/controls/ExpButton.h"
#include "app/frame/MainFrame.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/thumbs/PhotoGridViewerDlg.h"

namespace wall_export {

// Runs the output above; `beforeExcel` arranges, with the wall up and every photo ticked, what the test
// does while the output runs. Returns whether the wall came up.
inline bool ExportEveryPhoto(CMainFrame& frame, const std::function<void()>& beforeExcel = {})
{
    // The pane's buttons follow the state gathered on a later turn, as a user's click comes.
    auto* listSelect = frame.PhotoListPane().Button(app::kButtonListSelect);
    if (!QTest::qWaitFor([listSelect] { return listSelect->isEnabled(); }, 10000))
        return false;
    bool wallUp = false;
    QTimer::singleShot(0, [&] {
        auto* wall = qobject_cast<app::CPhotoGridViewerDlg*>(QApplication::activeModalWidget());
        if (!wall)
            return;
        wallUp = true;
        QTest::keyClick(wall, Qt::Key_A, Qt::ControlModifier);
        if (beforeExcel)
            beforeExcel();
        QTest::mouseClick(wall->ExcelButton(), Qt::LeftButton);
        wall->reject();
    });
    QTest::mouseClick(listSelect, Qt::LeftButton);
    return wallUp;
}

}  // namespace wall_export
