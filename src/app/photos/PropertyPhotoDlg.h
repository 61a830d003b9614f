#pragma once

#include <functional>
#include <vector>

#include "app/KeyPolicyDialog.h"
#include "app/doc/ProjectChange.h"
#include "model/PhotoRecord.h"

class CTavrelDoc;
struct ProjectNotice;
class QLineEdit;
class QPushButton;

namespace app {

class CDateField;
class CExpButton;
class CExpEdit;
class PhotoPropertyHost;
class PicturePreview;

// 写真プロパティ: the modeless dialog that edits one photo of the project beside a zoomable preview: its
// latitude, longitude and direction, shot date and time and rotation, and reads its EXIF data again; ←/→
// step to the neighbouring photo. Every edit is one change of the document (placed photos brought in
// step, saved; a failed save is told). It follows the document's notices: its fields show the photo again
// when a change touched it, and while shown it moves to the first selected photo when the selection
// changed. Esc does nothing; the close box tells the host, which deletes it.
class CPropertyPhotoDlg : public CKeyPolicyDialog
{
    Q_OBJECT

public:
    CPropertyPhotoDlg(CTavrelDoc& document, PhotoPropertyHost& host, QWidget* parent);

    // The photo shown (an index outside the list shows none); the caption, the fields and the preview.
    void SetPhotoIndex(int index);
    int PhotoIndex() const { return m_index; }
    // While shown: moves to the first selected photo of the project (none when nothing is selected).
    void FollowSelection();
    // The fields from the photo record.
    void LoadPhotoFields();
    // The fields into the photo record: numbers only when their edit holds a valid value (an empty edit
    // unsets); the date from the calendar when `fromPicker`, else as CDateField::TextToStore gives it;
    // the time as typed when it reads as a time of day or is empty. A date or time that does not read
    // keeps the stored one, is shown again and told.
    void StorePhotoFields(bool fromPicker);

    // The buttons.
    void ClearPosition();
    void ClearDirection();
    void ClearDateTime();
    void RotateLeft();
    void RotateRight();
    void RereadExif();
    void StepPrevious();
    void StepNext();

    CExpEdit* LatitudeEdit() const { return m_latitude; }
    CExpEdit* LongitudeEdit() const { return m_longitude; }
    CExpEdit* DirectionEdit() const { return m_direction; }
    CDateField* DateField() const { return m_date; }
    CExpEdit* TimeEdit() const { return m_time; }
    CExpButton* PreviousButton() const { return m_previous; }
    CExpButton* NextButton() const { return m_next; }
    PicturePreview* Preview() const { return m_preview; }

protected:
    bool KeepsEnter(QWidget* focus) const override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    const PhotoRecord* Photo() const;
    void OnProjectChanged(const ProjectNotice& notice);
    // One change of the current photo, announced as writing `written`; false when nothing changed or
    // nothing ran. A failed save is told.
    bool ChangePhoto(const std::function<bool(PhotoRecord&)>& edit, bool newRotation = false,
                     PhotoFields written = kEveryPhotoField);
    void Rotate(int step);
    void LoadPicture();
    void UpdateButtons();
    void StepBy(int step);
    // ← or → as the previous or next button: it shows pressed for a moment, then steps.
    void StepByKey(int key);

    CTavrelDoc& m_document;
    PhotoPropertyHost& m_host;
    int m_index = -1;
    int m_photoId = -1;  // the photo shown: the index moves with a reordered list
    bool m_loading = false;
    bool m_changing = false;  // the dialog's own change runs
    PicturePreview* m_preview = nullptr;
    CExpButton* m_left = nullptr;
    CExpButton* m_right = nullptr;
    CExpButton* m_previous = nullptr;
    CExpButton* m_next = nullptr;
    QPushButton* m_fit = nullptr;
    CExpEdit* m_latitude = nullptr;
    CExpEdit* m_longitude = nullptr;
    CExpEdit* m_direction = nullptr;
    CDateField* m_date = nullptr;
    CExpEdit* m_time = nullptr;
    std::vector<QWidget*> m_photoControls;
};

// The rotation after one step (counter-clockwise degrees): left adds 90, right takes 90 away.
int RotationAfter(int rotation, bool left);

}  // namespace app
