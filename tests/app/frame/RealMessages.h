#pragma once

// Prompts for a test that looks at the messages itself: the file and colour dialogs answer from the
// script, the messages go where the derived prompts send them. Installed for their lifetime.
#include "app/Prompts.h"
#include "app/ScriptedPrompts.h"

class FilesFromScript : public app::UiPrompts
{
public:
    explicit FilesFromScript(app::ScriptedPrompts& script) : script(script) { app::SetPrompts(this); }
    ~FilesFromScript() override { app::SetPrompts(&script); }
    FilesFromScript(const FilesFromScript&) = delete;
    FilesFromScript& operator=(const FilesFromScript&) = delete;

    QString OpenFileName(QWidget* p, const QString& c, const QString& d, const QString& f) override
    {
        return script.OpenFileName(p, c, d, f);
    }
    QStringList OpenFileNames(QWidget* p, const QString& c, const QString& d, const QString& f) override
    {
        return script.OpenFileNames(p, c, d, f);
    }
    QString SaveFileName(QWidget* p, const QString& c, const QString& d, const QString& f,
                         const QString& s) override
    {
        return script.SaveFileName(p, c, d, f, s);
    }
    QString ExistingFolder(QWidget* p, const QString& c, const QString& d) override
    {
        return script.ExistingFolder(p, c, d);
    }
    std::optional<QColor> Color(QWidget* p, const QColor& c) override { return script.Color(p, c); }

    app::ScriptedPrompts& script;
};

// The program's messages are shown in the real message box, so that the test sees them on the screen and
// answers them as a user does.
class RealMessages final : public FilesFromScript
{
public:
    using FilesFromScript::FilesFromScript;

    app::PromptAnswer Message(QWidget* parent, const QString& text, const QString& caption, app::PromptIcon icon,
                              app::PromptButtons buttons) override
    {
        app::SetPrompts(nullptr);
        const app::PromptAnswer answer = app::Prompts().Message(parent, text, caption, icon, buttons);
        app::SetPrompts(this);
        return answer;
    }
};
