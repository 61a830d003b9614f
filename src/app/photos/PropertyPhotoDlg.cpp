/*
 * A non-modal dialog for one photo. It holds both the photo's index in the project's list and its
 * id, so it can find the photo again after the list changes. It shows a zoomable preview and edits
 * for position, direction, date and time. Every write goes through ChangePhoto, one document
 * Change with a notice naming the photo and the maps that place it. While m_changing is set,
 * OnProjectChanged ignores that change's photo notice, so text still in an edit is kept. m_loading
 * stops field signals raised during loading or storing from writing back. The dialog steps through
 * photos with buttons or arrow keys by changing the program's selection, which it then follows.
 */
#include "app/photos/PropertyPhotoDlg.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

#include "app/Prompts.h"
#include "app/controls/ExpButton.h"
#include "app/controls/ExpEdit.h"
#include "app/controls/PicturePreview.h"
#include "app/doc/TavrelDoc.h"
#include "app/photos/DateField.h"
#include "app/photos/PhotoPropertyHost.h"
#include "app/photos/YearFirstDate.h"
#include "fe/img/Image.h"
#include "fe/img/PictureFile.h"
#include "fe/img/PictureReader.h"
#include "model/ProjectResult.h"
#include "view/ViewPhotoLink.h"

namespace app {
namespace {

// How long a button shows as pressed before a step triggered by an arrow key.
constexpr int kStepDelayMs = 200;

CExpButton* PictureButton(QWidget* parent, const char* name, const QString& accessibleName, int normal,
                          int pressed, int disabled)
{
    auto* button = new CExpButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(accessibleName);
    button->SetBitmapsWithDisabled(normal, pressed, disabled);
    return button;
}

// The real value of a number edit when its text passes the edit's check; otherwise the kept value.
double CheckedReal(const CExpEdit& edit, double kept)
{
    // A nonzero check result means the text fails the edit's rules, so the photo keeps its stored
    // value.
    return CheckNumberText(edit.Rules(), edit.text()) == 0 ? edit.GetReal() : kept;
}

// The crop frames of the photo's placed entries become its whole picture as it is turned now; nothing
// when the stored file's size cannot be read.
void ResetCropFrames(Project& project, const PhotoRecord& photo)
{
    int width = 0;
    int height = 0;
    if (!fe::img::FileIO().GetImageSize(width, height, project.PhotoFolder() + photo.FileName()))
        return;
    // A quarter turn swaps the sides. For example, a 4000 × 3000 file at rotation 90 gets frames
    // of 0, 0, 3000, 4000.
    if (photo.rotation == 90 || photo.rotation == 270)
        std::swap(width, height);
    for (LocationMap& map : project.maps.maps)
        if (PlacedPhoto* entry = map.photos.FindByPhotoId(photo.id))
            entry->frame = Rect2(0, 0, width, height);
}

// The fields the dialog edits, the same in both records.
bool SameShotInfo(const PhotoRecord& a, const PhotoRecord& b)
{
    // Two unset values count as equal whatever their stored bits, as IsUnset decides.
    const auto same = [](double x, double y) { return x == y || (IsUnset(x) && IsUnset(y)); };
    return same(a.position.latitude, b.position.latitude) &&
           same(a.position.longitude, b.position.longitude) && same(a.direction, b.direction) &&
           a.date == b.date && a.time == b.time && a.rotation == b.rotation;
}

}  // namespace

// Left adds 90 and right adds 270, modulo 360 and kept non-negative, then rounds down to a
// multiple of 90. For example, 90 turned left gives 180, 90 turned right gives 0, −90 turned right
// gives 180, and 45 turned left gives 135, then 90.
int RotationAfter(int rotation, bool left)
{
    const int turned = ((rotation + (left ? 90 : 270)) % 360 + 360) % 360;
    return turned - turned % 90;
}

CPropertyPhotoDlg::CPropertyPhotoDlg(CTavrelDoc& document, PhotoPropertyHost& host, QWidget* parent)
    : CKeyPolicyDialog(parent), m_document(document), m_host(host)
{
    setObjectName(QStringLiteral("PhotoPropertyDialog"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setModal(false);
    setWindowTitle(QStringLiteral("写真プロパティ"));

    m_left = PictureButton(this, "RotateLeft", QStringLiteral("左へ回転"), 386, 384, 385);
    m_left->setToolTip(QStringLiteral("左"));
    m_right = PictureButton(this, "RotateRight", QStringLiteral("右へ回転"), 389, 387, 388);
    m_right->setToolTip(QStringLiteral("右"));
    m_fit = new QPushButton(QStringLiteral("全体表示"), this);
    m_previous = PictureButton(this, "Previous", QStringLiteral("前の写真"), 473, 477, 474);
    m_next = PictureButton(this, "Next", QStringLiteral("次の写真"), 475, 478, 476);
    m_preview = new PicturePreview(this);
    m_preview->setObjectName(QStringLiteral("PhotoPreview"));
    m_preview->SetZoomable(true);
    m_preview->setMinimumSize(200, 150);

    m_latitude = new CExpEdit(this);
    m_latitude->setObjectName(QStringLiteral("Latitude"));
    m_latitude->SetRealMode(10, 6, -90.0, 90.0, kUnset);
    m_longitude = new CExpEdit(this);
    m_longitude->setObjectName(QStringLiteral("Longitude"));
    m_longitude->SetRealMode(10, 6, -180.0, 180.0, kUnset);
    m_direction = new CExpEdit(this);
    m_direction->setObjectName(QStringLiteral("Direction"));
    m_direction->SetRealMode(5, 1, 0.0, 360.0, kUnset);
    m_date = new CDateField(this);
    m_date->setObjectName(QStringLiteral("ShotDate"));
    m_time = new CExpEdit(this);
    m_time->setObjectName(QStringLiteral("ShotTime"));
    m_time->SetFreeTextMode(30000);
    // A screen reader names each field as the label beside it reads.
    m_latitude->setAccessibleName(QStringLiteral("緯度(°)"));
    m_longitude->setAccessibleName(QStringLiteral("経度(°)"));
    m_direction->setAccessibleName(QStringLiteral("角度(°)"));
    m_date->Edit()->setAccessibleName(QStringLiteral("撮影日"));
    m_time->setAccessibleName(QStringLiteral("撮影時刻"));
    auto* clearPosition = new QPushButton(QStringLiteral("クリア"), this);
    auto* clearDirection = new QPushButton(QStringLiteral("クリア"), this);
    auto* clearDate = new QPushButton(QStringLiteral("クリア"), this);
    auto* reread = new QPushButton(QStringLiteral("Exif情報再読込"), this);
    reread->setObjectName(QStringLiteral("RereadExif"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_left);
    top->addWidget(m_right);
    top->addWidget(m_fit);
    top->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_previous, 0, Qt::AlignVCenter);
    middle->addWidget(m_preview, 1);
    middle->addWidget(m_next, 0, Qt::AlignVCenter);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("緯度(°)"), this), 0, 0);
    fields->addWidget(m_latitude, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("経度(°)"), this), 0, 2);
    fields->addWidget(m_longitude, 0, 3);
    fields->addWidget(clearPosition, 0, 4);
    fields->addWidget(new QLabel(QStringLiteral("角度(°)"), this), 1, 0);
    fields->addWidget(m_direction, 1, 1);
    fields->addWidget(clearDirection, 1, 4);
    fields->addWidget(new QLabel(QStringLiteral("撮影日"), this), 2, 0);
    fields->addWidget(m_date, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("撮影時刻"), this), 2, 2);
    fields->addWidget(m_time, 2, 3);
    fields->addWidget(clearDate, 2, 4);
    fields->addWidget(reread, 3, 3, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(fields);
    // These controls are enabled only while a photo is shown. Previous and next are left out
    // because UpdateButtons also checks the list's ends for them.
    m_photoControls = {m_left, m_right, m_fit,         m_latitude,     m_longitude, m_direction,
                       m_date, m_time,  clearPosition, clearDirection, clearDate,   reread};

    connect(m_left, &CExpButton::clicked, this, &CPropertyPhotoDlg::RotateLeft);
    connect(m_right, &CExpButton::clicked, this, &CPropertyPhotoDlg::RotateRight);
    connect(m_fit, &QPushButton::clicked, m_preview, &PicturePreview::FitAll);
    connect(m_previous, &CExpButton::clicked, this, &CPropertyPhotoDlg::StepPrevious);
    connect(m_next, &CExpButton::clicked, this, &CPropertyPhotoDlg::StepNext);
    connect(clearPosition, &QPushButton::clicked, this, &CPropertyPhotoDlg::ClearPosition);
    connect(clearDirection, &QPushButton::clicked, this, &CPropertyPhotoDlg::ClearDirection);
    connect(clearDate, &QPushButton::clicked, this, &CPropertyPhotoDlg::ClearDateTime);
    connect(reread, &QPushButton::clicked, this, &CPropertyPhotoDlg::RereadExif);
    const auto positionLeft = [this] { StorePhotoFields(false); };
    connect(m_latitude, &CExpEdit::Committed, this, positionLeft);
    connect(m_longitude, &CExpEdit::Committed, this, positionLeft);
    connect(m_direction, &CExpEdit::Committed, this, [this, positionLeft] {
        if (!m_loading)
            positionLeft();
    });
    // After leaving the date edit, the field is stored and then reloaded, so the edit shows the
    // normal form or the kept date.
    connect(m_date, &CDateField::EditLeft, this, [this] {
        StorePhotoFields(false);
        LoadPhotoFields();
    });
    // A picked day is stored from the picker's date rather than from the edit's text.
    connect(m_date, &CDateField::DatePicked, this, [this] {
        StorePhotoFields(true);
        LoadPhotoFields();
    });
    connect(m_time, &CExpEdit::Committed, this, [this] { StorePhotoFields(false); });
    // Each button gets the filter so that the left and right arrow keys step photos instead of
    // moving the focus.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        button->installEventFilter(this);
    resize(600, 560);
    // The dialog starts with no photo: the title shows "-" and the photo controls are disabled.
    SetPhotoIndex(-1);
    connect(&m_document, &CTavrelDoc::ProjectChanged, this, &CPropertyPhotoDlg::OnProjectChanged);
}

void CPropertyPhotoDlg::OnProjectChanged(const ProjectNotice& notice)
{
    // The dialog's own change shows what it needs itself: a text still in an edit stays.
    if ((notice.kinds & ProjectChange::Photos) && !m_changing) {
        const PhotoRecord* photo = Photo();
        // The photo at the index no longer has the remembered id. IndexOfId returns −1 when the
        // photo is gone, and the dialog then empties.
        if (photo && photo->id != m_photoId) {
            // The list was reordered or shortened: the dialog stays on its photo while it is there.
            SetPhotoIndex(m_document.GetProject().photos.IndexOfId(m_photoId));
        } else if (!photo || notice.MayTouchPhoto(photo->id)) {
            LoadPhotoFields();
        }
    }
    if (notice.kinds & ProjectChange::Selection)
        FollowSelection();
}

// Does nothing while hidden. Otherwise it follows the first selected index, or −1 when nothing is
// selected. It also reloads when the index is unchanged but a different photo now sits there.
void CPropertyPhotoDlg::FollowSelection()
{
    if (!isVisible())
        return;
    const std::vector<int> selected = m_document.GetProject().photos.SelectedIndexes();
    const int first = selected.empty() ? -1 : selected.front();
    const PhotoRecord* photo = Photo();
    if (first != m_index || (photo && photo->id != m_photoId))
        SetPhotoIndex(first);
}

const PhotoRecord* CPropertyPhotoDlg::Photo() const
{
    if (m_index < 0)
        return nullptr;
    const std::vector<PhotoRecord>& photos = m_document.GetProject().photos.photos;
    // Returns null when the list has shrunk below the remembered index.
    return m_index < int(photos.size()) ? &photos[size_t(m_index)] : nullptr;
}

void CPropertyPhotoDlg::SetPhotoIndex(int index)
{
    const int count = int(m_document.GetProject().photos.photos.size());
    // An index out of range becomes −1. The title is 1-based, so index 0 shows as 1.
    m_index = index >= 0 && index < count ? index : -1;
    m_photoId = Photo() ? Photo()->id : -1;
    setWindowTitle(m_index >= 0 ? QStringLiteral("撮影写真番号 %1").arg(m_index + 1)
                                : QStringLiteral("撮影写真番号 -"));
    LoadPhotoFields();
    LoadPicture();
}

void CPropertyPhotoDlg::LoadPhotoFields()
{
    // The setters below may emit the edits' signals, and m_loading keeps those from storing the
    // half-loaded fields.
    m_loading = true;
    if (const PhotoRecord* photo = Photo()) {
        m_latitude->SetReal(photo->position.latitude);
        m_longitude->SetReal(photo->position.longitude);
        m_direction->SetReal(photo->direction);
        m_time->setText(photo->time);
        m_date->Load(photo->date);
    } else {
        m_latitude->clear();
        m_longitude->clear();
        m_direction->clear();
        m_time->clear();
        m_date->Load(QString());
    }
    UpdateButtons();
    m_loading = false;
}

void CPropertyPhotoDlg::UpdateButtons()
{
    const bool photo = Photo() != nullptr;
    for (QWidget* control : m_photoControls)
        control->setEnabled(photo);
    const int count = int(m_document.GetProject().photos.photos.size());
    m_previous->setEnabled(photo && m_index > 0);
    // For example, with 5 photos and index 4, next is disabled.
    m_next->setEnabled(photo && m_index + 1 < count);
}

void CPropertyPhotoDlg::LoadPicture()
{
    const PhotoRecord* photo = Photo();
    QImage picture;
    fe::img::Image loaded;
    // The preview fits the photo into itself and zooms in on it: a photo of up to 4096 × 4096 is read at its
    // own resolution, a larger one at that size, never whole whatever its header claims.
    if (photo && m_document.GetProject().LoadPhotoImage(loaded, m_index, QSize(4096, 4096)))
        picture = photo->rotation == 0
                      ? loaded.Picture()
                      : locmap::ViewPhotoLink::TurnedPhoto(loaded.Picture(), photo->rotation);
    m_preview->SetPicture(picture);
}

bool CPropertyPhotoDlg::ChangePhoto(const std::function<bool(PhotoRecord&)>& edit, bool newRotation,
                                    PhotoFields written)
{
    if (!Photo())
        return false;
    // The index is captured now because the edit runs later, inside Change, against the project's
    // own record.
    const int index = m_index;
    // The photo's own position and direction move its entries on every map that places it: the change
    // names those maps, so that their rows of the map list are made again as a drag's are.
    std::vector<int> placing;
    for (const LocationMap& map : m_document.GetProject().maps.maps)
        if (map.photos.FindByPhotoId(Photo()->id))
            placing.push_back(map.id);
    ProjectNotice touched(ProjectChange::Photos, {Photo()->id}, std::move(placing));
    touched.fields = written;
    // The flag is restored on every exit, so only notices raised during this Change are skipped by
    // OnProjectChanged.
    const QScopedValueRollback<bool> changing(m_changing, true);
    const ProjectChangeOutcome outcome = m_document.Change(touched, [&](Project& project) {
        PhotoRecord& photo = project.photos.photos[size_t(index)];
        const int rotation = photo.rotation;
        if (!edit(photo))
            return false;
        // A changed rotation, or the caller's request, resets the crop frames to the turned
        // picture and remakes the thumbnails.
        if (newRotation || photo.rotation != rotation) {
            ResetCropFrames(project, photo);
            (void)project.RemakeThumbnails(index);
        }
        return true;
    });
    return outcome.changed;
}

void CPropertyPhotoDlg::StorePhotoFields(bool fromPicker)
{
    const PhotoRecord* photo = Photo();
    if (!photo || m_loading)
        return;
    // The flag is held for the whole method. Load, setText and the warnings' focus changes would
    // otherwise call back into this method and store again.
    m_loading = true;
    const double latitude = CheckedReal(*m_latitude, photo->position.latitude);
    const double longitude = CheckedReal(*m_longitude, photo->position.longitude);
    const double direction = CheckedReal(*m_direction, photo->direction);
    // A date or time that does not read keeps the photo's own: it is written into the Exif data and
    // every sort and track placing reads it. The edit shows the kept value again and the user is told.
    const std::optional<QString> typedDate = m_date->TextToStore(photo->date, fromPicker);
    const QString date = typedDate.value_or(photo->date);
    const QString typedTime = m_time->text();
    const bool timeReads =
        typedTime == photo->time || typedTime.trimmed().isEmpty() || ParseShotTime(typedTime);
    const QString time = timeReads ? typedTime : photo->time;
    if (!typedDate)
        m_date->Load(photo->date);
    if (!timeReads)
        m_time->setText(photo->time);
    PhotoRecord typed = *photo;
    // GeoPoint takes longitude first.
    typed.position = fe::geo::GeoPoint(longitude, latitude);
    typed.direction = direction;
    typed.time = time;
    typed.date = date;
    // Only the shot date or time typed: texts that no map draws.
    PhotoRecord dated = *photo;
    dated.date = date;
    dated.time = time;
    // If the only differences from the stored photo are date and time, the notice names just the
    // Text field. Any change to position or direction names every field.
    const PhotoFields written = SameShotInfo(typed, dated) ? PhotoFields(PhotoField::Text) : kEveryPhotoField;
    (void)ChangePhoto(
        [&typed](PhotoRecord& record) {
            const PhotoRecord before = record;
            record.position = typed.position;
            record.direction = typed.direction;
            record.time = typed.time;
            record.date = typed.date;
            // Returning false when nothing differs lets ChangePhoto report no change.
            return !SameShotInfo(record, before);
        },
        false, written);
    if (!typedDate)
        Warn(this, UnreadDateMessage(QStringLiteral("撮影日")));
    if (!timeReads)
        Warn(this, UnreadTimeMessage());
    m_loading = false;
}

void CPropertyPhotoDlg::ClearPosition()
{
    // Each clear returns false when the value is already unset or empty, so nothing changes and
    // the fields are not reloaded.
    const bool changed = ChangePhoto([](PhotoRecord& photo) {
        if (IsUnset(photo.position.latitude) && IsUnset(photo.position.longitude))
            return false;
        photo.position = fe::geo::GeoPoint(kUnset, kUnset);
        return true;
    });
    if (changed)
        LoadPhotoFields();
}

void CPropertyPhotoDlg::ClearDirection()
{
    const bool changed = ChangePhoto([](PhotoRecord& photo) {
        if (IsUnset(photo.direction))
            return false;
        photo.direction = kUnset;
        return true;
    });
    if (changed)
        LoadPhotoFields();
}

void CPropertyPhotoDlg::ClearDateTime()
{
    if (ChangePhoto([](PhotoRecord& photo) {
            if (photo.date.isEmpty() && photo.time.isEmpty())
                return false;
            photo.date.clear();
            photo.time.clear();
            return true;
        }))
        LoadPhotoFields();
}

void CPropertyPhotoDlg::Rotate(int step)
{
    // RotateLeft passes 1, which turns left by 90; RotateRight passes −1, which turns right.
    if (ChangePhoto([step](PhotoRecord& photo) {
            photo.rotation = RotationAfter(photo.rotation, step > 0);
            return true;
        }))
        LoadPicture();
}

void CPropertyPhotoDlg::RotateLeft()
{
    Rotate(1);
}

void CPropertyPhotoDlg::RotateRight()
{
    Rotate(-1);
}

void CPropertyPhotoDlg::RereadExif()
{
    const PhotoRecord* photo = Photo();
    if (!photo)
        return;
    const QString path = m_document.GetProject().PhotoFolder() + photo->FileName();
    // A copy that is gone or is no picture leaves the photo as it is: reading it would wipe the photo
    // and take it off every map with coordinates.
    fe::img::PictureReader reader(path);
    if (!QFileInfo(path).isFile() || !reader->canRead() || !reader->size().isValid()) {
        ShowMessage(this, QStringLiteral("写真ファイルを読み込めませんでした。\n\n") + path,
                    QStringLiteral("確認"), PromptIcon::Warning);
        return;
    }
    // The rotation is kept so the picture is reloaded only when the reread Exif changes it.
    const int rotation = photo->rotation;
    (void)ChangePhoto([&path](PhotoRecord& record) {
        const PhotoRecord before = record;
        // Shot info is cleared first, so values the file no longer holds do not survive the read.
        record.ClearShotInfo();
        (void)record.ReadExif(path);
        return !SameShotInfo(record, before);
    });
    LoadPhotoFields();
    if (Photo() && Photo()->rotation != rotation)
        LoadPicture();
}

void CPropertyPhotoDlg::StepBy(int step)
{
    const int count = int(m_document.GetProject().photos.photos.size());
    const int target = m_index + step;
    if (m_index < 0 || target < 0 || target >= count)
        return;
    // The photo becomes the selection of the whole program: the list, the view and the ledger follow the
    // change's notice, and so does this dialog.
    m_host.ClearOverlapStrip();
    (void)m_document.SelectPhotos({m_document.GetProject().photos.photos[size_t(target)].id});
    // If the selection notice has already moved the dialog, m_index equals target and the photo is
    // not loaded a second time.
    if (m_index != target)
        SetPhotoIndex(target);
}

void CPropertyPhotoDlg::StepPrevious()
{
    StepBy(-1);
}

void CPropertyPhotoDlg::StepNext()
{
    StepBy(1);
}

bool CPropertyPhotoDlg::KeepsEnter(QWidget* focus) const
{
    // Only the date's edit is reported as keeping Enter.
    return focus == m_date->Edit();
}

void CPropertyPhotoDlg::keyPressEvent(QKeyEvent* event)
{
    QWidget* focus = focusWidget();
    const bool inField = focus == m_latitude || focus == m_longitude || focus == m_direction ||
                         focus == m_time || focus == m_date->Edit();
    const int key = event->key();
    // In the date edit, both up and down move the focus to the next control.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && focus == m_date->Edit()) {
        focusNextChild();
        event->accept();
        return;
    }
    // The arrows step photos only outside the edits, which keep them for moving the cursor.
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && !inField) {
        event->accept();
        StepByKey(key);
        return;
    }
    CKeyPolicyDialog::keyPressEvent(event);
}

void CPropertyPhotoDlg::StepByKey(int key)
{
    CExpButton* button = key == Qt::Key_Left ? m_previous : m_next;
    // A press that arrives while the button is still down is dropped, so a held key does not queue
    // extra steps.
    if (!button->isEnabled() || button->isDown())
        return;
    // The button shows pressed for a moment before the step, without blocking.
    button->setDown(true);
    QTimer::singleShot(kStepDelayMs, this, [this, button, key] {
        button->setDown(false);
        StepBy(key == Qt::Key_Left ? -1 : 1);
    });
}

bool CPropertyPhotoDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A button would take ← and → to move the focus; only the edits keep them, so here they step.
    if (event->type() == QEvent::KeyPress && qobject_cast<QAbstractButton*>(watched)) {
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        // Only unmodified arrow keys step photos; with a modifier, the event goes on to the base
        // class.
        if ((key == Qt::Key_Left || key == Qt::Key_Right) && press->modifiers() == Qt::NoModifier) {
            StepByKey(key);
            return true;
        }
    }
    return CKeyPolicyDialog::eventFilter(watched, event);
}

void CPropertyPhotoDlg::closeEvent(QCloseEvent* event)
{
    // Pending typed values are stored before the host is told to close the dialog.
    StorePhotoFields(false);
    event->accept();
    m_host.CloseDialog();
}

}  // namespace app
