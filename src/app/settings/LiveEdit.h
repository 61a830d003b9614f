#pragma once

namespace app {

// What shows a setting that a dialog edits in place (the main view shows the mark templates): it shows
// the live value again after each change.
class LiveSettingView
{
public:
    virtual void ShowLiveSetting() = 0;

protected:
    ~LiveSettingView() = default;
};

// A setting a dialog edits in place: every change goes into the live value at once and the view is drawn
// again, so the user sees it while the dialog shows; Cancel puts back the value the dialog started from and
// draws the view again.
template <class T>
class LiveEdit
{
public:
    // `view` shows the live value and outlives the edit.
    LiveEdit(T& live, LiveSettingView& view) : m_live(live), m_view(view)
    {
        // Assigned rather than copied: a value type may keep some of its own fields on assignment.
        m_backup = live;
    }
    LiveEdit(const LiveEdit&) = delete;
    LiveEdit& operator=(const LiveEdit&) = delete;

    T& Live() const { return m_live; }
    LiveSettingView& View() const { return m_view; }

    // The live value was changed: the view shows it.
    void Changed() const { m_view.ShowLiveSetting(); }
    // Cancel: the value the dialog started from, shown again.
    void RollBack()
    {
        m_live = m_backup;
        Changed();
    }

private:
    T& m_live;
    T m_backup{};
    LiveSettingView& m_view;
};

}  // namespace app
