/*
 * A dialog over the whole live MarkSettingSet, held through a LiveEdit, in which checkable number
 * buttons pick the current template. Reset, detail editing, import and export act on the set in
 * place, and every change runs Changed, which redraws the sample of the current template and
 * notifies the LiveEdit. The detail dialog is opened modally on one template and shares the same
 * view. accept commits the checked button as the current index; reject rolls back the whole set.
 */
#include "app/settings/SetMarkTemplateDlg.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppTitle.h"
#include "app/PickedFiles.h"
#include "app/Prompts.h"
#include "app/controls/OkCancelRow.h"
#include "app/settings/MarkSample.h"
#include "app/settings/SetMarkDlg.h"

namespace app {
namespace {

const QSize kSampleSize(220, 150);

}  // namespace

// The filter is written in pipe-separated form and converted by QtFileFilter; import and export
// both use it.
QString MarkTemplateFileFilter()
{
    return QtFileFilter(QStringLiteral("写真位置マークテンプレートファイル(*.bin)|*.bin||"));
}

CSetMarkTemplateDlg::CSetMarkTemplateDlg(MarkSettingSet& live, LiveSettingView& view, QWidget* parent)
    : CKeyPolicyDialog(parent), m_edit(live, view), m_live(m_edit.Live())
{
    setWindowTitle(QStringLiteral("写真位置マークの設定"));
    m_photoPoint = LoadPhotoPointPicture();

    m_sampleLabel = new QLabel(this);
    m_sampleLabel->setFixedSize(kSampleSize);
    m_sampleLabel->setFrameShape(QFrame::Box);

    m_templates = new QButtonGroup(this);
    m_templates->setExclusive(true);
    auto* choices = new QHBoxLayout;
    // Buttons are labelled from 1 but their group ids start at 0, matching indexes into the set.
    for (int k = 0; k < int(MarkSettingSet::kTemplateCount); ++k) {
        auto* button = new QPushButton(QString::number(k + 1), this);
        button->setCheckable(true);
        button->setFixedWidth(32);
        m_templates->addButton(button, k);
        choices->addWidget(button);
    }
    choices->addStretch();
    connect(m_templates, &QButtonGroup::idClicked, this, [this](int id) { SelectTemplate(id); });

    auto* details = new QPushButton(QStringLiteral("詳細編集"), this);
    auto* reset = new QPushButton(QStringLiteral("初期設定に戻す"), this);
    auto* import = new QPushButton(QStringLiteral("インポート"), this);
    auto* exportButton = new QPushButton(QStringLiteral("エクスポート"), this);
    connect(details, &QPushButton::clicked, this, [this] { EditDetails(); });
    connect(reset, &QPushButton::clicked, this, [this] { ResetSelected(); });
    connect(import, &QPushButton::clicked, this, [this] { Import(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { Export(); });
    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("テンプレート"), this));
    side->addLayout(choices);
    side->addWidget(details);
    side->addWidget(reset);
    side->addStretch();
    auto* files = new QHBoxLayout;
    files->addWidget(import);
    files->addWidget(exportButton);
    side->addLayout(files);

    auto* top = new QHBoxLayout;
    top->addWidget(m_sampleLabel);
    top->addLayout(side);
    const OkCancelRow buttons = MakeOkCancelRow(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons.layout);

    // If the stored index matches no button, none is checked. If the set has no current template,
    // the sample is drawn from a default MarkStyle.
    const int current = m_live.currentIndex;
    if (QAbstractButton* button = m_templates->button(current))
        button->setChecked(true);
    m_sample = MarkSampleImage(m_live.Current() ? *m_live.Current() : MarkStyle(), kScreenSetting,
                               kSampleSize, m_photoPoint);
    m_sampleLabel->setPixmap(QPixmap::fromImage(m_sample));
}

int CSetMarkTemplateDlg::SelectedIndex() const
{
    // Returns -1 when no button is checked, which each caller tests for.
    return m_templates->checkedId();
}

void CSetMarkTemplateDlg::SelectTemplate(int index)
{
    // An index outside the stored templates leaves the selection and the set unchanged.
    if (index < 0 || index >= int(m_live.styles.size()))
        return;
    if (QAbstractButton* button = m_templates->button(index))
        button->setChecked(true);
    m_live.currentIndex = index;
    Changed();
}

void CSetMarkTemplateDlg::ResetSelected()
{
    // Works on the checked button, not on m_live.currentIndex.
    const int index = SelectedIndex();
    if (index < 0 || index >= int(m_live.styles.size()))
        return;
    MarkStyle& style = m_live.styles[size_t(index)];
    // Index 0 gets Reset, 1 to 4 get presets 1 to 4, and any higher index gets preset 5.
    switch (index) {
        case 0:
            style.Reset();
            break;
        case 1:
            style.SetPreset1();
            break;
        case 2:
            style.SetPreset2();
            break;
        case 3:
            style.SetPreset3();
            break;
        case 4:
            style.SetPreset4();
            break;
        default:
            style.SetPreset5();
            break;
    }
    Changed();
}

void CSetMarkTemplateDlg::EditDetails()
{
    // Works on m_live.currentIndex, so the template edited is the one whose sample is shown.
    const int index = m_live.currentIndex;
    if (index < 0 || index >= int(m_live.styles.size()))
        return;
    // The nested dialog edits this template in place and rolls only it back on its own Cancel.
    // This dialog's Cancel still undoes its edits with the rest of the set.
    CSetMarkDlg dialog(m_live.styles[size_t(index)], m_edit.View(), this);
    (void)dialog.exec();
    // The sample is redrawn whichever way the nested dialog closed.
    Changed();
}

void CSetMarkTemplateDlg::Import()
{
    const QString path = PickFileToRead(nullptr, QStringLiteral("写真位置マークの設定ファイル読込"),
                                        QString(), MarkTemplateFileFilter());
    if (path.isEmpty())
        return;
    // A copy of the set taken before loading, put back if Load fails so a half-read file cannot
    // leave it changed.
    MarkSettingSet kept;
    kept.count = MarkSettingSet::kTemplateCount;
    kept = m_live;
    if (!m_live.Load(path)) {
        m_live = kept;
        ShowMessage(this, QStringLiteral("ファイルの読み込みに失敗しました。"), kProductName,
                    PromptIcon::Warning);
    }
    // A load may change the current index, so its button is checked again.
    if (QAbstractButton* button = m_templates->button(m_live.currentIndex))
        button->setChecked(true);
    Changed();
}

void CSetMarkTemplateDlg::Export()
{
    // The dialog adds ".bin" to a name typed without a suffix before it asks about replacing the file.
    const QString path = Prompts().SaveFileName(this, QStringLiteral("写真位置マークの設定ファイル保存"),
                                                QString(), MarkTemplateFileFilter(), QStringLiteral("bin"));
    if (path.isEmpty())
        return;
    // Export writes the live set as it stands, including changes not yet confirmed with OK.
    if (!m_live.Save(path))
        ShowMessage(this, QStringLiteral("ファイルのエクスポートに失敗しました。"), kProductName,
                    PromptIcon::Warning);
}

void CSetMarkTemplateDlg::accept()
{
    // The checked button becomes the current index. With none checked, the index is left as it is.
    if (SelectedIndex() >= 0)
        m_live.currentIndex = SelectedIndex();
    CKeyPolicyDialog::accept();
}

void CSetMarkTemplateDlg::reject()
{
    // Restores the set, index and templates as they were when the dialog opened, before the base
    // class closes it.
    m_edit.RollBack();
    CKeyPolicyDialog::reject();
}

void CSetMarkTemplateDlg::Changed()
{
    // A null current template is drawn as a default MarkStyle, as in the constructor.
    const MarkStyle* current = m_live.Current();
    m_sample = MarkSampleImage(current ? *current : MarkStyle(), kScreenSetting, kSampleSize, m_photoPoint);
    m_sampleLabel->setPixmap(QPixmap::fromImage(m_sample));
    m_edit.Changed();
}

}  // namespace app
