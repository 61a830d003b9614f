#pragma once

namespace app {

// The active row of the site location map dialog's grid (rows count from 1) when it has none.
inline constexpr int kNoSiteMapRow = -1000;

}  // namespace app
