#pragma once

#include <QObject>
#include <functional>

namespace app {

// A refresh that runs once per turn of the event loop: Request marks it pending and posts one event,
// which runs the refresh when it is still pending by then. Several requests in one turn give one
// refresh; a refresh run directly in between (Settle, or the owner's own call followed by Done) leaves
// the posted event nothing to do. The events have low priority, lists before pictures: the lists fill
// first, the layout they ask for (a pane grown by its new columns resizes the view) follows, and the
// picture is drawn last, once, at the size the turn left it.
// The owner keeps this as a member: the posted event goes with it.
class PendingRefresh : public QObject
{
public:
    enum class Stage
    {
        List,     // a pane's list
        Picture,  // the view's picture
    };

    PendingRefresh(Stage stage, std::function<void()> refresh);

    void Request();
    // Runs the refresh now when one is pending, for a caller that reads what it shows.
    void Settle();
    // The refresh just ran by other means: nothing is pending any more.
    void Done() { m_pending = false; }
    bool Pending() const { return m_pending; }

protected:
    bool event(QEvent* event) override;

private:
    int m_priority;
    std::function<void()> m_refresh;
    bool m_pending = false;
    bool m_posted = false;
};

}  // namespace app
