/*
 * Reads and writes the DER elements declared in the header. Reader moves through a view of the
 * caller's bytes and hands back views into it, so those bytes must outlive the results. Writing
 * goes the other way, with UnsignedInteger building on Element.
 */
#include "publickey/Der.h"

namespace marvessa::der {

// Keeps the first problem and drops the remaining bytes. atEnd() is therefore true after a failure
// too, and only problem() tells the two apart.
bool Reader::fail(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
    rest_ = {};
    return false;
}

bool Reader::read(unsigned char tag, std::string_view& contents, std::string_view what) {
    if (!problem_.empty()) return false;
    const std::string name(what);
    if (rest_.size() < 2) return fail(name + " is missing");
    if (static_cast<unsigned char>(rest_[0]) != tag) return fail(name + " has the wrong DER tag");
    size_t length = static_cast<unsigned char>(rest_[1]);
    size_t header = 2;
    // Long form: the low seven bits count the length bytes that follow. For 30 82 01 00, count is
    // 2, length 256 and header 4.
    if (length & 0x80) {
        const size_t count = length & 0x7f;
        // Four length bytes are more than any key or ciphertext here needs.
        if (count == 0 || count > 4) return fail(name + " has a DER length this reader does not take");
        if (rest_.size() < 2 + count) return fail(name + " is cut short in its length");
        length = 0;
        for (size_t i = 0; i < count; ++i) length = (length << 8) | static_cast<unsigned char>(rest_[2 + i]);
        // DER writes every length in the fewest bytes.
        if (length < 0x80 || (count > 1 && static_cast<unsigned char>(rest_[2]) == 0))
            return fail(name + " has a length not in DER's shortest form");
        header += count;
    }
    // header never exceeds the size here, so the subtraction cannot wrap.
    if (rest_.size() - header < length) return fail(name + " is cut short");
    contents = rest_.substr(header, length);
    rest_.remove_prefix(header + length);
    return true;
}

bool Reader::readAny(unsigned char& tag, std::string_view& contents, std::string_view what) {
    if (!problem_.empty()) return false;
    if (rest_.empty()) return fail(std::string(what) + " is missing");
    tag = static_cast<unsigned char>(rest_[0]);
    // Passing the element's own tag makes the tag test succeed, leaving the length checks.
    return read(tag, contents, what);
}

bool Reader::readUnsigned(std::string_view& magnitude, std::string_view what) {
    std::string_view contents;
    if (!read(kInteger, contents, what)) return false;
    const std::string name(what);
    if (contents.empty()) return fail(name + " is an empty INTEGER");
    const auto first = static_cast<unsigned char>(contents[0]);
    if (first & 0x80) return fail(name + " is negative");
    if (contents.size() > 1 && first == 0 && !(static_cast<unsigned char>(contents[1]) & 0x80))
        return fail(name + " has a leading zero DER does not allow");
    // 00 80 yields 80; the number zero, a lone 00, yields an empty magnitude.
    if (first == 0) contents.remove_prefix(1);
    magnitude = contents;
    return true;
}

std::string Element(unsigned char tag, std::string_view contents) {
    std::string element(1, static_cast<char>(tag));
    const size_t length = contents.size();
    if (length < 0x80) {
        element += static_cast<char>(length);
    } else {
        std::string bytes;
        // Low bytes are put in front one by one: 300 becomes 01 2c, after the prefix 82.
        for (size_t rest = length; rest > 0; rest >>= 8) bytes.insert(bytes.begin(), static_cast<char>(rest & 0xff));
        element += static_cast<char>(0x80 | bytes.size());
        element += bytes;
    }
    element += contents;
    return element;
}

std::string UnsignedInteger(std::string_view bigEndian) {
    while (!bigEndian.empty() && bigEndian[0] == 0) bigEndian.remove_prefix(1);
    std::string contents;
    // Zero becomes 02 01 00, and 80 becomes 02 02 00 80, which keeps it from reading as negative.
    if (bigEndian.empty() || (static_cast<unsigned char>(bigEndian[0]) & 0x80)) contents += '\0';
    contents += bigEndian;
    return Element(kInteger, contents);
}

bool FixedWidth(std::string_view magnitude, size_t size, std::string& out) {
    while (!magnitude.empty() && magnitude[0] == 0) magnitude.remove_prefix(1);
    if (magnitude.size() > size) return false;
    // Pads on the left: 01 02 at size 4 gives 00 00 01 02. magnitude must not view out, which is
    // overwritten first.
    out.assign(size - magnitude.size(), '\0');
    out += magnitude;
    return true;
}

}  // namespace marvessa::der
