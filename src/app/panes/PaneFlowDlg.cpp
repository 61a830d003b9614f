/*
 * Builds the flow pane: four stage headers stacked like an accordion, with the chosen stage's page
 * of step buttons shown between the headers above it and those below. kSteps decides the page of
 * each step and whether its click runs a command through the pane host or sends a message to the
 * frame. A header click selects its stage and sends that stage's message. UpdateButtons enables
 * each step by its command's rule and disables the whole pane while the site map or ledger dialog
 * is visible. The event filter keeps the hot look of headers and steps in step with the mouse
 * entering and leaving.
 */
#include "app/panes/PaneFlowDlg.h"

#include <QApplication>
#include <algorithm>
#include <QEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "app/controls/ExpButton.h"
#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/panes/PaneHost.h"

namespace app {
namespace {

// Window colour of the pane and of each stage page.
const QColor kBackground(237, 255, 247);

constexpr int kRunsCommand = 0;  // the step runs its command, as the menu item or button of it does

struct StepSpec
{
    // Index into m_stages and the build columns, unchecked, so it must stay within 0 to
    // kStageCount - 1.
    int stage;
    const char16_t* text;
    int message;  // a message to the frame that opens a dialog of a part, or kRunsCommand
    int command;  // the command whose rule (CommandRules) enables the step, and which it runs
};

// The stages in order, with the message each sends when it is chosen.
const char16_t* const kStageTitles[CPaneFlowDlg::kStageCount] = {
    u"1. 共通情報", u"2. 写真位置図 / 写真台帳", u"3. 出力", u"4. 特定業務"};
// OnHeaderClicked sends entry k when header k is clicked.
const int kStageMessages[CPaneFlowDlg::kStageCount] = {kMsgFlowStageCommon, kMsgFlowStageLocmap,
                                                       kMsgFlowStageOutput, kMsgFlowStageArrange};

// Within a stage, the order here is the order of the buttons down its page.
const StepSpec kSteps[] = {
    {0, u"新規作成 （保存フォルダ作成）", kRunsCommand, kCmdFileNew},
    {0, u"写真取込", kRunsCommand, kCmdImportPhotos},
    {0, u"現場位置図", kMsgOpenSiteMapDlg, kCmdOpenSiteMaps},
    {1, u"写真位置図作成", kRunsCommand, kCmdAddLocationMap},
    {1, u"写真位置図名称・属性", kMsgLocationMapInfo, kCmdLocationMapInfo},
    {1, u"写真台帳", kMsgOpenLedgerDlg, kCmdOpenLedger},
    {2, u"現場位置図出力", kRunsCommand, kCmdOutputSiteMaps},
    {2, u"写真位置図 / 写真台帳 出力", kRunsCommand, kCmdOutputReportStep},
    {2, u"写真位置 CAD / シェープ 出力", kRunsCommand, kCmdOutputPhotoPositions},
    {3, u"ため池劣化状況評価調査表", kMsgReservoirSurvey, kCmdReservoirSurvey},
};

void PaintBackground(QWidget* widget)
{
    // Without autoFillBackground a child widget does not paint its palette's Window colour.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kBackground);
    widget->setPalette(palette);
}

void LookOfHeader(CExpButton* header)
{
    header->style = 2;
    header->clickTracking = true;
    header->horizontalFlags = 0;
    header->textColor = Qt::black;
    header->faceColor = QColor(220, 240, 200);
    header->accentColor = QColor(180, 200, 165);
    header->checkedFaceColor = QColor(255, 245, 235);
    header->hotFaceColor = QColor(250, 170, 70);
    header->lightColor = QColor(250, 250, 250);
    header->shadowColor = QColor(150, 157, 157);
}

void LookOfStep(CExpButton* step)
{
    step->style = 3;
    step->clickTracking = true;
    step->textColor = QColor(0, 0, 160);
    step->accentColor = QColor(0, 0, 160);
    step->faceColor = QColor(195, 239, 255);
    step->checkedFaceColor = QColor(255, 245, 205);
    step->hotFaceColor = QColor(255, 245, 205);
    step->highlightColor = QColor(198, 198, 198);
    step->lightColor = QColor(227, 227, 227);
    step->shadowColor = QColor(70, 70, 70);
    step->darkShadowColor = QColor(35, 35, 35);
}

}  // namespace

CPaneFlowDlg::CPaneFlowDlg(PaneHost& host, QWidget* parent) : QWidget(parent), m_paneHost(host)
{
    setObjectName(QStringLiteral("FlowPane"));
    PaintBackground(this);
    m_host = new QWidget(this);
    m_host->setObjectName(QStringLiteral("FlowStageHost"));
    // Headers are children of the pane, not of m_host, so LayOut can place them above and below
    // the host.
    for (int k = 0; k < kStageCount; ++k) {
        auto* header = new CExpButton(QString::fromUtf16(kStageTitles[k]), this);
        header->setObjectName(QStringLiteral("FlowHeader%1").arg(k));
        LookOfHeader(header);
        // The filter gives headers, like steps, their hot look on mouse enter and leave.
        header->installEventFilter(this);
        connect(header, &CExpButton::clicked, this, [this, k] { OnHeaderClicked(k); });
        m_headers[size_t(k)] = header;
    }
    BuildStages();
    m_headers[0]->checked = true;
    LayOut();
}

void CPaneFlowDlg::BuildStages()
{
    // Kept only while building, to add each step to its stage's column.
    std::array<QVBoxLayout*, kStageCount> columns{};
    for (int k = 0; k < kStageCount; ++k) {
        auto* stage = new QWidget(m_host);
        stage->setObjectName(QStringLiteral("FlowStage%1").arg(k));
        PaintBackground(stage);
        columns[size_t(k)] = new QVBoxLayout(stage);
        columns[size_t(k)]->setContentsMargins(14, 12, 14, 12);
        columns[size_t(k)]->setSpacing(12);
        stage->hide();
        m_stages[size_t(k)] = stage;
    }
    for (const StepSpec& spec : kSteps) {
        auto* button = new CExpButton(QString::fromUtf16(spec.text), m_stages[size_t(spec.stage)]);
        LookOfStep(button);
        button->setMinimumHeight(40);
        button->setMouseTracking(true);
        button->installEventFilter(this);
        columns[size_t(spec.stage)]->addWidget(button);
        // The step is captured by value, so every click carries the button's stage and command.
        const StepButton step{button, spec.stage, spec.command};
        m_steps.push_back(step);
        connect(button, &CExpButton::clicked, this,
                [this, step, message = spec.message] { OnStepClicked(step, message); });
    }
    // The stretch after the last button keeps the buttons at the top of the page.
    for (QVBoxLayout* column : columns)
        column->addStretch(1);
}

// Matches the button text exactly as in kSteps; nullptr when none matches.
CExpButton* CPaneFlowDlg::Step(const QString& text) const
{
    for (const StepButton& step : m_steps)
        if (step.button->text() == text)
            return step.button;
    return nullptr;
}

void CPaneFlowDlg::SelectStage(int stage)
{
    if (stage < 0 || stage >= kStageCount || stage == m_stage)
        return;
    m_stage = stage;
    // Updates are off while headers and pages move, so the pane repaints once afterwards.
    setUpdatesEnabled(false);
    LayOut();
    setUpdatesEnabled(true);
    update();
}

void CPaneFlowDlg::LayOut()
{
    const int h = kHeaderHeight;
    const int w = width();
    const int H = height();
    const int s = m_stage;
    for (int i = 0; i < kStageCount; ++i) {
        // Headers up to the chosen one stack from the top, the rest from the bottom: with header
        // height 30, pane height 400 and stage 1, headers 0 and 1 sit at 0 and 30, headers 2 and 3
        // at 340 and 370.
        const int top = i <= s ? i * h : H - (kStageCount - i) * h;
        m_headers[size_t(i)]->setGeometry(0, top, w, h);
    }
    // The space of the stage's scroll bar stays reserved, although the stages never need it.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // In that example the host spans 60 to 340, 280 high; std::max keeps its size at zero when the
    // pane is too small.
    const int hostTop = (s + 1) * h;
    const int hostBottom = H - (kStageCount - 1 - s) * h;
    m_host->setGeometry(0, hostTop, std::max(0, w - bar), std::max(0, hostBottom - hostTop));
    for (int i = 0; i < kStageCount; ++i) {
        CExpButton* header = m_headers[size_t(i)];
        // Only headers whose checked state changes are repainted.
        if (header->checked != (i == s)) {
            header->checked = i == s;
            header->update();
        }
        QWidget* page = m_stages[size_t(i)];
        if (i == s) {
            // Pages not chosen are hidden, not destroyed, so their step marks stay.
            page->setGeometry(m_host->rect());
            page->show();
        } else {
            page->hide();
        }
    }
}

void CPaneFlowDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void CPaneFlowDlg::OnHeaderClicked(int stage)
{
    // Clicking the open stage's header sends nothing.
    if (stage == m_stage)
        return;
    SelectStage(stage);
    m_paneHost.SendMessage(kStageMessages[stage], 0, 0);
}

void CPaneFlowDlg::OnStepClicked(const StepButton& step, int message)
{
    // Only the clicked stage's steps change: the clicked one is checked and its siblings
    // unchecked; marks on other pages stay.
    for (const StepButton& other : m_steps) {
        if (other.stage != step.stage)
            continue;
        const bool checked = other.button == step.button;
        if (other.button->checked != checked) {
            other.button->checked = checked;
            other.button->update();
        }
    }
    if (message == kRunsCommand)
        m_paneHost.RunCommand(step.command);
    else
        m_paneHost.SendMessage(message, 0, 0);
}

void CPaneFlowDlg::UpdateButtons(const UiState& state)
{
    for (const StepButton& step : m_steps)
        step.button->setEnabled(CommandEnabled(step.command, state));
    // Disables the headers too, whatever the commands' rules say.
    setEnabled(!state.siteMapDialogVisible && !state.ledgerDialogVisible);
}

bool CPaneFlowDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        auto* button = qobject_cast<CExpButton*>(watched);
        const bool hot = event->type() == QEvent::Enter;
        // qobject_cast gives null for any watched object that is not a CExpButton; only a change
        // of hot is repainted.
        if (button && button->hot != hot) {
            button->hot = hot;
            button->update();
        }
    }
    // The event is passed on to the base filter, so the button still receives it.
    return QWidget::eventFilter(watched, event);
}

}  // namespace app
