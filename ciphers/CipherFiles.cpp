/*
 * Runs a file through a cipher in pieces of up to 1 MiB, so that a large input need not sit in
 * memory whole. A read loop feeds what it gets to one of the two streams, writes what comes back,
 * and at end of file lets the stream finish. The output is committed after that last step, because
 * a wrong tag or bad padding shows up there at the latest.
 */
#include "ciphers/CipherFiles.h"

#include "common/RegularFile.h"

#include <cerrno>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace marvessa {
namespace {

constexpr size_t kPieceBytes = size_t{1} << 20;

// Either stream behind one feed and finish.
class FileCipher {
  public:
    // One of the two optionals is filled here and stays so; feed and finish test encrypt_ alone
    // and rely on decrypt_ being set otherwise.
    FileCipher(const CipherParameters& parameters, CipherDirection direction) {
        if (direction == CipherDirection::Encrypt) {
            encrypt_.emplace(parameters);
        } else {
            decrypt_.emplace(parameters);
        }
    }
    void feed(std::string_view in, std::string& out) {
        if (encrypt_) {
            encrypt_->feed(in, out);
        } else {
            decrypt_->feed(in, out);
        }
    }
    void finish(std::string& out) {
        if (encrypt_) {
            encrypt_->finish(out);
        } else {
            decrypt_->finish(out);
        }
    }

  private:
    std::optional<EncryptStream> encrypt_;
    std::optional<DecryptStream> decrypt_;
};

}  // namespace

void CipherFile(const CipherParameters& parameters, CipherDirection direction, const std::string& from,
                const std::string& to, FileReplacement::Existing existing, const FileProgress& progress) {
    // Built before either file is opened, so parameters that do not fit the cipher throw with no
    // file touched.
    FileCipher cipher(parameters, direction);
    struct stat status {};
    const FileDescriptor input = OpenRegularFile(from, status);
    const uint64_t total = static_cast<uint64_t>(status.st_size);
    // A file the user agreed to replace is replaced where it is, through a
    // symbolic link too, as an editor saves it.
    FileReplacement output =
        FileReplacement::newFile(existing == FileReplacement::Existing::Replace ? ResolvedPath(to) : to);
    std::string piece(kPieceBytes, '\0');
    std::string out;
    uint64_t done = 0;
    for (;;) {
        if (progress) progress(done, total);
        const ssize_t got = ::read(input.get(), piece.data(), piece.size());
        if (got < 0) {
            // A signal interrupted the read before it took anything: done is unchanged and the
            // same read is tried again.
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), from + ": cannot read it");
        }
        if (got == 0) break;
        done += static_cast<uint64_t>(got);
        // The cipher appends to out, so without this the previous piece's output would be written
        // twice.
        out.clear();
        cipher.feed(std::string_view(piece.data(), static_cast<size_t>(got)), out);
        output.write(out);
    }
    out.clear();
    cipher.finish(out);
    output.write(out);
    output.commitNew(existing);
    if (progress) progress(total, total);
}

}  // namespace marvessa
