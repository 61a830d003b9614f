// The fields and grid cells bounded by what a record of the project file holds cut a text that runs past
// the bound where a character begins: a surrogate pair (😀, 𠮷) that does not fit goes whole, one that fits
// stays whole; the half of a pair is never kept, whether the text is pasted or the pair typed last.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "GridInput.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/ExpEdit.h"
#include "app/controls/Spread7U.h"
#include "app/maps/ReportLocInfoDlg.h"
#include "app/photos/DateField.h"
#include "app/photos/SetNumberingIdDlg.h"
#include "app/report/OutputDlg.h"
#include "frame/PhotoFrameFixture.h"
#include "model/FixedItemNames.h"
#include "model/ProjectTexts.h"

namespace {

// The numbering dialog's ledger: typing into the dialog's fields asks nothing of it.
struct IdleLedger final : app::NumberingLedger
{
    void NumberSerially() override {}
    void ApplyNewNumbers() override {}
    bool HasNewNumbers() const override { return false; }
    void ClearNewNumbers() override {}
    void CloseNumberingDialog() override {}
};

// The cell's editor, opened as the user opens it: a click on the cell and a letter typed.
QLineEdit* OpenCell(app::CSpread7U& grid, int col, int row)
{
    gridinput::Activate(grid.window());
    gridinput::ClickCell(grid, col, row);
    QTest::keyClicks(&grid, QStringLiteral("a"));
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

// The field, focused by a click.
QLineEdit* Focus(QLineEdit* field)
{
    gridinput::Activate(field->window());
    QTest::mouseClick(field, Qt::LeftButton);
    return field;
}

void Paste(QLineEdit* editor, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keySequence(editor, QKeySequence::Paste);
}

// One key whose text is the whole pair, as an input method or a keyboard sends a character outside the
// basic plane.
void Type(QLineEdit* editor, const QString& character)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
}

}  // namespace

TEST(StoredTextPairs, EveryBoundedFieldAndCellKeepsPairsWholeAtItsBound)
{
    PhotoFrame f(0);
    (void)f.document.Change(ProjectChange::Maps, [](Project& project) {
        project.maps.Append(project.maps.MakeNewMap());
        return true;
    });
    IdleLedger ledger;
    FixedItemNames presets;
    LocationMap map(1, 1);
    app::COutputDlg output(f.document, &presets);
    output.resize(980, 640);
    app::CSetNumberingIdDlg numbering(f.document, ledger, 0);
    app::CReportLocInfoDlg mapInfo(map, presets);
    app::CDateField date;
    for (QWidget* window : std::initializer_list<QWidget*>{&output, &numbering, &mapInfo, &date}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    struct Field
    {
        const char* what;
        std::function<QLineEdit*()> open;  // the focused editor, holding what opening it typed
        int bound;
        bool told;  // whether running past the bound is told
        bool cell;
    };
    const Field fields[] = {
        {"the cover grid's title cell", [&] { return OpenCell(*output.HeaderGrid(), 2, 1); }, kMaxStoredTextUnits,
         true, true},
        {"the file-name prefix", [&] { return Focus(output.PrefixEdit()); }, kMaxStoredTextUnits, true, false},
        {"the map's name cell", [&] { return OpenCell(*mapInfo.ItemGrid(), 2, 1); }, kMaxStoredTextUnits, true, true},
        {"the number prefix", [&] { return Focus(numbering.PrefixEdit()); }, kMaxNumberAffixUnits, true, false},
        {"the number suffix", [&] { return Focus(numbering.SuffixEdit()); }, kMaxNumberAffixUnits, true, false},
        {"the shot date", [&] { return Focus(date.Edit()); }, 30000, false, false},
    };
    const QString smile = QStringLiteral("😀");
    const QString yoshi = QStringLiteral("𠮷");
    struct Entry
    {
        const char* how;
        int letters;      // letters before the pair, with what opening typed: the pair ends one past the bound
        QString pasted;   // the pair, pasted after the letters
        QString typed;    // the pair, typed after the letters
        bool pairStays;
    };
    const Entry entries[] = {
        {"pasted one past the bound", -1, smile, {}, false},
        {"typed one past the bound", -1, {}, yoshi, false},
        {"pasted to end at the bound", -2, yoshi, {}, true},
        {"typed to end at the bound", -2, {}, smile, true},
    };
    for (const Field& field : fields) {
        for (const Entry& entry : entries) {
            SCOPED_TRACE(std::string(field.what) + ", " + entry.how);
            f.prompts.clear();
            QLineEdit* editor = field.open();
            ASSERT_NE(editor, nullptr) << "no editor has the focus";
            editor->selectAll();
            const QString opened = editor->selectedText();
            if (opened.isEmpty())
                editor->deselect();
            else
                editor->end(false);
            const QString letters = opened + QString(field.bound + entry.letters - opened.size(), u'x');
            Paste(editor, letters.mid(opened.size()) + entry.pasted);
            if (!entry.typed.isEmpty())
                Type(editor, entry.typed);
            const QString pair = entry.pasted + entry.typed;
            EXPECT_EQ(editor->text(), entry.pairStays ? letters + pair : letters);
            EXPECT_FALSE(editor->text().back().isHighSurrogate());
            QCoreApplication::processEvents();
            const bool told = !f.prompts.asked().empty();
            EXPECT_EQ(told, field.told && !entry.pairStays);
            // Done with the entry: a cell's editor is left without a change, a field emptied for the next.
            if (field.cell)
                QTest::keyClick(editor, Qt::Key_Escape);
            else
                editor->clear();
            QCoreApplication::processEvents();
        }
    }
}
