/*
 * Encodes a picture of any height to a JPEG file while holding only one band of its rows in
 * memory. SaveBandedJpeg sets up libjpeg, then alternates between drawing a band and passing its
 * rows to the encoder, whose output collects in a fixed buffer and goes to a QSaveFile. Errors
 * inside the encoder jump back to whichever guarded function is running, which then returns false.
 * The target file is replaced only by the final commit, after the encoder has finished and the
 * file has been flushed.
 */
#include "vacation/bandedjpeg.h"

#include <jerror.h>
#include <jpeglib.h>

#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kPictureDotsPerMeter =
    3780;  // 96 dpi: point sizes give the pixel sizes the layout was made for
constexpr size_t kOutputChunk = 64 * 1024;

// libjpeg reports errors through error_exit, which must not return: it jumps
// back into the guarded call that was running. The guarded calls hold no
// objects with destructors, so the jump skips nothing.
struct JpegErrors {
    // Must stay the first member: libjpeg knows only the address of the manager, and JumpOnError
    // casts that address back to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JumpOnError(j_common_ptr info) {
    // Makes setjmp return 1 in the guarded function, which then returns false. That function must
    // still be running, so each one sets its own jump point before it calls libjpeg.
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Compressed bytes go to the save file in chunks.
struct FileDestination {
    // Must stay the first member too, because the callbacks cast info->dest back to
    // FileDestination.
    jpeg_destination_mgr manager;
    QSaveFile* file;
    JOCTET buffer[kOutputChunk];
};

// Called by libjpeg from jpeg_start_compress, before any byte is produced.
void InitDestination(j_compress_ptr info) {
    auto* d = reinterpret_cast<FileDestination*>(info->dest);
    d->manager.next_output_byte = d->buffer;
    d->manager.free_in_buffer = kOutputChunk;
}

boolean FlushFullBuffer(j_compress_ptr info) {
    auto* d = reinterpret_cast<FileDestination*>(info->dest);
    // libjpeg calls this when the buffer is full and expects all of it to be written, whatever
    // next_output_byte and free_in_buffer say at that moment.
    if (d->file->write(reinterpret_cast<const char*>(d->buffer), kOutputChunk) != qint64(kOutputChunk)) {
        info->err->msg_code = JERR_FILE_WRITE;
        // Does not return: error_exit jumps to the guarded function, so the buffer is not reset
        // after a failed write.
        info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    }
    d->manager.next_output_byte = d->buffer;
    d->manager.free_in_buffer = kOutputChunk;
    // TRUE tells libjpeg that the buffer has been emptied and that encoding may go on.
    return TRUE;
}

void FlushRest(j_compress_ptr info) {
    auto* d = reinterpret_cast<FileDestination*>(info->dest);
    // Called by jpeg_finish_compress for the last, partly filled buffer. With 65000 of the 65536
    // bytes still free, 536 remain to be written.
    const qint64 rest = qint64(kOutputChunk - d->manager.free_in_buffer);
    if (rest > 0 && d->file->write(reinterpret_cast<const char*>(d->buffer), rest) != rest) {
        info->err->msg_code = JERR_FILE_WRITE;
        info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    }
}

bool StartGuarded(jpeg_compress_struct* info, JpegErrors* errors) {
    // setjmp returns 0 when it sets the jump point and 1 when an error jumps back here.
    if (setjmp(errors->jump)) return false;
    jpeg_start_compress(info, TRUE);
    return true;
}

bool WriteRowsGuarded(jpeg_compress_struct* info, JpegErrors* errors, JSAMPROW* rows, int count) {
    if (setjmp(errors->jump)) return false;
    int done = 0;
    while (done < count)
        done += static_cast<int>(jpeg_write_scanlines(info, rows + done, JDIMENSION(count - done)));
    return true;
}

bool FinishGuarded(jpeg_compress_struct* info, JpegErrors* errors) {
    if (setjmp(errors->jump)) return false;
    jpeg_finish_compress(info);
    return true;
}

}  // namespace

QImage DrawPictureRegion(const QRect& region, QImage::Format format, int dotsPerMeter,
                         const QColor& background, const PictureDrawing& draw) {
    QImage part(region.size(), format);
    if (part.isNull()) return part;
    part.setDotsPerMeterX(dotsPerMeter);
    part.setDotsPerMeterY(dotsPerMeter);
    part.fill(background);
    QPainter painter(&part);
    // Shifts the picture so that the region's corner falls on the image's origin: for a band
    // starting at row 512, picture row 512 is painted on image row 0.
    painter.translate(-region.topLeft());
    draw(painter);
    return part;
}

QImage DrawPictureBand(const QSize& size, int top, int rows, const PictureDrawing& draw) {
    // RGB888 stores three bytes per pixel in the order red, green, blue, matching the three
    // JCS_RGB components set in SaveBandedJpeg, so rows go to the encoder without conversion.
    return DrawPictureRegion(QRect(0, top, size.width(), rows), QImage::Format_RGB888, kPictureDotsPerMeter,
                             Qt::white, draw);
}

PictureSaveResult SaveBandedJpeg(const QString& path, const QSize& size, const PictureDrawing& draw,
                                 int bandRows, int quality) {
    // A band height of zero would never advance the loop below.
    if (size.isEmpty() || bandRows <= 0) return PictureSaveResult::WriteFailed;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return PictureSaveResult::WriteFailed;

    jpeg_compress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    // Set after jpeg_std_error, which fills in the default handlers, among them an error_exit that
    // ends the program.
    errors.manager.error_exit = JumpOnError;
    jpeg_create_compress(&info);
    // The encoder keeps a plain pointer to this object, so it must live until
    // jpeg_destroy_compress.
    auto destination = std::make_unique<FileDestination>();
    destination->file = &file;
    destination->manager.init_destination = InitDestination;
    destination->manager.empty_output_buffer = FlushFullBuffer;
    destination->manager.term_destination = FlushRest;
    info.dest = &destination->manager;
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Picks its defaults from in_color_space, so that is set before. Quality and density come
    // after, because this call would overwrite them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.density_unit = 1;
    info.X_density = info.Y_density = 96;

    PictureSaveResult result = PictureSaveResult::Saved;
    if (!StartGuarded(&info, &errors)) result = PictureSaveResult::WriteFailed;
    std::vector<JSAMPROW> rows;
    for (int top = 0; result == PictureSaveResult::Saved && top < size.height(); top += bandRows) {
        // The last band may be shorter: 1200 rows in bands of 512 give 512, 512 and 176.
        const int count = std::min(bandRows, size.height() - top);
        QImage band = DrawPictureBand(size, top, count, draw);
        if (band.isNull()) {
            result = PictureSaveResult::BandNotAllocated;
            break;
        }
        rows.resize(size_t(count));
        // QImage pads its rows to four-byte boundaries, so each address is asked for singly. The
        // pointers are valid only while this band exists, and the rows are written before it goes.
        for (int y = 0; y < count; ++y) rows[size_t(y)] = band.scanLine(y);
        if (!WriteRowsGuarded(&info, &errors, rows.data(), count)) result = PictureSaveResult::WriteFailed;
    }
    // Skipped after a failure, since libjpeg treats finishing with rows still missing as an error
    // of its own.
    if (result == PictureSaveResult::Saved && !FinishGuarded(&info, &errors))
        result = PictureSaveResult::WriteFailed;
    // Reached on success and on failure alike, so the encoder's memory is released in both cases.
    jpeg_destroy_compress(&info);
    // The save file's own buffer is flushed and checked here: its commit can
    // report success after that last flush failed.
    if (result == PictureSaveResult::Saved && !file.flush()) result = PictureSaveResult::WriteFailed;
    if (result != PictureSaveResult::Saved) {
        // Drops the temporary file, so a picture already at path stays as it was.
        file.cancelWriting();
        return result;
    }
    return file.commit() ? PictureSaveResult::Saved : PictureSaveResult::WriteFailed;
}
