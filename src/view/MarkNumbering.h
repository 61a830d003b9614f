#pragma once

namespace locmap {

// How a photo's mark is numbered on the view and on output pictures, and which the 表示 menu checks.
enum MarkNumbering : int
{
    kNumberByListPlace = 0,   // the photo's 1-based place in the photo list
    kNumberByPlacedText = 1,  // the placed photo's number text
};

}  // namespace locmap
