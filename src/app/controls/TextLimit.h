#pragma once

#include <QString>

#include "model/ProjectTexts.h"

class QLineEdit;
class QWidget;

namespace app {

// Tells the user, over `owner` and after the event that caused it, that the field takes no more than
// `units` (a record of the project file, unless the field shares it: TextLimitMessage). A refusal while
// one is waiting to be told adds no second message.
void TellTextLimit(QWidget* owner, const QString& field, int units = kMaxStoredTextUnits);

// The edit takes at most `units` UTF-16 units, and never half of a surrogate pair: the edit cuts a paste
// or a typed character to the units left, and the high half a cut would leave at the bound goes too.
void SetMaxUnits(QLineEdit& edit, int units);

// The edit takes at most `units` (SetMaxUnits); text typed or pasted beyond it is refused and told with the
// field's name.
void LimitStoredText(QLineEdit& edit, const QString& field, int units = kMaxStoredTextUnits);

}  // namespace app
