#pragma once

#include <QString>
#include <vector>

class QWidget;
struct Project;

namespace app {

// The question asked before an Excel output that prints the photo numbers of the maps `mapIndices` (indices
// into the project's location maps; others are passed over) while photos placed on them have no number,
// which would print as "**": the maps with their counts of such photos, the question whether to number
// them first, and what each answer does. Empty when every photo on those maps has a number.
QString UnnumberedOutputQuestion(const Project& project, const std::vector<int>& mapIndices);

// Every Excel output that prints photo numbers asks here before it writes anything. True when the output
// goes on: every photo on the maps has a number, or the user answered いいえ (print them without one);
// false when the user answered はい (number them first): the output does not run.
bool ProceedWithUnnumberedPhotos(QWidget* parent, const Project& project, const std::vector<int>& mapIndices);

}  // namespace app
