#pragma once
// What every libjpeg reader of the photo road sets up alike: errors jump back to the reader's
// setjmp instead of ending the program, the library prints nothing, and data that end before
// the blocks do are marked, so the reader can call the file damaged.
//
//     JpegReader r;
//     if (setjmp(r.error.jump)) return ...;  // in the reading function itself
//     jpeg_create_decompress(&r.info);

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace zarvelo {

struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool dataRanOut = false;

    [[noreturn]] static void failed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }
    static void warned(j_common_ptr info, int level) {
        const int code = info->err->msg_code;
        if (level < 0 && (code == JWRN_HIT_MARKER || code == JWRN_JPEG_EOF))
            reinterpret_cast<JpegErrors*>(info->err)->dataRanOut = true;
    }
    static void silent(j_common_ptr) {}
};

struct JpegReader {
    jpeg_decompress_struct info{};
    JpegErrors error;

    JpegReader() {
        info.err = jpeg_std_error(&error.base);
        error.base.error_exit = JpegErrors::failed;
        error.base.emit_message = JpegErrors::warned;
        error.base.output_message = JpegErrors::silent;
    }
    ~JpegReader() { jpeg_destroy_decompress(&info); }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
};

}  // namespace zarvelo
