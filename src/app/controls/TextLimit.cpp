#include "app/controls/TextLimit.h"

#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "app/AppTitle.h"
#include "app/Prompts.h"

namespace app {

namespace {

constexpr char kPendingProperty[] = "kelvorTextLimitPending";

}  // namespace

void TellTextLimit(QWidget* owner, const QString& field, int units)
{
    if (!owner || owner->property(kPendingProperty).toBool())
        return;
    owner->setProperty(kPendingProperty, true);
    // Not from inside the editor's own key or paste handling: the message takes the focus, which may
    // end the edit and delete the editor.
    QTimer::singleShot(0, owner, [owner, field, units] {
        ShowMessage(owner,
                    TextLimitMessage(field, units) +
                        QStringLiteral("\n%1文字を超える部分は入力されません。").arg(units),
                    kProductName, PromptIcon::Warning);
        owner->setProperty(kPendingProperty, false);
    });
}

void LimitStoredText(QLineEdit& edit, const QString& field, int units)
{
    edit.setMaxLength(units);
    QObject::connect(&edit, &QLineEdit::inputRejected, &edit, [&edit, field, units] {
        if (edit.text().size() >= edit.maxLength())
            TellTextLimit(edit.window(), field, units);
    });
}

}  // namespace app
