#pragma once

#include "app/frame/CommandContext.h"
#include <QString>

class QWidget;

namespace app {

// The frame's photo-position outputs: the chooser, the CAD dialog, the shapefiles and the current map's DXF.
// One object per frame, which builds and holds it.
class COutputCommands
{
public:
    explicit COutputCommands(CommandContext& context);
    COutputCommands(const COutputCommands&) = delete;
    COutputCommands& operator=(const COutputCommands&) = delete;

    // Each returns what its message answers.
    int OutputPhotoPositions();
    int OutputCad();
    int OutputShapefile();
    // Command 32942: the DXF drawing of the current map when it is a registered picture.
    void ExportCurrentMapDxf();

private:
    CommandContext& m_context;
};

// Sets the output messages' handlers and command 32942 on the frame.
void InstallOutputCommands(CommandContext& context);

}  // namespace app
