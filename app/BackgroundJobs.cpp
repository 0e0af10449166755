#include "app/BackgroundJobs.h"

#include <QAbstractButton>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "app/Dialogs.h"

namespace marvessa {
namespace {

// The page of the tab that holds the control, or the control's parent when
// it is in no tab.
QWidget* PageOf(QWidget* control) {
    for (QWidget* widget = control; widget != nullptr; widget = widget->parentWidget()) {
        QWidget* stack = widget->parentWidget();
        if (stack != nullptr && qobject_cast<QTabWidget*>(stack->parentWidget()) != nullptr)
            return widget;
    }
    return control->parentWidget() != nullptr ? control->parentWidget() : control;
}

// A job that ends sooner than this shows no dialog at all.
constexpr int kDialogDelayMs = 250;

}  // namespace

struct BackgroundJobs::Job {
    explicit Job(HandlerRunner runner) : run(std::move(runner)) {}
    // Shared with the worker, which touches nothing else of the job.
    std::shared_ptr<JobProgress> progress = std::make_shared<JobProgress>();
    QPointer<QWidget> page;
    QString item;
    std::function<void()> ended;
    std::vector<QPointer<QAbstractButton>> disabled;
    QPointer<QProgressDialog> dialog;
    std::function<JobOutput()> show;
    HandlerRunner run;
    std::unique_ptr<PiecewiseWrite> pieces;
    std::function<void()> afterwards;
    bool cancelled = false;
};

BackgroundJobs::BackgroundJobs(QWidget* window) : QObject(window), m_window(window) {
    setObjectName(QStringLiteral("BackgroundJobs"));
    // Two workers: a long job in one tab does not queue another tab's.
    m_pool.setMaxThreadCount(2);
    m_itemPool.setMaxThreadCount(2);
}

BackgroundJobs::~BackgroundJobs() { stopAll(); }

void BackgroundJobs::stopAll() {
    for (const auto& job : m_jobs) job->progress->cancelled = true;
    // Items not yet started are not started at all.
    m_itemPool.clear();
    m_pool.waitForDone();
    m_itemPool.waitForDone();
    const auto jobs = m_jobs;
    m_jobs.clear();
    for (const auto& job : jobs) {
        if (job->pieces) job->pieces->undo();
        for (const auto& button : job->disabled)
            if (button) button->setEnabled(true);
        delete job->dialog.data();
    }
}

bool BackgroundJobs::runs(QWidget* control) const {
    QWidget* page = PageOf(control);
    return std::any_of(m_jobs.begin(), m_jobs.end(),
                       [&](const auto& job) { return job->page == page && job->item.isEmpty(); });
}

void BackgroundJobs::cancelJobOf(QWidget* control) {
    QWidget* page = PageOf(control);
    for (const auto& job : std::vector(m_jobs))
        if (job->page == page && job->item.isEmpty()) cancel(*job);
}

void BackgroundJobs::runAtOnce(const std::function<void(JobProgress&)>& compute,
                               const std::function<JobOutput()>& show, const HandlerRunner& run) {
    run([&] {
        JobProgress progress;
        compute(progress);
        JobOutput output = show();
        if (output.apply) output.apply();
        if (output.pieces)
            while (!output.pieces->writeNext()) {
            }
        if (output.afterwards) output.afterwards();
    });
}

void BackgroundJobs::startErased(QWidget* control, size_t inputUnits,
                                 std::function<void(JobProgress&)> compute,
                                 std::function<JobOutput()> show, HandlerRunner run) {
    QWidget* page = PageOf(control);
    std::vector<QPointer<QAbstractButton>> taken;
    replace(page, {}, taken);
    if (inputUnits <= kRunAtOnceUnits) {
        for (const auto& button : taken)
            if (button) button->setEnabled(true);
        runAtOnce(compute, show, run);
        return;
    }
    auto job = std::make_shared<Job>(std::move(run));
    job->page = page;
    job->show = std::move(show);
    job->disabled = std::move(taken);
    // Push buttons start work; check boxes and the like only choose options.
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        if (!button->isEnabled() || button->window() != page->window()) continue;
        button->setEnabled(false);
        job->disabled.emplace_back(button);
    }
    auto* dialog = new QProgressDialog(QStringLiteral("正在处理…"), QStringLiteral("取消"), 0, 1000,
                                       m_window);
    dialog->setObjectName(QStringLiteral("Progress_Job"));
    dialog->setWindowTitle(kApplicationTitle.toString());
    dialog->setWindowModality(Qt::NonModal);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    // Shown by the timer below, not by QProgressDialog's own estimate.
    dialog->setMinimumDuration(std::numeric_limits<int>::max());
    dialog->hide();
    job->dialog = dialog;
    // The dialog goes later than the job (deleteLater): its signals and
    // timer hold the job weakly.
    const std::weak_ptr<Job> weak = job;
    connect(dialog, &QProgressDialog::canceled, this, [this, weak] {
        if (const auto alive = weak.lock()) cancel(*alive);
    });
    auto* timer = new QTimer(dialog);
    connect(timer, &QTimer::timeout, dialog, [dialog, weak] {
        const auto alive = weak.lock();
        if (!alive) return;
        const int done = alive->pieces ? alive->pieces->permille() : alive->progress->permille.load();
        dialog->setValue(std::clamp(done, 0, 1000));
    });
    timer->start(100);
    QTimer::singleShot(kDialogDelayMs, dialog, [dialog] { dialog->show(); });
    m_jobs.push_back(job);
    launch(m_pool, job, std::move(compute));
}

// A newer input replaces what the tab was still working on; the buttons that
// job disabled wait for this one.
void BackgroundJobs::replace(QWidget* page, const QString& item,
                             std::vector<QPointer<QAbstractButton>>& taken) {
    for (const auto& running : std::vector(m_jobs)) {
        if (running->page != page || running->item != item) continue;
        taken.insert(taken.end(), running->disabled.begin(), running->disabled.end());
        running->disabled.clear();
        cancel(*running);
    }
}

void BackgroundJobs::startItemErased(QWidget* control, const QString& item,
                                     std::function<void(JobProgress&)> compute,
                                     std::function<JobOutput()> show, HandlerRunner run,
                                     std::function<void()> ended) {
    QWidget* page = PageOf(control);
    std::vector<QPointer<QAbstractButton>> taken;
    replace(page, item, taken);
    auto job = std::make_shared<Job>(std::move(run));
    job->page = page;
    job->item = item;
    job->ended = std::move(ended);
    job->show = std::move(show);
    m_jobs.push_back(job);
    launch(m_itemPool, job, std::move(compute));
}

void BackgroundJobs::launch(QThreadPool& pool, const std::shared_ptr<Job>& job,
                            std::function<void(JobProgress&)> compute) {
    std::shared_ptr<JobProgress> progress = job->progress;
    pool.start([this, job = std::weak_ptr<Job>(job), progress, compute = std::move(compute)]() mutable {
        std::exception_ptr error;
        try {
            compute(*progress);
        } catch (...) {
            error = std::current_exception();
        }
        // The work's copies go here, on the worker, not on the window's thread.
        compute = nullptr;
        // Posted, not called: the window's thread takes it in its own time,
        // and drops it if this object is gone by then (the destructor waits
        // for the workers before it goes).
        QMetaObject::invokeMethod(
            this,
            [this, job, error] {
                if (const auto alive = job.lock()) computed(alive, error);
            },
            Qt::QueuedConnection);
    });
}

void BackgroundJobs::computed(const std::shared_ptr<Job>& job, std::exception_ptr error) {
    if (std::find(m_jobs.begin(), m_jobs.end(), job) == m_jobs.end()) return;
    if (job->cancelled || job->progress->cancelled) {
        end(job);
        return;
    }
    bool failed = true;
    JobOutput output;
    job->run([&] {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const JobCancelled&) {
            return;
        }
        output = job->show();
        if (output.apply) output.apply();
        if (!output.pieces && output.afterwards) output.afterwards();
        failed = false;
    });
    if (failed || !output.pieces || job->cancelled) {
        end(job);
        return;
    }
    job->pieces = std::move(output.pieces);
    job->afterwards = std::move(output.afterwards);
    if (job->dialog) job->dialog->setLabelText(QStringLiteral("正在显示结果…"));
    QTimer::singleShot(0, this, [this, job] { writeNextPiece(job); });
}

void BackgroundJobs::writeNextPiece(const std::shared_ptr<Job>& job) {
    if (std::find(m_jobs.begin(), m_jobs.end(), job) == m_jobs.end() || job->cancelled) return;
    bool done = true;
    job->run([&] { done = job->pieces->writeNext(); });
    if (!done) {
        QTimer::singleShot(0, this, [this, job] { writeNextPiece(job); });
        return;
    }
    job->pieces.reset();
    if (job->afterwards) job->run(job->afterwards);
    end(job);
}

void BackgroundJobs::cancel(Job& job) {
    if (job.cancelled) return;
    job.cancelled = true;
    job.progress->cancelled = true;
    // A result half in goes back out; a job still computing ends when its
    // worker sees the flag.
    const auto found = std::find_if(m_jobs.begin(), m_jobs.end(),
                                    [&](const auto& each) { return each.get() == &job; });
    if (found == m_jobs.end()) return;
    const std::shared_ptr<Job> held = *found;
    if (held->dialog) held->dialog->hide();
    if (held->pieces) {
        held->pieces->undo();
        held->pieces.reset();
        end(held);
    }
}

void BackgroundJobs::end(const std::shared_ptr<Job>& job) {
    std::erase(m_jobs, job);
    for (const auto& button : job->disabled)
        if (button) button->setEnabled(true);
    job->disabled.clear();
    // Later: this may run inside the dialog's own cancel signal.
    if (job->dialog) {
        job->dialog->hide();
        job->dialog->deleteLater();
    }
    if (job->ended) job->run(job->ended);
    emit jobEnded();
}

}  // namespace marvessa
