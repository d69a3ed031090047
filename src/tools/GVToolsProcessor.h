#pragma once

#include "GVToolsJob.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

namespace gorvina {

// The tools window's serial queue: one worker thread runs the jobs in order and posts each result
// back to the GUI thread. Every invalidation raises the generation; a job or result of an older
// generation is dropped, on the worker before it starts and again on the GUI thread.
class GVToolsProcessor : public QObject
{
    Q_OBJECT
public:
    using Runner = std::function<GVToolsResult(const GVToolsJob &)>;

    explicit GVToolsProcessor(QObject *parent = nullptr, Runner runner = GVRunToolsJob);
    // Waits for a running job; its result is dropped.
    ~GVToolsProcessor() override;

    quint64 generation() const { return m_generation->load(); }
    void invalidate() { ++*m_generation; }
    // Runs `job` for the current generation.
    void submit(GVToolsJob job);

Q_SIGNALS:
    void finished(const gorvina::GVToolsResult &result);

private:
    std::shared_ptr<std::atomic<quint64>> m_generation = std::make_shared<std::atomic<quint64>>(0);
    Runner m_runner;
    QThreadPool m_pool;
};

} // namespace gorvina
