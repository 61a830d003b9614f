/*
 * Sets one map's numbering scheme and drives the photo ledger's working numbers. The edits show
 * the scheme from the map's placed-photo list; each button other than the clear button first
 * writes the edits into that map through one document change, and only then calls the ledger, so
 * the ledger always reads the scheme the dialog shows. The map index is checked again on each use
 * instead of being trusted from construction, since the project's map list may change while the
 * modeless dialog stays open. Ending goes through the ledger, which deletes the dialog.
 */
#include "app/photos/SetNumberingIdDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <climits>

#include "app/AppTitle.h"
#include "app/Prompts.h"
#include "app/controls/ExpEdit.h"
#include "app/controls/TextLimit.h"
#include "app/doc/TavrelDoc.h"
#include "fe/AppFolders.h"
#include "fe/img/PictureReader.h"
#include "model/ProjectResult.h"

namespace app {

// The map index is not checked here; LoadNumbering leaves the edits empty when it is out of range.
CSetNumberingIdDlg::CSetNumberingIdDlg(CTavrelDoc& document, NumberingLedger& ledger, int mapIndex,
                                       QWidget* parent)
    : CKeyPolicyDialog(parent), m_document(document), m_ledger(ledger), m_mapIndex(mapIndex)
{
    setObjectName(QStringLiteral("NumberingDialog"));
    setWindowTitle(QStringLiteral("番号付番"));
    // No close box: only 付番終了 ends the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);

    auto* group = new QGroupBox(QStringLiteral("連番"), this);
    auto* grid = new QGridLayout(group);
    m_prefix = new CExpEdit(group);
    m_prefix->setObjectName(QStringLiteral("Prefix"));
    m_start = new CExpEdit(group);
    m_start->setObjectName(QStringLiteral("Start"));
    // INT_MIN matches the value LoadNumbering passes to show no first number.
    m_start->SetIntegerMode(5, 1, 99999, INT_MIN);
    m_suffix = new CExpEdit(group);
    m_suffix->setObjectName(QStringLiteral("Suffix"));
    // Named as their labels read: by its group alone a screen reader would name all three 連番.
    m_prefix->setAccessibleName(QStringLiteral("接頭文字"));
    m_start->setAccessibleName(QStringLiteral("連番開始"));
    m_suffix->setAccessibleName(QStringLiteral("接尾文字"));
    LimitStoredText(*m_prefix, QStringLiteral("接頭文字"), kMaxNumberAffixUnits);
    LimitStoredText(*m_suffix, QStringLiteral("接尾文字"), kMaxNumberAffixUnits);
    grid->addWidget(new QLabel(QStringLiteral("接頭文字"), group), 0, 0);
    grid->addWidget(m_prefix, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("連番開始"), group), 1, 0);
    grid->addWidget(m_start, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("接尾文字"), group), 2, 0);
    grid->addWidget(m_suffix, 2, 1);

    auto* number = new QPushButton(QStringLiteral("連番付番"), this);
    number->setObjectName(QStringLiteral("NumberSerially"));
    auto* arrow = new QLabel(this);
    arrow->setAlignment(Qt::AlignCenter);
    // Without a shipped folder, or when the picture does not read, the arrow label simply stays
    // blank.
    const QString exeFolder = fe::GetShippedFolder();
    if (!exeFolder.isEmpty()) {
        // Read through the regular-file open: a FIFO under a shipped name is no icon, never a wait.
        const QPixmap picture =
            QPixmap::fromImage(fe::img::PictureReader(exeFolder + QStringLiteral("Icon/Arrow.png"))->read());
        if (!picture.isNull())
            arrow->setPixmap(picture);
    }
    auto* apply = new QPushButton(QStringLiteral("変更後番号を適用"), this);
    apply->setObjectName(QStringLiteral("Apply"));
    auto* clear = new QPushButton(QStringLiteral("変更後番号のクリア"), this);
    clear->setObjectName(QStringLiteral("Clear"));
    auto* end = new QPushButton(QStringLiteral("付番終了"), this);
    end->setObjectName(QStringLiteral("End"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(number);
    layout->addWidget(arrow);
    layout->addWidget(apply);
    layout->addWidget(clear);
    layout->addSpacing(8);
    layout->addWidget(end);
    // 付番終了 becomes the dialog's OK button for the base class's key handling.
    SetOkButton(end);

    connect(number, &QPushButton::clicked, this, &CSetNumberingIdDlg::NumberSerially);
    connect(apply, &QPushButton::clicked, this, &CSetNumberingIdDlg::ApplyNumbers);
    connect(clear, &QPushButton::clicked, this, &CSetNumberingIdDlg::ClearNumbers);
    connect(end, &QPushButton::clicked, this, &CSetNumberingIdDlg::EndNumbering);

    LoadNumbering();
    m_prefix->setFocus();
}

// An invalid map index returns early and leaves the edits as they were.
void CSetNumberingIdDlg::LoadNumbering()
{
    const LocationMapList& maps = m_document.GetProject().maps;
    if (!maps.IsValidIndex(m_mapIndex))
        return;
    const PlacedPhotoList& placed = maps.maps[size_t(m_mapIndex)].photos;
    m_prefix->setText(placed.prefix);
    // Example: a stored first number of 0 is outside 1 to 99999 and is shown as INT_MIN instead.
    m_start->SetInt(IsStoredStartNumber(placed.firstNumber) ? placed.firstNumber : INT_MIN);
    m_suffix->setText(placed.suffix);
}

void CSetNumberingIdDlg::StoreNumbering()
{
    // The values are read before the change runs, and the index is copied, so the change's lambda
    // touches only the project.
    const QString prefix = m_prefix->text();
    const QString suffix = m_suffix->text();
    const int start = m_start->GetInt();
    const int index = m_mapIndex;
    (void)m_document.Change(ProjectChange::PlacedPhotos, [&](Project& project) {
        if (!project.maps.IsValidIndex(index))
            return false;
        PlacedPhotoList& placed = project.maps.maps[size_t(index)].photos;
        // The copy lets the lambda report whether anything differs; returning false tells the
        // document that nothing changed.
        const PlacedPhotoList before = placed;
        placed.prefix = prefix;
        placed.suffix = suffix;
        // An empty or impossible start keeps the map's number, so that no later numbering reads it.
        if (IsStoredStartNumber(start))
            placed.firstNumber = start;
        return placed.prefix != before.prefix || placed.suffix != before.suffix ||
               placed.firstNumber != before.firstNumber;
    });
}

void CSetNumberingIdDlg::NumberSerially()
{
    // A first number of zero or less stops numbering with a message, before the scheme is stored.
    if (m_start->GetInt() <= 0) {
        ShowMessage(this, QStringLiteral("連番開始番号が未入力です。"));
        return;
    }
    StoreNumbering();
    // The scheme is stored first because the ledger numbers from the map's stored prefix, first
    // number and suffix.
    m_ledger.NumberSerially();
}

void CSetNumberingIdDlg::ApplyNumbers()
{
    StoreNumbering();
    m_ledger.ApplyNewNumbers();
}

// Clearing stores no scheme and does nothing for a map that is gone.
void CSetNumberingIdDlg::ClearNumbers()
{
    if (m_document.GetProject().maps.IsValidIndex(m_mapIndex))
        m_ledger.ClearNewNumbers();
}

void CSetNumberingIdDlg::EndNumbering()
{
    // Stored before asking, so even キャンセル keeps the typed scheme in the map while the dialog stays
    // open.
    StoreNumbering();
    if (m_document.GetProject().maps.IsValidIndex(m_mapIndex) && m_ledger.HasNewNumbers()) {
        const PromptAnswer answer =
            ShowMessage(this, QStringLiteral("変更後番号を適用しますか？"), kProductName,
                        PromptIcon::Question, PromptButtons::YesNoCancel);
        // Cancel keeps the dialog and the working numbers; No falls through to close, and the
        // unapplied working numbers are lost with the ledger's column.
        if (answer == PromptAnswer::Cancel)
            return;
        if (answer == PromptAnswer::Yes) {
            // Stored again right before applying, the same order ApplyNumbers uses.
            StoreNumbering();
            m_ledger.ApplyNewNumbers();
        }
    }
    // This is the last step: the ledger deletes the dialog, so nothing here touches it afterwards.
    m_ledger.CloseNumberingDialog();
}

}  // namespace app
