/*
 * A dialog that edits one MarkStyle in place through a LiveEdit, so each change reaches the view
 * at once. The shape radios and four colour buttons act on the style itself. Two linked
 * CSetMarkChildDlg pages edit its screen and excel settings by reference. Each change, including a
 * tab switch, runs Changed, which redraws the preview from the current tab's setting and notifies
 * the LiveEdit. reject rolls the style back.
 */
#include "app/settings/SetMarkDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/Prompts.h"
#include "app/controls/ExpButton.h"
#include "app/controls/OkCancelRow.h"
#include "app/settings/MarkSample.h"
#include "app/settings/SetMarkChildDlg.h"

namespace app {
namespace {

// The preview label is fixed to this size and each sample image is drawn at the same size.
const QSize kPreviewSize(220, 150);

// Returns a reference into the style, so ChooseColor can read the old colour and write the new one
// through it. Any `which` past kTextColor selects the text background colour.
std::uint32_t& ColorField(MarkStyle& style, int which)
{
    switch (which) {
        case CSetMarkDlg::kDrawColor:
            return style.drawColor;
        case CSetMarkDlg::kOutlineColor:
            return style.outlineColor;
        case CSetMarkDlg::kTextColor:
            return style.textColor;
        default:
            return style.textBackColor;
    }
}

void ShowColor(CExpButton& button, std::uint32_t colorRef)
{
    button.faceColor = ColorOfRef(colorRef);
    button.update();
}

}  // namespace

// Red is the low byte, green the next and blue the third; the top byte is ignored. Example:
// 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
QColor ColorOfRef(std::uint32_t colorRef)
{
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

// The inverse of ColorOfRef; alpha is dropped and the top byte is left 0.
std::uint32_t RefOfColor(const QColor& color)
{
    return std::uint32_t(color.red()) | (std::uint32_t(color.green()) << 8) |
           (std::uint32_t(color.blue()) << 16);
}

// m_edit is declared before m_live, so it is built first and m_live can bind to the style it
// holds.
CSetMarkDlg::CSetMarkDlg(MarkStyle& live, LiveSettingView& view, QWidget* parent)
    : CKeyPolicyDialog(parent), m_edit(live, view), m_live(m_edit.Live())
{
    setWindowTitle(QStringLiteral("写真位置マークの詳細設定"));
    m_photoPoint = LoadPhotoPointPicture();

    m_previewLabel = new QLabel(this);
    m_previewLabel->setFixedSize(kPreviewSize);
    m_previewLabel->setFrameShape(QFrame::Box);

    auto* shapeBox = new QGroupBox(QStringLiteral("形状"), this);
    auto* shape1 = new QRadioButton(QStringLiteral("形状1"), shapeBox);
    auto* shape2 = new QRadioButton(QStringLiteral("形状2"), shapeBox);
    m_shapes = new QButtonGroup(this);
    m_shapes->addButton(shape1, MarkStyle::kLabelShape);
    m_shapes->addButton(shape2, MarkStyle::kNumberShape);
    auto* shapeLayout = new QVBoxLayout(shapeBox);
    shapeLayout->addWidget(shape1);
    shapeLayout->addWidget(shape2);

    auto* colorBox = new QGroupBox(QStringLiteral("色"), this);
    auto* colorLayout = new QGridLayout(colorBox);
    const char* const names[] = {"描画色", "縁取色", "文字色", "文字背景色"};
    // Two colours per grid row: k / 2 is the row and (k % 2) * 2 the label column. For example, k
    // = 3 puts its label at row 1, column 2 and its button at column 3.
    for (int k = 0; k < 4; ++k) {
        auto* button = new CExpButton(this);
        button->setFixedSize(40, 20);
        button->setObjectName(QStringLiteral("color%1").arg(k));
        button->setAccessibleName(QString::fromUtf8(names[k]));  // the button shows only the colour
        m_colors[size_t(k)] = button;
        ShowColor(*button, ColorField(m_live, k));
        colorLayout->addWidget(new QLabel(QString::fromUtf8(names[k]), colorBox), k / 2, (k % 2) * 2);
        colorLayout->addWidget(button, k / 2, (k % 2) * 2 + 1);
        connect(button, &QAbstractButton::clicked, this, [this, k] { ChooseColor(k); });
    }

    m_tabs = new QTabWidget(this);
    // Each page holds a reference into m_live, so page edits change the live style directly.
    m_pages[0] = new CSetMarkChildDlg(0, m_live.screen, *this, m_tabs);
    m_pages[1] = new CSetMarkChildDlg(1, m_live.excel, *this, m_tabs);
    m_pages[0]->SetOtherPage(m_pages[1]);
    m_pages[1]->SetOtherPage(m_pages[0]);
    m_tabs->addTab(m_pages[0], QStringLiteral("画面"));
    m_tabs->addTab(m_pages[1], QStringLiteral("Excel出力"));
    // The preview shows the setting of the current tab, so a tab switch must redraw it.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { Changed(); });

    // Any stored kind other than the number shape is shown as the label shape.
    const int shape =
        m_live.kind == MarkStyle::kNumberShape ? MarkStyle::kNumberShape : MarkStyle::kLabelShape;
    m_shapes->button(shape)->setChecked(true);
    for (CSetMarkChildDlg* page : m_pages)
        page->SetShapeKind(shape);
    connect(m_shapes, &QButtonGroup::idClicked, this, [this](int id) { SetShapeKind(id); });

    auto* top = new QHBoxLayout;
    top->addWidget(m_previewLabel);
    auto* side = new QVBoxLayout;
    side->addWidget(shapeBox);
    side->addWidget(colorBox);
    top->addLayout(side);
    const OkCancelRow buttons = MakeOkCancelRow(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons.layout);

    // Tab 0 is current at first, so the first preview uses the screen setting.
    m_preview = MarkSampleImage(m_live, kScreenSetting, kPreviewSize, m_photoPoint);
    m_previewLabel->setPixmap(QPixmap::fromImage(m_preview));
}

// Normalises the kind as the constructor does. It checks the matching radio for calls from code,
// passes the kind to both pages and redraws.
void CSetMarkDlg::SetShapeKind(int kind)
{
    m_live.kind = kind == MarkStyle::kNumberShape ? MarkStyle::kNumberShape : MarkStyle::kLabelShape;
    if (QAbstractButton* button = m_shapes->button(m_live.kind))
        button->setChecked(true);
    for (CSetMarkChildDlg* page : m_pages)
        page->SetShapeKind(m_live.kind);
    Changed();
}

void CSetMarkDlg::ChooseColor(int which)
{
    std::uint32_t& field = ColorField(m_live, which);
    // If no colour comes back, the colour, its button and the preview stay as they were.
    const std::optional<QColor> chosen = Prompts().Color(this, ColorOfRef(field));
    if (!chosen)
        return;
    field = RefOfColor(*chosen);
    ShowColor(*m_colors[size_t(which)], field);
    Changed();
}

// Restores the style before the base class closes the dialog.
void CSetMarkDlg::reject()
{
    m_edit.RollBack();
    CKeyPolicyDialog::reject();
}

// Tab index 1 draws the Excel setting and every other index draws the screen setting.
// m_edit.Changed follows so the view shows the same change.
void CSetMarkDlg::Changed()
{
    const int setting = m_tabs->currentIndex() == 1 ? kExcelSetting : kScreenSetting;
    m_preview = MarkSampleImage(m_live, setting, kPreviewSize, m_photoPoint);
    m_previewLabel->setPixmap(QPixmap::fromImage(m_preview));
    m_edit.Changed();
}

}  // namespace app
