#pragma once

#include <QWidget>

class CTavrelDoc;

namespace app {

class CPaneFlowDlg;
class CPaneVariousDlg;
class PaneHost;

// The body of the left docking pane: the work-flow pane at the top, 330 pixels high at 96 DPI, and the
// location-map pane in the rest.
class CPaneVarious : public QWidget
{
    Q_OBJECT

public:
    // Both panes ask `host` what they need of the frame; the location-map pane shows `document`'s maps.
    CPaneVarious(CTavrelDoc& document, PaneHost& host, QWidget* parent = nullptr);

    CPaneFlowDlg* Flow() const { return m_flow; }
    CPaneVariousDlg* Maps() const { return m_maps; }

    // The flow pane's height: 330 at 96 DPI, truncated.
    static int FlowHeight(int dpiY) { return 330 * dpiY / 96; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();

    CPaneFlowDlg* m_flow = nullptr;
    CPaneVariousDlg* m_maps = nullptr;
};

}  // namespace app
