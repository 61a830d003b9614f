#pragma once

class QWidget;
struct PhotoList;

namespace app {

// Writes the photo set workbook of a list of photos (the thumbnail wall's " Excel出力"), with `caller`
// disabled meanwhile: the frame's, reached through the panes' host, or a test's.
class PhotoSetExporter
{
public:
    virtual void ExportPhotoSet(const PhotoList& photos, QWidget* caller) = 0;

protected:
    ~PhotoSetExporter() = default;
};

}  // namespace app
