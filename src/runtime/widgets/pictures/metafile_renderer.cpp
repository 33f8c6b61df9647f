// SPDX-License-Identifier: MIT
#include "runtime/widgets/pictures/metafile_renderer.h"

#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <optional>
#include <string>

#include "base/failure.h"
#include "runtime/widgets/pictures/metafile_header.h"

namespace velkaro::runtime {

namespace {

constexpr double kDotsPerInch = 96;
// No picture of the page is larger than its largest screen, 1280 x 1024 pixels: a metafile
// that asks for more is refused before it is drawn.
constexpr int kLargestSide = 2048;

// A metafile without a placeable header says nothing of its scale; its logical units are
// taken as twips, the usual scale of placeable metafiles, so that a metafile keeps its
// size when it loses its placeable header.
constexpr double kStandardUnitsPerInch = 1440;

struct Size {
    unsigned width = 0, height = 0;
};

unsigned atDotsPerInch(double units, double unitsPerInch) {
    return static_cast<unsigned>(std::lround(std::fabs(units) * kDotsPerInch / unitsPerInch));
}

Size frameSize(const PlaceableFrame& frame) {
    return {atDotsPerInch(frame.right - frame.left, frame.unitsPerInch),
            atDotsPerInch(frame.bottom - frame.top, frame.unitsPerInch)};
}

// One play of a metafile through libwmf's SVG device; the library's memory goes with it.
class WmfPlayer {
  public:
    explicit WmfPlayer(std::string& bytes) {
        wmfAPI_Options options{};
        options.function = wmf_svg_function;
        // Diagnostics stay out of the process's stderr.
        const unsigned long flags =
            WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        opened_ = wmf_api_create(&api_, flags, &options) == wmf_E_None &&
                  wmf_mem_open(api_, reinterpret_cast<unsigned char*>(bytes.data()),
                               static_cast<long>(bytes.size())) == wmf_E_None;
    }
    ~WmfPlayer() {
        if (opened_) wmf_mem_close(api_);
        if (api_) wmf_api_destroy(api_);
    }
    WmfPlayer(const WmfPlayer&) = delete;
    WmfPlayer& operator=(const WmfPlayer&) = delete;

    // The SVG text of the metafile at `size` (0 x 0: its extent at kStandardUnitsPerInch),
    // or nothing when the library refuses it.
    std::optional<QByteArray> toSvg(Size& size) {
        wmfD_Rect box;
        if (!opened_ || wmf_scan(api_, 0, &box) != wmf_E_None) return std::nullopt;
        if (size.width == 0) {
            float width = 0, height = 0;
            if (wmf_size(api_, &width, &height) != wmf_E_None) return std::nullopt;
            size = {atDotsPerInch(width, kStandardUnitsPerInch),
                    atDotsPerInch(height, kStandardUnitsPerInch)};
        }
        if (size.width == 0 || size.height == 0 || size.width > kLargestSide ||
            size.height > kLargestSide)
            return std::nullopt;

        wmf_svg_t* device = WMF_SVG_GetData(api_);
        device->out = wmf_stream_create(api_, nullptr);  // into memory
        device->bbox = box;
        device->width = size.width;
        device->height = size.height;
        device->flags |= WMF_SVG_INLINE_IMAGES;  // bitmaps as data, never as side files
        const wmf_error_t played = wmf_play(api_, 0, &box);

        char* text = nullptr;
        unsigned long length = 0;
        wmf_stream_destroy(api_, device->out, &text, &length);
        device->out = nullptr;
        if (played != wmf_E_None || text == nullptr) return std::nullopt;
        return QByteArray(text, static_cast<qsizetype>(length));  // copied before the API frees it
    }

  private:
    wmfAPI* api_ = nullptr;
    bool opened_ = false;
};

}  // namespace

QImage renderMetafile(std::string_view bytes) {
    const MetafileLayout layout = checkMetafile(bytes);
    Size size = layout.frame ? frameSize(*layout.frame) : Size{};
    if (layout.frame && (size.width == 0 || size.height == 0)) throw failures::invalidPicture();

    std::string copy(bytes);  // libwmf reads through a non-const pointer
    const std::optional<QByteArray> svg = WmfPlayer(copy).toSvg(size);
    if (!svg) throw failures::invalidPicture();

    QSvgRenderer renderer(*svg);
    if (!renderer.isValid()) throw failures::invalidPicture();
    QImage image(static_cast<int>(size.width), static_cast<int>(size.height),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) throw failures::invalidPicture();
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, image.width(), image.height()));
    return image;
}

}  // namespace velkaro::runtime
