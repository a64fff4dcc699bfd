#include "DatCodec.h"

#include <cmath>
#include <string>

#include "ByteStream.h"
#include "Crc32.h"

namespace tracker {

namespace {
constexpr std::size_t kFeatureRecordBytes = 10;
}

std::string checkTarget(const TargetData& t) {
    if (t.name.empty() || t.name.size() > kMaxNameBytes) {
        return "target name must have 1 to 255 bytes";
    }
    if (!(t.widthMetres > 0.0) || !std::isfinite(t.widthMetres) || t.widthMetres > 1000.0) {
        return "target '" + t.name + "' has no sensible physical width";
    }
    if (t.pictureWidth <= 0 || t.pictureHeight <= 0 || t.pictureWidth > kMaxPictureSide ||
        t.pictureHeight > kMaxPictureSide) {
        return "target '" + t.name + "' has a bad picture size";
    }
    if (t.features.size() > kMaxFeaturesPerTarget) {
        return "target '" + t.name + "' has too many features";
    }
    if (t.descriptors.size() != t.features.size() * kDescriptorBytes) {
        return "target '" + t.name + "' has descriptors that do not match its features";
    }
    for (const FeaturePoint& f : t.features) {
        if (!std::isfinite(f.x) || !std::isfinite(f.y) || f.x < -1.0f || f.y < -1.0f ||
            f.x > t.pictureWidth + 1.0f || f.y > t.pictureHeight + 1.0f) {
            return "target '" + t.name + "' has a feature outside its picture";
        }
    }
    const Image& th = t.thumbnail;
    if (th.empty() || th.format() != PixelFormat::Gray8 || th.width() > kMaxThumbnailSide ||
        th.height() > kMaxThumbnailSide) {
        return "target '" + t.name + "' has no usable thumbnail";
    }
    return {};
}

std::vector<std::uint8_t> encodeDat(const std::vector<TargetData>& targets) {
    ByteWriter payload;
    for (const TargetData& t : targets) {
        payload.u16(static_cast<std::uint16_t>(t.name.size()));
        payload.bytes(reinterpret_cast<const std::uint8_t*>(t.name.data()), t.name.size());
        payload.f64(t.widthMetres);
        payload.u32(static_cast<std::uint32_t>(t.pictureWidth));
        payload.u32(static_cast<std::uint32_t>(t.pictureHeight));
        payload.u16(static_cast<std::uint16_t>(t.thumbnail.width()));
        payload.u16(static_cast<std::uint16_t>(t.thumbnail.height()));
        payload.bytes(t.thumbnail.data(), t.thumbnail.byteCount());
        payload.u32(static_cast<std::uint32_t>(t.features.size()));
        for (const FeaturePoint& f : t.features) {
            payload.f32(f.x);
            payload.f32(f.y);
            payload.u8(f.octave);
            payload.u8(f.view);
        }
        payload.bytes(t.descriptors.data(), t.descriptors.size());
    }
    const std::vector<std::uint8_t>& body = payload.buffer();

    ByteWriter file;
    file.bytes(kDatMagic, 4);
    file.u32(kDatVersion);
    file.u32(static_cast<std::uint32_t>(targets.size()));
    file.u32(crc32(body.data(), body.size()));
    file.u64(body.size());
    file.bytes(body.data(), body.size());
    return std::move(file.buffer());
}

std::vector<TargetData> decodeDat(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < kDatHeaderBytes) {
        throw FormatError("DAT file is shorter than its header");
    }
    ByteReader header(bytes.data(), kDatHeaderBytes);
    const std::uint8_t* magic = header.bytes(4);
    for (int i = 0; i < 4; ++i) {
        if (magic[i] != kDatMagic[i]) {
            throw FormatError("DAT file has the wrong magic number");
        }
    }
    const std::uint32_t version = header.u32();
    if (version != kDatVersion) {
        throw FormatError("DAT format version " + std::to_string(version) +
                          " is not supported (expected " + std::to_string(kDatVersion) + ")");
    }
    const std::uint32_t count = header.u32();
    const std::uint32_t checksum = header.u32();
    const std::uint64_t payloadSize = header.u64();
    if (payloadSize != bytes.size() - kDatHeaderBytes) {
        throw FormatError("DAT payload size " + std::to_string(payloadSize) +
                          " does not match the file (" +
                          std::to_string(bytes.size() - kDatHeaderBytes) + " bytes)");
    }
    const std::uint8_t* body = bytes.data() + kDatHeaderBytes;
    if (crc32(body, payloadSize) != checksum) {
        throw FormatError("DAT checksum does not match");
    }
    if (count > kMaxTargets) {
        throw FormatError("DAT target count " + std::to_string(count) + " is too large");
    }

    ByteReader in(body, payloadSize);
    std::vector<TargetData> targets;
    targets.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        TargetData t;
        const std::uint16_t nameLength = in.u16();
        if (nameLength == 0 || nameLength > kMaxNameBytes) {
            throw FormatError("target " + std::to_string(i) + " has a bad name length");
        }
        in.require(nameLength, 1, "target name");
        const std::uint8_t* name = in.bytes(nameLength);
        t.name.assign(reinterpret_cast<const char*>(name), nameLength);
        t.widthMetres = in.f64();
        t.pictureWidth = static_cast<int>(std::min<std::uint32_t>(in.u32(), kMaxPictureSide + 1));
        t.pictureHeight = static_cast<int>(std::min<std::uint32_t>(in.u32(), kMaxPictureSide + 1));
        const int thumbWidth = in.u16();
        const int thumbHeight = in.u16();
        if (thumbWidth == 0 || thumbHeight == 0 || thumbWidth > kMaxThumbnailSide ||
            thumbHeight > kMaxThumbnailSide) {
            throw FormatError("target " + std::to_string(i) + " has a bad thumbnail size");
        }
        in.require(static_cast<std::uint64_t>(thumbWidth) * thumbHeight, 1, "thumbnail");
        t.thumbnail = Image(thumbWidth, thumbHeight, PixelFormat::Gray8);
        const std::uint8_t* pixels = in.bytes(t.thumbnail.byteCount());
        std::copy(pixels, pixels + t.thumbnail.byteCount(), t.thumbnail.data());
        const std::uint32_t features = in.u32();
        if (features > kMaxFeaturesPerTarget) {
            throw FormatError("target " + std::to_string(i) + " claims too many features");
        }
        in.require(features, kFeatureRecordBytes + kDescriptorBytes, "feature records");
        t.features.resize(features);
        for (FeaturePoint& f : t.features) {
            f.x = in.f32();
            f.y = in.f32();
            f.octave = in.u8();
            f.view = in.u8();
        }
        const std::uint8_t* descriptors = in.bytes(std::size_t{features} * kDescriptorBytes);
        t.descriptors.assign(descriptors, descriptors + std::size_t{features} * kDescriptorBytes);
        if (const std::string problem = checkTarget(t); !problem.empty()) {
            throw FormatError(problem);
        }
        targets.push_back(std::move(t));
    }
    if (in.remaining() != 0) {
        throw FormatError("DAT file has " + std::to_string(in.remaining()) +
                          " bytes after its last target");
    }
    return targets;
}

}  // namespace tracker
