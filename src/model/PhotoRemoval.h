#pragma once

#include <QString>
#include <cstdint>
#include <vector>

struct Project;
struct ProjectFolders;

// The files of a photo: its stored copy and its three thumbnails (none while there are no folders).
std::vector<QString> PhotoFilesOf(const ProjectFolders& folders, std::int32_t photoId);

// Takes the photos with these ids out of the project as Project::DeletePhoto does (off every location map
// and survey, their records erased; unknown ids are passed over) in one pass over each list, however many
// they are, but leaves their files, which it names: the caller removes them once the project that no
// longer names them is saved, so that a save that fails never leaves the project file naming photos whose
// files are gone.
std::vector<QString> TakeOutPhotos(Project& project, const std::vector<std::int32_t>& photoIds);
