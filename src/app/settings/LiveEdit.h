#pragma once

#include <functional>
#include <utility>

namespace app {

// A setting a dialog edits in place: every change goes into the live value at once and the view is drawn
// again, so the user sees it while the dialog shows; Cancel puts back the value the dialog started from and
// draws the view again.
template <class T>
class LiveEdit
{
public:
    // refreshView: draws the view again after a change (may be empty where nothing shows the setting).
    LiveEdit(T& live, std::function<void()> refreshView) : m_live(live), m_refreshView(std::move(refreshView))
    {
        // Assigned rather than copied: a value type may keep some of its own fields on assignment.
        m_backup = live;
    }
    LiveEdit(const LiveEdit&) = delete;
    LiveEdit& operator=(const LiveEdit&) = delete;

    T& Live() const { return m_live; }
    const std::function<void()>& RefreshView() const { return m_refreshView; }

    // The live value was changed: the view shows it.
    void Changed() const
    {
        if (m_refreshView)
            m_refreshView();
    }
    // Cancel: the value the dialog started from, shown again.
    void RollBack()
    {
        m_live = m_backup;
        Changed();
    }

private:
    T& m_live;
    T m_backup{};
    std::function<void()> m_refreshView;
};

}  // namespace app
