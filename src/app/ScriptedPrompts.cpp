/*
 * Answers the program's prompts from queues a test fills instead of showing dialogs, and records
 * every question in m_asked before it answers. The constructor installs the object through
 * SetPrompts, and the destructor installs nullptr rather than whatever was there before. The file,
 * save and folder dialogs share one queue of file lists, in which a nullopt entry hands that
 * single call to the real dialog through AskReal. Messages and colours each have their own queue.
 */
#include "app/ScriptedPrompts.h"

#include <QFileInfo>

namespace app {

ScriptedPrompts::ScriptedPrompts()
{
    SetPrompts(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    SetPrompts(nullptr);
}

PromptAnswer ScriptedPrompts::Message(QWidget*, const QString& text, const QString& caption, PromptIcon icon,
                                      PromptButtons buttons)
{
    // The question is logged before any answer is chosen, so asked() also lists messages that got
    // the default answer. The filter and path fields stay empty for messages.
    m_asked.push_back({QStringLiteral("message"), text, caption, icon, buttons, {}, {}});
    if (!m_answers.empty()) {
        const PromptAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    // With the queue empty, an Ok box answers Ok, a Yes/No box answers No, and any other button
    // set answers Cancel.
    switch (buttons) {
        case PromptButtons::Ok:
            return PromptAnswer::Ok;
        case PromptButtons::YesNo:
            return PromptAnswer::No;
        default:
            return PromptAnswer::Cancel;
    }
}

std::optional<QStringList> ScriptedPrompts::NextFiles()
{
    // An empty queue yields an empty list, not nullopt. An unscripted file dialog therefore counts
    // as cancelled and never opens the real one.
    if (m_files.empty())
        return QStringList();
    std::optional<QStringList> files;
    // The swap moves the queued entry out, keeping its nullopt state, before the deque entry is
    // popped.
    files.swap(m_files.front());
    m_files.pop_front();
    return files;
}

template <class Ask>
auto ScriptedPrompts::AskReal(Ask ask)
{
    // These prompts are out of the way for the call, so ask receives what Prompts() returns
    // without them. They are installed again before the answer is returned.
    SetPrompts(nullptr);
    auto answer = ask(Prompts());
    SetPrompts(this);
    return answer;
}

QString ScriptedPrompts::OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                      const QString& filter)
{
    // The caption is stored in the text field, as for every file dialog, and the start folder in
    // path.
    m_asked.push_back({QStringLiteral("open"), caption, {}, PromptIcon::None, PromptButtons::Ok, filter, folder});
    const std::optional<QStringList> files = NextFiles();
    if (!files)
        return AskReal([&](UiPrompts& real) { return real.OpenFileName(parent, caption, folder, filter); });
    // A queued empty list means cancelled. A longer list gives only its first entry.
    return files->isEmpty() ? QString() : files->front();
}

QStringList ScriptedPrompts::OpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                           const QString& filter)
{
    m_asked.push_back({QStringLiteral("openMany"), caption, {}, PromptIcon::None, PromptButtons::Ok, filter, folder});
    const std::optional<QStringList> files = NextFiles();
    if (!files)
        return AskReal([&](UiPrompts& real) { return real.OpenFileNames(parent, caption, folder, filter); });
    // The whole queued list is returned; an empty one means cancelled.
    return *files;
}

QString ScriptedPrompts::SaveFileName(QWidget* parent, const QString& caption, const QString& path,
                                      const QString& filter, const QString& defaultSuffix)
{
    m_asked.push_back({QStringLiteral("save"), caption, {}, PromptIcon::None, PromptButtons::Ok, filter, path});
    const std::optional<QStringList> files = NextFiles();
    if (!files)
        return AskReal(
            [&](UiPrompts& real) { return real.SaveFileName(parent, caption, path, filter, defaultSuffix); });
    // An empty list or an empty first name is a cancel, and no suffix is added to it.
    if (files->isEmpty() || files->front().isEmpty())
        return QString();
    const QString chosen = files->front();
    // With defaultSuffix "dxf", "out" becomes "out.dxf", but "out.txt" stays as it is because
    // QFileInfo finds the suffix "txt".
    if (defaultSuffix.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    return chosen + QLatin1Char('.') + defaultSuffix;
}

QString ScriptedPrompts::ExistingFolder(QWidget* parent, const QString& caption, const QString& folder)
{
    m_asked.push_back({QStringLiteral("folder"), caption, {}, PromptIcon::None, PromptButtons::Ok, {}, folder});
    const std::optional<QStringList> files = NextFiles();
    if (!files)
        return AskReal([&](UiPrompts& real) { return real.ExistingFolder(parent, caption, folder); });
    // Folder dialogs take their answer from the same queue as the file dialogs.
    return files->isEmpty() ? QString() : files->front();
}

std::optional<QColor> ScriptedPrompts::Color(QWidget*, const QColor&)
{
    m_asked.push_back({QStringLiteral("color"), {}, {}, PromptIcon::None, PromptButtons::Ok, {}, {}});
    // An empty queue and a queued nullopt both mean the dialog was cancelled. No real colour
    // dialog is ever shown.
    if (m_colors.empty())
        return std::nullopt;
    const std::optional<QColor> color = m_colors.front();
    m_colors.pop_front();
    return color;
}

}  // namespace app
