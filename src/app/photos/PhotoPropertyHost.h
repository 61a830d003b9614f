#pragma once

namespace app {

// What the photo properties dialog asks of the program around it. The frame gives it one when it builds
// the dialog; the dialog reads and changes the photos and the selection through the document alone.
class PhotoPropertyHost
{
public:
    virtual ~PhotoPropertyHost() = default;

    // The dialog stepped to another photo: the photo list's strip of overlapping marks is put away.
    virtual void ClearOverlapStrip() = 0;
    // The close box was pressed: the dialog goes.
    virtual void CloseDialog() = 0;
};

}  // namespace app
