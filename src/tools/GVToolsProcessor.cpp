#include "GVToolsProcessor.h"

#include "InfoDictionary.h"

using namespace Qt::StringLiterals;

namespace gorvina {

GVToolsProcessor::GVToolsProcessor(QObject *parent, Runner runner)
    : QObject(parent), m_runner(std::move(runner))
{
    m_pool.setMaxThreadCount(1);
    m_pool.setObjectName(InfoDictionary::compiled().effectiveIdentifier() + u".developer-tools"_s);
}

GVToolsProcessor::~GVToolsProcessor()
{
    invalidate();
    m_pool.clear();
    m_pool.waitForDone();
}

void GVToolsProcessor::submit(GVToolsJob job)
{
    const quint64 generation = m_generation->load();
    m_pool.start([this, generation, job = std::move(job)] {
        if (m_generation->load() != generation)
            return;
        GVToolsResult result = m_runner(job);
        // The destructor waits for this job, so `this` is alive here; a posted call to a deleted
        // object is discarded by Qt.
        QMetaObject::invokeMethod(
            this,
            [this, generation, result = std::move(result)] {
                if (m_generation->load() == generation)
                    Q_EMIT finished(result);
            },
            Qt::QueuedConnection);
    });
}

} // namespace gorvina
