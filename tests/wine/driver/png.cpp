// A PNG writer for the driver's screenshots: 8-bit RGB, each row filtered
// the way that gives the smallest bytes, then one fixed-Huffman deflate block
// with a plain LZ77 search. Windows has no PNG encoder the driver can count on
// being there under Wine too; the same pixels give the same file.
#include "tests/wine/driver/png.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace driver {
namespace {

// ---- Checksums -------------------------------------------------------------

std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

uint32_t Crc32(const std::string& bytes, size_t from) {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        c = table[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const std::string& bytes) {
    constexpr uint32_t kModulus = 65521;
    uint32_t a = 1;
    uint32_t b = 0;
    for (char byte : bytes) {
        a = (a + static_cast<uint8_t>(byte)) % kModulus;
        b = (b + a) % kModulus;
    }
    return (b << 16) | a;
}

void PutBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// ---- Deflate (fixed Huffman codes) -----------------------------------------

class BitWriter {
  public:
    explicit BitWriter(std::string& out) : out_(out) {}
    // Extra bits and header fields: least significant bit first.
    void Bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
    }
    // Huffman codes: most significant bit first.
    void Code(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
    }
    void Flush() {
        if (used_ > 0) out_ += static_cast<char>(byte_);
        byte_ = 0;
        used_ = 0;
    }

  private:
    void Bit(uint32_t bit) {
        byte_ |= bit << used_;
        if (++used_ == 8) Flush();
    }
    std::string& out_;
    uint32_t byte_ = 0;
    int used_ = 0;
};

void LiteralOrLength(BitWriter& bits, int symbol) {
    if (symbol < 144) {
        bits.Code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        bits.Code(0x190 + symbol - 144, 9);
    } else if (symbol < 280) {
        bits.Code(symbol - 256, 7);
    } else {
        bits.Code(0xC0 + symbol - 280, 8);
    }
}

constexpr int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                 33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void Match(BitWriter& bits, int length, int distance) {
    int l = static_cast<int>(std::size(kLengthBase)) - 1;
    while (kLengthBase[l] > length) --l;
    LiteralOrLength(bits, 257 + l);
    bits.Bits(length - kLengthBase[l], kLengthExtra[l]);
    int d = static_cast<int>(std::size(kDistanceBase)) - 1;
    while (kDistanceBase[d] > distance) --d;
    bits.Code(d, 5);
    bits.Bits(distance - kDistanceBase[d], kDistanceExtra[d]);
}

constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kWindow = 32768;
constexpr int kHashBits = 15;
constexpr int kMaxChain = 64;

uint32_t Hash3(const std::string& data, size_t at) {
    const uint32_t v = static_cast<uint8_t>(data[at]) | static_cast<uint8_t>(data[at + 1]) << 8 |
                       static_cast<uint8_t>(data[at + 2]) << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
}

std::string Deflate(const std::string& data) {
    std::string out;
    BitWriter bits(out);
    bits.Bits(1, 1);  // the last block
    bits.Bits(1, 2);  // fixed Huffman codes
    std::vector<int> head(size_t{1} << kHashBits, -1);
    std::vector<int> previous(data.size(), -1);
    auto insert = [&](size_t at) {
        if (at + kMinMatch > data.size()) return;
        const uint32_t h = Hash3(data, at);
        previous[at] = head[h];
        head[h] = static_cast<int>(at);
    };
    size_t at = 0;
    while (at < data.size()) {
        int bestLength = 0;
        int bestDistance = 0;
        if (at + kMinMatch <= data.size()) {
            const size_t longest = std::min<size_t>(kMaxMatch, data.size() - at);
            int candidate = head[Hash3(data, at)];
            for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
                const int distance = static_cast<int>(at) - candidate;
                if (distance > kWindow) break;
                size_t length = 0;
                while (length < longest && data[candidate + length] == data[at + length]) {
                    ++length;
                }
                if (static_cast<int>(length) > bestLength) {
                    bestLength = static_cast<int>(length);
                    bestDistance = distance;
                    if (length == longest) break;
                }
                candidate = previous[candidate];
            }
        }
        if (bestLength >= kMinMatch) {
            Match(bits, bestLength, bestDistance);
            for (int i = 0; i < bestLength; ++i) insert(at + i);
            at += bestLength;
        } else {
            LiteralOrLength(bits, static_cast<uint8_t>(data[at]));
            insert(at);
            ++at;
        }
    }
    LiteralOrLength(bits, 256);  // end of block
    bits.Flush();
    return out;
}

std::string Zlib(const std::string& data) {
    std::string out = "\x78\x01";  // deflate, 32 KiB window; the check bits make it divisible by 31
    out += Deflate(data);
    PutBigEndian(out, Adler32(data));
    return out;
}

// ---- Rows and chunks -------------------------------------------------------

enum Filter : uint8_t { kNone = 0, kSub = 1, kUp = 2 };
constexpr int kBytesPerPixel = 3;

// A row's bytes after a filter, led by the filter's number.
std::string Filtered(const std::string& row, const std::string& above, Filter filter) {
    std::string out(1, static_cast<char>(filter));
    for (size_t i = 0; i < row.size(); ++i) {
        uint8_t before = 0;
        if (filter == kSub && i >= kBytesPerPixel) before = row[i - kBytesPerPixel];
        if (filter == kUp) before = above[i];
        out += static_cast<char>(static_cast<uint8_t>(row[i]) - before);
    }
    return out;
}

// The usual measure of a filter's gain: the sum of the bytes read as signed.
long Cost(const std::string& filtered) {
    long cost = 0;
    for (size_t i = 1; i < filtered.size(); ++i) cost += std::abs(static_cast<int8_t>(filtered[i]));
    return cost;
}

void Chunk(std::string& png, const char* type, const std::string& data) {
    PutBigEndian(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png += type;
    png += data;
    PutBigEndian(png, Crc32(png, start));
}

}  // namespace

std::string EncodePng(int width, int height, const std::vector<DWORD>& pixels) {
    std::string raw;
    std::string above(static_cast<size_t>(width) * kBytesPerPixel, '\0');
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const DWORD p = pixels[static_cast<size_t>(y) * width + x];
            row += static_cast<char>((p >> 16) & 0xFF);
            row += static_cast<char>((p >> 8) & 0xFF);
            row += static_cast<char>(p & 0xFF);
        }
        std::string best = Filtered(row, above, kNone);
        for (Filter filter : {kSub, kUp}) {
            std::string candidate = Filtered(row, above, filter);
            if (Cost(candidate) < Cost(best)) best = candidate;
        }
        raw += best;
        above = row;
    }
    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header +=
        std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filters, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", Zlib(raw));
    Chunk(png, "IEND", "");
    return png;
}

}  // namespace driver
