#include "app/frame/OutputCommands.h"

#include "app/cad/PhotoPositionOutputs.h"
#include "app/doc/TavrelDoc.h"
#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/MainFrame.h"
#include "app/frame/ReservoirCommands.h"
#include "model/Project.h"

namespace app {

COutputCommands::COutputCommands(CMainFrame& frame) : m_frame(frame) {}

int COutputCommands::OutputPhotoPositions()
{
    CTavrelDoc& document = m_frame.Document();
    // The chooser's buttons run inside this command.
    return app::OutputPhotoPositions(
        &m_frame, document.GetProject(), [this] { (void)OutputCad(); }, [this] { (void)OutputShapefile(); });
}

int COutputCommands::OutputCad()
{
    CTavrelDoc& document = m_frame.Document();
    return app::OutputCad(&m_frame, document, m_frame.ViewPort().CurrentMarkStyle());
}

int COutputCommands::OutputShapefile()
{
    CTavrelDoc& document = m_frame.Document();
    return app::OutputShapefile(&m_frame, document.GetProject());
}

void COutputCommands::ExportCurrentMapDxf()
{
    CTavrelDoc& document = m_frame.Document();
    (void)ExportMapDxf(&m_frame, document.GetProject(), document.GetProject().maps.CurrentIndex(),
                       m_frame.ViewPort().CurrentMarkStyle());
}

void InstallOutputCommands(CMainFrame& frame)
{
    COutputCommands* commands = &frame.Outputs();
    // The handlers run as commands of the document, so that the project cannot switch meanwhile.
    const auto asCommand = [&frame, commands](int (COutputCommands::*run)()) {
        return [&frame, commands, run](qintptr, qintptr) -> qintptr {
            CTavrelDoc& document = frame.Document();
            if (frame.IsBusy())
                return 0;
            int result = 0;
            if (!document.RunCommand([&] { result = (commands->*run)(); }))
                return 0;
            frame.UpdateCommandStates();
            return result;
        };
    };
    frame.SetMessageHandler(kMsgOutputPhotoPositions, asCommand(&COutputCommands::OutputPhotoPositions));
    frame.SetMessageHandler(kMsgOutputCad, asCommand(&COutputCommands::OutputCad));
    frame.SetMessageHandler(kMsgOutputShapefile, asCommand(&COutputCommands::OutputShapefile));
    frame.SetCommandHandler(kCmdExportMapDxf, [commands] { commands->ExportCurrentMapDxf(); });
}

}  // namespace app
