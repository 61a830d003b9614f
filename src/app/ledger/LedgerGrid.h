#pragma once

#include <QString>
#include <vector>

class LocationMap;
struct PhotoList;
struct Project;
struct ProjectNotice;

namespace app {

class WorkingNumbers;

// The texts of one ledger row that a user may type: the working number, the photo's shot date and time,
// and the entry's comment.
struct LedgerTexts
{
    QString workNumber, date, time, comment;

    bool operator==(const LedgerTexts&) const = default;
};

// One row of the ledger: an entry of the map, named by its photo's id.
struct LedgerRow
{
    int photoId = -1;
    bool locked = false;  // the photo is gone: only the working number may be typed
    QString number;       // the entry's number text, never typed
    LedgerTexts filled;   // as the project (and the working numbers) held them at the last fill or update
    LedgerTexts shown;    // what the cells hold: typed and not yet written, or as filled
};

// What the ledger's rows changed to after a change of the project made elsewhere.
struct LedgerFollow
{
    bool refilled = false;     // the entries were added, removed or reordered: every row was filled again
    std::vector<int> updated;  // else the rows (1-based) whose photo the change named, updated in place
};

// Dates and times typed into rows that do not read, put back as they were filled.
struct LedgerRefusal
{
    std::vector<int> rows;  // 1-based
    bool date = false;
    bool time = false;
};

// The photo ledger's rows without a window: one row for each entry of the bound map, in the map's order,
// keyed by photo id. A row keeps the texts as they were filled beside the texts its cells show, so that
// what the user typed and has not yet written survives a change made elsewhere on the row of its photo,
// and only the texts that differ from the fill are written back, matched by photo id.
class LedgerGrid
{
public:
    // Fills the rows from the map's entries (none without a map); typed texts go.
    void Fill(const LocationMap* map, const PhotoList& photos, const WorkingNumbers& numbers);
    // Fills the rows again, keeping the typed texts on the first row of their photo (on a locked row only
    // the working number).
    void Refill(const LocationMap* map, const PhotoList& photos, const WorkingNumbers& numbers);
    // Follows a change of the project made elsewhere. When the map's entries are still those of the rows,
    // in their order, only the rows of the photos the notice may touch are updated: their filled texts
    // become the project's and a cell the user has not typed in shows the new text; a typed text stays.
    // Else every row is filled again as by Refill.
    LedgerFollow Follow(const LocationMap* map, const PhotoList& photos, const WorkingNumbers& numbers,
                        const ProjectNotice& notice);

    // The date and time texts that do not read as a year-first date or a time of day (an empty one
    // reads) are put back as they were filled.
    LedgerRefusal RefuseUnreadTimes();
    // Whether any row's texts differ from what was filled; whether a difference lies in the project's
    // fields (date, time or comment of a row with a photo), and in the photos' own (date or time).
    bool HasEdits() const;
    bool HasPhotoEdits() const;
    // The ids of the photos whose dates, times or comments were typed.
    std::vector<int> EditedPhotos() const;
    // Writes the typed dates, times and comments into the project, matched by photo id (an entry that has
    // gone is passed over); the typed working numbers into `numbers`. False when the project took nothing.
    bool WriteInto(Project& project, LocationMap& map) const;
    void WriteWorkingNumbers(const LocationMap& map, WorkingNumbers& numbers) const;
    // What the cells show becomes what was filled: the edits are written.
    void Settle();

    int Count() const { return int(m_rows.size()); }
    // Row 1 to Count().
    const LedgerRow& Row(int row) const { return m_rows[size_t(row - 1)]; }
    LedgerRow& Row(int row) { return m_rows[size_t(row - 1)]; }
    bool HasRow(int row) const { return row >= 1 && row <= Count(); }
    // The first row of the photo, 0 when it has none.
    int RowOfPhoto(int photoId) const;
    // The photo ids of the rows in their order.
    std::vector<int> PhotoIds() const;

private:
    static LedgerRow MakeRow(const LocationMap& map, int index, const PhotoList& photos,
                             const WorkingNumbers& numbers);

    std::vector<LedgerRow> m_rows;
};

}  // namespace app
