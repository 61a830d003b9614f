#pragma once

// The message boxes of the real prompts as a user meets them: each box that opens while a watch lives is
// looked at where it stands on its screen, then closed with a click on its first button.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <vector>

namespace userinput {

class MessageBoxWatch
{
public:
    struct Seen
    {
        QString text;
        QRect box;            // the box's frame on the screen
        QRect screen;         // the screen's area left for windows
        bool buttonsOnScreen; // every button of the box lies inside that area
        bool clicked;         // a button was there to be clicked
    };

    MessageBoxWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            Seen seen{box->text(), box->frameGeometry(), box->screen()->availableGeometry(), true, false};
            const QList<QAbstractButton*> buttons = box->buttons();
            for (QAbstractButton* button : buttons) {
                const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
                seen.buttonsOnScreen = seen.buttonsOnScreen && seen.screen.contains(place);
            }
            if (!buttons.isEmpty()) {
                QTest::mouseClick(buttons.front(), Qt::LeftButton);
                seen.clicked = true;
            }
            // A box without a button (none is made so) would wait for a hand that never comes.
            if (box->isVisible())
                box->done(QMessageBox::Cancel);
            m_seen.push_back(seen);
        });
        m_timer.start(5);
    }

    const std::vector<Seen>& Boxes() const { return m_seen; }

private:
    QTimer m_timer;
    std::vector<Seen> m_seen;
};

}  // namespace userinput
