/*
 * Adapts the engine's ReportProgress calls onto the program's progress window, one call to one
 * window method each. The factory makes a new progress object each time it is called. Each object
 * builds and shows its own window, and destroying it takes the window away.
 */
#include "app/progress/ReportProgressWindow.h"

#include <QPointer>
#include <QProgressBar>

#include "app/progress/SubProgressDlg.h"

namespace app {
namespace {

// The engine's progress calls on the program's progress window.
class ReportProgressWindow : public ReportProgress
{
public:
    explicit ReportProgressWindow(QWidget* parent) : m_window(parent) {}

    void SetTitle(const QString& title) override { m_window.setWindowTitle(title); }
    void SetDoing(const QString& doing) override { m_window.SetDoing(doing); }
    void SetRange(int steps) override { m_window.SetSteps(steps); }
    void SetPosition(int position) override { m_window.progressBar()->setValue(position); }
    void Advance() override { m_window.Advance(); }
    bool Cancelled() const override { return m_window.Cancelled(); }

private:
    // Held by value, so the window lives exactly as long as this progress object.
    CSubProgressDlg m_window;
};

}  // namespace

ReportProgressFactory MakeReportProgressFactory(QWidget* parent)
{
    // If the parent is destroyed before the factory runs, data() gives null and the window centres
    // over the main window instead.
    QPointer<QWidget> owner(parent);
    return [owner]() -> std::unique_ptr<ReportProgress> {
        return std::make_unique<ReportProgressWindow>(owner.data());
    };
}

}  // namespace app
