#pragma once

class CTavrelDoc;
class QWidget;

namespace app {

class ReportRunGate;

// Writes the location-map report of the document's project into its dated excel folder under the progress
// window, with the mark template in use, and tells the user how it ended: a failure or a cancel by a
// message, a complete run by opening the folder. Returns the report's result (0 done, 1 failed,
// 2 cancelled). The web maps wait for their tiles through the tile service, the view fetching its own.
// The run passes `gate` each time it asks whether it was cancelled. When photos of the maps it prints have no
// number, it asks first (ProceedWithUnnumberedPhotos); the user's choice to number them first writes
// nothing and answers 2.
int OutputLocationMapReport(CTavrelDoc& document, QWidget* parent, ReportRunGate& gate);

}  // namespace app
