/*
 * Each output command takes the document from the context and hands the dialog owner and the
 * project (for CAD, the whole document and the view's current mark style) to the free output
 * function of the same name, returning its answer. The chooser gets two callbacks into OutputCad
 * and OutputShapefile, so its buttons take the same paths as the direct commands.
 */
#include "app/frame/OutputCommands.h"

#include "app/cad/PhotoPositionOutputs.h"
#include "app/doc/TavrelDoc.h"
#include "app/defs/CommandIds.h"
#include "app/frame/CommandContext.h"
#include "app/frame/FrameView.h"
#include "app/frame/ReservoirCommands.h"
#include "model/Project.h"

namespace app {

COutputCommands::COutputCommands(CommandContext& context) : m_context(context) {}

int COutputCommands::OutputPhotoPositions()
{
    CTavrelDoc& document = m_context.Document();
    // The chooser's buttons run inside this command.
    return app::OutputPhotoPositions(
        m_context.DialogOwner(), document.GetProject(), [this] { (void)OutputCad(); }, [this] { (void)OutputShapefile(); });
}

int COutputCommands::OutputCad()
{
    CTavrelDoc& document = m_context.Document();
    return app::OutputCad(m_context.DialogOwner(), document, m_context.ViewPort().CurrentMarkStyle());
}

int COutputCommands::OutputShapefile()
{
    CTavrelDoc& document = m_context.Document();
    return app::OutputShapefile(m_context.DialogOwner(), document.GetProject());
}

void COutputCommands::ExportCurrentMapDxf()
{
    CTavrelDoc& document = m_context.Document();
    (void)ExportMapDxf(m_context.DialogOwner(), document.GetProject(), document.GetProject().maps.CurrentIndex(),
                       m_context.ViewPort().CurrentMarkStyle());
}

void InstallOutputCommands(CommandContext& context)
{
    // The handlers keep this pointer, so the context's output object must outlive them.
    COutputCommands* commands = &context.Outputs();
    // The flow pane's step: the chooser between the DXF and the shapefile output.
    context.SetCommandHandler(kCmdOutputPhotoPositions, [commands] { (void)commands->OutputPhotoPositions(); });
    context.SetCommandHandler(kCmdExportMapDxf, [commands] { commands->ExportCurrentMapDxf(); });
}

}  // namespace app
