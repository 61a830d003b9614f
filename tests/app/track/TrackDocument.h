/*
 * Builds a new project in a temporary folder through one document change and fills it with the
 * scenario's photos, each at the scenario's start position. It then counts every ProjectChanged
 * notice the document sends after that setup. Tests write their input files into the same folder
 * and compare the saved project file's bytes to see whether a command saved.
 */
#pragma once

// A document with a saved project that holds the track scenario's photos, for the track commands' and
// the track dialog's tests.

#include <gtest/gtest.h>

#include "FileBytes.h"
#include "TempFolder.h"
#include "TrackCsvScenario.h"
#include "app/doc/TavrelDoc.h"
#include "model/AppSettings.h"

struct TrackDocument
{
    TempFolder temp;
    AppSettings settings;
    // Declared after settings, so settings is built first and is ready when the document is given
    // it.
    CTavrelDoc doc{settings};
    int announced = 0;

    TrackDocument()
    {
        const ProjectChangeOutcome made = doc.Change(ProjectChange::Photos, [&](Project& project) {
            EXPECT_EQ(project.CreateNew(QStringLiteral("現場"), temp.path()), kProjectOk);
            for (const track_scenario::Photo& p : track_scenario::Photos()) {
                // Ids come from nextId in order. Each photo starts at the same start point, so an
                // unplaced photo is recognisable by that position.
                PhotoRecord photo(project.photos.nextId++);
                photo.date = p.date;
                photo.time = p.time;
                photo.position = fe::geo::GeoPoint(track_scenario::kStartLon, track_scenario::kStartLat);
                project.photos.photos.push_back(photo);
            }
            return true;
        });
        EXPECT_TRUE(made.Ok());
        // Connected only after the setup change, so announced counts the tests' own changes and
        // not the project's creation.
        QObject::connect(&doc, &CTavrelDoc::ProjectChanged, [this](const ProjectNotice&) { ++announced; });
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = temp.file(name);
        WriteAll(path, bytes);
        return path;
    }
    QByteArray ProjectBytes() const { return ReadAll(doc.GetProject().ProjectFilePath()); }
};
