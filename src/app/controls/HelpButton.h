#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "app/controls/ExpButton.h"

namespace app {

// One explanation picture a help button shows, and its title: a resource picture, or a picture file of the
// program's shipped folder (a path relative to it).
struct HelpPage
{
    HelpPage(int bitmapId, QString title, QString file = QString())
        : bitmapId(bitmapId), title(std::move(title)), file(std::move(file))
    {
    }

    int bitmapId = 0;
    QString title;
    QString file;
};

// The help button of the panes and dialogs: a click opens its explanation pictures over the window it sits
// in, one picture in a window titled by its page, several (resource pictures) behind tabs in a window titled
// "ヘルプ". Its face is
// the help picture, or a "?" drawn as a push button where the window's other buttons are push buttons.
class CHelpButton : public CExpButton
{
    Q_OBJECT

public:
    enum class Face
    {
        Picture,
        QuestionMark,
    };

    // name: what the button explains, for the screen reader (the face shows no text).
    CHelpButton(std::vector<HelpPage> pages, const QString& name, QWidget* parent, Face face = Face::Picture);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Open();

    const std::vector<HelpPage> m_pages;
    const Face m_face;
};

}  // namespace app
