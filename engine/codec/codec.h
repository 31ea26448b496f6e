#pragma once
// engine/codec: the file formats the engine reads and writes. Each codec checks every length and offset it
// reads and never trusts its input: bad data is refused with a log line and an empty result, never a crash
// or an exception.
//
//   image.h       Image (RGBA8, row 0 at the bottom), ImageSize, ImageLimits
//   png.h         readPngSize, decodePng (any PNG kind to RGBA8), decodePngSampled (row by row, nearest
//                 samples only), encodePng (RGBA8 or RGB8)
//   jpeg.h        readJpegSize, decodeJpeg (1/1, 1/2, 1/4, 1/8 scaled), jpegScaledSize, jpegWholeImageBytes,
//                 encodeJpeg
//   image_file.h  detectImageFormat, readImageSize, decodeImage (PNG or JPEG by signature)
//   base64.h      encodeBase64, decodeBase64 (strict)
//   nrbf.h        encodeNrbfInt16List, decodeNrbfInt16List (MS-NRBF generic list of Int16, over nrbf_graph.h)
//   nrbf_graph.h  nrbf::Writer, nrbf::read (MS-NRBF object graphs: classes, arrays, references)
//   vox.h         readVox (.vox models and palette), voxDefaultPalette
//   xxtea.h       xxteaEncrypt, xxteaDecrypt (XXTEA with a length word; the promotion content)
#include "engine/codec/base64.h"
#include "engine/codec/image.h"
#include "engine/codec/image_file.h"
#include "engine/codec/jpeg.h"
#include "engine/codec/nrbf.h"
#include "engine/codec/nrbf_graph.h"
#include "engine/codec/png.h"
#include "engine/codec/vox.h"
#include "engine/codec/xxtea.h"
