#include "app/Prompts.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <algorithm>

#include "app/AppTitle.h"
#include "app/FileDialogs.h"
#include "app/WindowEnd.h"

namespace app {
namespace {

QMessageBox::Icon BoxIcon(PromptIcon icon)
{
    switch (icon) {
        case PromptIcon::Information:
            return QMessageBox::Information;
        case PromptIcon::Warning:
            return QMessageBox::Warning;
        case PromptIcon::Error:
            return QMessageBox::Critical;
        case PromptIcon::Question:
            return QMessageBox::Question;
        case PromptIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// A message shows every character of its text. Qt's box breaks a line only where a line may break (at a
// blank, a slash, between Japanese characters) and cuts a run it cannot break at its right edge, with the
// lines after it: a long file or folder name without a blank, a long number. Each run wider than `width`
// is broken onto further lines where it reaches it, after a '_', '-' or '.' where one stands near there.
QString BreakLongRuns(const QString& text, const QFontMetrics& metrics, int width)
{
    QString broken;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = boundaries.toNextBoundary();
        if (end < 0)
            end = text.size();
        const QString run = text.mid(start, end - start);
        start = end;
        if (metrics.horizontalAdvance(run.trimmed()) <= width) {
            broken += run;
            continue;
        }
        QString line;
        for (qsizetype i = 0; i < run.size();) {
            const qsizetype length = run.at(i).isHighSurrogate() && i + 1 < run.size() ? 2 : 1;
            const QString next = run.mid(i, length);
            if (!line.isEmpty() && !next.trimmed().isEmpty() &&
                metrics.horizontalAdvance(line + next) > width) {
                // Back to a '_', '-' or '.' in the last third of the line, when there is one.
                qsizetype cut = line.size();
                for (qsizetype k = line.size() - 1; k > line.size() * 2 / 3; --k)
                    if (line.at(k) == u'_' || line.at(k) == u'-' || line.at(k) == u'.') {
                        cut = k + 1;
                        break;
                    }
                broken += line.left(cut) + u'\n';
                line = line.mid(cut);
            }
            line += next;
            i += length;
        }
        broken += line;
    }
    return broken;
}

// Runs a dialog made on the heap as a child of `parent` in its own loop and reads what it holds once it was
// accepted: the window it belongs to may close, or end with its project, while the loop runs, which closes
// the dialog or deletes it with the window (a dialog on the stack would then be deleted twice). Nothing is
// read from a dialog that went or whose window ended.
template <class Dialog, class Read>
auto RunOwnedDialog(Dialog* made, QWidget* parent, Read read) -> decltype(read(*made))
{
    const QPointer<Dialog> dialog(made);
    const int result = dialog->exec();
    decltype(read(*made)) value{};
    if (dialog && !WindowEnded(parent) && result == QDialog::Accepted)
        value = read(*dialog);
    delete dialog.data();
    return value;
}

// The real dialogs.
class QtPrompts final : public UiPrompts
{
public:
    PromptAnswer Message(QWidget* parent, const QString& text, const QString& caption, PromptIcon icon,
                         PromptButtons buttons) override
    {
        const QPointer<QMessageBox> box(
            new QMessageBox(BoxIcon(icon), caption, QString(), QMessageBox::NoButton, parent));
        // Qt's box is at least as wide as a run it cannot break and at most as wide as the screen allows
        // (about half the screen, 500 pixels on a large one): the runs are broken to fit inside that.
        const int screenWidth = box->screen()->availableGeometry().width();
        box->setTextFormat(Qt::PlainText);
        box->setText(
            BreakLongRuns(text, box->fontMetrics(), std::max(200, std::min(screenWidth / 2, 500) - 100)));
        switch (buttons) {
            case PromptButtons::Ok:
                box->setStandardButtons(QMessageBox::Ok);
                break;
            case PromptButtons::OkCancel:
                box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
                break;
            case PromptButtons::YesNo:
                box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
                break;
            case PromptButtons::YesNoCancel:
                box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                break;
        }
        const int result = box->exec();
        // A box whose window went or ended while it was up counts as closed.
        const bool gone = !box || WindowEnded(parent);
        delete box.data();
        switch (gone ? -1 : result) {
            case QMessageBox::Yes:
                return PromptAnswer::Yes;
            case QMessageBox::No:
                return PromptAnswer::No;
            case QMessageBox::Ok:
                return PromptAnswer::Ok;
            default:
                // Closing the box counts as its escape answer.
                return buttons == PromptButtons::YesNo ? PromptAnswer::No
                       : buttons == PromptButtons::Ok  ? PromptAnswer::Ok
                                                       : PromptAnswer::Cancel;
        }
    }

    QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override
    {
        auto* dialog = NewFileDialog(parent, caption, folder, filter);
        dialog->setFileMode(QFileDialog::ExistingFile);
        return RunOwnedDialog(dialog, parent, [](QFileDialog& d) { return d.selectedFiles().value(0); });
    }

    QStringList OpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                              const QString& filter) override
    {
        auto* dialog = NewFileDialog(parent, caption, folder, filter);
        dialog->setFileMode(QFileDialog::ExistingFiles);
        return RunOwnedDialog(dialog, parent, [](QFileDialog& d) { return d.selectedFiles(); });
    }

    QString SaveFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filter,
                         const QString& defaultSuffix) override
    {
        auto* dialog = NewFileDialog(parent, caption, path, filter);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setDefaultSuffix(defaultSuffix);
        return RunOwnedDialog(dialog, parent, [](QFileDialog& d) { return d.selectedFiles().value(0); });
    }

    QString ExistingFolder(QWidget* parent, const QString& caption, const QString& folder) override
    {
        auto* dialog = NewFileDialog(parent, caption, folder);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
        return RunOwnedDialog(dialog, parent, [](QFileDialog& d) { return d.selectedFiles().value(0); });
    }

    std::optional<QColor> Color(QWidget* parent, const QColor& initial) override
    {
        const QColor chosen = RunOwnedDialog(new QColorDialog(initial, parent), parent,
                                             [](QColorDialog& d) { return d.selectedColor(); });
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    }
};

UiPrompts* g_installed = nullptr;

// "*.jpg" becomes "*.jpg *.JPG"; patterns already given in both cases stay once.
QStringList BothCases(const QStringList& patterns)
{
    QStringList result;
    for (const QString& pattern : patterns) {
        for (const QString& variant : {pattern, pattern.toLower(), pattern.toUpper()}) {
            if (!result.contains(variant))
                result.append(variant);
        }
    }
    return result;
}

}  // namespace

UiPrompts& Prompts()
{
    static QtPrompts real;
    return g_installed ? *g_installed : real;
}

void SetPrompts(UiPrompts* prompts)
{
    g_installed = prompts;
}

QString MessageCaption(const QString& caption)
{
    return caption.isEmpty() ? kProductName : caption;
}

PromptAnswer ShowMessage(QWidget* parent, const QString& text, const QString& caption, PromptIcon icon,
                         PromptButtons buttons)
{
    return Prompts().Message(parent, text, MessageCaption(caption), icon, buttons);
}

void Inform(QWidget* parent, const QString& text, const QString& caption)
{
    ShowMessage(parent, text, caption, PromptIcon::Information, PromptButtons::Ok);
}

void Warn(QWidget* parent, const QString& text, const QString& caption)
{
    ShowMessage(parent, text, caption, PromptIcon::Warning, PromptButtons::Ok);
}

bool AskYesNo(QWidget* parent, const QString& text, const QString& caption, PromptIcon icon)
{
    return ShowMessage(parent, text, caption, icon, PromptButtons::YesNo) == PromptAnswer::Yes;
}

QString QtFileFilter(const QString& barFilter)
{
    // Already in Qt's form.
    if (!barFilter.contains(QLatin1Char('|')))
        return barFilter;
    const QStringList parts = barFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        const QString patterns = parts[i + 1].trimmed();
        if (name.isEmpty() && patterns.isEmpty())
            break;
        const QStringList list = BothCases(patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts));
        // The name often repeats the patterns in brackets; Qt reads the patterns from the brackets.
        const qsizetype bracket = name.lastIndexOf(QLatin1Char('('));
        if (bracket > 0 && name.endsWith(QLatin1Char(')')))
            name = name.left(bracket).trimmed();
        filters.append(QStringLiteral("%1 (%2)").arg(name, list.join(QLatin1Char(' '))));
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace app
