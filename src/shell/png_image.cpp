/*
 * Decodes a PNG held in memory to RGBA bytes and blends such an image over a solid colour.
 * decode_png walks the chunks for header, palette and compressed data, then hands the joined data
 * to zlib_inflate, which checks the zlib header, runs an Inflater over the deflate blocks and
 * compares the checksum. The inflated rows are unfiltered in place and expanded to four bytes a
 * pixel. The Inflater and its Huffman codes share one BitReader, so reads must happen in stream
 * order. Failures travel up as -1, false or nullopt, and no partial image is returned.
 */
#include "shell/png_image.hpp"

#include <array>
#include <cstdlib>

namespace tavrix {

namespace {

// --- Inflate (RFC 1950 / 1951) ---------------------------------------------------------------

constexpr int kMaxBits = 15;

// Bits loaded but not yet used wait in buffer_, the next one lowest. Bytes are loaded only when a
// request needs them, so a successful read leaves fewer than 8 bits over and pos_ just past the
// byte in use; byte_position relies on that.
class BitReader {
public:
    explicit BitReader(std::string_view data) : data_(data) {}

    // The next `count` bits, least significant first; -1 past the end.
    int bits(int count) {
        // The largest request is 13 bits, so the buffer holds at most 12 + 8 = 20 of its 32 bits.
        // A count of 0 loads nothing and gives 0, as codes without extra bits need.
        while (bit_count_ < count) {
            if (pos_ >= data_.size()) return -1;
            buffer_ |= static_cast<std::uint32_t>(static_cast<unsigned char>(data_[pos_++]))
                       << bit_count_;
            bit_count_ += 8;
        }
        const int value = static_cast<int>(buffer_ & ((1u << count) - 1));
        buffer_ >>= count;
        bit_count_ -= count;
        return value;
    }

    void align_to_byte() {
        buffer_ = 0;
        bit_count_ = 0;
    }

    std::size_t byte_position() const { return pos_; }
    std::string_view data() const { return data_; }
    // For bytes read directly through data(): the caller checks the bound and aligns first, so
    // that no old bits remain in the buffer.
    void skip_bytes(std::size_t count) { pos_ += count; }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
    std::uint32_t buffer_ = 0;
    int bit_count_ = 0;
};

// A canonical Huffman code: how many codes of each length, and the symbols in code order.
struct Huffman {
    std::array<short, kMaxBits + 1> count{};
    std::array<short, 288> symbol{};

    // False for an over-subscribed set of lengths; incomplete sets are allowed.
    bool build(const short* lengths, int n) {
        count.fill(0);
        for (int i = 0; i < n; ++i) ++count[static_cast<std::size_t>(lengths[i])];
        int left = 1;
        for (int len = 1; len <= kMaxBits; ++len) {
            // left counts the codes still free at this length; each one doubles with a further
            // bit. Three codes of length 1 give 2 - 3 = -1, over-subscribed.
            left = left * 2 - count[static_cast<std::size_t>(len)];
            if (left < 0) return false;
        }
        // offset[len] is where the symbols of that length start in symbol. Lengths 2, 1, 2 for
        // symbols 0, 1, 2 give offset[1] = 0 and offset[2] = 1, so symbol becomes 1, 0, 2: by
        // length, then by number.
        std::array<short, kMaxBits + 1> offset{};
        for (int len = 1; len < kMaxBits; ++len) {
            offset[static_cast<std::size_t>(len + 1)] = static_cast<short>(
                offset[static_cast<std::size_t>(len)] + count[static_cast<std::size_t>(len)]);
        }
        for (int i = 0; i < n; ++i) {
            if (lengths[i] != 0) {
                symbol[static_cast<std::size_t>(offset[static_cast<std::size_t>(lengths[i])]++)] =
                    static_cast<short>(i);
            }
        }
        return true;
    }

    // The next symbol, or -1.
    int decode(BitReader& in) const {
        // Codes of one length are consecutive from first, and index counts the symbols with
        // shorter codes. With lengths 2, 1, 2, the bits 1, 1 miss at length 1, then give code 3,
        // first 2 and index 1, hence symbol[2] = 2. Code bits arrive most significant first,
        // unlike other fields, so they are read singly.
        int code = 0;
        int first = 0;
        int index = 0;
        for (int len = 1; len <= kMaxBits; ++len) {
            const int bit = in.bits(1);
            if (bit < 0) return -1;
            code |= bit;
            const int n = count[static_cast<std::size_t>(len)];
            if (code - n < first) return symbol[static_cast<std::size_t>(index + (code - first))];
            index += n;
            first = (first + n) << 1;
            code <<= 1;
        }
        // Fifteen bits matched no code, which can happen with an incomplete set.
        return -1;
    }
};

// A length is its base plus the value of its extra bits: symbol 265 is entry 8, base 11 with 1
// extra bit, so 11 or 12.
constexpr std::array<short, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                               15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                               67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<short, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distances work the same way; the last entry reaches back at most 24577 + 8191 = 32768 bytes.
constexpr std::array<short, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<short, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                  4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                  9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Collects the blocks of one deflate stream in a single output, so that a copy may reach back into
// an earlier block. Both stored and codes test max_ before they append. output and consumed are of
// use only after run has returned true.
class Inflater {
public:
    Inflater(std::string_view deflate, std::size_t max_output) : in_(deflate), max_(max_output) {}

    bool run() {
        int last = 0;
        do {
            // Each block opens with a last-block bit and a 2-bit type. Type 3 matches none of the
            // branches, so ok stays false.
            last = in_.bits(1);
            const int type = in_.bits(2);
            if (last < 0 || type < 0) return false;
            bool ok = false;
            if (type == 0) ok = stored();
            if (type == 1) ok = fixed();
            if (type == 2) ok = dynamic();
            if (!ok) return false;
        } while (last == 0);
        return true;
    }

    std::vector<std::uint8_t>& output() { return out_; }
    // Counts a partly used last byte as a whole one, so what follows the stream starts here.
    std::size_t consumed() const { return in_.byte_position(); }

private:
    BitReader in_;
    std::size_t max_;
    std::vector<std::uint8_t> out_;

    bool stored() {
        in_.align_to_byte();
        const std::string_view data = in_.data();
        const std::size_t pos = in_.byte_position();
        if (pos + 4 > data.size()) return false;
        const auto byte = [&](std::size_t i) -> unsigned {
            return static_cast<unsigned char>(data[pos + i]);
        };
        const unsigned length = byte(0) | (byte(1) << 8);
        const unsigned complement = byte(2) | (byte(3) << 8);
        // The length comes twice, the second time with its bits inverted: 5 is stored as 05 00 FA
        // FF.
        if ((length ^ 0xFFFFu) != complement) return false;
        if (pos + 4 + length > data.size() || out_.size() + length > max_) return false;
        out_.insert(out_.end(), data.begin() + static_cast<std::ptrdiff_t>(pos + 4),
                    data.begin() + static_cast<std::ptrdiff_t>(pos + 4 + length));
        in_.skip_bytes(4 + length);
        return true;
    }

    // Runs until the end-of-block symbol 256. Smaller symbols are literal bytes; larger ones are
    // length codes, followed by the length's extra bits, a distance code and its extra bits. The
    // reads must keep that order.
    bool codes(const Huffman& literals, const Huffman& distances) {
        while (true) {
            const int symbol = literals.decode(in_);
            if (symbol < 0) return false;
            if (symbol < 256) {
                if (out_.size() >= max_) return false;
                out_.push_back(static_cast<std::uint8_t>(symbol));
                continue;
            }
            if (symbol == 256) return true;
            const int length_code = symbol - 257;
            // The fixed code also has codes for symbols 286 and 287, which have no entry in the
            // length tables.
            if (length_code >= 29) return false;
            const int length_extra = in_.bits(kLengthExtra[static_cast<std::size_t>(length_code)]);
            const int distance_code = distances.decode(in_);
            if (length_extra < 0 || distance_code < 0 || distance_code >= 30) return false;
            const int distance_extra =
                in_.bits(kDistanceExtra[static_cast<std::size_t>(distance_code)]);
            if (distance_extra < 0) return false;
            const std::size_t length = static_cast<std::size_t>(
                kLengthBase[static_cast<std::size_t>(length_code)] + length_extra);
            const std::size_t distance = static_cast<std::size_t>(
                kDistanceBase[static_cast<std::size_t>(distance_code)] + distance_extra);
            if (distance > out_.size() || out_.size() + length > max_) return false;
            // Byte by byte, because the source may overlap what is being written: after "ab",
            // distance 2 and length 5 append "ababa". The test above keeps the source from
            // starting before the first byte.
            for (std::size_t i = 0; i < length; ++i) out_.push_back(out_[out_.size() - distance]);
        }
    }

    bool fixed() {
        std::array<short, 288> lengths{};
        for (std::size_t i = 0; i < 288; ++i) {
            lengths[i] = static_cast<short>(i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8);
        }
        Huffman literals;
        literals.build(lengths.data(), 288);
        std::array<short, 30> distance_lengths{};
        // Thirty of the 32 five-bit patterns get a symbol; decode returns -1 for the other two.
        distance_lengths.fill(5);
        Huffman distances;
        distances.build(distance_lengths.data(), 30);
        return codes(literals, distances);
    }

    bool dynamic() {
        const int literal_count = in_.bits(5);
        const int distance_count = in_.bits(5);
        const int code_count = in_.bits(4);
        if (literal_count < 0 || distance_count < 0 || code_count < 0) return false;
        // The counts are stored less their minimums: 257 literal and length codes, 1 distance
        // code, 4 code lengths.
        const int nlen = literal_count + 257;
        const int ndist = distance_count + 1;
        const int ncode = code_count + 4;
        // These limits also keep nlen + ndist at 316 or less, within the 320 entries of lengths.
        if (nlen > 286 || ndist > 30) return false;

        // The lengths arrive in this order and those not sent stay 0: with ncode 4, only symbols
        // 16, 17, 18 and 0 can have a code.
        static constexpr std::array<std::size_t, 19> kOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                               11, 4,  12, 3, 13, 2, 14, 1, 15};
        std::array<short, 320> lengths{};
        for (int i = 0; i < ncode; ++i) {
            const int length = in_.bits(3);
            if (length < 0) return false;
            lengths[kOrder[static_cast<std::size_t>(i)]] = static_cast<short>(length);
        }
        // build keeps tables of its own, so lengths can be overwritten below.
        Huffman length_code;
        if (!length_code.build(lengths.data(), 19)) return false;

        // Literal and distance lengths form one run, and a repeat may cross from the first into
        // the second. Symbol 16 repeats the previous length 3 to 6 times, 17 gives 3 to 10 zeros
        // and 18 gives 11 to 138.
        int index = 0;
        while (index < nlen + ndist) {
            int symbol = length_code.decode(in_);
            if (symbol < 0) return false;
            if (symbol < 16) {
                lengths[static_cast<std::size_t>(index++)] = static_cast<short>(symbol);
                continue;
            }
            short repeated = 0;
            int times = 0;
            if (symbol == 16) {
                if (index == 0) return false;
                repeated = lengths[static_cast<std::size_t>(index - 1)];
                times = in_.bits(2) + 3;
                // A failed read of -1 makes times 2, below the minimum; the tests for 17 and 18
                // work alike.
                if (times < 3) return false;
            } else if (symbol == 17) {
                times = in_.bits(3) + 3;
                if (times < 3) return false;
            } else {
                times = in_.bits(7) + 11;
                if (times < 11) return false;
            }
            if (index + times > nlen + ndist) return false;
            while (times-- > 0) lengths[static_cast<std::size_t>(index++)] = repeated;
        }
        if (lengths[256] == 0) return false;  // no end-of-block code
        Huffman literals;
        Huffman distances;
        if (!literals.build(lengths.data(), nlen)) return false;
        if (!distances.build(lengths.data() + nlen, ndist)) return false;
        return codes(literals, distances);
    }
};

// --- PNG -------------------------------------------------------------------------------------

std::uint32_t read_be32(std::string_view bytes, std::size_t pos) {
    // Most significant byte first. The caller ensures that four bytes exist at pos.
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[pos + i]);
    }
    return value;
}

// Picks the neighbour closest to a + b - c, ties going to a, then b. For 10, 20 and 12 the
// estimate is 18, at distances 8, 2 and 6, so b wins.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes the per-row filters in place; `rows` holds a filter byte before each row.
bool unfilter(std::vector<std::uint8_t>& rows, std::size_t row_bytes, std::size_t height,
              std::size_t pixel_bytes) {
    const std::size_t stride = row_bytes + 1;
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* row = rows.data() + y * stride + 1;
        const std::uint8_t* above = y > 0 ? row - stride : nullptr;
        const int filter = row[-1];
        for (std::size_t x = 0; x < row_bytes; ++x) {
            // These neighbours are already restored, since the work goes down the rows and left to
            // right; outside the image they count as 0. pixel_bytes back is the same channel of
            // the previous pixel.
            const int left = x >= pixel_bytes ? row[x - pixel_bytes] : 0;
            const int up = above ? above[x] : 0;
            const int up_left = above && x >= pixel_bytes ? above[x - pixel_bytes] : 0;
            int predicted = 0;
            switch (filter) {
                case 0: predicted = 0; break;
                case 1: predicted = left; break;
                case 2: predicted = up; break;
                case 3: predicted = (left + up) / 2; break;
                case 4: predicted = paeth(left, up, up_left); break;
                default: return false;
            }
            // The sum wraps modulo 256: 200 + 100 gives 44.
            row[x] = static_cast<std::uint8_t>(row[x] + predicted);
        }
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> zlib_inflate(std::string_view stream,
                                                      std::size_t max_output) {
    if (stream.size() < 6) return std::nullopt;
    const unsigned cmf = static_cast<unsigned char>(stream[0]);
    const unsigned flags = static_cast<unsigned char>(stream[1]);
    // The low four bits must be 8, for deflate, and both bytes as one number a multiple of 31:
    // 0x789C is 30876 = 31 * 996. Bit 0x20 announces a preset dictionary, which is refused.
    if ((cmf & 0x0F) != 8 || (cmf * 256 + flags) % 31 != 0 || (flags & 0x20) != 0) {
        return std::nullopt;
    }
    Inflater inflater(stream.substr(2), max_output);
    if (!inflater.run()) return std::nullopt;
    // The Adler-32 of the output follows the last block.
    const std::size_t checksum_pos = 2 + inflater.consumed();
    if (checksum_pos + 4 > stream.size()) return std::nullopt;
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    // Reducing at each step keeps both sums small. A single byte 97 gives a = 98 and b = 98, so
    // 0x00620062.
    for (std::uint8_t byte : inflater.output()) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    if (((b << 16) | a) != read_be32(stream, checksum_pos)) return std::nullopt;
    // output() is a reference into the local inflater; without the move the bytes would be copied.
    return std::move(inflater.output());
}

std::optional<RgbaImage> decode_png(std::string_view bytes) {
    static constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    if (bytes.substr(0, 8) != kSignature) return std::nullopt;

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int color_type = -1;
    std::string compressed;
    std::vector<std::array<std::uint8_t, 4>> palette;
    bool seen_header = false;
    // Besides its data a chunk has 12 bytes: length and type before it, a checksum after it.
    for (std::size_t pos = 8; pos + 12 <= bytes.size();) {
        const std::uint32_t length = read_be32(bytes, pos);
        const std::string_view type = bytes.substr(pos + 4, 4);
        if (length > bytes.size() - pos - 12) return std::nullopt;
        const std::string_view data = bytes.substr(pos + 8, length);
        pos += 12 + length;
        if (type == "IHDR") {
            if (length != 13) return std::nullopt;
            width = read_be32(data, 0);
            height = read_be32(data, 4);
            const int bit_depth = static_cast<unsigned char>(data[8]);
            color_type = static_cast<unsigned char>(data[9]);
            const bool standard = data[10] == 0 && data[11] == 0 && data[12] == 0;  // no interlace
            // The side limit also bounds the sizes computed below: at most (4096 * 4 + 1) * 4096 =
            // 67112960 bytes of rows.
            if (bit_depth != 8 || !standard || width == 0 || height == 0 || width > kMaxPngSide ||
                height > kMaxPngSide) {
                return std::nullopt;
            }
            seen_header = true;
        } else if (type == "PLTE") {
            for (std::size_t i = 0; i + 3 <= data.size() && palette.size() < 256; i += 3) {
                palette.push_back({static_cast<std::uint8_t>(data[i]),
                                   static_cast<std::uint8_t>(data[i + 1]),
                                   static_cast<std::uint8_t>(data[i + 2]), 255});
            }
        } else if (type == "tRNS" && color_type == 3) {
            // Gives alpha to the first entries in order; the others keep 255. The palette must
            // have been read before this chunk.
            for (std::size_t i = 0; i < data.size() && i < palette.size(); ++i) {
                palette[i][3] = static_cast<std::uint8_t>(data[i]);
            }
        } else if (type == "IDAT") {
            // The pieces form one zlib stream and can be cut at any byte, so they are joined
            // before inflating.
            compressed.append(data);
        } else if (type == "IEND") {
            break;
        }
    }
    if (!seen_header) return std::nullopt;

    std::size_t channels = 0;
    switch (color_type) {
        case 0: channels = 1; break;
        case 2: channels = 3; break;
        case 3: channels = 1; break;
        case 4: channels = 2; break;
        case 6: channels = 4; break;
        default: return std::nullopt;
    }
    if (color_type == 3 && palette.empty()) return std::nullopt;
    const std::size_t row_bytes = width * channels;
    // Each row has a filter byte in front: 100 x 100 RGBA needs (400 + 1) * 100 = 40100 bytes.
    // This is both the cap on inflating and the exact size required afterwards.
    const std::size_t expected = (row_bytes + 1) * height;
    std::optional<std::vector<std::uint8_t>> rows = zlib_inflate(compressed, expected);
    if (!rows || rows->size() != expected || !unfilter(*rows, row_bytes, height, channels)) {
        return std::nullopt;
    }

    RgbaImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = rows->data() + y * (row_bytes + 1) + 1;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* p = row + x * channels;
            std::array<std::uint8_t, 4> rgba{};
            switch (color_type) {
                case 0: rgba = {p[0], p[0], p[0], 255}; break;
                case 2: rgba = {p[0], p[1], p[2], 255}; break;
                case 3:
                    // One index past the palette rejects the whole image.
                    if (p[0] >= palette.size()) return std::nullopt;
                    rgba = palette[p[0]];
                    break;
                case 4: rgba = {p[0], p[0], p[0], p[1]}; break;
                default: rgba = {p[0], p[1], p[2], p[3]}; break;
            }
            image.rgba.insert(image.rgba.end(), rgba.begin(), rgba.end());
        }
    }
    return image;
}

std::vector<std::uint32_t> composite_over(const RgbaImage& image, Rgb background) {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(image.rgba.size() / 4);
    const auto blend = [](unsigned value, unsigned under, unsigned alpha) {
        // Adding 127 rounds to nearest. 200 over 100 at alpha 128 gives (25600 + 12700 + 127) /
        // 255 = 150; alpha 255 and 0 return value and under exactly.
        return (value * alpha + under * (255 - alpha) + 127) / 255;
    };
    for (std::size_t i = 0; i + 4 <= image.rgba.size(); i += 4) {
        const unsigned alpha = image.rgba[i + 3];
        const unsigned red = blend(image.rgba[i], background.red, alpha);
        const unsigned green = blend(image.rgba[i + 1], background.green, alpha);
        const unsigned blue = blend(image.rgba[i + 2], background.blue, alpha);
        pixels.push_back((red << 16) | (green << 8) | blue);
    }
    return pixels;
}

}  // namespace tavrix
