#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "app/doc/ProjectChange.h"
#include "app/ledger/LedgerGrid.h"
#include "app/ledger/LedgerHost.h"
#include "app/ledger/WorkingNumbers.h"
#include "app/settings/CommentTemplate.h"

class CTavrelDoc;
class LocationMap;
struct Rect2;
struct Project;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QMenu;
struct ProjectChangeOutcome;

namespace app {

class CLedgerPreview;
class CSetNumberingIdDlg;
class CSpread7U;

// "写真台帳": the modeless editor of one location map's photo ledger. Its grid shows the rows of a
// LedgerGrid, the map's entries in their order keyed by photo id (number, working number, thumbnail, shot
// date, shot time, comment); the editable cells are a working copy that ReadGrid writes into the project,
// matched by photo id and only where a cell differs from what was filled, so a change the frame or the
// view made meanwhile (a mark moved, a photo removed) is kept. A change made elsewhere updates the rows
// of the photos its notice names; only a change of the entries themselves (added, removed, reordered)
// fills the grid again. After a change of the selection, the photos or their placing made elsewhere, the
// current row follows the selection. The working numbers are the ledger's own (WorkingNumbers) until they
// are applied.
// Reorders, numbering, crop frames and turns go into the records at once. Every change runs through the
// document, which saves it; a failed save is told once, until a save succeeds again.
//
// The left half is the preview of the current entry's photo with its crop frame; the control ids of the
// buttons are the program's own (Control).
class CReportLocPhotoDlg : public QDialog
{
    Q_OBJECT

public:
    // Grid columns.
    enum Column : int
    {
        kColNumber = 1,
        kColWorkNumber = 2,
        kColThumbnail = 3,
        kColDate = 4,
        kColTime = 5,
        kColComment = 6,
    };
    // Control ids.
    enum Control : int
    {
        kCtlAllowRotation = 1129,
        kCtlTurnLeft = 1106,
        kCtlTurnRight = 1107,
        kCtlFourByThree = 1108,
        kCtlWholePicture = 1140,
        kCtlNumbering = 1024,
        kCtlAllowDateEdit = 1130,
        kCtlMouseSort = 1313,
        kCtlRunLineSort = 1138,
        kCtlContactWidth = 1326,
        kCtlDirection1 = 1133,
        kCtlDirection2 = 1134,
        kCtlDirection3 = 1135,
        kCtlDirection4 = 1136,
        kCtlHelp = 1100,
        kCtlExcel = 1198,
        kCtlCommentCategory = 1066,
        kCtlUp = 1014,
        kCtlDown = 1013,
        kCtlRemove = 1086,
        kCtlClose = 1,
    };

    // `doc` and `host` outlive the dialog. The comment templates are read from `templatePath` (a missing file
    // leaves them empty), and read again when a category is chosen.
    CReportLocPhotoDlg(CTavrelDoc& doc, LedgerHost& host, const QString& templatePath = CommentTemplatePath(),
                       QWidget* parent = nullptr);
    ~CReportLocPhotoDlg() override;

    // Binds the dialog to a map (an index of the project's maps), sets the title and the direction
    // captions; the grid is filled by FillGrid.
    void SetLocationMap(int mapIndex);
    int MapIndex() const { return m_mapIndex; }
    void SetLedgerTitle();
    // Rebuilds the grid from the map; with keepRow the current row stays (none when the list got shorter).
    void FillGrid(bool keepRow);
    // How often the grid was filled whole (every row made again).
    int FillCount() const { return m_fillCount; }
    // The rows as the grid shows them.
    const LedgerGrid& Rows() const { return m_ledger; }
    // Writes the cells that differ from what was filled, matched by photo id: the photos' dates and times
    // and the comments into the records, the working numbers into the ledger's own. An open cell editor
    // is closed first.
    void ReadGrid();
    // Row 1-based; 0 or less: none. The frame is told (currentRowChanged), so that the row's photo
    // becomes the selection; FollowRow moves the row to a selection made elsewhere without telling it.
    void SetCurrentRow(int row);
    void FollowRow(int row);
    int CurrentRow() const { return m_currentRow; }
    // The photo-list index of the current row's photo, -1 when there is none.
    int GetCurrentPhotoIndex() const;
    void UpdateSortMarks(bool reset);

    // The renumbering dialog's calls.
    void NumberSerially();
    void ApplyNewNumbers();
    // An entry of the map has a working number.
    bool HasNewNumbers() const;
    // Every working number goes (after the grid is read back) and the grid is filled again.
    void ClearNewNumbers();
    void CloseNumberingDialog();
    bool NumberingDialogShown() const;
    // "マウスでソート" is checked (the view's line mode).
    bool LineSwitch() const { return m_lineSwitch; }
    // "実行" and the view's sort command: the map's photos sorted along the drawn line.
    void SortAlongLine();

    // The comment templates and the chosen category (-1 none).
    const CommentTemplateSet& Templates() const { return m_templates; }
    int CommentCategory() const { return m_category; }
    void SetCommentCategory(int category);
    // The menu of the chosen category's templates for the current row's comment, or null when it is not
    // offered (no current row, another column active, no category or fewer than two templates).
    std::unique_ptr<QMenu> MakeTemplateMenu();
    // When no comment templates exist: a menu whose one disabled item says so and where they are made;
    // else none.
    std::unique_ptr<QMenu> MakeNoTemplatesMenu();
    // Template i of the chosen category appended to the current row's comment, which is then written.
    void ApplyCommentTemplate(int index);

    CSpread7U* Grid() const { return m_grid; }
    CLedgerPreview* Preview() const { return m_preview; }
    QAbstractButton* ControlButton(int id) const { return m_controls.value(id); }
    QLabel* CategoryLabel() const { return m_categoryLabel; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    bool Bound() const;
    const LocationMap* Map() const;
    // Runs a change of the bound map through the document; false when nothing changed.
    bool ChangeMap(const ProjectNotice& what, const std::function<bool(Project&, LocationMap&)>& edit);
    // The texts of the cells (an open editor's first) into the rows: every typed text of a row with a
    // photo, only the working number of a locked row.
    void TakeCellTexts();
    // Writes the edit whose editor TakeCellTexts closed, once the rows are whole again.
    void WriteEndedEdit();
    // Makes every cell again from the rows; the current row becomes `row` (none when out of range).
    void ShowRows(int row);
    // The texts of one row into its cells.
    void ShowRowTexts(int row);
    // A change of the project made elsewhere: the rows of the photos it names are updated, or all are
    // filled again when the entries changed.
    void FollowChange(const ProjectNotice& notice);
    // The current row follows the selection: the first selected photo the map places (none when it
    // places none of them), without choosing the photo again.
    void FollowSelection();
    // After the rows were filled again keeping edits: the cells, the title, the current row on its photo
    // (else on `keptRow`) and, when the order changed, the header's sort marks.
    void ShowRefilled(const std::vector<int>& idsBefore, int shownPhotoId, int keptRow);
    // A notice of a change of the bound map's entries, naming the map and the given photos.
    ProjectNotice MapNotice(ProjectChanges kinds, std::vector<int> photoIds = {}) const;
    // The photo id of the current row, -1 when there is none.
    int CurrentPhotoId() const;
    void LoadThumbnail(int row, bool wanted);
    void ApplyColours();
    void ApplyDateLock();
    void WidenCommentColumn();
    void LoadVisibleThumbnails();
    void LoadPreviewPhoto(bool resetFrame);
    void UpdateControls();
    void ReorderAndRefill(ProjectChanges kinds, const std::function<void(Project&, LocationMap&)>& sort);

    void OnCellChanged(int col, int row);
    void OnCurrentCellChanged(int row, int previousRow);
    void OnRightClick(int col, int row, const QPoint& global);
    // A right click on an open cell editor; true when the ledger showed its own menu.
    bool OnEditorContextMenu(const QPoint& global);
    void OnKeyDown(int* keyCode, int shift);
    // The cell's field as the user knows it ("写真 P3 のコメント"), for the message of a text too long.
    QString LedgerFieldName(int col, int row) const;
    void OnHeaderClicked(int section);
    void MoveCurrent(bool up);
    void OrderByDirection(int direction);
    void RemoveCurrentPhoto();
    void ChooseCommentCategory();
    void OpenNumberingDialog();
    void TurnPhoto(bool left);
    void SetCurrentFrame(const Rect2& frame);
    void OnClose();
    void EditContactWidth();

    CTavrelDoc& m_doc;
    LedgerHost& m_host;
    int m_mapIndex = -1;
    QString m_templatePath;
    CommentTemplateSet m_templates;
    int m_category = -1;
    int m_sortedColumn = 0;
    bool m_ascending = true;
    bool m_lineSwitch = false;
    // Re-entry guards, each raised for the length of a scope (QScopedValueRollback):
    // - the dialog writes the grid's cells or its active cell: the grid's signals of that are not the user's;
    bool m_writingCells = false;
    // - the current row and the selection are being put in step, one following the other (the row making
    //   its photo the selection, or the row following a selection made elsewhere): neither follows back;
    bool m_rowSelectionInStep = false;
    // - a change of the ledger's own runs through the document (an edit, or the renumbering dialog
    //   rebound by a fill storing its fields): its notice is not followed;
    bool m_ownChange = false;
    // - TakeCellTexts closes the open cell editor: its commit is noted in m_endedEditUnwritten, not handled.
    bool m_takingEditorText = false;
    bool m_editOnArrival = false;       // the user is moving the active cell into the comment column
    bool m_endedEditUnwritten = false;  // that editor's commit changed a cell, which is still to be written
    int m_currentRow = 0;
    int m_firstThumb = 0;
    int m_lastThumb = 0;
    int m_fillCount = 0;
    LedgerGrid m_ledger;
    WorkingNumbers m_workingNumbers;
    QPointer<CSetNumberingIdDlg> m_numbering;
    QRect m_numberingRect;

    CSpread7U* m_grid = nullptr;
    CLedgerPreview* m_preview = nullptr;
    QLabel* m_categoryLabel = nullptr;
    QHash<int, QAbstractButton*> m_controls;
};

// The ledger's window title: "写真台帳 <map name> (<entries>枚)".
QString LedgerTitle(const QString& mapName, int entries);

}  // namespace app
