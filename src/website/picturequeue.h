#pragma once
// The pictures of a generation run are drawn and encoded on all cores while
// the run steps on through the views. What a picture then writes (the file,
// its pages, a message) is done on the run's own thread in the order the
// pictures were asked for, so files, messages and counts come as they came
// when each picture was made and written before the next one.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class PictureQueue {
  public:
    PictureQueue();
    ~PictureQueue();
    PictureQueue(const PictureQueue&) = delete;
    PictureQueue& operator=(const PictureQueue&) = delete;

    // draw runs on a worker and must touch nothing the run's thread uses;
    // write runs afterwards on this thread and returns false when it failed.
    void Submit(std::function<void()> draw, std::function<bool()> write);
    // Writes everything asked for; returns how many writes failed since the last call.
    [[nodiscard]] int Finish();

  private:
    struct Job;
    void Work();
    // Writes the drawn pictures at the front; waits while more than keep are open.
    void WriteReady(size_t keep);

    std::mutex mutex_;
    std::condition_variable wake_, drawn_;
    std::deque<std::shared_ptr<Job>> toDraw_;
    std::deque<std::shared_ptr<Job>> toWrite_;
    bool stopping_ = false;
    int failed_ = 0;
    size_t maxOpen_ = 1;
    std::vector<std::thread> workers_;
};

// The picture as its file holds it ("JPEG", "PNG"); empty when it could not be encoded.
[[nodiscard]] QByteArray EncodedPicture(const QImage& image, const char* format);
// Writes a generated file whole, without waiting for the disk: the site is made
// again from the data folder whenever needed. A file that already holds these
// bytes is left as it is, so an upload of changes does not send it again.
[[nodiscard]] bool WriteGeneratedFile(const QString& path, const QByteArray& bytes);
// EncodedPicture written with WriteGeneratedFile.
[[nodiscard]] bool SavePicture(const QImage& image, const QString& path, const char* format);
