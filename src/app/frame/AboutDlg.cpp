/*
 * Builds the version dialog: the program icon, then the product name in large bold type, the
 * version and a purpose line stacked beside it, with a Readme button at the left and OK at the
 * right below. The Readme button's click reaches the static ShowReadme, which opens Readme.txt of
 * the shipped folder with the desktop. A bare Esc rejects the dialog; every other key goes to the
 * key-policy base.
 */
#include "app/frame/AboutDlg.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppTitle.h"
#include "app/FolderOpener.h"
#include "app/defs/FrameTexts.h"
#include "app/frame/ToolbarIcons.h"
#include "fe/AppFolders.h"

namespace app {

CAboutDlg::CAboutDlg(QWidget* parent) : CKeyPolicyDialog(parent)
{
    setWindowTitle(QStringLiteral("バージョン情報"));
    auto* picture = new QLabel(this);
    picture->setPixmap(ProgramIcon().pixmap(48, 48));
    auto* product = new QLabel(kProductName, this);
    QFont productFont(QStringLiteral("メイリオ"));
    productFont.setPointSize(14);
    productFont.setBold(true);
    product->setFont(productFont);
    // Kept as members so that VersionLabel and ReadmeButton can hand them out; their object names
    // also let them be found by name.
    m_version = new QLabel(QStringLiteral(" Version ") + FormatVersionNumber(true), this);
    m_version->setObjectName(QStringLiteral("Version"));
    QFont versionFont(QStringLiteral("メイリオ"));
    versionFont.setPointSize(10);
    m_version->setFont(versionFont);
    auto* purpose = new QLabel(QStringLiteral("写真位置図・写真台帳作成"), this);

    m_readme = new QPushButton(QStringLiteral("Readme表示"), this);
    m_readme->setObjectName(QStringLiteral("Readme"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // OK is handed to the key-policy base and also accepts the dialog when clicked.
    SetOkButton(ok);
    connect(m_readme, &QPushButton::clicked, this, &CAboutDlg::ShowReadme);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(m_version);
    texts->addWidget(purpose);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    // Stretch 1 gives the text column all spare width, and the top alignment keeps the icon at the
    // top when the texts are taller than it.
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_readme);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

void CAboutDlg::keyPressEvent(QKeyEvent* event)
{
    // Only Esc with no modifier closes the dialog; Shift+Esc and the like fall through to the base
    // handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        reject();
        return;
    }
    CKeyPolicyDialog::keyPressEvent(event);
}

void CAboutDlg::ShowReadme()
{
    // An empty folder means it is not known; then nothing opens and the user is told nothing.
    const QString folder = fe::GetShippedFolder();
    if (!folder.isEmpty())
        OpenFileWithDesktop(QDir(folder).filePath(QStringLiteral("Readme.txt")));
}

}  // namespace app
