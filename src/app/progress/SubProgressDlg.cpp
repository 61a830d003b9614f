#include "app/progress/SubProgressDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The window to centre over when the owner passes no parent: the program's main window.
QWidget* MainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

void CentreOver(QWidget* window, const QWidget* over)
{
    QRect area;
    if (over)
        area = over->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        window->move(area.center() - window->rect().center());
}

// The window manager draws the caption beside its buttons and cuts what does not fit ("帳票出力準備中 - "
// and a long map name): the window grows to hold the whole caption, never past most of the screen, and
// keeps its centre.
void FitCaption(QWidget& window)
{
    constexpr int kTitleBarButtons = 160;
    QFont titleFont = window.font();
    titleFont.setBold(true);
    int wanted = QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + kTitleBarButtons;
    if (const QScreen* shown = window.screen())
        wanted = std::min(wanted, shown->availableGeometry().width() * 9 / 10);
    if (wanted <= window.width())
        return;
    const QPoint centre = window.geometry().center();
    window.setMinimumWidth(wanted);
    window.resize(wanted, window.height());
    if (window.isVisible())
        window.move(window.pos() + centre - window.geometry().center());
}

}  // namespace

CSubProgressDlg::CSubProgressDlg(QWidget* parent, const QString& caption) : QDialog(parent)
{
    setWindowTitle(caption);
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_doing = new QLabel(windowTitle(), this);
    m_doing->setObjectName(QStringLiteral("ProgressDoing"));
    m_doing->setWordWrap(true);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &CSubProgressDlg::OnCancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_doing);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    setMinimumWidth(320);
    // Polished and laid out before it shows, so that the window is drawn whole at its first paint.
    ensurePolished();
    adjustSize();
    layout->activate();
    FitCaption(*this);
    connect(this, &QWidget::windowTitleChanged, this, [this](const QString& title) {
        FitCaption(*this);
        if (!m_doingSaid)
            m_doing->setText(title);
    });

    CentreOver(this, parent ? parent->window() : MainWindow());
    // Over a modal window (the thumbnail wall, a modal dialog) a window that is not modal takes no input at
    // all, so its キャンセル could not be pressed: it is then modal too, the newest and so the one that
    // takes the input.
    if (QApplication::activeModalWidget())
        setWindowModality(Qt::ApplicationModal);
    show();
}

CSubProgressDlg::~CSubProgressDlg() = default;

void CSubProgressDlg::SetDoing(const QString& doing)
{
    m_doingSaid = true;
    if (doing == m_doing->text())
        return;
    m_doing->setText(doing);
    // An operation that lets no events through still shows the line it is at.
    m_doing->repaint();
}

void CSubProgressDlg::SetSteps(int steps)
{
    m_progress->setRange(0, steps > 0 ? steps : 0);
    m_progress->setValue(0);
}

void CSubProgressDlg::Advance()
{
    AdvanceBy(1);
    m_progress->repaint();
}

void CSubProgressDlg::AdvanceBy(int steps)
{
    const qint64 to = std::min<qint64>(qint64(m_progress->value()) + steps, m_progress->maximum());
    if (to > m_progress->value())
        m_progress->setValue(int(to));
}

void CSubProgressDlg::EnableCancel(bool enable)
{
    m_cancelButton->setEnabled(enable);
}

void CSubProgressDlg::WaitUntilShown()
{
    // A window is painted only once the window system has reported it shown (mapped).
    QElapsedTimer waited;
    waited.start();
    while (!testAttribute(Qt::WA_Mapped) && waited.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(5);
    }
    repaint();
}

void CSubProgressDlg::reject() {}

void CSubProgressDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CSubProgressDlg::closeEvent(QCloseEvent* event)
{
    // The window never closes itself; its owner destroys it when the operation ends.
    event->ignore();
    if (m_cancelButton->isEnabled())
        OnCancel();
}

void CSubProgressDlg::OnCancel()
{
    m_bCancel = 1;
    m_cancelButton->setEnabled(false);
}
