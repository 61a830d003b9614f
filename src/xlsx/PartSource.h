// The libzip source a part is written from.
#pragma once

#include <zip.h>

#include <future>

#include "xlsx/ZipPackage.h"

namespace xlsx {

// The libzip source of a part: its data, or its data deflated ahead (handed to libzip as deflated data,
// written as it is with the sizes and checksum given). Null when libzip cannot make one.
zip_source_t* PartSource(zip_t* archive, const PackagePart& part,
                         const std::shared_future<DeflatedPart>& deflated);

}  // namespace xlsx
