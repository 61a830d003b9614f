#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/doc/ProjectChange.h"

class CTavrelDoc;
struct Project;

namespace app {

// Deletes the photos with these ids from the project as one change of the document (of kind Photos and
// `kinds`; `alsoEdit` runs in the same edit after the photos are taken out): off every location map and
// survey, their records erased. Their files (the stored copies and the thumbnails) are handed to the
// background removal once the project that no longer names them is saved, so that neither the window
// waits for them nor a failed save leaves the project file naming photos whose files are gone. Returns
// the ids deleted.
std::vector<std::int32_t> DeletePhotosFromProject(CTavrelDoc& document, const std::vector<std::int32_t>& photoIds,
                                                  ProjectChanges kinds = {},
                                                  const std::function<void(Project&)>& alsoEdit = {});

}  // namespace app
