#pragma once

#include <QObject>
#include <QString>
#include <QPointer>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/JobProgress.h"
#include "app/HandlerRunner.h"

class QAbstractButton;
class QProgressDialog;
class QWidget;

namespace marvessa {

// A long result going into the window a piece at a time, the window's events
// handled in between, so that no single step holds the window.
class PiecewiseWrite {
  public:
    virtual ~PiecewiseWrite() = default;
    // Writes the next piece; true once all is in.
    virtual bool writeNext() = 0;
    virtual int permille() const = 0;
    // Puts back what the control held before the first piece.
    virtual void undo() = 0;
};

// What a job's result does to the window once the job is done: `apply` at
// once, then `pieces`, if any, a piece at a time, then `afterwards` once
// they are all in.
struct JobOutput {
    std::function<void()> apply;
    std::unique_ptr<PiecewiseWrite> pieces;
    std::function<void()> afterwards;
};

// Runs the window's handlers whose work grows with their input. A small input
// runs at once, as any handler does. A larger one is computed in a worker
// thread behind a progress dialog ("Progress_Job") whose cancel button stops
// it; meanwhile the buttons of the tab that started it are disabled, and the
// rest of the window goes on. The result goes into the window when the job
// ends; a cancelled job leaves the window as it was.
//
// A job's work runs on the worker and must touch no widget: it gets copies of
// what it reads. Its show step runs on the window's thread. Errors of either
// go to the handler runner it was started with, so they reach the error box
// as any handler's do.
class BackgroundJobs final : public QObject {
    Q_OBJECT
    // For whoever waits for the window from outside: tests, benchmarks.
    Q_PROPERTY(bool idle READ idle)

  public:
    // Inputs up to this many UTF-16 units (256 KiB) take well under 0.1 s.
    static constexpr size_t kRunAtOnceUnits = size_t{1} << 17;

    explicit BackgroundJobs(QWidget* window);
    // Cancels the jobs still running and waits for them.
    ~BackgroundJobs() override;

    // `work` computes a Result from copies of the input, on a worker when
    // `inputUnits` is large; `show` then turns it into the window's output.
    // `control` is the button (or box) whose tab waits for the job. A job
    // started from a tab whose last job still runs replaces it. Errors go
    // to `run`.
    template <class Result, class Work, class Show>
    void start(QWidget* control, size_t inputUnits, Work work, Show show, HandlerRunner run) {
        auto result = std::make_shared<std::optional<Result>>();
        startErased(
            control, inputUnits,
            [work = std::move(work), result](JobProgress& progress) { result->emplace(work(progress)); },
            [show = std::move(show), result]() { return show(std::move(**result)); },
            std::move(run));
    }

    // A job for one of the items a tab lists, such as a file: it runs on a
    // worker whatever its size, beside the jobs of the tab's other items, and
    // holds no button and shows no dialog, for the tab shows each item's
    // state itself. A later job for the same item replaces it: the earlier
    // one's result is dropped. `ended` runs once the job is over, however it
    // ended, replaced included.
    template <class Result, class Work, class Show>
    void startForItem(QWidget* control, const QString& item, Work work, Show show, HandlerRunner run,
                      std::function<void()> ended = {}) {
        auto result = std::make_shared<std::optional<Result>>();
        startItemErased(
            control, item,
            [work = std::move(work), result](JobProgress& progress) { result->emplace(work(progress)); },
            [show = std::move(show), result]() { return show(std::move(**result)); },
            std::move(run), std::move(ended));
    }

    // No job running or writing its result.
    bool idle() const { return m_jobs.empty(); }
    // Whether the tab that holds `control` waits for a job.
    bool runs(QWidget* control) const;
    // Cancels the job the tab that holds `control` waits for, if any.
    void cancelJobOf(QWidget* control);
    // Cancels every job and waits for the workers.
    void stopAll();

  signals:
    // A job ended: done, failed or cancelled.
    void jobEnded();

  private:
    struct Job;
    void startErased(QWidget* control, size_t inputUnits, std::function<void(JobProgress&)> compute,
                     std::function<JobOutput()> show, HandlerRunner run);
    void startItemErased(QWidget* control, const QString& item,
                         std::function<void(JobProgress&)> compute, std::function<JobOutput()> show,
                         HandlerRunner run, std::function<void()> ended);
    // Replaces the tab's job for the same item (none: the tab's own job).
    void replace(QWidget* page, const QString& item, std::vector<QPointer<QAbstractButton>>& taken);
    void launch(QThreadPool& pool, const std::shared_ptr<Job>& job,
                std::function<void(JobProgress&)> compute);
    static void runAtOnce(const std::function<void(JobProgress&)>& compute,
                          const std::function<JobOutput()>& show, const HandlerRunner& run);
    void computed(const std::shared_ptr<Job>& job, std::exception_ptr error);
    void writeNextPiece(const std::shared_ptr<Job>& job);
    void cancel(Job& job);
    void end(const std::shared_ptr<Job>& job);

    QPointer<QWidget> m_window;
    QThreadPool m_pool;
    // Items' jobs: reading files is most of their work, and more threads than
    // two only queue on the disk.
    QThreadPool m_itemPool;
    std::vector<std::shared_ptr<Job>> m_jobs;
};

}  // namespace marvessa
