#pragma once

#include <QDate>
#include <QWidget>
#include <optional>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QToolButton;

namespace app {

// A date that may be empty: a text edit with a drop-down button that opens a calendar. The calendar's
// date ("the picker") is kept apart from the text, as the dialogs that use it read either.
class CDateField : public QWidget
{
    Q_OBJECT

public:
    explicit CDateField(QWidget* parent = nullptr);

    QLineEdit* Edit() const { return m_edit; }
    QString Text() const;
    void SetText(const QString& text);

    // Shows the stored text: ':' read as '/', a year-first date shown as "2023/04/05" and set as the
    // picker's date; a text that does not read empties the edit and leaves the picker; an empty text
    // sets no date.
    void Load(const QString& stored);
    // The text to store in place of `stored`: the picker's date as "2023/04/05" when `fromPicker` and it
    // holds one; `stored` itself while the edit is still empty after Load found no date in it (so a
    // stored text the edit cannot show is not lost); the empty text when the user emptied the edit; the
    // edit's text when it reads year first. None when the typed text does not read: the caller keeps
    // `stored`, puts it back with Load and tells the user.
    std::optional<QString> TextToStore(const QString& stored, bool fromPicker) const;

    // Chooses the day as the calendar does (the drop-down's click on a day).
    void PickDate(const QDate& date);

signals:
    // The edit lost the focus.
    void EditLeft();
    // A day was chosen in the calendar.
    void DatePicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenCalendar();
    void ShowYearAndMonthAsInJapanese();

    QLineEdit* m_edit = nullptr;
    QToolButton* m_drop = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QLabel* m_heading = nullptr;
    std::optional<QDate> m_picked;
    // What Load or the calendar last put into the edit.
    QString m_shown;
};

}  // namespace app
