/*
 * Writes a picture as a palette PNG through libpng's simplified API, its pixel bytes serving
 * directly as indices into kPcPalette.
 */
#include "pictures/png_writer.h"

#include <png.h>

#include <cstring>

#include "platform/terminal/pc_palette.h"

namespace kestrix {

bool WritePng(const Picture& picture, const std::string& path) {
    png_image image;
    // libpng needs the unused fields zero, its internal pointer among them.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = kPcPalette.size();
    // Rows have no padding, so the stride is the width.
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(),
                                           picture.width, kPcPalette.data());
    png_image_free(&image);
    return ok != 0;
}

}  // namespace kestrix
