#pragma once

#include <QString>

class CMainFrame;
class QWidget;

namespace app {

// The frame's photo-position outputs: the chooser, the CAD dialog, the shapefiles and the current map's DXF.
// One object per frame, which builds and holds it.
class COutputCommands
{
public:
    explicit COutputCommands(CMainFrame& frame);
    COutputCommands(const COutputCommands&) = delete;
    COutputCommands& operator=(const COutputCommands&) = delete;

    // Each returns what its message answers.
    int OutputPhotoPositions();
    int OutputCad();
    int OutputShapefile();
    // Command 32942: the DXF drawing of the current map when it is a registered picture.
    void ExportCurrentMapDxf();

private:
    CMainFrame& m_frame;
};

// Sets the output messages' handlers and command 32942 on the frame.
void InstallOutputCommands(CMainFrame& frame);

}  // namespace app
