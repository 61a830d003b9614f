// 番号付番 over a real project: serial working numbers, applying and clearing them, the end of numbering
// with pending numbers, and a start number that cannot be stored.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "../frame/PhotoFrameFixture.h"
#include "app/controls/ExpEdit.h"
#include "app/frame/ProjectOpener.h"
#include "app/ledger/WorkingNumbers.h"
#include "app/photos/SetNumberingIdDlg.h"
#include "model/AppSettings.h"

namespace {

// A ledger of the whole map, as the photo ledger numbers when no block of rows is selected.
struct FakeLedger final : app::NumberingLedger
{
    // The document whose first map this ledger numbers, read afresh on each call so it sees every
    // change the dialog made.
    CTavrelDoc& document;
    app::WorkingNumbers numbers;
    // Counts of CloseNumberingDialog and ClearNewNumbers calls, which the tests check to learn
    // whether the dialog closed or cleared.
    int closed = 0;
    int cleared = 0;

    explicit FakeLedger(CTavrelDoc& doc) : document(doc) {}
    const PlacedPhotoList& Placed() const { return document.GetProject().maps.maps[0].photos; }
    // Numbers the whole first map: the working numbers follow that map's id and placed entries,
    // then display numbers are given to them; the later test shows that an entry already holding a
    // working number keeps it.
    void NumberSerially() override
    {
        numbers.Follow(document.GetProject().maps.maps[0].id, Placed());
        numbers.AssignDisplayNumbers(Placed());
    }
    void ApplyNewNumbers() override
    {
        (void)document.Change(ProjectChange::PlacedPhotos, [this](Project& project) {
            numbers.ApplyTo(project.maps.maps[0].photos);
            return true;
        });
    }
    // True while any placed entry still holds a working number; this is what makes EndNumbering
    // ask before it closes.
    bool HasNewNumbers() const override { return numbers.AnyIn(Placed()); }
    void ClearNewNumbers() override
    {
        numbers.ClearDisplayNumbers();
        ++cleared;
    }
    void CloseNumberingDialog() override { ++closed; }
};

// A frame whose project has a new map carrying every photo record as a placed entry; the tests
// expect three entries.
struct NumberingFixture : PhotoFrame
{
    // Declared after the base, so the document it refers to already exists when it is made.
    FakeLedger ledger{document};

    NumberingFixture() : PhotoFrame(3)
    {
        (void)document.Change(ProjectChange::Maps, [](Project& project) {
            // The rest of the fixture reads maps[0] as this map.
            project.maps.Append(project.maps.MakeNewMap());
            for (const PhotoRecord& photo : project.photos.photos) {
                PlacedPhoto entry;
                entry.photoId = photo.id;
                entry.x = 10;
                entry.y = 10;
                // Every photo must be placed, or the counts of three the tests expect would not
                // hold.
                EXPECT_TRUE(project.maps.maps[0].photos.Add(entry));
            }
            return true;
        });
    }
    const PlacedPhotoList& Placed() const { return document.GetProject().maps.maps[0].photos; }
    std::vector<QString> NumberTexts() const
    {
        std::vector<QString> texts;
        for (const PlacedPhoto& entry : Placed().entries)
            texts.push_back(entry.numberText);
        return texts;
    }
    std::vector<QString> WorkingNumbers() const
    {
        // An entry without a working number gives an empty text, so all-empty results compare
        // equal to a vector of three empty strings.
        std::vector<QString> texts;
        for (const PlacedPhoto& entry : Placed().entries)
            texts.push_back(ledger.numbers.Of(entry.photoId));
        return texts;
    }
    PlacedPhotoList Saved() const
    {
        // A fresh document opened from the project file, so what is checked is what was saved, not
        // the project in memory.
        AppSettings rereadSettings = AppSettings::Defaults();
        CTavrelDoc reread{rereadSettings};
        EXPECT_EQ(app::ProjectOpener(reread, nullptr).Open(document.ProjectFilePath()), app::kOpened);
        return reread.GetProject().maps.maps.at(0).photos;
    }
    void Type(app::CSetNumberingIdDlg& dialog, const QString& prefix, const QString& start, const QString& suffix)
    {
        // Sets the texts directly, without key events, so only what the dialog reads from its
        // edits when a command runs is tested.
        dialog.PrefixEdit()->setText(prefix);
        dialog.StartEdit()->setText(start);
        dialog.SuffixEdit()->setText(suffix);
    }
};

}  // namespace

TEST(NumberingDialog, SerialNumbersFollowTheSchemeAndTheSchemeIsSaved)
{
    NumberingFixture f;
    app::CSetNumberingIdDlg dialog(f.document, f.ledger, 0);
    // The scheme the dialog starts with when the map has none stored.
    EXPECT_EQ(dialog.PrefixEdit()->text(), QStringLiteral("P"));
    EXPECT_EQ(dialog.StartEdit()->text(), QStringLiteral("1"));

    f.Type(dialog, QStringLiteral("P"), QStringLiteral("5"), QStringLiteral("-a"));
    dialog.NumberSerially();
    EXPECT_EQ(f.WorkingNumbers(), std::vector<QString>({"P5-a", "P6-a", "P7-a"}));
    const PlacedPhotoList saved = f.Saved();
    EXPECT_EQ(saved.prefix, QStringLiteral("P"));
    EXPECT_EQ(saved.suffix, QStringLiteral("-a"));
    EXPECT_EQ(saved.firstNumber, 5);

    // Entries that already have a working number keep it and are not counted.
    dialog.ClearNumbers();
    EXPECT_EQ(f.ledger.cleared, 1);
    EXPECT_EQ(f.WorkingNumbers(), std::vector<QString>(3));
    f.ledger.numbers.Set(f.Placed().entries[1].photoId, QStringLiteral("X"));
    f.Type(dialog, QStringLiteral("No."), QStringLiteral("5"), QString());
    dialog.NumberSerially();
    EXPECT_EQ(f.WorkingNumbers(), std::vector<QString>({"No.5", "X", "No.6"}));

    dialog.ApplyNumbers();
    EXPECT_EQ(f.NumberTexts(), std::vector<QString>({"No.5", "X", "No.6"}));
    EXPECT_EQ(f.Saved().entries[2].numberText, QStringLiteral("No.6"));
}

TEST(NumberingDialog, AnEmptyStartNumbersNothingAndKeepsTheMapsFirstNumber)
{
    NumberingFixture f;
    app::CSetNumberingIdDlg dialog(f.document, f.ledger, 0);
    f.Type(dialog, QStringLiteral("Q"), QStringLiteral("7"), QString());
    dialog.ApplyNumbers();
    ASSERT_EQ(f.Saved().firstNumber, 7);

    f.Type(dialog, QStringLiteral("Q"), QString(), QString());
    // An empty start is told without an icon and numbers no entry.
    dialog.NumberSerially();
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    EXPECT_EQ(f.prompts.asked()[0].text, QStringLiteral("連番開始番号が未入力です。"));
    EXPECT_EQ(f.prompts.asked()[0].icon, app::PromptIcon::None);
    EXPECT_EQ(f.WorkingNumbers(), std::vector<QString>(3));

    // Applying or ending with the start empty stores the texts but never an impossible first number.
    f.Type(dialog, QStringLiteral("R"), QString(), QString());
    dialog.ApplyNumbers();
    dialog.EndNumbering();
    // The prefix is stored, but the map keeps its first number of 7, both in memory and in the
    // file; reloading shows 7 in the start edit.
    EXPECT_EQ(f.Placed().firstNumber, 7);
    EXPECT_EQ(f.Saved().firstNumber, 7);
    EXPECT_EQ(f.Saved().prefix, QStringLiteral("R"));
    dialog.LoadNumbering();
    EXPECT_EQ(dialog.StartEdit()->text(), QStringLiteral("7"));
}

TEST(NumberingDialog, EndingWithPendingNumbersAsksWhetherToApplyThem)
{
    struct Case
    {
        app::PromptAnswer answer;
        std::vector<QString> numbers;  // number texts afterwards
        bool pending;                  // working numbers still there
        int closed;
    };
    const std::vector<QString> none(3);
    // Yes applies the default scheme's numbers and closes; No closes and leaves the working
    // numbers pending; Cancel keeps the dialog open with nothing applied.
    const Case cases[] = {
        {app::PromptAnswer::Yes, {"P1", "P2", "P3"}, false, 1},
        {app::PromptAnswer::No, none, true, 1},
        {app::PromptAnswer::Cancel, none, true, 0},
    };
    for (const Case& c : cases) {
        NumberingFixture f;
        app::CSetNumberingIdDlg dialog(f.document, f.ledger, 0);
        dialog.NumberSerially();
        // Emptied so that only the question EndNumbering asks is counted.
        f.prompts.clear();
        f.prompts.QueueAnswer(c.answer);
        dialog.EndNumbering();
        ASSERT_EQ(f.prompts.asked().size(), 1u);
        EXPECT_EQ(f.prompts.asked()[0].text, QStringLiteral("変更後番号を適用しますか？"));
        EXPECT_EQ(f.prompts.asked()[0].buttons, app::PromptButtons::YesNoCancel);
        EXPECT_EQ(f.prompts.asked()[0].icon, app::PromptIcon::Question);
        EXPECT_EQ(f.NumberTexts(), c.numbers);
        EXPECT_EQ(!f.WorkingNumbers()[0].isEmpty(), c.pending);
        EXPECT_EQ(f.ledger.closed, c.closed);
    }

    // Cleared numbers leave nothing to ask about; Esc never ends the dialog.
    NumberingFixture f;
    app::CSetNumberingIdDlg dialog(f.document, f.ledger, 0);
    dialog.show();
    dialog.NumberSerially();
    dialog.ClearNumbers();
    // reject is what Esc calls; the dialog stays shown.
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    f.prompts.clear();
    dialog.EndNumbering();
    EXPECT_TRUE(f.prompts.asked().empty());
    EXPECT_EQ(f.ledger.closed, 1);
}
