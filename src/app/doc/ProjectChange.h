#pragma once

#include <QFlags>
#include <algorithm>
#include <utility>
#include <vector>

// What one change of the project touched. The document announces the kinds after the change was saved;
// the view and the panes redraw what shows them.
enum class ProjectChange : unsigned
{
    Photos = 1u << 0,        // the photo list or fields of photos (positions, directions, comments)
    PlacedPhotos = 1u << 1,  // the photos placed on location maps and site maps, and their numbering
    Maps = 1u << 2,          // the location maps: added, removed, renamed, re-framed, their survey
    SiteMaps = 1u << 3,      // the site location maps and their zone
    Settings = 1u << 4,      // report headers, output options and photo import settings
    Tracks = 1u << 5,        // GNSS tracks
    Selection = 1u << 6,     // the selected photos: run-time state that is never saved
    CurrentMap = 1u << 7,    // another map became the current map: run-time state that is never saved
    Display = 1u << 8,       // what the view draws of a map or track, not the records: a map's overlay
                             // switches, its sort line and contact width, a track's current point; never
                             // saved by this change
};
Q_DECLARE_FLAGS(ProjectChanges, ProjectChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProjectChanges)

// Every kind at once: a project opened, created or emptied.
inline constexpr ProjectChanges kWholeProject =
    ProjectChanges(ProjectChange::Photos) | ProjectChange::PlacedPhotos | ProjectChange::Maps |
    ProjectChange::SiteMaps | ProjectChange::Settings | ProjectChange::Tracks | ProjectChange::Selection |
    ProjectChange::CurrentMap | ProjectChange::Display;

// The kinds of run-time state: a change of only these is announced and never saved.
inline constexpr ProjectChanges kRunTimeChanges =
    ProjectChanges(ProjectChange::Selection) | ProjectChange::CurrentMap | ProjectChange::Display;

// Which fields of the photos and of their places on the maps a change of `Photos` or `PlacedPhotos` wrote,
// so that a follower that shows only some of them lets a change of the others go.
enum class PhotoField : unsigned
{
    Position = 1u << 0,   // where a photo was taken, where a map places it, its label's place
    Direction = 1u << 1,  // which way it was taken, its own or on a map
    Number = 1u << 2,     // which photos a map places, their order and number texts, the photos' order
    Text = 1u << 3,       // the comments on the maps, the photos' shot dates and times: no map draws them
    Picture = 1u << 4,    // a photo's turn, its crop frames, its stored pictures
};
Q_DECLARE_FLAGS(PhotoFields, PhotoField)
Q_DECLARE_OPERATORS_FOR_FLAGS(PhotoFields)

inline constexpr PhotoFields kEveryPhotoField = PhotoFields(PhotoField::Position) | PhotoField::Direction |
                                                PhotoField::Number | PhotoField::Text | PhotoField::Picture;

// One notice of the document: the kinds a change touched and, where the change names them, the ids of
// the photos and the location maps it touched, so that a list updates those rows instead of refilling.
// An empty id list names none in particular: any photo (map) of the kinds may have changed. `fields` says
// which fields of the photos and places the change wrote: every one unless the change says fewer.
struct ProjectNotice
{
    ProjectChanges kinds;
    std::vector<int> photoIds;
    std::vector<int> mapIds;
    PhotoFields fields = kEveryPhotoField;

    ProjectNotice() = default;
    // A change that names no photo or map by id.
    ProjectNotice(ProjectChanges changed) : kinds(changed) {}  // NOLINT: kinds alone read as a notice
    ProjectNotice(ProjectChange changed) : kinds(changed) {}   // NOLINT
    ProjectNotice(ProjectChanges changed, std::vector<int> photos, std::vector<int> maps = {})
        : kinds(changed), photoIds(std::move(photos)), mapIds(std::move(maps))
    {
    }

    // Whether the photo (map) with this id may have changed: no id is named, or this one is.
    bool MayTouchPhoto(int id) const { return photoIds.empty() || Names(photoIds, id); }
    bool MayTouchMap(int id) const { return mapIds.empty() || Names(mapIds, id); }
    // Whether a map's drawing (the view, a map's thumbnail) may show the change: not when it wrote only
    // texts that no map draws (comments, shot dates and times) and touched nothing but photos and places.
    bool MayChangeDrawing() const
    {
        const ProjectChanges placing = ProjectChanges(ProjectChange::Photos) | ProjectChange::PlacedPhotos;
        return (kinds & ~placing) || (fields & ~PhotoFields(PhotoField::Text));
    }

private:
    static bool Names(const std::vector<int>& ids, int id)
    {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};
