#include "app/controls/TextLimit.h"

#include <QLineEdit>
#include <QTimer>
#include <QValidator>
#include <QWidget>

#include "app/AppTitle.h"
#include "app/Prompts.h"

namespace app {

namespace {

constexpr char kPendingProperty[] = "kelvorTextLimitPending";

// Takes back the high half of a surrogate pair that the edit's cut to its maximum length left before the
// cursor. Only a text at the maximum is looked at: the cut fills the edit to it exactly, and a text below
// it is kept as it is.
class WholePairs final : public QValidator
{
public:
    explicit WholePairs(QLineEdit& edit) : QValidator(&edit), m_edit(edit) {}

    State validate(QString& input, int& pos) const override
    {
        const bool atBound = input.size() == m_edit.maxLength();
        if (atBound && pos > 0 && pos <= input.size() && input.at(pos - 1).isHighSurrogate() &&
            (pos == input.size() || !input.at(pos).isLowSurrogate())) {
            input.remove(pos - 1, 1);
            --pos;
        }
        return Acceptable;
    }

private:
    QLineEdit& m_edit;
};

}  // namespace

void SetMaxUnits(QLineEdit& edit, int units)
{
    edit.setMaxLength(units);
    if (!edit.findChild<WholePairs*>(QString(), Qt::FindDirectChildrenOnly))
        edit.setValidator(new WholePairs(edit));
}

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
    SetMaxUnits(edit, units);
    QObject::connect(&edit, &QLineEdit::inputRejected, &edit, [&edit, field, units] {
        if (edit.text().size() >= edit.maxLength())
            TellTextLimit(edit.window(), field, units);
    });
}

}  // namespace app
