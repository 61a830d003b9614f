#pragma once

#include <ostream>
#include <vector>

#include "app/frame/MainFrame.h"
#include "app/panes/PanePhotoDlg.h"

// The selected rows (photo index + 1) of a frame's photo pane, read and set as a vector: a test sets the
// selection as a user's clicks would leave it and reads what the commands left there.
class PaneRows
{
public:
    explicit PaneRows(const std::unique_ptr<CMainFrame>& frame) : m_frame(frame) {}

    PaneRows& operator=(const std::vector<int>& rows)
    {
        m_frame->PhotoListPane().SetSelectedPhotos(rows);
        return *this;
    }
    std::vector<int> Rows() const { return m_frame->PhotoListPane().GetSelectedRows(); }
    operator std::vector<int>() const { return Rows(); }
    bool empty() const { return Rows().empty(); }
    void clear() { *this = std::vector<int>(); }
    void push_back(int row)
    {
        std::vector<int> rows = Rows();
        rows.push_back(row);
        *this = rows;
    }

    friend bool operator==(const PaneRows& pane, const std::vector<int>& rows) { return pane.Rows() == rows; }
    friend std::ostream& operator<<(std::ostream& out, const PaneRows& pane)
    {
        out << "{";
        for (const int row : pane.Rows())
            out << " " << row;
        return out << " }";
    }

private:
    const std::unique_ptr<CMainFrame>& m_frame;
};
