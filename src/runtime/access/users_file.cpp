// SPDX-License-Identifier: MIT
#include "runtime/access/users_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "runtime/access/secret_hash.h"
#include "runtime/core/settings_file.h"

namespace velkaro::runtime::access {

namespace {

// Counted in bytes, so a letter that UTF-8 writes as two bytes takes two of the 32. The messages
// of refusedName() and refusedSecret() spell these limits out and have to change with them.
constexpr std::size_t kMaxNameBytes = 32;
constexpr std::size_t kFewestSecret = 4;
constexpr std::size_t kMostSecret = 64;
// Far more than any panel's users.
constexpr std::size_t kMaxFileBytes = 1 << 20;
// Begins with "#", so readUsers() skips it as a comment when the file is read back.
constexpr const char* kHeader = "# Users of the panel: NAME:LEVEL:HASH (velkaro-panel --add-user)";

// The reason continues the sentence, so it starts with a verb: "the users file P is no normal
// file".
UsersFileRefused refused(const std::string& path, const std::string& reason) {
    return UsersFileRefused("the users file " + path + " " + reason);
}

// Has to be called before anything else can change errno, such as the close() or unlink() that
// follows a failure.
std::string systemReason() {
    return std::strerror(errno);
}

// Closes the descriptor when it goes.
struct Descriptor {
    // Negative when open() failed, and then nothing is closed. A copy would close the same number
    // twice, so keep it a local built straight from open().
    int fd;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

// The file's bytes, checked to be a normal file that only its owner may use; nothing when
// there is none.
std::optional<std::string> ownersFile(const std::string& path) {
    // Never waits on a FIFO or a device put in the file's place.
    const Descriptor file{open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        // Only a file that does not exist counts as "no users"; a denied one, for example, is
        // refused.
        if (errno == ENOENT) return std::nullopt;
        throw refused(path, "can not be read: " + systemReason());
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the checks hold for the very file that is read
    // below even if the path is replaced meanwhile.
    if (fstat(file.fd, &info) != 0) throw refused(path, "can not be read: " + systemReason());
    if (!S_ISREG(info.st_mode)) throw refused(path, "is no normal file");
    // The mask takes the bits of group and others: 0640 leaves 040 and is refused, 0600 leaves 0
    // and passes.
    if ((info.st_mode & 077) != 0) {
        std::array<char, 8> mode{};
        std::snprintf(mode.data(), mode.size(), "%04o", info.st_mode & 07777);
        throw refused(path, std::string("may be read or written by others than its owner (mode ") +
                                mode.data() + "): only its owner may (chmod 600 " + path + ")");
    }
    // Refuses a large file before reading it; the loop checks again because the file may grow
    // while it is read.
    if (static_cast<std::size_t>(info.st_size) > kMaxFileBytes)
        throw refused(path, "is larger than 1 MiB");
    std::string bytes;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = read(file.fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw refused(path, "can not be read: " + systemReason());
        if (got == 0) break;
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
        if (bytes.size() > kMaxFileBytes) throw refused(path, "is larger than 1 MiB");
    }
    return bytes;
}

// The user of one line NAME:LEVEL:HASH, or throws std::invalid_argument with what is wrong.
User parsedUser(const std::string& line) {
    // Splits at the first two colons only. In "anna:3:$y$..." they are at 4 and 6, so the level is
    // the one character at 5 and all after 6 is the hash.
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) throw std::invalid_argument("it is no NAME:LEVEL:HASH");
    User user{line.substr(0, first), 0, line.substr(second + 1)};
    // The name is checked first because the messages below quote it.
    if (const auto why = refusedName(user.name)) throw std::invalid_argument(*why);
    const auto level = wholeNumber(line.substr(first + 1, second - first - 1));
    if (!level || *level < 0 || *level > kHighestLevel)
        throw std::invalid_argument("the level of " + user.name + " is no number from 0 to 5");
    user.level = static_cast<int>(*level);
    if (!usableHash(user.hash))
        throw std::invalid_argument("the hash of " + user.name + " is none that crypt(3) takes");
    return user;
}

// write() may take fewer bytes than offered: of 10 bytes it may take 6, and the next call then
// offers the 4 from offset 6. A call interrupted by a signal is repeated.
void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) throw std::runtime_error(systemReason());
        done += static_cast<std::size_t>(put);
    }
}

}  // namespace

// One damaged line refuses the whole file, so a caller gets the complete list or an exception,
// never part of it.
std::vector<User> readUsers(const std::string& path) {
    const std::optional<std::string> bytes = ownersFile(path);
    std::vector<User> users;
    if (!bytes) return users;
    std::set<std::string> names;
    std::size_t start = 0;
    for (int number = 1; start < bytes->size(); ++number) {
        std::size_t end = bytes->find('\n', start);
        if (end == std::string::npos) end = bytes->size();
        std::string line = bytes->substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The blank test comes first, so front() is never asked of an empty line. Only a "#" in
        // the first column makes a comment.
        if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#') continue;
        try {
            User user = parsedUser(line);
            // Names compare byte for byte, so "Anna" and "anna" are two users.
            if (!names.insert(user.name).second)
                throw std::invalid_argument(user.name + " is given twice");
            users.push_back(std::move(user));
        } catch (const std::invalid_argument& damage) {
            throw refused(path,
                          "is damaged at line " + std::to_string(number) + ": " + damage.what());
        }
    }
    return users;
}

// Writes the users as given, without checking names, levels or hashes, so these have to be valid
// already. Comments of the old file are not carried over; only the header is written.
void writeUsers(const std::string& path, const std::vector<User>& users) {
    std::string bytes = std::string(kHeader) + "\n";
    for (const User& user : users)
        bytes += user.name + ":" + std::to_string(user.level) + ":" + user.hash + "\n";
    const std::filesystem::path target(path);
    const std::filesystem::path directory =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // Next to the target, since rename() replaces a file in one step only within a file system.
    const std::string temporary = path + ".tmp-" + std::to_string(getpid());
    try {
        {
            const Descriptor file{open(temporary.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
            if (file.fd < 0) throw std::runtime_error(systemReason());
            // The umask may take bits away, never add them; 0600 whatever it is.
            if (fchmod(file.fd, 0600) != 0) throw std::runtime_error(systemReason());
            writeAll(file.fd, bytes);
            // The bytes must be on the disk before the rename; otherwise a power cut could leave
            // the new name on an incomplete file.
            if (fsync(file.fd) != 0) throw std::runtime_error(systemReason());
        }
        if (rename(temporary.c_str(), path.c_str()) != 0) throw std::runtime_error(systemReason());
    } catch (const std::runtime_error& failure) {
        unlink(temporary.c_str());
        throw refused(path, std::string("can not be written: ") + failure.what());
    }
    const Descriptor folder{open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // Makes the rename itself last through a power cut. A failure is not told, because the new
    // file is already in place.
    if (folder.fd >= 0) fsync(folder.fd);
}

std::optional<std::string> refusedName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes)
        return "a name is 1 to 32 bytes long: \"" + name + "\" is not";
    // Unsigned, so the bytes of UTF-8 letters, 0x80 and above, pass; as negative chars they would
    // count as control characters.
    for (const unsigned char c : name) {
        if (c <= ' ' || c == ':' || c == 0x7F)
            return "a name holds no blanks, \":\" or control characters: \"" + name + "\" does";
    }
    return std::nullopt;
}

std::optional<std::string> refusedSecret(const std::string& secret) {
    if (secret.size() < kFewestSecret || secret.size() > kMostSecret)
        return "a secret is 4 to 64 characters long";
    for (const unsigned char c : secret) {
        // Plain ranges keep the test the same in every locale, which isalnum() would not.
        const bool keypad =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!keypad)
            return "a secret holds only digits and the letters a to z and A to Z, which the "
                   "login view's keypad types";
    }
    return std::nullopt;
}

}  // namespace velkaro::runtime::access
