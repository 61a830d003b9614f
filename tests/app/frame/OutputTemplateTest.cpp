// The DXF outputs run from a frame with the real view draw the photo marks with the mark template chosen in
// the view, not with the factory template: the drawings are read back with ezdxf.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include "../FlowSteps.h"
#include "../view/MainViewFixture.h"
#include "CadMapFixture.h"
#include "app/FolderOpener.h"
#include "app/ScriptedPrompts.h"
#include "app/cad/OutputCadDlg.h"
#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/settings/SetMarkTemplateDlg.h"
#include "cad/AciPalette.h"
#include "model/LocationMap.h"
#include "model/MarkSetting.h"

namespace {

// The colour index a DXF reader sees on the layer of the drawing; -1 when the drawing does not read.
int LayerColour(const QString& drawing, const QString& layer)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KELVOR_SOURCE_DIR "/tests/cad/data/dxf_summary.py"), drawing});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return -1;
    }
    const QJsonObject summary = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_TRUE(summary.value(QStringLiteral("errors")).toArray().isEmpty());
    return summary.value(QStringLiteral("layers")).toObject().value(layer).toInt(-1);
}

int ColourIndexOf(const MarkStyle& style)
{
    const fe::cad::Rgb colour = style.drawColor;
    return fe::cad::NearestAci(fe::cad::RedOf(colour), fe::cad::GreenOf(colour), fe::cad::BlueOf(colour));
}

class OutputTemplateTest : public MainFrameViewTest
{
protected:
    void SetUp() override
    {
        MainFrameViewTest::SetUp();
        app::SetFolderOpener([this](const QString& folder) {
            opened << folder;
            return true;
        });
        // A registered picture map in plane zone IX with a photo on it, the current map of the project.
        cad.project.folder = document.GetProject().folder;
        ASSERT_TRUE(QDir().mkpath(cad.project.MapFolder()));
        LocationMap& map = cad.AddMap(QStringLiteral("平面図"), 0.0);
        cad.Place(map, {300, 200}, 30.0, QStringLiteral("P1"));
        map.flags |= LocationMap::kFlagCurrent;
        Edit([this](Project& project) {
            project.photos = cad.project.photos;
            project.maps = cad.project.maps;
        });
        drawing = document.GetProject().CadFolder() + QStringLiteral("1平面図.dxf");
    }
    void TearDown() override
    {
        app::SetFolderOpener({});
        MainFrameViewTest::TearDown();
    }

    CadMapFixture cad;
    app::ScriptedPrompts prompts;
    QStringList opened;
    QString drawing;
};

TEST_F(OutputTemplateTest, DxfOutputsDrawTheMarksWithTheTemplateChosenInTheView)
{
    // The user picks a template of another colour in the view's mark settings.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<app::CSetMarkTemplateDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->SelectTemplate(4);
        dialog->accept();
    });
    frame->RunCommand(app::kCmdMarkSettings);
    const MarkStyle* chosen = shown->MarkSettings().Current();
    ASSERT_NE(chosen, nullptr);
    ASSERT_EQ(shown->MarkSettings().currentIndex, 4);
    const int expected = ColourIndexOf(*chosen);
    ASSERT_NE(expected, ColourIndexOf(MarkStyle())) << "the chosen template must differ from the factory one";

    // The current map's DXF.
    frame->RunCommand(app::kCmdExportMapDxf);
    ASSERT_TRUE(QFileInfo(drawing).isFile()) << drawing.toStdString();
    EXPECT_EQ(LayerColour(drawing, QStringLiteral("写真位置")), expected);
    EXPECT_EQ(opened, QStringList{document.GetProject().CadFolder()});

    // CAD出力: the dialog writes the ticked map and is closed.
    ASSERT_TRUE(QFile::remove(drawing));
    EXPECT_TRUE(OutputPhotoPositionsFromFlow(*frame, true, [] {
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<app::COutputCadDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->WriteButton()->click();
            dialog->CloseButton()->click();
        });
    }));
    ASSERT_TRUE(QFileInfo(drawing).isFile());
    EXPECT_EQ(LayerColour(drawing, QStringLiteral("写真位置")), expected);
    EXPECT_TRUE(prompts.asked().empty());
}

}  // namespace
