// A zeroed buffer of bytes on the heap, freed when it goes out of scope; null
// when the memory was not there, and the caller goes on without it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace mikazuki {

struct FreeBytes {
    void operator()(char* bytes) const { std::free(bytes); }
};
using ByteBuffer = std::unique_ptr<char[], FreeBytes>;

inline ByteBuffer ZeroedBytes(std::size_t size) {
    return ByteBuffer(static_cast<char*>(std::calloc(size, 1)));
}

}  // namespace mikazuki
