/*
 * A date edit that keeps two things apart: the text shown (m_shown, set by Load or the calendar)
 * and the picked date (m_picked). TextToStore compares the edit's current text with m_shown to
 * tell an untouched field from a typed one. A drop button opens a popup QCalendarWidget whose
 * choice goes through PickDate, which sets both and emits DatePicked. The event filter emits
 * EditLeft when the edit loses focus, except while the calendar is open. Because the drop button
 * never takes focus and the calendar is shown before it takes focus, opening the calendar does not
 * emit EditLeft.
 */
#include "app/photos/DateField.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "app/controls/TextLimit.h"
#include "app/photos/YearFirstDate.h"

namespace app {

CDateField::CDateField(QWidget* parent) : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("DateText"));
    SetMaxUnits(*m_edit, 30000);
    m_edit->installEventFilter(this);
    m_drop = new QToolButton(this);
    m_drop->setObjectName(QStringLiteral("DateDrop"));
    m_drop->setArrowType(Qt::DownArrow);
    m_drop->setAccessibleName(QStringLiteral("カレンダーを開く"));
    // Clicking the button leaves focus in the edit, so no FocusOut, and therefore no EditLeft,
    // comes before the calendar opens.
    m_drop->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_drop);
    setFocusProxy(m_edit);

    m_calendar = new QCalendarWidget(this);
    // As a popup, the calendar is a separate top-level window that Qt closes when the user clicks
    // outside it.
    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->setGridVisible(true);
    ShowYearAndMonthAsInJapanese();
    // The month buttons show only arrows.
    if (auto* previous = m_calendar->findChild<QAbstractButton*>(QStringLiteral("qt_calendar_prevmonth")))
        previous->setAccessibleName(QStringLiteral("前の月"));
    if (auto* next = m_calendar->findChild<QAbstractButton*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setAccessibleName(QStringLiteral("次の月"));
    if (auto* days = m_calendar->findChild<QTableView*>())
        for (QAbstractButton* corner : days->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            corner->setAccessibleName(QStringLiteral("すべて選択"));
    m_calendar->hide();
    connect(m_drop, &QToolButton::clicked, this, &CDateField::OpenCalendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, &CDateField::PickDate);
    // A single click and activation (Enter or a double click) both choose the day.
    connect(m_calendar, &QCalendarWidget::activated, this, &CDateField::PickDate);
}

// A Japanese calendar heads its page "2026年12月" and counts no weeks. Qt's heads it with the month's name
// before the year ("12月 2026"), on two buttons it fills itself: they give way to one heading of the page
// shown, between the arrows, kept by the page's changes.
void CDateField::ShowYearAndMonthAsInJapanese()
{
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto* bar = m_calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
    auto* month = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    auto* year = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* row = bar ? qobject_cast<QHBoxLayout*>(bar->layout()) : nullptr;
    // If any part of the navigation bar is missing, Qt's own month and year buttons stay as they
    // are.
    if (!row || !month || !year)
        return;
    m_heading = new QLabel(bar);
    m_heading->setObjectName(QStringLiteral("DateHeading"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setFont(month->font());
    m_heading->setForegroundRole(QPalette::HighlightedText);
    // Inserting at the month button's index puts the label where that button was, between the
    // arrows.
    row->insertWidget(row->indexOf(month), m_heading);
    month->hide();
    year->hide();
    const auto follow = [this](int shownYear, int shownMonth) {
        m_heading->setText(QStringLiteral("%1年%2月").arg(shownYear).arg(shownMonth));
    };
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, follow);
    // currentPageChanged fires only on a change, so the heading is filled once here for the page
    // already shown.
    follow(m_calendar->yearShown(), m_calendar->monthShown());
}

bool CDateField::eventFilter(QObject* watched, QEvent* event)
{
    // While the calendar is visible, the focus has moved into it, and storing then would write the
    // typed text ahead of the picked day.
    if (watched == m_edit && event->type() == QEvent::FocusOut && !m_calendar->isVisible())
        emit EditLeft();
    return QWidget::eventFilter(watched, event);
}

QString CDateField::Text() const
{
    return m_edit->text();
}

void CDateField::SetText(const QString& text)
{
    m_edit->setText(text);
}

void CDateField::Load(const QString& stored)
{
    // m_shown is emptied first, so a stored text that does not parse leaves both m_shown and the
    // edit empty and m_picked unchanged. For example, "2023:04:05" becomes "2023/04/05", parses,
    // and sets both.
    m_shown.clear();
    if (stored.isEmpty()) {
        m_picked.reset();
        m_edit->clear();
        return;
    }
    QString text = stored;
    text.replace(QLatin1Char(':'), QLatin1Char('/'));
    if (const std::optional<QDate> date = ParseYearFirstDate(text)) {
        m_picked = date;
        m_shown = YearFirstText(*date);
    }
    m_edit->setText(m_shown);
}

// Traced example: stored "abc" does not parse, so Load leaves the edit and m_shown empty. An
// untouched edit then equals m_shown, and "abc" is returned unchanged. Typing only spaces returns
// the empty text. Typing text that KeptDateText rejects returns none.
std::optional<QString> CDateField::TextToStore(const QString& stored, bool fromPicker) const
{
    if (fromPicker && m_picked)
        return YearFirstText(*m_picked);
    const QString typed = m_edit->text();
    // The normal form the edit shows of a stored date is kept like a typed one; a stored text the edit
    // could not show stays as it is.
    if (typed == m_shown)
        return m_shown.isEmpty() ? stored : typed;
    if (typed.trimmed().isEmpty())
        return QString();
    const QString kept = KeptDateText(typed);
    if (kept.isEmpty())
        return std::nullopt;
    return kept;
}

void CDateField::OpenCalendar()
{
    // With no picked date, the calendar opens on today.
    m_calendar->setSelectedDate(m_picked.value_or(QDate::currentDate()));
    m_calendar->adjustSize();
    // The calendar opens just below the field, in screen coordinates, because it is a top-level
    // popup.
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus();
}

void CDateField::PickDate(const QDate& date)
{
    // The calendar is hidden before anything else, so it closes even for an invalid date, which
    // changes nothing.
    m_calendar->hide();
    if (!date.isValid())
        return;
    m_picked = date;
    m_shown = YearFirstText(date);
    m_edit->setText(m_shown);
    emit DatePicked();
}

}  // namespace app
