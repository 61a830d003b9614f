/*
 * Edits a working copy of the photo import settings through four check boxes and two date fields,
 * with a copy of the settings as they came kept for キャンセル. LoadSettings puts the copy into the
 * controls and StoreSettings reads them back. Each date field stores and reloads at once when its
 * edit is left or a date is picked, so a bound that does not read is told and put back while the
 * dialog is still open. OK stores everything once more and orders the range before closing.
 */
#include "app/photos/SetConfigPhotoImportDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

#include "app/Prompts.h"
#include "app/photos/DateField.h"
#include "app/photos/YearFirstDate.h"
#include "fe/SimpleDate.h"

namespace app {

// Both bounds must parse before anything moves, so an empty or unreadable bound leaves the pair
// exactly as it is; equal dates are not later and stay put.
void OrderDateRange(QString& from, QString& to)
{
    fe::SimpleDate first;
    fe::SimpleDate last;
    if (first.Parse(from) && last.Parse(to) && first.IsLaterThan(last))
        std::swap(from, to);
}

CSetConfigPhotoImportDlg::CSetConfigPhotoImportDlg(const PhotoImportSettings& settings, QWidget* parent)
    : CKeyPolicyDialog(parent), m_original(settings), m_settings(settings)
{
    setObjectName(QStringLiteral("PhotoImportConditions"));
    setWindowTitle(QStringLiteral("写真取込設定"));
    // Custom hints with only the title hint leave the dialog without a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* conditions = new QGroupBox(QStringLiteral("写真取込条件"), this);
    m_skipSameName = new QCheckBox(QStringLiteral("既存写真と元ファイル名が同じ写真は取り込まない"), conditions);
    m_alsoSameShotTime = new QCheckBox(QStringLiteral("撮影日時が同じ写真は取り込まない"), conditions);
    m_dateFilter = new QCheckBox(QStringLiteral("取込日範囲"), conditions);
    m_from = new CDateField(conditions);
    m_from->setObjectName(QStringLiteral("FromDate"));
    m_to = new CDateField(conditions);
    m_to->setObjectName(QStringLiteral("ToDate"));
    m_from->Edit()->setAccessibleName(QStringLiteral("取込日範囲（から）"));
    m_to->Edit()->setAccessibleName(QStringLiteral("取込日範囲（まで）"));
    auto* grid = new QGridLayout(conditions);
    grid->addWidget(m_skipSameName, 0, 0, 1, 4);
    grid->addWidget(m_alsoSameShotTime, 1, 1, 1, 3);
    grid->addWidget(m_dateFilter, 2, 0, 1, 4);
    grid->addWidget(m_from, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("～"), conditions), 3, 2);
    grid->addWidget(m_to, 3, 3);
    // Column 0 is left empty beside the indented controls; its 16-pixel minimum width is what
    // indents the same-shot-time box and the date fields under their parent boxes.
    grid->setColumnMinimumWidth(0, 16);

    auto* reading = new QGroupBox(QStringLiteral("読込情報設定"), this);
    m_takeDirection = new QCheckBox(QStringLiteral("撮影角度を読み込む"), reading);
    auto* readingLayout = new QVBoxLayout(reading);
    readingLayout->addWidget(m_takeDirection);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    SetOkButton(ok);
    SetCancelButton(cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSetConfigPhotoImportDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSetConfigPhotoImportDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addWidget(reading);
    layout->addWidget(buttons);

    // Connected to clicked, not toggled, so LoadSettings' setChecked calls raise no signal;
    // LoadSettings calls UpdateEnables itself.
    connect(m_skipSameName, &QCheckBox::clicked, this, &CSetConfigPhotoImportDlg::UpdateEnables);
    connect(m_dateFilter, &QCheckBox::clicked, this, &CSetConfigPhotoImportDlg::UpdateEnables);
    // Both bounds are read as typed; reloading then shows each in the form it was stored. The
    // result is dropped because a failure has already been warned about.
    const auto edited = [this] {
        (void)StoreSettings(false, false);
        LoadSettings();
    };
    connect(m_from, &CDateField::EditLeft, this, edited);
    connect(m_to, &CDateField::EditLeft, this, edited);
    // Only the field whose calendar fired takes its calendar date; the other bound is read as
    // typed.
    connect(m_from, &CDateField::DatePicked, this, [this] {
        (void)StoreSettings(true, false);
        LoadSettings();
    });
    connect(m_to, &CDateField::DatePicked, this, [this] {
        (void)StoreSettings(false, true);
        LoadSettings();
    });
    LoadSettings();
}

// Any nonzero flag shows as checked.
void CSetConfigPhotoImportDlg::LoadSettings()
{
    m_skipSameName->setChecked(m_settings.skipSameName != 0);
    m_alsoSameShotTime->setChecked(m_settings.alsoSameShotTime != 0);
    m_dateFilter->setChecked(m_settings.dateFilter != 0);
    m_takeDirection->setChecked(m_settings.takeDirection != 0);
    m_from->Load(m_settings.fromDate);
    m_to->Load(m_settings.toDate);
    UpdateEnables();
}

// The check boxes are always stored; each date bound is stored or put back on its own, so one
// unreadable bound does not stop the other, and a single warning covers both.
bool CSetConfigPhotoImportDlg::StoreSettings(bool fromPickerA, bool fromPickerB)
{
    m_settings.skipSameName = m_skipSameName->isChecked() ? 1 : 0;
    m_settings.alsoSameShotTime = m_alsoSameShotTime->isChecked() ? 1 : 0;
    m_settings.dateFilter = m_dateFilter->isChecked() ? 1 : 0;
    m_settings.takeDirection = m_takeDirection->isChecked() ? 1 : 0;
    bool read = true;
    for (auto [field, date, fromPicker] : {std::tuple{m_from, &m_settings.fromDate, fromPickerA},
                                           std::tuple{m_to, &m_settings.toDate, fromPickerB}}) {
        if (const std::optional<QString> text = field->TextToStore(*date, fromPicker)) {
            *date = *text;
        } else {
            field->Load(*date);
            read = false;
        }
    }
    // A range bound that does not read keeps the one stored before and is told, so that a typing slip
    // never widens the range to every photo.
    if (!read)
        Warn(this, UnreadDateMessage(QStringLiteral("取込日範囲の日付")));
    return read;
}

// Only the enabled state changes: a disabled box or date keeps its value and is still stored.
void CSetConfigPhotoImportDlg::UpdateEnables()
{
    m_alsoSameShotTime->setEnabled(m_skipSameName->isChecked());
    m_from->setEnabled(m_dateFilter->isChecked());
    m_to->setEnabled(m_dateFilter->isChecked());
}

void CSetConfigPhotoImportDlg::accept()
{
    // A bound that does not read keeps the dialog open; the check boxes and the other bound are
    // already stored in the working copy.
    if (!StoreSettings(false, false))
        return;
    // Ordering waits for OK, so a reversed range stays as typed while editing.
    OrderDateRange(m_settings.fromDate, m_settings.toDate);
    QDialog::accept();
}

void CSetConfigPhotoImportDlg::reject()
{
    // Only キャンセル ends the dialog this way (Esc is swallowed before): the settings as they came.
    m_settings = m_original;
    QDialog::reject();
}

}  // namespace app
