// SPDX-License-Identifier: MIT
#include "runtime/access/secret_hash.h"

#include <crypt.h>

#include <cstdlib>
#include <memory>

namespace velkaro::runtime::access {

namespace {

constexpr const char* kYescrypt = "$y$";

struct Freed {
    void operator()(void* memory) const { std::free(memory); }
};

// The setting for a new hash; `bytes` nullptr takes the system's random source.
std::string newSetting(const unsigned char* bytes, int count) {
    const std::unique_ptr<char, Freed> setting(
        crypt_gensalt_ra(kYescrypt, 0, reinterpret_cast<const char*>(bytes), count));
    if (!setting) throw std::runtime_error("crypt(3) gives no salt for yescrypt");
    return setting.get();
}

// `secret` hashed with `setting`, or "" when crypt(3) refuses the setting.
std::string hashed(const std::string& secret, const std::string& setting) {
    void* data = nullptr;
    int size = 0;
    const char* result = crypt_ra(secret.c_str(), setting.c_str(), &data, &size);
    const std::unique_ptr<void, Freed> owned(data);
    // A failure may still leave a result that begins with "*": it is never a hash.
    return result && *result != '*' ? std::string(result) : std::string();
}

// `secret` hashed with a new setting of `bytes` (nullptr: the system's random source).
std::string freshHash(const std::string& secret, const unsigned char* bytes, int count) {
    std::string hash = hashed(secret, newSetting(bytes, count));
    if (hash.empty()) throw std::runtime_error("crypt(3) refuses to hash with yescrypt");
    return hash;
}

bool sameInConstantTime(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

std::string hashSecret(const std::string& secret) {
    return freshHash(secret, nullptr, 0);
}

std::string hashSecret(const std::string& secret, std::span<const unsigned char, 16> saltBytes) {
    return freshHash(secret, saltBytes.data(), static_cast<int>(saltBytes.size()));
}

bool usableHash(const std::string& hash) {
    return !hash.empty() && hash.front() == '$' && crypt_checksalt(hash.c_str()) == CRYPT_SALT_OK;
}

bool secretMatches(const std::string& secret, const std::string& hash) {
    if (!usableHash(hash)) return false;
    return sameInConstantTime(hashed(secret, hash), hash);
}

void matchNothing(const std::string& secret) {
    static const std::string setting = newSetting(nullptr, 0);
    hashed(secret, setting);
}

}  // namespace velkaro::runtime::access
