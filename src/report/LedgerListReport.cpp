/*
 * Writes one map's placed photos as a one-sheet list workbook. Write in ListReportWriter checks
 * the target and starts the workbook, then calls WriteSheet. WriteSheet writes the header row and
 * one text row per entry through NextListRow and EndListRow, and each page is styled by
 * FormatListPage as it closes. A second pass places pictures in column B, made ahead on the
 * picture workers, and advances the progress once per entry before Finish writes the file.
 */
#include "report/LedgerListReport.h"

#include "fe/PumpMessages.h"
#include "model/Project.h"

// 600 and 300 become the writer's highSize and standardSize.
LedgerListReport::LedgerListReport(const Project* project, ReportPhotoSource* photos, int mapIndex)
    : ListReportWriter(project, photos, 600, 300), m_mapIndex(mapIndex)
{
}

int LedgerListReport::WriteLedgerList()
{
    // Only the picture pass calls StepDone, so there is one progress step per placed photo. A
    // missing project or map index still gives 1 step, and WriteSheet then returns kListFailed.
    int steps = 1;
    if (m_project && m_project->maps.IsValidIndex(m_mapIndex))
        steps = m_project->maps.maps[static_cast<size_t>(m_mapIndex)].photos.Count();
    return Write(CheckSheetName(), steps);
}

void LedgerListReport::FormatListPage(int lastRow)
{
    const QString r = QString::number(lastRow);
    PosVert("A1:D" + r, 2);
    // Comments sit at the top of their cells; on the first page row 1 is the header, which stays centred.
    const int firstComment = OnFirstListPage() ? 2 : 1;
    // This check keeps a reversed range such as E2:E1 from being formed when a page has no comment
    // row.
    if (lastRow >= firstComment)
        PosVert(QStringLiteral("E%1:E").arg(firstComment) + r, 1);
    PosVert("F1:J" + r, 2);
    PosHorz("C1:D" + r, 22);
    Wrap("E1:J" + r);
    FontPoint("A1:J" + r, 9.0);
    Box("A1:J" + r, 0x1000000, 1);
}

int LedgerListReport::WriteSheet()
{
    if (!m_project || !m_project->maps.IsValidIndex(m_mapIndex))
        return kListFailed;
    const PlacedPhotoList& entries = m_project->maps.maps[static_cast<size_t>(m_mapIndex)].photos;
    const PhotoList& photos = m_project->photos;

    BeginSheet(SheetName(), 0);
    SetColumnWidths({{"A1", 11}, {"B1", 18}, {"C1", 9}, {"D1", 8}, {"E1", 34}, {"F1:G1", 9}, {"H1", 8},
                     {"I1:J1", 11}});
    Book().PageStart(1, -1);
    SetRowHeight(1, 13.5);
    const char* const headers[] = {"位置図写真番号", "写真", "撮影日", "撮影時刻", "コメント",
                                   "緯度",           "経度", "撮影角度", "ファイル名", "元ファイル名"};
    for (int i = 0; i < 10; ++i)
        PutCellText(QString(QChar('A' + i)) + '1', QString::fromUtf8(headers[i]));
    PosHorz(QStringLiteral("A1:J1"), 22);
    FontPoint(QStringLiteral("A1:J1"), 9.0);
    // The header row heads every printed page.
    Book().PageAttrPrintTitles(0, 0);

    // Text pass: every entry gets a row, even one whose photo record is gone; such a row shows
    // only its number in column A.
    for (int i = 0; i < entries.Count(); ++i) {
        if (StopAsked())
            return Cancel();
        const PlacedPhoto& entry = entries.entries[static_cast<size_t>(i)];
        const PhotoRecord* photo = photos.Find(entry.photoId);
        // NextListRow opens a new page block after the previous one was closed, and EndListRow
        // closes a page once it is full.
        const int row = NextListRow();
        const QString r = QString::number(row);
        SetRowHeight(row, 74);
        PutCellText("A" + r, entries.NumberText(i));
        if (photo) {
            PutCellText("C" + r, photo->date.isEmpty() ? QStringLiteral("-") : photo->date);
            PutCellText("D" + r, photo->time.isEmpty() ? QStringLiteral("-") : photo->time);
            PutCellText("E" + r, entry.comment);
            PutLatLonCell("F" + r, false, photo->position.latitude);
            PutLatLonCell("G" + r, false, photo->position.longitude);
            PutNumberFormat("H" + r, "###0.0");
            PutCellNumber("H" + r, photo->direction, kUnset);
            PutCellText("I" + r, PhotoFileName(photo->id));
            PutCellText("J" + r, photo->sourceName);
        }
        PumpMessages();
        EndListRow();
    }
    FinishListPages();

    // Pictures on the whole sheet: entry k (from 1) sits in row k + 1. They are made ahead on the workers;
    // an entry whose photo is gone gets none.
    PhotoPicturePool pictures = StartPhotoPictures(entries.Count(), [&](qsizetype i) {
        // Each picture is fitted into a 38.1 × 24.8 mm box. The maker runs on the workers and only
        // reads the project.
        return MakePhotoPicture(entries.entries[static_cast<size_t>(i)].photoId, 38.1, 24.8);
    });
    for (int i = 0; i < entries.Count(); ++i) {
        if (StopAsked())
            return Cancel();
        const std::int32_t id = entries.entries[static_cast<size_t>(i)].photoId;
        // A picture is taken for every index, even one whose photo is gone and which is then not
        // placed, so the pool's order stays in step with the entries.
        const PhotoPicture picture = TakePhotoPicture(pictures, i);
        if (photos.Find(id))
            (void)PlacePhotoPicture(picture, QStringLiteral("B%1").arg(i + 2), kListPictureOffset, kListPictureOffset);
        // A second check catches a cancel asked for while the picture was being placed, before the
        // step is counted.
        if (StopAsked())
            return Cancel();
        StepDone();
    }
    // Finish ends the page and writes the file; a cancel during writing comes back as
    // kListCancelled.
    return Finish();
}
