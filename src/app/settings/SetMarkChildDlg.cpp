/*
 * A page widget that edits one mark setting (sizes and three switches) held by reference, writing
 * it back on every edit or toggle. Each size row is built from the kFields table: a CExpEdit that
 * calls Apply on each text change, and two auto-repeating arrows that call StepField, which
 * rewrites the edit's text. Fill copies the setting into the widgets under the m_filling flag, so
 * the signals this fires do not run Apply. The two pages of a CSetMarkDlg are linked through
 * SetOtherPage: a switch change can be offered to the other page, and the copy button takes its
 * whole setting. Each write ends in the owner's Changed.
 */
#include "app/settings/SetMarkChildDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/AppTitle.h"
#include "app/Prompts.h"
#include "app/controls/BlankValues.h"
#include "app/controls/ExpEdit.h"
#include "app/controls/HelpButton.h"
#include "app/settings/SetMarkDlg.h"

namespace app {
namespace {

// One row of the size grid. `real` picks the edit's decimal mode over whole numbers. `maxChars`
// goes to the edit, and `minimum`/`maximum` bound the edit itself, ReadField's check and the
// integer arrows' clamp.
struct FieldRule
{
    const char* label;
    bool real;
    int maxChars;
    double minimum, maximum;
};

// In the order of CSetMarkChildDlg::Field. Lengths have one decimal; their arrows step by 1.0.
constexpr FieldRule kFields[CSetMarkChildDlg::kFieldCount] = {
    {"撮影位置（芯）半径", false, 3, 1, 999},
    {"縁取太さ", false, 3, 1, 999},
    {"線太さ", false, 2, 1, 50},
    {"フォントサイズ", false, 3, 1, 999},
    {"矢印長さ", true, 4, 0.1, 99.9},
    {"矢印先端長さ", true, 4, 0.1, 99.9},
    {"写真位置からの離れ", true, 4, 0.1, 99.9},
};

// Maps a Field index to its member of the setting, as a double. kLabelDistance and any index past
// kArrowHeadLength fall to the default, labelDistance.
double FieldValue(const locmap::MarkSetting& s, int field)
{
    switch (field) {
        case CSetMarkChildDlg::kCoreRadius:
            return s.coreRadius;
        case CSetMarkChildDlg::kOutlineWidth:
            return s.outlineWidth;
        case CSetMarkChildDlg::kLineWidth:
            return s.lineWidth;
        case CSetMarkChildDlg::kFontSize:
            return s.fontSize;
        case CSetMarkChildDlg::kArrowLength:
            return s.arrowLength;
        case CSetMarkChildDlg::kArrowHeadLength:
            return s.arrowHeadLength;
        default:
            return s.labelDistance;
    }
}

// Counterpart of FieldValue. The four integer sizes are cut to int32 and the lengths are stored
// from the double. Integer fields only get whole values here, because ReadField parses them with
// toInt.
void SetFieldValue(locmap::MarkSetting& s, int field, double value)
{
    switch (field) {
        case CSetMarkChildDlg::kCoreRadius:
            s.coreRadius = std::int32_t(value);
            break;
        case CSetMarkChildDlg::kOutlineWidth:
            s.outlineWidth = std::int32_t(value);
            break;
        case CSetMarkChildDlg::kLineWidth:
            s.lineWidth = std::int32_t(value);
            break;
        case CSetMarkChildDlg::kFontSize:
            s.fontSize = std::int32_t(value);
            break;
        case CSetMarkChildDlg::kArrowLength:
            s.arrowLength = float(value);
            break;
        case CSetMarkChildDlg::kArrowHeadLength:
            s.arrowHeadLength = value;
            break;
        default:
            s.labelDistance = float(value);
            break;
    }
}

// The value typed in a field, when it is a whole entry within the field's range.
bool ReadField(const CExpEdit& edit, int field, double& value)
{
    const FieldRule& rule = kFields[field];
    bool ok = false;
    const QString text = edit.text().trimmed();
    // Integer fields go through toInt, so text such as "1.5" fails the parse rather than being
    // rounded.
    value = rule.real ? text.toDouble(&ok) : double(text.toInt(&ok));
    // Empty text is refused even if a parse succeeded. The 1e-9 slack keeps a typed 0.1 or 99.9
    // from failing the bound check on rounding.
    return ok && !text.isEmpty() && value >= rule.minimum - 1e-9 && value <= rule.maximum + 1e-9;
}

}  // namespace

// Builds one grid row per Field: label in column 0, edit in column 1, arrow pair in column 2. The
// check boxes and the button row go below the grid. The other page is not known yet, so the
// closing Fill cannot reach it.
CSetMarkChildDlg::CSetMarkChildDlg(int page, locmap::MarkSetting& live, CSetMarkDlg& owner, QWidget* parent)
    : QWidget(parent), m_page(page), m_live(live), m_owner(owner)
{
    auto* grid = new QGridLayout;
    for (int f = 0; f < kFieldCount; ++f) {
        const FieldRule& rule = kFields[f];
        auto* edit = new CExpEdit(this);
        // Lengths get one decimal place, as the 1 passed here. The blank-value constants are what
        // the edit shows for an empty entry.
        if (rule.real)
            edit->SetRealMode(rule.maxChars, 1, rule.minimum, rule.maximum, kBlankReal);
        else
            edit->SetIntegerMode(rule.maxChars, int(rule.minimum), int(rule.maximum), kBlankInt);
        edit->setFixedWidth(56);
        // Gives each edit a fixed name, "edit0" to "edit6" by Field index.
        edit->setObjectName(QStringLiteral("edit%1").arg(f));
        edit->setAccessibleName(QString::fromUtf8(rule.label));
        auto* up = new QToolButton(this);
        auto* down = new QToolButton(this);
        up->setArrowType(Qt::UpArrow);
        down->setArrowType(Qt::DownArrow);
        up->setAccessibleName(QString::fromUtf8(rule.label) + QStringLiteral("を増やす"));
        down->setAccessibleName(QString::fromUtf8(rule.label) + QStringLiteral("を減らす"));
        // Holding an arrow repeats its clicked signal, so each repeat is one more StepField.
        for (QToolButton* arrow : {up, down}) {
            arrow->setAutoRepeat(true);
            arrow->setFixedSize(18, 11);
        }
        auto* arrows = new QVBoxLayout;
        arrows->setSpacing(0);
        arrows->addWidget(up);
        arrows->addWidget(down);
        grid->addWidget(new QLabel(QString::fromUtf8(rule.label), this), f, 0);
        grid->addWidget(edit, f, 1);
        grid->addLayout(arrows, f, 2);
        m_edits[size_t(f)] = edit;
        m_up[size_t(f)] = up;
        m_down[size_t(f)] = down;
        // Every keystroke runs Apply, so the live setting and preview follow the text as it is
        // typed.
        connect(edit, &QLineEdit::textChanged, this, [this] { Apply(); });
        // `f` is captured by value, so each arrow pair keeps stepping its own row after the loop
        // ends.
        connect(up, &QToolButton::clicked, this, [this, f] { StepField(f, 1); });
        connect(down, &QToolButton::clicked, this, [this, f] { StepField(f, -1); });
    }
    // The "pt" unit sits beside the font size row (column 3) and shows only on page 0.
    m_unit = new QLabel(QStringLiteral("pt"), this);
    grid->addWidget(m_unit, kFontSize, 3);
    m_unit->setVisible(page == 0);
    // The empty stretching column 4 keeps the label, edit and arrow columns packed to the left.
    grid->setColumnStretch(4, 1);

    m_arrow = new QCheckBox(QStringLiteral("撮影方向（矢印）表示"), this);
    m_background = new QCheckBox(QStringLiteral("文字背景の塗りつぶし"), this);
    m_leader = new QCheckBox(QStringLiteral("引き出し線の表示"), this);
    // toggled also fires from setChecked in Fill; m_filling makes those calls return at once.
    for (QCheckBox* check : {m_arrow, m_background, m_leader})
        connect(check, &QCheckBox::toggled, this, [this] { Apply(); });

    // The button's text names the other page, which is where CopyFromOtherPage reads from.
    m_copy = new QPushButton(
        page == 0 ? QStringLiteral("「Excel出力」の設定をコピー") : QStringLiteral("「画面」の設定をコピー"),
        this);
    connect(m_copy, &QPushButton::clicked, this, [this] { CopyFromOtherPage(); });
    auto* help = new CHelpButton({{0, QStringLiteral("項目の説明"), QStringLiteral("Ref/refPhotoMark.png")}},
                                 QStringLiteral("項目の説明"), this, CHelpButton::Face::QuestionMark);
    help->setToolTip(QStringLiteral("項目の説明"));
    help->setFixedWidth(28);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_copy);
    buttons->addStretch();
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_arrow);
    layout->addWidget(m_background);
    layout->addWidget(m_leader);
    layout->addStretch();
    layout->addLayout(buttons);
    Fill();
}

// Stores the kind so Fill can apply it again. For the number shape it disables the label distance
// row and the leader switch but keeps their values.
void CSetMarkChildDlg::SetShapeKind(int kind)
{
    m_kind = kind;
    const bool label = kind != MarkStyle::kNumberShape;
    m_edits[kLabelDistance]->setEnabled(label);
    m_up[kLabelDistance]->setEnabled(label);
    m_down[kLabelDistance]->setEnabled(label);
    m_leader->setEnabled(label);
}

void CSetMarkChildDlg::Fill()
{
    // setChecked and the edits' setters can emit the signals wired to Apply. While the flag is
    // set, Apply returns at once, so it never reads a half-filled page or asks about the other
    // page.
    m_filling = true;
    for (int f = 0; f < kFieldCount; ++f) {
        if (kFields[f].real)
            m_edits[size_t(f)]->SetReal(FieldValue(m_live, f));
        else
            m_edits[size_t(f)]->SetInt(int(FieldValue(m_live, f)));
    }
    m_arrow->setChecked(m_live.arrow != 0);
    // The box reads "fill the text background", so it is checked when textBackClear is 0, the
    // reverse of the stored flag.
    m_background->setChecked(m_live.textBackClear == 0);
    m_leader->setChecked(m_live.leader != 0);
    SetShapeKind(m_kind);
    m_filling = false;
}

// Writes each valid size into the live setting and leaves a field with bad text at its previous
// value. Then it stores the switches and, if any switch differs from the setting, may offer it to
// the other page. It ends by telling the owner in every case, even when nothing changed.
void CSetMarkChildDlg::Apply()
{
    if (m_filling)
        return;
    for (int f = 0; f < kFieldCount; ++f) {
        double value = 0;
        if (ReadField(*m_edits[size_t(f)], f, value))
            SetFieldValue(m_live, f, value);
    }
    const std::uint8_t arrow = m_arrow->isChecked() ? 1 : 0;
    const std::uint8_t clear = m_background->isChecked() ? 0 : 1;
    const std::uint8_t leader = m_leader->isChecked() ? 1 : 0;
    // Compared before the stores below, since afterwards the setting always equals the boxes.
    const bool arrowChanged = arrow != m_live.arrow;
    const bool clearChanged = clear != m_live.textBackClear;
    const bool leaderChanged = leader != m_live.leader;
    m_live.arrow = arrow;
    m_live.textBackClear = clear;
    m_live.leader = leader;
    // The question is asked only when the other page is linked and at least one switch really
    // changed. So a keystroke in a size edit never prompts.
    if (m_other && (arrowChanged || clearChanged || leaderChanged)) {
        const QString question = m_page == 0 ? QStringLiteral("「Excel出力」も変更しますか？")
                                             : QStringLiteral("「画面」も変更しますか？");
        if (ShowMessage(this, question, kProductName, PromptIcon::Information, PromptButtons::YesNo) ==
            PromptAnswer::Yes) {
            // After Yes, only the switches that changed are copied. A switch the user did not
            // touch keeps the other page's own value.
            if (arrowChanged)
                m_other->m_live.arrow = arrow;
            if (clearChanged)
                m_other->m_live.textBackClear = clear;
            if (leaderChanged)
                m_other->m_live.leader = leader;
            // The other page's Fill runs under its own m_filling flag, so its boxes update without
            // its Apply asking back here.
            m_other->Fill();
        }
    }
    Changed();
}

// Starts from the typed value, or from the live value when the text is blank or out of range. It
// writes the result into the edit and not into the setting.
void CSetMarkChildDlg::StepField(int field, int direction)
{
    const FieldRule& rule = kFields[field];
    CExpEdit* edit = m_edits[size_t(field)];
    double value = 0;
    if (!ReadField(*edit, field, value))
        value = FieldValue(m_live, field);
    if (rule.real) {
        // In tenths, one click being ten of them; kept within 0.1 to 99.9.
        const int position = std::clamp(int(std::lround(value * 10)) + 10 * direction, 1, 999);
        edit->SetReal(position * 0.1);
    } else {
        // Example: a line width of 50 stepped up gives 51, clamped to 50. At 1, a step down stays
        // at 1.
        edit->SetInt(std::clamp(int(value) + direction, int(rule.minimum), int(rule.maximum)));
    }
}

// Replaces this page's whole setting, switches included, with the other page's setting. Without a
// linked page it does nothing.
void CSetMarkChildDlg::CopyFromOtherPage()
{
    if (!m_other)
        return;
    m_live = m_other->m_live;
    // Fill keeps Apply from running, so the owner is told by the explicit Changed below.
    Fill();
    Changed();
}

// Each page edit goes through the owner's Changed, which redraws the preview and passes the change
// on to its LiveEdit.
void CSetMarkChildDlg::Changed()
{
    m_owner.Changed();
}

}  // namespace app
