/*
 * Reads the app identifier and derives the key hash from it: the identifier selects the package's
 * certificates through the registered provider, and the first certificate goes through MD5 and
 * then hex. The provider is shared, mutex-guarded state, so SetProvider has to run before
 * GetKeyhash can return a hash.
 */
#include "sdk/utilities/utils.h"

#include <openssl/evp.h>

#include <mutex>

#include "engine/core/application.h"

namespace qev::Utilities {
namespace {

struct SignatureState {
  std::mutex mutex;
  AndroidPackageSignatures::Provider provider;
};

SignatureState& Signatures() {
  // Built on first use, so SetProvider also works during the static initialization of other files.
  static SignatureState state;
  return state;
}

}  // namespace

void AndroidPackageSignatures::SetProvider(Provider provider) {
  std::lock_guard lock(Signatures().mutex);
  Signatures().provider = std::move(provider);
}

std::optional<std::vector<std::vector<std::uint8_t>>> AndroidPackageSignatures::Get(const std::string& packageName) {
  Provider provider;
  {
    // Copied under the lock but called after it is released, so a provider may itself call
    // SetProvider without deadlocking.
    std::lock_guard lock(Signatures().mutex);
    provider = Signatures().provider;
  }
  if (!provider) return std::nullopt;
  return provider(packageName);
}

std::string Utils::GetPackageName() {
  try {
    if (engine::Application::platform() == engine::RuntimePlatform::WebGLPlayer) return std::string();
    return engine::Application::identifier();
  } catch (...) {
    return std::string();
  }
}

std::string Utils::GetKeyhash() {
  if (engine::Application::platform() != engine::RuntimePlatform::Android) return std::string();
  try {
    auto signatures = AndroidPackageSignatures::Get(engine::Application::identifier());
    if (!signatures || signatures->empty()) return std::string();
    return GetSignValidString(signatures->front());
  } catch (...) {
    return std::string();
  }
}

std::string Utils::GetSignValidString(std::span<const std::uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // EVP_Digest returns 1 on success and sets length, 16 for MD5, so the text has 32 digits.
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return std::string();
  return ToHexString(std::span<const std::uint8_t>(digest, length));
}

std::string Utils::ToHexString(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t byte : bytes) {
    // High nibble first: 0xA7 gives "a7", and 0x05 keeps its zero as "05".
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0f]);
  }
  return text;
}

}  // namespace qev::Utilities
