#pragma once

namespace app {

// What the photo properties dialog asks of the program around it. The frame gives it one when it builds
// the dialog; the dialog reads and changes the photos through the document alone.
class PhotoPropertyHost
{
public:
    virtual ~PhotoPropertyHost() = default;

    // Photo `index` becomes the photo selection of the program: the photo list's only selected row, the
    // strip of overlapping marks put away.
    virtual void SelectPhoto(int index) = 0;
    // The index of the photo list's first selected photo; -1 when none is selected.
    virtual int FirstSelectedPhoto() const = 0;
    // The close box was pressed: the dialog goes.
    virtual void CloseDialog() = 0;
};

}  // namespace app
