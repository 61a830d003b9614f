#pragma once

#include <vector>

class QWidget;

namespace app {

// Moves the keyboard focus to the pane after (or, with `forward` false, before) the one that holds it
// among `panes`, in their order and round again; a pane that is hidden or has nothing to take the focus
// is passed over. With the focus outside every pane, the first (or last) pane takes it.
void FocusNextPane(const std::vector<QWidget*>& panes, bool forward);

}  // namespace app
