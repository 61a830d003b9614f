#pragma once

#include "app/frame/CommandContext.h"
#include <QString>

class CTavrelDoc;
class QWidget;

namespace app {

class SurveyBookOutput;

// The survey message of the flow pane: runs the survey dialog on the current map (the first map when there is
// none); its output button runs `bookOutput`. Its edits are changes of the document,
// saved (and a failed save told) as they are made; when it is closed setting.bin is written to
// `settingsPath` (nothing when empty). Returns 1.
int RunReservoirSurvey(CTavrelDoc& document, QWidget* parent, const QString& settingsPath,
                       SurveyBookOutput& bookOutput);

// The survey dialog's output button: with no location map says "出力対象がありません。"; otherwise runs the
// survey output dialog over `parent` with the frame busy and its modeless dialogs hidden; the ticks it
// stores are a change of the document.
void OutputSurveyBooks(CTavrelDoc& document, CommandContext& context, QWidget* parent);

// The survey dialog's output button while the survey runs as the document's command: the output dialog
// over the survey dialog (the frame without one). Returns 1, or 0 without a project with a path.
int OutputSurveyBooksOverSurvey(CommandContext& context);

// Sets the frame's handler of the survey message.
void InstallReservoirCommands(CommandContext& context);

}  // namespace app
