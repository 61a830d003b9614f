#pragma once

// A saved project whose photos have thumbnails of the three sizes (one photo without any), for the
// thumbnail wall's tests.

#include <gtest/gtest.h>

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "TempFolder.h"
#include "app/doc/TavrelDoc.h"
#include "app/thumbs/PhotoGridViewerDlg.h"
#include "app/thumbs/PhotoSetExporter.h"
#include "app/thumbs/ThumbCell.h"
#include "model/AppSettings.h"

// The wall's " Excel出力" outside the frame: the lists it was handed and the window that asked.
struct RecordedPhotoSetExports final : app::PhotoSetExporter
{
    std::vector<PhotoList> lists;
    QWidget* caller = nullptr;
    bool callerEnabled = true;  // whether the asking window took input while the list was written
    void ExportPhotoSet(const PhotoList& photos, QWidget* asking) override
    {
        lists.push_back(photos);
        caller = asking;
        callerEnabled = asking && asking->isEnabled();
    }
};

struct WallFixture
{
    TempFolder temp;
    RecordedPhotoSetExports exports;
    AppSettings docSettings = AppSettings::Defaults();
    CTavrelDoc doc{docSettings};
    static constexpr int kMissing = 4;  // the place of the photo without thumbnails

    // Photos shot one per day (the first the oldest), ids 1 to count; every third has no position.
    explicit WallFixture(int count = 12)
    {
        const ProjectChangeOutcome made = doc.Change(ProjectChange::Photos, [&](Project& project) {
            EXPECT_EQ(project.CreateNew(QStringLiteral("現場"), temp.path()), kProjectOk);
            for (int k = 0; k < count; ++k) {
                PhotoRecord photo(project.photos.nextId++);
                photo.date = QStringLiteral("2024/05/%1").arg(k % 28 + 1, 2, 10, QLatin1Char('0'));
                photo.time = QStringLiteral("10:%1:00").arg(k / 28, 2, 10, QLatin1Char('0'));
                if (k % 3 != 2)
                    photo.position = fe::geo::GeoPoint(139.7 + k * 0.001, 35.6 + k * 0.001);
                project.photos.photos.push_back(photo);
                if (k != kMissing)
                    WriteThumbnails(project, photo.id, Colour(k));
            }
            return true;
        });
        EXPECT_TRUE(made.Ok());
    }

    static QColor Colour(int k) { return QColor::fromHsv((k * 37) % 360, 160, 200); }

    static void WriteThumbnails(const Project& project, int id, const QColor& colour)
    {
        const QString folders[3] = {project.ThumbFolderL(), project.ThumbFolderM(), project.ThumbFolderS()};
        for (int size = 0; size < 3; ++size) {
            QImage picture(app::ThumbCellSize(size), QImage::Format_RGB32);
            picture.fill(colour);
            QPainter painter(&picture);
            painter.setPen(Qt::white);
            painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(id));
            painter.end();
            EXPECT_TRUE(picture.save(folders[size] + QStringLiteral("p%1.jpg").arg(id, 6, 10, QLatin1Char('0')),
                                     "JPG", 95));
        }
    }

    std::int32_t Id(int k) const { return doc.GetProject().photos.photos[static_cast<size_t>(k)].id; }
};

// The rows whose cells the wall shows now, found from the grid's layout rather than by the wall's own
// search: the cells lie in lines of one height at one pitch, so the lines that reach into the viewport
// follow from the first cell's place and the distance from one line to the next; every cell of those lines
// that meets the viewport is shown.
inline std::vector<int> ShownRows(const app::CPhotoGridViewerDlg& dialog)
{
    QListView& list = *dialog.List();
    const QRect shown = list.viewport()->rect();
    const int count = list.model()->rowCount();
    const auto rect = [&list](int row) { return list.visualRect(list.model()->index(row, 0)); };
    if (count == 0)
        return {};
    const QRect first = rect(0);
    int columns = 1;
    while (columns < count && rect(columns).top() == first.top())
        ++columns;
    const int lines = (count + columns - 1) / columns;
    // A wall of one line has no pitch: that line is all there is.
    const double pitch = lines > 1 ? rect(columns).top() - first.top() : 1.0;
    // Line L covers first.top() + L × pitch to first.bottom() + L × pitch.
    const int lowest = std::max(0, int(std::ceil((shown.top() - first.bottom()) / pitch)));
    const int highest = std::min(lines - 1, int(std::floor((shown.bottom() - first.top()) / pitch)));
    std::vector<int> rows;
    for (int line = lowest; line <= highest; ++line)
        for (int row = line * columns; row < std::min(count, (line + 1) * columns); ++row)
            if (rect(row).intersects(shown))
                rows.push_back(row);
    return rows;
}

// Lets the loop turn until the wall holds the picture of every cell it shows, which it reads in the
// background; false only when that never comes (a bound that only a hang reaches).
inline bool WaitForShownPictures(const app::CPhotoGridViewerDlg& dialog)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QCoreApplication::processEvents();
        const std::vector<int> rows = ShownRows(dialog);
        if (!rows.empty() && std::all_of(rows.begin(), rows.end(), [&](int row) {
                return dialog.Pictures().Holds(dialog.Wall().IdAt(row));
            }))
            return true;
        if (waited.elapsed() > 120000)
            return false;
        QTest::qWait(2);
    }
}
