/*
 * Edits an IchimillLoaderParams in place. Four check boxes choose which positioning states are
 * loaded, and a radio group with a seconds field chooses the thinning interval. The constructor
 * loads the params into the widgets, ChooseRadio keeps the field in step with the radios, and
 * accept writes the widgets back. A cancelled dialog leaves the params untouched.
 */
#include "app/track/IchimillLoaderSettingDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/controls/ExpEdit.h"
#include "model/IchimillLoaderParams.h"

namespace app {
namespace {

// Seconds of the 短い, 通常 and 長い radios; index 3 is the custom radio, whose seconds come from the
// field.
constexpr int kPresetSeconds[3] = {0, 5, 10};
constexpr int kCustom = 3;

}  // namespace

CIchimillLoaderSettingDlg::CIchimillLoaderSettingDlg(IchimillLoaderParams& params, QWidget* parent)
    : CKeyPolicyDialog(parent), m_params(params)
{
    setWindowTitle(QStringLiteral("読込設定"));

    auto* modeGroup = new QGroupBox(QStringLiteral("読込測位状況選択"), this);
    auto* modeLayout = new QVBoxLayout(modeGroup);
    // Same order as the flags read below and the indexes written in accept.
    const char16_t* modeNames[4] = {u"単独測位", u"DGPS", u"RTK fix", u"RTK float"};
    for (size_t k = 0; k < m_modes.size(); ++k) {
        m_modes[k] = new QCheckBox(QString::fromUtf16(modeNames[k]), modeGroup);
        modeLayout->addWidget(m_modes[k]);
    }

    auto* intervalGroup = new QGroupBox(QStringLiteral("読込間隔"), this);
    auto* intervalLayout = new QVBoxLayout(intervalGroup);
    const char16_t* radioNames[4] = {u"短い", u"通常", u"長い", u"指定"};
    for (size_t k = 0; k < m_radios.size(); ++k) {
        m_radios[k] = new QRadioButton(QString::fromUtf16(radioNames[k]), intervalGroup);
        // k is captured by value, so each radio passes its own index.
        connect(m_radios[k], &QRadioButton::clicked, this, [this, k] { ChooseRadio(static_cast<int>(k)); });
    }
    m_interval = new CExpEdit(intervalGroup);
    m_interval->SetIntegerMode(3, 0, 999, kEmptyInterval);
    for (int k = 0; k < kCustom; ++k)
        intervalLayout->addWidget(m_radios[static_cast<size_t>(k)]);
    auto* customRow = new QHBoxLayout;
    customRow->addWidget(m_radios[kCustom]);
    customRow->addWidget(m_interval);
    customRow->addWidget(new QLabel(QStringLiteral("(s)"), intervalGroup));
    intervalLayout->addLayout(customRow);

    auto* ok = new QPushButton(QStringLiteral("設定"), this);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    connect(ok, &QPushButton::clicked, this, &CIchimillLoaderSettingDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CIchimillLoaderSettingDlg::reject);
    SetOkButton(ok);
    SetCancelButton(cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* groups = new QHBoxLayout;
    groups->addWidget(modeGroup);
    groups->addWidget(intervalGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(new QLabel(QStringLiteral("※読込間隔が長いほど、表示が軽くなります。"), this));
    layout->addLayout(buttons);

    const std::uint8_t flags[4] = {params.acceptSingle, params.acceptDgps, params.acceptRtkFix,
                                   params.acceptRtkFloat};
    for (size_t k = 0; k < m_modes.size(); ++k)
        m_modes[k]->setChecked(flags[k] != 0);
    m_interval->SetInt(params.thinningInterval);
    // An interval equal to a preset selects that radio and locks the field; any other value, such
    // as 7, selects 指定 and leaves the field editable.
    int radio = kCustom;
    for (int k = 0; k < kCustom; ++k) {
        if (params.thinningInterval == kPresetSeconds[k])
            radio = k;
    }
    m_radios[static_cast<size_t>(radio)]->setChecked(true);
    m_interval->setReadOnly(radio != kCustom);
}

void CIchimillLoaderSettingDlg::ChooseRadio(int k)
{
    // A preset radio writes its seconds into the field and locks it; the custom radio keeps the
    // field's value and unlocks it.
    if (k < kCustom)
        m_interval->SetInt(kPresetSeconds[k]);
    m_interval->setReadOnly(k != kCustom);
}

void CIchimillLoaderSettingDlg::accept()
{
    // Check boxes become 1 or 0, and the interval is whatever the field holds, preset or typed.
    m_params.acceptSingle = m_modes[0]->isChecked() ? 1 : 0;
    m_params.acceptDgps = m_modes[1]->isChecked() ? 1 : 0;
    m_params.acceptRtkFix = m_modes[2]->isChecked() ? 1 : 0;
    m_params.acceptRtkFloat = m_modes[3]->isChecked() ? 1 : 0;
    m_params.thinningInterval = m_interval->GetInt();
    CKeyPolicyDialog::accept();
}

}  // namespace app
