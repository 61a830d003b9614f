#pragma once

#include <QString>
#include <functional>
#include <memory>

// The progress window an Excel run drives. The application supplies it (its progress dialog), since
// the report layer lies below the application's widgets.
class ReportProgress
{
public:
    virtual ~ReportProgress() = default;
    virtual void SetTitle(const QString& title) = 0;
    // What the run is doing now, in a line for the user ("「堤A」（1/3）の写真台帳を作成しています"); a
    // progress without such a line lets it go.
    virtual void SetDoing(const QString& doing) { (void)doing; }
    // The bar runs from 0 to steps.
    virtual void SetRange(int steps) = 0;
    virtual void SetPosition(int position) = 0;
    // One finished step.
    virtual void Advance() = 0;
    // True once the user has asked to stop.
    virtual bool Cancelled() const = 0;
    // Asked once a file of the run is written whole, just before it replaces the earlier file of its name:
    // true when it may. Its answer takes in every キャンセル the user pressed up to the moment it is asked,
    // however far the run has got meanwhile; a キャンセル pressed after it counts from the run's next step.
    virtual bool MayReplace() { return !Cancelled(); }
};

// Makes the progress window (the application places it over its own window); it is shown while it
// exists.
using ReportProgressFactory = std::function<std::unique_ptr<ReportProgress>()>;
