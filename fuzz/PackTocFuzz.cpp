// Fuzzes the PACK table of contents: the table parser on the raw bytes, then the whole path
// through a real file (mount-time read, name look-up, entry windows) as the game takes it.
#include "brimel/file/CVeskArchiveFileList.hpp"
#include "FuzzSupport.hpp"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// The archive is read through its path as the game reads it, so each input becomes a file: a
// file in memory that is rewritten in place, since creating, writing and removing a file on the
// disk for every input cost more than the parsing itself.
struct Scratch
{
    int fd = -1;
    std::string path;
};

const Scratch& ScratchFile()
{
    static const Scratch scratch = [] {
        Scratch s;
        s.fd = ::memfd_create("fuzz-pack", MFD_CLOEXEC);
        if (s.fd < 0)
            std::abort();
        s.path = "/proc/self/fd/" + std::to_string(s.fd);
        return s;
    }();
    return scratch;
}

// The bytes are written over the last input's, and the file is cut only when it was longer.
bool WriteScratch(const std::uint8_t* data, std::size_t size)
{
    static std::size_t length = 0;
    const Scratch& s = ScratchFile();
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(s.fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    if (length > size && ::ftruncate(s.fd, static_cast<off_t>(size)) != 0)
        return false;
    length = size;
    return true;
}

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// Mount-time read of the bytes as a file, the name look-up and every entry window.
void Exercise(const std::uint8_t* data, std::size_t size)
{
    using namespace Brimel::File;
    std::vector<PackEntry> entries;
    const bool parsed = CVeskArchiveFileList::ParseTable(data, size, size, entries);
    Check(!parsed || kPackHeaderSize + entries.size() * kPackEntrySize <= size);

    if (!WriteScratch(data, size))
        std::abort();

    CVeskArchiveFileList list(ScratchFile().path, "");
    Check(list.IsValid() == parsed);
    Check(!list.IsValid() || list.GetCount() == static_cast<int>(entries.size()));
    list.FindIndex("img/dot.bin", false);
    list.FindIndex(std::string(80, 'A'), false);
    // Look every stored name up again (as the game would spell it) and read its window.
    const int count = list.GetCount() < 16 ? list.GetCount() : 16;
    for (int i = 0; i < count; ++i) {
        const PackEntry& e = list.Entries()[static_cast<std::size_t>(i)];
        std::string name(e.name.data(), e.name.size());
        name = name.substr(0, name.find('\0'));
        const int found = list.FindIndex(name, false);
        Check(found >= -1 && found < list.GetCount());
        auto reader = list.OpenEntry(name, 0, 1, 0);
        if (!reader)
            continue;
        char buffer[256];
        std::uint64_t total = 0;
        while (std::size_t got = reader->Read(buffer, sizeof(buffer)))
            total += got;
        Check(total <= static_cast<std::uint64_t>(reader->GetSize()));
        reader->Seek(-7, 2);
        Check(reader->Tell() >= 0 && reader->Tell() <= reader->GetSize());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::QuietLog();
    Exercise(data, size);
    // A random count almost never fits the file, which would keep the fuzzer at the header;
    // a second pass with the count cut to what the bytes can hold reaches the entries.
    if (size >= 8 && std::memcmp(data, "PACK", 4) == 0) {
        std::vector<std::uint8_t> repaired(data, data + size);
        const std::uint32_t fits = static_cast<std::uint32_t>((size - 8) / 80);
        const std::uint32_t stored = repaired[4] | (repaired[5] << 8) | (repaired[6] << 16)
            | (static_cast<std::uint32_t>(repaired[7]) << 24);
        if (stored > fits) {
            const std::uint32_t count = fits == 0 ? 0 : stored % (fits + 1);
            for (int i = 0; i < 4; ++i)
                repaired[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count >> (8 * i));
            Exercise(repaired.data(), repaired.size());
        }
    }
    return 0;
}
