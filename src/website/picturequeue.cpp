/*
 * Each picture becomes one job that enters two queues: toDraw_, from which whichever worker is
 * free takes it, and toWrite_, from which the submitting thread takes it strictly from the front.
 * The mutex guards both queues, the drawn flags and stopping_, while failed_ is touched only by
 * the thread that submits and finishes and so needs no lock. The file helpers at the end first
 * compare the new bytes with what is on disk and write only when they differ.
 */
#include "website/picturequeue.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

#include "platform/wholefile.h"
#include "website/sitelayout.h"

struct PictureQueue::Job {
    std::function<void()> draw;
    std::function<bool()> write;
    bool drawn = false;
};

PictureQueue::PictureQueue() {
    // At least one worker must exist, or Finish would wait for a drawing that nobody makes. With 8
    // threads, up to 24 pictures may be open.
    const int threads = std::max(1, QThread::idealThreadCount());
    // Enough pictures under way to keep every worker busy, few enough to bound memory.
    maxOpen_ = size_t(threads) * 3;
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

PictureQueue::~PictureQueue() {
    (void)Finish();
    {
        // Set under the mutex so that no worker can miss it between testing its wait condition and
        // going to sleep.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void PictureQueue::Work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !toDraw_.empty(); });
            // Stopping alone does not end a worker: it leaves only once toDraw_ is empty as well.
            if (toDraw_.empty()) return;
            job = std::move(toDraw_.front());
            toDraw_.pop_front();
        }
        job->draw();
        {
            const std::lock_guard lock(mutex_);
            job->drawn = true;
        }
        drawn_.notify_all();
    }
}

void PictureQueue::Submit(std::function<void()> draw, std::function<bool()> write) {
    auto job = std::make_shared<Job>();
    job->draw = std::move(draw);
    job->write = std::move(write);
    {
        const std::lock_guard lock(mutex_);
        toDraw_.push_back(job);
        toWrite_.push_back(std::move(job));
    }
    wake_.notify_one();
    WriteReady(maxOpen_);
}

void PictureQueue::WriteReady(size_t keep) {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            if (toWrite_.empty()) return;
            // With keep at 24 and 25 jobs open, Submit blocks until the front one is drawn, even
            // if later ones are ready; at or below keep, an undrawn front ends the call. Finish
            // passes 0 and so waits for every job. The front cannot change during the wait,
            // because only this thread removes it.
            if (toWrite_.size() > keep)
                drawn_.wait(lock, [this] { return toWrite_.front()->drawn; });
            else if (!toWrite_.front()->drawn)
                return;
            job = std::move(toWrite_.front());
            toWrite_.pop_front();
        }
        if (!job->write()) ++failed_;
    }
}

int PictureQueue::Finish() {
    WriteReady(0);
    const int failed = failed_;
    failed_ = 0;
    return failed;
}

QByteArray EncodedPicture(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format)) return {};
    return bytes;
}

bool WriteGeneratedFile(const QString& path, const QByteArray& bytes) {
    // The new bytes are compared once: with the former copy a run moved
    // aside, which then comes back with its time, or else with the file in place.
    const QString former = FormerCopyPath(path);
    const QByteArray formerName = QFile::encodeName(former);
    if (!former.isEmpty() && !QFileInfo(former).isSymLink() && !QFileInfo(path).isSymLink() &&
        SameFileBytes(former, bytes) &&
        std::rename(formerName.constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    if (SameFileBytes(path, bytes)) return true;
    return WriteWholeFile(path, bytes, DiskSync::NoSync);
}

bool SavePicture(const QImage& image, const QString& path, const char* format) {
    const QByteArray bytes = EncodedPicture(image, format);
    return !bytes.isEmpty() && WriteGeneratedFile(path, bytes);
}
