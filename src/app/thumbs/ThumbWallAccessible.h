#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>

class QModelIndex;

namespace app {

class ThumbListView;

// What assistive technology sees of the thumbnail wall: a list whose children are the cells in view, each
// named by its photo's number text (or, for a photo without one, its file name); they follow the wall as it
// scrolls. A wall of thousands of photos so exposes a screenful, not every thumbnail at once, which a screen
// reader walking the window's tree would otherwise wait for. The focused cell is announced with its own
// interface.
class ThumbWallAccessible : public QAccessibleWidget
{
public:
    explicit ThumbWallAccessible(ThumbListView* list);
    ~ThumbWallAccessible() override;

    // The interface of the wall, or the plain one of its viewport (ViewInterface); null for any other object.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The interface of the cell of the row, made on first use; null outside the wall's rows.
    QAccessibleInterface* Cell(int row) const;

private:
    ThumbListView* List() const;

    mutable QHash<int, QAccessible::Id> m_cells;
};

// Puts the wall's interface before Qt's own, once per run; a wall does it when it is made.
void InstallThumbWallAccessible();

// Announces the focus on the wall's current cell, or a change of its selection, to assistive technology
// (when any listens), with the cells' own interfaces.
void AnnounceThumbFocus(ThumbListView& list, const QModelIndex& current);
void AnnounceThumbSelection(ThumbListView& list, const QModelIndex& selected, const QModelIndex& deselected);

}  // namespace app
