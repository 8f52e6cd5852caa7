#pragma once
// Device facts the request pipeline and the tester report send: the package name and the hash of the
// app's signing certificate, with the hex and MD5 helpers behind them.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qev::Utilities {

// Stand-in for the Android package manager: the signing certificates of a package, in order.
class AndroidPackageSignatures {
 public:
  using Provider = std::function<std::optional<std::vector<std::vector<std::uint8_t>>>(const std::string& packageName)>;
  static void SetProvider(Provider provider);
  static std::optional<std::vector<std::vector<std::uint8_t>>> Get(const std::string& packageName);
};

class Utils {
 public:
  // The app identifier; "" on web builds or when it cannot be read.
  static std::string GetPackageName();
  // On Android the lower-case hex MD5 of the package's first signing certificate; "" elsewhere and when
  // the package has none.
  static std::string GetKeyhash();
  static std::string GetSignValidString(std::span<const std::uint8_t> bytes);
  static std::string ToHexString(std::span<const std::uint8_t> bytes);
};

}  // namespace qev::Utilities
