#pragma once

#include <QSize>
#include <functional>

#include "app/KeyPolicyDialog.h"
#include "fe/geo/GeoPoint.h"
#include "view/DisplayMode.h"

class AppSettings;
class CTavrelDoc;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace app {

class CExpEdit;
class CSpread7U;

// What the track dialog needs of the main window and the view, given to it by reference when it is
// built: the frame's track commands answer every call (CTrackCommands); a test gives its own.
class TrackDialogHost
{
public:
    virtual ~TrackDialogHost() = default;

    // The zone (1 to 19) of the current location map when it is a background map in a plane zone, 0 for
    // any other current map, -1 when no map is current.
    virtual int CurrentMapZone() const = 0;
    // The view's mode; 0 is the site overview over web tiles.
    virtual DisplayMode ViewMode() const = 0;
    // The view's client size in pixels, and showing the overview at a centre and a zoom.
    virtual QSize ViewSize() const = 0;
    virtual void ShowOverview(const fe::geo::GeoPoint& centre, int zoom) = 0;
    // The frame's placing of the selected photos on the selected track.
    virtual void PlacePhotos() = 0;
    // The dialog ended ("閉じる" or the close box): the frame deletes it (deleteLater) and clears the
    // tracks' current points (ClearTrackCurrentPoints).
    virtual void Closed() = 0;
};

// "軌跡(ichimill)": the modeless dialog that lists the project's GNSS tracks and the points of the selected
// one, reads track files, deletes tracks, finds the point nearest a time of day, copies the point table
// and starts placing the selected photos on the selected track. A change of a track's current point is
// made through the document as a selection change, which the view follows.
class CIchimillLocusDlg : public CKeyPolicyDialog
{
    Q_OBJECT

public:
    // `doc`, `settings` and `host` (not owned) outlive the dialog; the settings are saved at `settingsPath`.
    CIchimillLocusDlg(CTavrelDoc& doc, AppSettings& settings, QString settingsPath, TrackDialogHost& host,
                      QWidget* parent = nullptr);

    // The view switched maps: the buttons follow, and the table leaves plane coordinates when the new map
    // has none.
    void OnLocationMapChanged();
    // A click on a track point on the map: that point becomes current and its row active.
    void SelectTrackPoint(int pointIndex);
    // The selected track, -1 for none.
    int SelectedTrack() const { return m_selectedTrack; }
    bool PlaneMode() const;

    // Controls, for the frame's tests and the dialog's own.
    CSpread7U* TrackGrid() const { return m_tracks; }
    CSpread7U* PointGrid() const { return m_points; }
    QPushButton* ReadButton() const { return m_read; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* CopyButton() const { return m_copy; }
    QPushButton* PlaceButton() const { return m_place; }
    QPushButton* CloseButton() const { return m_close; }
    QRadioButton* LatLonRadio() const { return m_latLon; }
    QRadioButton* PlaneRadio() const { return m_plane; }
    CExpEdit* HourField() const { return m_hour; }
    CExpEdit* MinuteField() const { return m_minute; }
    QToolButton* HourStep(bool up) const { return up ? m_hourUp : m_hourDown; }
    QToolButton* MinuteStep(bool up) const { return up ? m_minuteUp : m_minuteDown; }

    void accept() override;
    void reject() override;

private:
    void FillTracks();
    void FillPoints();
    void SetHeaders();
    void UpdateButtons();
    int Zone() const;
    void SetCurrentPoint(int track, int point);
    void ShowTimeOf(int point);
    void OnTrackRowLeaving(int row, int newRow);
    void OnPointRowLeaving(int row, int newRow);
    void ReadFile();
    void DeleteTrack();
    void EditSettings();
    void CopyTable();
    void CentreOnSelectedTrack();
    void HourLeft();
    void MinuteLeft();
    // The time-field rule on leaving a field (or after a step): a valid value searches.
    void LeaveTimeField(CExpEdit* field, int& lastValid, int maximum);
    void StepHour(int step);
    void StepMinute(int step);
    void Search();

    CTavrelDoc& m_doc;
    AppSettings& m_settings;
    QString m_settingsPath;
    TrackDialogHost& m_host;
    int m_selectedTrack = -1;
    int m_tableZone = 0;  // the plane zone of the coordinates the table shows (0 latitude and longitude)
    int m_lastHour = 0;
    int m_lastMinute = 0;
    bool m_guard = false;

    CSpread7U* m_tracks = nullptr;
    CSpread7U* m_points = nullptr;
    QPushButton* m_read = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_settingsButton = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_place = nullptr;
    QPushButton* m_close = nullptr;
    QRadioButton* m_latLon = nullptr;
    QRadioButton* m_plane = nullptr;
    CExpEdit* m_hour = nullptr;
    CExpEdit* m_minute = nullptr;
    QToolButton* m_hourUp = nullptr;
    QToolButton* m_hourDown = nullptr;
    QToolButton* m_minuteUp = nullptr;
    QToolButton* m_minuteDown = nullptr;
};

// Every track's current point back to none, through the document (a selection change).
void ClearTrackCurrentPoints(CTavrelDoc& doc);

}  // namespace app
