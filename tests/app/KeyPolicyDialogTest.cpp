// The dialogs' keyboard rules and the prompt interface's caption rules.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "app/KeyPolicyDialog.h"
#include "app/Prompts.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/Spread7U.h"

using namespace app;

namespace {

// Fixture with a shown, active dialog holding a one-line edit, a check box, a multi-line edit, a
// grid of two columns and three rows, and three buttons, all created in this order; the Enter
// tests expect the focus to pass from each widget to the next one created.
class KeyPolicyDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&dialog);
        name = new QLineEdit(&dialog);
        check = new QCheckBox(QStringLiteral("表示"), &dialog);
        notes = new QPlainTextEdit(&dialog);
        grid = new CSpread7U(&dialog);
        grid->SetCols(2);
        grid->SetRows(3);
        apply = new QPushButton(QStringLiteral("適用"), &dialog);
        ok = new QPushButton(QStringLiteral("OK"), &dialog);
        cancel = new QPushButton(QStringLiteral("キャンセル"), &dialog);
        for (QWidget* w :
             {static_cast<QWidget*>(name), static_cast<QWidget*>(check), static_cast<QWidget*>(notes),
              static_cast<QWidget*>(grid), static_cast<QWidget*>(apply), static_cast<QWidget*>(ok),
              static_cast<QWidget*>(cancel)})
            layout->addWidget(w);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
        // Only OK and Cancel are handed to the dialog, so apply stays an ordinary button; the
        // Enter test uses it to show that a button other than OK does not click itself.
        dialog.SetOkButton(ok);
        dialog.SetCancelButton(cancel);
        dialog.show();
        dialog.activateWindow();
        // The key clicks go to focused widgets, so the window must be active first; if the wait
        // fails, the fatal assertion in SetUp means the test body never runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    CKeyPolicyDialog dialog;
    QLineEdit* name = nullptr;
    QCheckBox* check = nullptr;
    QPlainTextEdit* notes = nullptr;
    CSpread7U* grid = nullptr;
    QPushButton* apply = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

TEST_F(KeyPolicyDialogTest, EscapeDoesNotClose)
{
    // Escape goes to the edit, OK and Cancel in turn, so even a focused Cancel must not close the
    // dialog or emit rejected.
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    for (QWidget* focus :
         {static_cast<QWidget*>(name), static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(rejected.count(), 0);
}

TEST_F(KeyPolicyDialogTest, EnterMovesTheFocusOnUnlessOkHasIt)
{
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QSignalSpy applied(apply, &QPushButton::clicked);
    name->setFocus();
    // Return and keypad Enter are both tried, and both only move the focus on: name to check, then
    // check to notes.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), check);
    QTest::keyClick(check, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), notes);

    // A button other than OK does not click itself either.
    apply->setFocus();
    // Return on apply emits no clicked signal and moves the focus to ok, the widget after it.
    QTest::keyClick(apply, Qt::Key_Return);
    EXPECT_EQ(applied.count(), 0);
    EXPECT_EQ(QApplication::focusWidget(), ok);
    EXPECT_EQ(accepted.count(), 0);

    // Only with OK focused does Return accept, which also hides the dialog.
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(KeyPolicyDialogTest, MultiLineEditAndGridKeepEnter)
{
    notes->setFocus();
    // The multi-line edit keeps Return as text, so the focus stays and one newline is its whole
    // content.
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), notes);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("\n"));

    grid->setFocus();
    // The grid also keeps Return: from active row 1 it moves the active row to 2 while the focus
    // stays in the grid.
    grid->SetActiveCell(1, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->ActiveRow(), 2);

    // A cell editor takes Enter to end the edit; Esc cancels the edit, and the dialog stays.
    grid->SetEditMode(true);
    ASSERT_TRUE(grid->EditMode());
    // Edit mode leaves the focus in the cell editor, so Escape goes there; it must end the edit
    // and leave the dialog shown.
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_TRUE(dialog.isVisible());
}

// No SetOkButton or SetCancelButton call is made here, so the dialog must find OK and Cancel in
// its button box by the time it is shown, and Cancel must not be auto-default.
TEST(KeyPolicyDialog, TakesOkAndCancelFromAButtonBox)
{
    CKeyPolicyDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* name = new QLineEdit(&dialog);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(name);
    layout->addWidget(box);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    dialog.show();
    EXPECT_EQ(dialog.OkButton(), box->button(QDialogButtonBox::Ok));
    EXPECT_EQ(dialog.CancelButton(), box->button(QDialogButtonBox::Cancel));
    EXPECT_FALSE(box->button(QDialogButtonBox::Cancel)->autoDefault());
}

TEST(Prompts, CaptionsFollowTheProgramsRules)
{
    ScriptedPrompts prompts;
    // One Yes is queued, so the first AskYesNo answers true; the second finds nothing queued and
    // answers false here.
    prompts.QueueAnswer(PromptAnswer::Yes);
    EXPECT_TRUE(AskYesNo(nullptr, QStringLiteral("削除しますか？")));
    EXPECT_FALSE(AskYesNo(nullptr, QStringLiteral("もう一度？"), QStringLiteral("ケルヴォル")));
    Warn(nullptr, QStringLiteral("出力できるものがありません。"), QStringLiteral("ケルヴォル"));
    Inform(nullptr, QStringLiteral("完了"));
    ASSERT_EQ(prompts.asked().size(), 4u);
    // A prompt given no caption gets the same caption as one that passes it explicitly.
    EXPECT_EQ(prompts.asked()[0].caption, QStringLiteral("ケルヴォル"));
    EXPECT_EQ(prompts.asked()[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompts.asked()[1].caption, QStringLiteral("ケルヴォル"));
    EXPECT_EQ(prompts.asked()[2].icon, PromptIcon::Warning);
    EXPECT_EQ(prompts.asked()[3].caption, QStringLiteral("ケルヴォル"));
}

TEST(Prompts, BarFiltersBecomeQtFiltersInBothLetterCases)
{
    // Each description and pattern pair becomes one Qt filter, joined by ";;"; the ";" between
    // patterns becomes a space, each extension also appears in upper case, "*.*" stays as it is,
    // and the trailing bars are dropped.
    EXPECT_EQ(QtFileFilter(QStringLiteral("JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|すべて (*.*)|*.*||")),
              QStringLiteral("JPEG (*.jpg *.JPG *.jpeg *.JPEG);;すべて (*.*)"));
    // A description written against its parenthesis gains a space before it.
    EXPECT_EQ(QtFileFilter(QStringLiteral("ケルヴォル Ver2 ファイル(*.kvr2)|*.kvr2|")),
              QStringLiteral("ケルヴォル Ver2 ファイル (*.kvr2 *.KVR2)"));
    // Text without a bar is taken as a Qt filter already and passes unchanged.
    EXPECT_EQ(QtFileFilter(QStringLiteral("画像 (*.png *.bmp)")), QStringLiteral("画像 (*.png *.bmp)"));
}

TEST(Prompts, FileDialogsAnswerFromTheScript)
{
    ScriptedPrompts prompts;
    prompts.QueueFiles({QStringLiteral("/tmp/a.jpg"), QStringLiteral("/tmp/b.jpg")});
    // The queued paths answer the open dialog. With the queue used up, the save dialog gives an
    // empty name and the colour chooser gives no value.
    EXPECT_EQ(Prompts().OpenFileNames(nullptr, QStringLiteral("写真"), QString(), QString()).size(), 2);
    EXPECT_TRUE(
        Prompts().SaveFileName(nullptr, QStringLiteral("保存"), QString(), QString(), QString()).isEmpty());
    EXPECT_FALSE(Prompts().Color(nullptr, Qt::red).has_value());
    // Each of the three calls is recorded in order, and the save dialog's kind is "save".
    ASSERT_EQ(prompts.asked().size(), 3u);
    EXPECT_EQ(prompts.asked()[1].kind, QStringLiteral("save"));
}

}  // namespace
