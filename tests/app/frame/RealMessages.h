#pragma once

// For one scope, the program's messages are shown in the real message box, so that a test sees them on the
// screen and answers them as a user does; the file and colour dialogs still answer from the script.
#include "app/Prompts.h"
#include "app/ScriptedPrompts.h"

class RealMessages final : public app::UiPrompts
{
public:
    explicit RealMessages(app::ScriptedPrompts& script) : m_script(script) { app::SetPrompts(this); }
    ~RealMessages() override { app::SetPrompts(&m_script); }
    RealMessages(const RealMessages&) = delete;
    RealMessages& operator=(const RealMessages&) = delete;

    app::PromptAnswer Message(QWidget* parent, const QString& text, const QString& caption, app::PromptIcon icon,
                              app::PromptButtons buttons) override
    {
        app::SetPrompts(nullptr);
        const app::PromptAnswer answer = app::Prompts().Message(parent, text, caption, icon, buttons);
        app::SetPrompts(this);
        return answer;
    }
    QString OpenFileName(QWidget* p, const QString& c, const QString& d, const QString& f) override
    {
        return m_script.OpenFileName(p, c, d, f);
    }
    QStringList OpenFileNames(QWidget* p, const QString& c, const QString& d, const QString& f) override
    {
        return m_script.OpenFileNames(p, c, d, f);
    }
    QString SaveFileName(QWidget* p, const QString& c, const QString& d, const QString& f,
                         const QString& s) override
    {
        return m_script.SaveFileName(p, c, d, f, s);
    }
    QString ExistingFolder(QWidget* p, const QString& c, const QString& d) override
    {
        return m_script.ExistingFolder(p, c, d);
    }
    std::optional<QColor> Color(QWidget* p, const QColor& c) override { return m_script.Color(p, c); }

private:
    app::ScriptedPrompts& m_script;
};
