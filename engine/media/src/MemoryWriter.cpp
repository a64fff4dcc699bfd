#include "MemoryWriter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine::detail {

namespace {

struct Target {
    std::vector<std::uint8_t>* bytes;
    Sint64 position;
};

Target& targetOf(SDL_RWops* rw) {
    return *static_cast<Target*>(rw->hidden.unknown.data1);
}

Sint64 SDLCALL sizeOf(SDL_RWops* rw) {
    return static_cast<Sint64>(targetOf(rw).bytes->size());
}

Sint64 SDLCALL seekTo(SDL_RWops* rw, Sint64 offset, int whence) {
    Target& t = targetOf(rw);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR)
        base = t.position;
    else if (whence == RW_SEEK_END)
        base = static_cast<Sint64>(t.bytes->size());
    else if (whence != RW_SEEK_SET)
        return SDL_SetError("memory writer: bad seek origin");
    if (base + offset < 0)
        return SDL_SetError("memory writer: seek before the start");
    t.position = base + offset;
    return t.position;
}

size_t SDLCALL readFrom(SDL_RWops* rw, void* ptr, size_t size, size_t count) {
    Target& t = targetOf(rw);
    const auto available = static_cast<Sint64>(t.bytes->size()) - t.position;
    if (size == 0 || available <= 0)
        return 0;
    const size_t n = std::min(count, static_cast<size_t>(available) / size);
    std::memcpy(ptr, t.bytes->data() + t.position, n * size);
    t.position += static_cast<Sint64>(n * size);
    return n;
}

size_t SDLCALL writeTo(SDL_RWops* rw, const void* ptr, size_t size, size_t count) {
    Target& t = targetOf(rw);
    const size_t n = size * count;
    const auto end = static_cast<size_t>(t.position) + n;
    if (t.bytes->size() < end)
        t.bytes->resize(end);
    std::memcpy(t.bytes->data() + t.position, ptr, n);
    t.position = static_cast<Sint64>(end);
    return count;
}

int SDLCALL closeWriter(SDL_RWops* rw) {
    delete &targetOf(rw);
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

SDL_RWops* openMemoryWriter(std::vector<std::uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return nullptr;
    rw->size = sizeOf;
    rw->seek = seekTo;
    rw->read = readFrom;
    rw->write = writeTo;
    rw->close = closeWriter;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = new Target{&out, 0};
    return rw;
}

}  // namespace engine::detail
