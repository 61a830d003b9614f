/*
 * Decides which location maps can be written as DXF and checks for registered maps that lack a CAD
 * registration file. WriteTickedMapsDxf passes each eligible map to one shared CadMapOutput job
 * and collects the job's outcome per map into a CadOutputRunResult. FailureMessage then turns that
 * result into the text shown to the user.
 */
#include "cad/CadOutputRun.h"

#include <QFileInfo>

#include "cad/CadMapOutput.h"
#include "fe/ListedItems.h"
#include "fe/StaticTables.h"
#include "model/Project.h"

bool IsCadEligible(const LocationMap& map)
{
    return map.kind == LocationMap::kRegisteredPicture && map.photos.Count() > 0;
}

bool HasMapWithoutCadRegistration(const Project& project)
{
    const QString folder = project.MapFolder();
    // Without a map folder there are no files to check, so nothing is reported.
    if (folder.isEmpty()) {
        return false;
    }
    for (const LocationMap& map : project.maps.maps) {
        if (map.kind != LocationMap::kRegisteredPicture) {
            continue;
        }
        const QString picture = map.ImageFileName();
        // For example, the picture "site.a.png" needs folder + "site.a" + the CAD suffix.
        const QString registration =
            folder + QFileInfo(picture).completeBaseName() + fe::tables::CadRegistrationSuffix();
        // A map whose picture file is itself missing is not counted.
        if (QFileInfo(folder + picture).isFile() && !QFileInfo(registration).isFile()) {
            return true;
        }
    }
    return false;
}

QString CadOutputRunResult::FailureMessage() const
{
    QString text = QStringLiteral("CAD出力に失敗しました。\n\n") + reasonText;
    QStringList lines;
    for (const QString& line : failures) {
        lines.append(QStringLiteral("・") + line);
    }
    if (!lines.isEmpty()) {
        text += fe::NameFirstItems(lines, u"\n") + QLatin1Char('\n');
    }
    return text;
}

CadOutputRunResult WriteTickedMapsDxf(const Project& project, const MarkStyle* markStyle)
{
    CadOutputRunResult result;
    CadMapOutput job(&project);
    job.versionCode = 6;
    if (markStyle) {
        job.markStyle = *markStyle;
    }
    // Maps are visited by index because WriteLocationMapDxf takes the map's index as well as the
    // map.
    for (int i = 0; i < project.maps.Count(); ++i) {
        const LocationMap& map = project.maps.maps[static_cast<size_t>(i)];
        if (!IsCadEligible(map)) {
            continue;
        }
        // An unticked map writes nothing and reports nothing: only drawings written count.
        if (job.WriteLocationMapDxf(i, map)) {
            ++result.written;
        } else if (!job.errorText.isEmpty()) {
            result.failures << map.name + QLatin1Char('\t') + job.errorText;
        }
        // Each call clears the reason; keep it once any map has given it.
        if (!job.reasonText.isEmpty()) {
            // A later map's reason replaces an earlier one; an empty reason never clears one
            // already kept.
            result.reasonText = job.reasonText;
        }
    }
    return result;
}
