#pragma once

#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "app/cad/OutputPhotoPosDlg.h"
#include "app/controls/ExpButton.h"
#include "app/frame/MainFrame.h"
#include "app/panes/PaneFlowDlg.h"

// Clicks the flow pane's step `text` as a user does, its states as the window's state timer leaves them:
// the header of its stage, then the step. Answers whether the step was there to click (enabled); a click
// on a disabled step reaches nothing.
inline bool ClickFlowStep(CMainFrame& frame, const QString& text)
{
    frame.UpdateCommandStates();
    app::CPaneFlowDlg& flow = frame.FlowStagePane();
    app::CExpButton* step = flow.Step(text);
    if (!step) {
        ADD_FAILURE() << "no flow step " << text.toStdString();
        return false;
    }
    for (int k = 0; k < app::CPaneFlowDlg::kStageCount; ++k)
        if (step->parentWidget()->objectName() == QStringLiteral("FlowStage%1").arg(k) && flow.CurrentStage() != k)
            QTest::mouseClick(flow.Header(k), Qt::LeftButton);
    const bool enabled = step->isEnabled() && flow.isEnabled();
    QTest::mouseClick(step, Qt::LeftButton);
    return enabled;
}

// The step 写真位置 CAD / シェープ 出力, its chooser answered with its CAD出力 (`cad`) or its シェープ出力
// button once it shows; `next` is arranged just before that click, for the window the output opens.
// Answers whether the chooser was answered.
inline bool OutputPhotoPositionsFromFlow(CMainFrame& frame, bool cad, std::function<void()> next = {})
{
    // The hand looks on every turn until the chooser shows (a bound only a hang reaches), from inside its loop.
    bool answered = false;
    QTimer hand;
    hand.setInterval(5);
    int waited = 0;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        auto* chooser = qobject_cast<app::COutputPhotoPosDlg*>(QApplication::activeModalWidget());
        waited += 5;
        if (!chooser && waited < 20000)
            return;
        hand.stop();
        if (!chooser)
            return;
        answered = true;
        if (next)
            next();
        QTest::mouseClick(cad ? chooser->CadButton() : chooser->ShapefileButton(), Qt::LeftButton);
    });
    hand.start();
    EXPECT_TRUE(ClickFlowStep(frame, QStringLiteral("写真位置 CAD / シェープ 出力")));
    hand.stop();
    return answered;
}
