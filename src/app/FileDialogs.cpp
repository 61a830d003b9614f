#include "app/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace app {
namespace {

// Qt's file dialog writes the sizes and dates of its files in the system locale, which follows the
// environment (often C, and then English): through this view of its model they are written as a Japanese
// desktop writes them, the date in the program's own locale and a size in バイト, KB, MB or GB (Qt's
// Japanese locale says KiB).
class FileColumnsInOwnLocale final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole &&
            (index.column() == kSizeColumn || index.column() == kDateColumn)) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == kDateColumn)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
            if (!files->isDir(source))
                return FileSizeText(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }

    static QString FileSizeText(qint64 bytes)
    {
        return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
    }

    static constexpr int kSizeColumn = 1;
    static constexpr int kTypeColumn = 2;
    static constexpr int kDateColumn = 3;
};

// The columns of the dialog's detail view take their whole texts (Qt's widths cut a size, a kind and a
// date short), and the dialog is wide enough for them beside the names. A width the user made wider, kept
// by Qt's settings, stays.
void WidenFileColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView* header = view->header();
    const QFontMetrics metrics(view->font());
    const auto widest = [&](const QStringList& texts) {
        int width = 0;
        for (const QString& text : texts)
            width = std::max(width, metrics.horizontalAdvance(text));
        // The cell's margins and the header's sort mark.
        return width + 3 * metrics.height();
    };
    const QDateTime late(QDate(2026, 12, 31), QTime(23, 59));
    const int widths[][2] = {
        {FileColumnsInOwnLocale::kSizeColumn,
         widest(
             {FileColumnsInOwnLocale::FileSizeText(1023 * 1024 - 1),
              header->model()->headerData(FileColumnsInOwnLocale::kSizeColumn, Qt::Horizontal).toString()})},
        // The kinds of folders, pictures and plain texts; a longer one is shortened in its middle.
        {FileColumnsInOwnLocale::kTypeColumn,
         widest({QStringLiteral("フォルダー"), QStringLiteral("JPEG 画像"),
                 QStringLiteral("平文テキストドキュメント")})},
        {FileColumnsInOwnLocale::kDateColumn, widest({QLocale().toString(late, QLocale::ShortFormat)})},
    };
    int columns = 0;
    for (const auto& [column, width] : widths) {
        header->resizeSection(column, std::max(header->sectionSize(column), width));
        columns += header->sectionSize(column);
    }
    // Room for the names beside them, within most of the screen.
    int wanted = columns + 16 * metrics.height() + dialog.width() - view->viewport()->width();
    if (const QScreen* screen = dialog.screen())
        wanted = std::min(wanted, screen->availableGeometry().width() * 9 / 10);
    if (dialog.width() < wanted)
        dialog.resize(wanted, dialog.height());
}

// Where a file dialog opens: the folder the caller gives, or the folder of the file it names, when that
// folder is there; otherwise the user's home folder (with the file's name kept), never the folder the
// program happened to start in.
QString StartPlace(const QString& given)
{
    const QFileInfo place(given);
    if (!given.isEmpty() && place.isAbsolute() && (place.isDir() || place.absoluteDir().exists()))
        return given;
    const QString name = given.endsWith(u'/') || place.isDir() ? QString() : place.fileName();
    return name.isEmpty() ? QDir::homePath() : QDir::home().filePath(name);
}

}  // namespace

QFileDialog* NewFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter)
{
    auto* dialog = new QFileDialog(parent, caption, StartPlace(folder), filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setProxyModel(new FileColumnsInOwnLocale(dialog));
    WidenFileColumns(*dialog);
    return dialog;
}

}  // namespace app
