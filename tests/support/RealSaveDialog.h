#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

// What the real save dialog did with a name typed into it.
struct RealSaveDialogAnswer
{
    bool shown = false;           // the dialog came up
    bool askedToReplace = false;  // it asked before replacing a file (answered No)
    bool accepted = false;        // it took the name
};

// Answers the next real save dialog of this thread, once it is up: types `name` into its name field and
// presses OK. A question to replace a file is answered No, and the dialog is then cancelled.
inline void AnswerNextRealSaveDialog(const QString& name, RealSaveDialogAnswer& answer)
{
    auto* poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, name, &answer] {
        QPointer<QFileDialog> dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        answer.shown = true;
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->setText(name);
        QTimer::singleShot(100, [&answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                answer.askedToReplace = true;
                if (QAbstractButton* no = box->button(QMessageBox::No))
                    no->click();
                else
                    box->reject();
            }
        });
        static_cast<QDialog*>(dialog.data())->accept();  // QFileDialog::accept, which checks the name
        if (dialog && dialog->isVisible())
            dialog->reject();
        else
            answer.accepted = dialog && dialog->result() == QDialog::Accepted;
    });
    poll->start();
}
